/*
 * Writes settings as a counted list, leaving out those whose value equals the one in an earlier
 * state when that is given.
 */
#include "tools/tdwlsim/handlers/SettingLists.h"

namespace tdwlsim::handlers
{
   Bytes settings_list(StoredSettings const &settings, StoredSettings const *before)
   {
      ByteWriter entries;
      std::uint32_t count = 0;
      for(auto const &[identifier, setting]: settings)
      {
         if(before != nullptr)
         {
            auto const old = before->find(identifier);
            if(old != before->end() && old->second.value == setting.value)
               continue;
         }
         entries.u4(identifier).u4(static_cast<std::uint32_t>(setting.value.size())).raw(setting.value);
         ++count;
      }
      // The count is known only after the filtering, so the entries are gathered separately and
      // put behind it.
      return ByteWriter().u4(count).raw(entries.bytes()).take();
   }
}
