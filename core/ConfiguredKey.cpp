/*
 * Takes the first key that is present and passes the caller's check, from the registry, then the
 * environment.
 */
#include "core/ConfiguredKey.h"

#include "core/RegistryManager.h"
#include "core/Trace.h"

#include <cstdlib>

namespace Qel
{
   StrAsc configured_key(
      char const *registry_name, char const *env_name, char const *fallback,
      bool (*is_valid)(StrAsc const &), char const *rule)
   {
      StrAsc key;
      Win32::read_registry_string(key, registry_name, Win32::HKEY_LOCAL_MACHINE);
      // An empty value counts as not set and is passed over without a trace line.
      if(key.length() > 0)
      {
         if(is_valid(key))
            return key;
         trace("the registry value %s is not %s; ignored", registry_name, rule);
      }
      if(char const *env = std::getenv(env_name); env != nullptr && env[0] != 0)
      {
         key = env;
         if(is_valid(key))
            return key;
         trace("%s is not %s; ignored", env_name, rule);
      }
      // The fallback is returned without a call to is_valid.
      return StrAsc(fallback);
   }
}
