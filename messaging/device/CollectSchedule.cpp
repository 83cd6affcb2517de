/*
 * Converts a collection schedule to and from its text and packet forms. In both, the on or off
 * flag and the base time come first, then the collect interval, primary interval, retry count and
 * secondary interval. None of the four numbers is labelled, so a change of order in one method
 * must be made in all of them.
 */
#include "messaging/device/CollectSchedule.h"

#include "messaging/Packet.h"
#include "messaging/SettingText.h"

#include <ostream>

namespace Ivra::Device
{
   using namespace SettingText;

   void CollectSchedule::format(std::ostream &out) const
   {
      put_bool(out, schedule_on);
      out << ' ';
      // The format ends with the space before the collect interval, which is why that number is
      // written ahead of the loop that puts a space before each of its own.
      base.format(out, "{%Y%m%d %H:%M:%S.%3} ");
      put_decimal(out, collect_interval);
      for(std::uint32_t const number: {primary_collect_interval, primary_max_retry_count, secondary_collect_interval})
      {
         out << ' ';
         put_decimal(out, number);
      }
   }

   bool CollectSchedule::read(Packet &message)
   {
      Qel::LgrDate time;
      // Reading stops at the first field that fails, and the numbers go straight into the members.
      // The time waits in a local until the last number is in.
      if(!message.try_read_bool(schedule_on) || !read_time(message, time) ||
         !message.try_read_uint4(collect_interval) || !message.try_read_uint4(primary_collect_interval) ||
         !message.try_read_uint4(primary_max_retry_count) || !message.try_read_uint4(secondary_collect_interval))
         return false;
      base = time;
      return true;
   }

   bool CollectSchedule::parse(char const *text)
   {
      return caught([&] {
         Qel::CommandLine parts;
         split(parts, text);
         schedule_on = bool_argument(parts, 0, "Expecting the schedule-on component", "Syntax error for schedule_on");
         // Without a base time the interval after it is missing too, and that
         // is what the message names.
         Qel::StrAsc time;
         // A missing part 1 leaves base as it is and goes on to part 2, whose absence is then
         // reported.
         if(parts.get_argument(time, 1))
            base = Qel::LgrDate::from_str(time.c_str());
         // Each number is stored as soon as it is converted. For "1 {20130102 12:30:45.500}
         // 3600000 60000" the parse stops at part 4, with the flag, base and first two intervals
         // new and the last two fields old.
         collect_interval = to_uint4(argument(parts, 2, "Expecting the collect-interval component").c_str());
         primary_collect_interval = to_uint4(argument(parts, 3, "Expecting the primary-collect-interval component").c_str());
         primary_max_retry_count = to_uint4(argument(parts, 4, "Expecting the primary-max-retry-count component").c_str());
         secondary_collect_interval = to_uint4(argument(parts, 5, "Expecting the secondary-collect-interval component").c_str());
         return true;
      });
   }

   void CollectSchedule::write(Packet &message) const
   {
      write_bool(message, schedule_on);
      write_time(message, base);
      // The list's order is the wire order that read expects.
      for(std::uint32_t const number:
          {collect_interval, primary_collect_interval, primary_max_retry_count, secondary_collect_interval})
         message.add_uint4(number, true);
   }
}
