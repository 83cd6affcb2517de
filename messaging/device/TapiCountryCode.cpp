/*
 * Keeps a telephone country as a code and a name and converts the pair to and from packets and
 * text.
 */
#include "messaging/device/TapiCountryCode.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void TapiCountryCode::format(std::ostream &out) const
   {
      put_decimal(out, country_code);
      // The braces keep a name with blanks together as one argument when parse splits the text.
      out << " {" << country_name << "}\n";
   }

   bool TapiCountryCode::read(Packet &message)
   { return message.try_read_uint4(country_code) && message.try_read_astr(country_name); }

   bool TapiCountryCode::parse(char const *text)
   {
      return caught([&] {
         Qel::CommandLine parts;
         split(parts, text);
         Qel::StrAsc part;
         if(!parts.get_argument(part, 0))
            return false;
         // Stored before the name is looked for: "44" alone fails but leaves the code at 44 beside
         // the old name.
         country_code = to_uint4(part.c_str());
         if(!parts.get_argument(part, 1))
            return false;
         country_name = part;
         return true;
      });
   }

   void TapiCountryCode::write(Packet &message) const
   {
      message.add_uint4(country_code, true);
      write_text(message, country_name);
   }
}
