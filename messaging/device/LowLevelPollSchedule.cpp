/*
 * Converts a polling interval and two signed offsets between members, text and messages. All three
 * numbers are required in both forms and have a fixed order: interval, router offset, computer
 * offset. The message carries the offsets as signed values, while the text goes through an
 * unsigned conversion and a cast.
 */
#include "messaging/device/LowLevelPollSchedule.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void LowLevelPollSchedule::format(std::ostream &out) const
   {
      put_decimal(out, interval);
      out << ' ';
      put_decimal(out, router_offset);
      out << ' ';
      put_decimal(out, computer_offset);
   }

   bool LowLevelPollSchedule::read(Packet &message)
   {
      // Each && stops at the first failed field, so later members keep their old values.
      return message.try_read_uint4(interval) && message.try_read_int4(router_offset) &&
         message.try_read_int4(computer_offset);
   }

   bool LowLevelPollSchedule::parse(char const *text)
   {
      // The offsets are read as unsigned numbers too: a minus sign gives the
      // two's complement, which is the negative offset.
      return caught([&] {
         Qel::CommandLine parts;
         split(parts, text);
         interval = to_uint4(argument(parts, 0, "Expected the interval component").c_str());
         // For -500 the unsigned result is 4294966796, and the cast to 32 bits turns it back into
         // -500.
         router_offset = std::int32_t(to_uint4(argument(parts, 1, "Expected the router-offset component").c_str()));
         computer_offset = std::int32_t(to_uint4(argument(parts, 2, "Expected the computer-offset component").c_str()));
         return true;
      });
   }

   void LowLevelPollSchedule::write(Packet &message) const
   {
      message.add_uint4(interval, true);
      message.add_int4(router_offset, true);
      message.add_int4(computer_offset, true);
   }
}
