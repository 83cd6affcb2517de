#ifndef CORE_CONFIGUREDKEY_H
#define CORE_CONFIGUREDKEY_H

#include "core/StrAsc.h"

namespace Qel
{
   // A key an installation may set for itself: the value registry_name
   // directly under the maker's key in HKEY_LOCAL_MACHINE, else the
   // environment variable env_name, else fallback. A configured value that
   // is_valid refuses is ignored with a trace line that names its source and
   // says it is not `rule`; the value itself is never traced.
   StrAsc configured_key(
      char const *registry_name, char const *env_name, char const *fallback,
      bool (*is_valid)(StrAsc const &), char const *rule);
}

#endif
