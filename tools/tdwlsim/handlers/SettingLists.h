#ifndef TDWLSIM_HANDLERS_SETTINGLISTS_H
#define TDWLSIM_HANDLERS_SETTINGLISTS_H

#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/Wire.h"

// What the listings of the server's and the devices' settings share.
namespace tdwlsim::handlers
{
   // The settings list {u4 count, per setting u4 identifier, u4 length, the
   // value}: every setting, or with before only those new or changed since.
   Bytes settings_list(StoredSettings const &settings, StoredSettings const *before = nullptr);
}

#endif
