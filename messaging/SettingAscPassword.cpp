#include "messaging/SettingAscPassword.h"

#include "core/StrUni.h"

#include <ostream>

namespace Ivra
{
   void SettingAscPassword::format(std::ostream &out) const
   {
      if(!masked)
      {
         SettingStrAsc::format(out);
         return;
      }
      // Characters, not bytes: the text is UTF-8, and a surrogate pair is one
      // character too.
      Qel::StrUni const units(value, true);
      std::uint32_t characters = 0;
      bool after_high = false;
      for(wchar_t const unit: units)
      {
         bool const low = unit >= 0xDC00 && unit <= 0xDFFF;
         if(!(low && after_high))
            ++characters;
         after_high = unit >= 0xD800 && unit <= 0xDBFF;
      }
      for(std::uint32_t i = 0; i < characters; ++i)
         out.put('*');
      if(characters == 0)
         out.put('*');
   }
}
