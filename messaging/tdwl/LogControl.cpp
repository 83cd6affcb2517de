/*
 * Converts the three log fields to and from text and packets, in the same order everywhere:
 * to_disc, bale_count, bale_size.
 */
#include "messaging/tdwl/LogControl.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Tdwl
{
   using namespace SettingText;

   void LogControl::format(std::ostream &out) const
   {
      put_bool(out, to_disc);
      out << ' ';
      put_decimal(out, bale_count);
      out << ' ';
      put_decimal(out, bale_size);
   }

   bool LogControl::read(Packet &message)
   {
      // The && chain fixes the wire order and stops at the first field that can't be read.
      return message.try_read_bool(to_disc) && message.try_read_uint4(bale_count) &&
         message.try_read_uint4(bale_size);
   }

   bool LogControl::parse(char const *text)
   {
      return caught([&] {
         Qel::CommandLine parts;
         split(parts, text);
         // Fields are assigned one by one as they convert: the text "1 5" sets to_disc and
         // bale_count, then fails and leaves bale_size as it was.
         to_disc = bool_argument(parts, 0, "expected to_disc", "syntax error interpreting to_disc");
         bale_count = to_uint4(argument(parts, 1, "expected bale_count").c_str());
         bale_size = to_uint4(argument(parts, 2, "expected bale_size").c_str());
         return true;
      });
   }

   void LogControl::write(Packet &message) const
   {
      write_bool(message, to_disc);
      message.add_uint4(bale_count, true);
      message.add_uint4(bale_size, true);
   }
}
