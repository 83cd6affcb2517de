/*
 * Converts a clock check schedule to and from its text and packet forms. In both forms the order
 * is on or off, base time, interval, deviation, so the four methods must change together.
 */
#include "messaging/device/ClockCheckSchedule.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void ClockCheckSchedule::format(std::ostream &out) const
   {
      put_bool(out, scheduled_on);
      out << ' ';
      // The braces keep the date and time, which have a space between them, together as part 1 for
      // parse; the trailing space parts them from the interval.
      base.format(out, "{%Y%m%d %H:%M:%S.%3} ");
      put_decimal(out, interval);
      out << ' ';
      put_decimal(out, max_deviation);
   }

   bool ClockCheckSchedule::read(Packet &message)
   {
      Qel::LgrDate time;
      // The calls run left to right and stop at the first failure, so their order is the wire
      // order. If the deviation is missing, scheduled_on and interval are already replaced but
      // base is still the old one.
      if(!message.try_read_bool(scheduled_on) || !read_time(message, time) ||
         !message.try_read_uint4(interval) || !message.try_read_uint4(max_deviation))
         return false;
      base = time;
      return true;
   }

   bool ClockCheckSchedule::parse(char const *text)
   {
      return caught([&] {
         Qel::CommandLine parts;
         split(parts, text);
         // Fields are assigned one by one as they are converted, not gathered first, so an error
         // in a later part leaves the earlier ones changed.
         scheduled_on = bool_argument(
            parts, 0, "Expected the scheduled-on component", "Syntax error interpreting scheduled-on");
         base = Qel::LgrDate::from_str(argument(parts, 1, "Expected the schedule base time component").c_str());
         interval = to_uint4(argument(parts, 2, "Expected the interval component").c_str());
         max_deviation = to_uint4(argument(parts, 3, "Expected the maximum deviation component").c_str());
         return true;
      });
   }

   void ClockCheckSchedule::write(Packet &message) const
   {
      write_bool(message, scheduled_on);
      write_time(message, base);
      message.add_uint4(interval, true);
      message.add_uint4(max_deviation, true);
   }
}
