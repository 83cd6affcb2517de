#ifndef MESSAGING_DEVICE_COLLECTSCHEDULE_H
#define MESSAGING_DEVICE_COLLECTSCHEDULE_H

#include "messaging/Setting.h"

#include "core/LgrDate.h"

#include <cstdint>

namespace Ivra::Device
{
   // When the server collects a station's data: on or off, a base time, the
   // collect interval and the primary interval, retry count and secondary
   // interval used after a failure. Wire form: bool, time, four u4. Text
   // form: "1 {20130102 12:30:45.500} 3600000 60000 3 86400000". A failed
   // read or parse keeps the fields taken before the failure; read stores
   // the base time only once every field was read.
   class CollectSchedule: public Setting
   {
   public:
      explicit CollectSchedule(std::uint32_t identifier):
         Setting(identifier)
      { }

      bool get_schedule_on() const noexcept
      { return schedule_on; }
      void set_schedule_on(bool schedule_on_) noexcept
      { schedule_on = schedule_on_; }
      Qel::LgrDate const &get_base() const noexcept
      { return base; }
      void set_base(Qel::LgrDate const &base_) noexcept
      { base = base_; }
      std::uint32_t get_collect_interval() const noexcept
      { return collect_interval; }
      void set_collect_interval(std::uint32_t value) noexcept
      { collect_interval = value; }
      std::uint32_t get_primary_collect_interval() const noexcept
      { return primary_collect_interval; }
      void set_primary_collect_interval(std::uint32_t value) noexcept
      { primary_collect_interval = value; }
      std::uint32_t get_primary_max_retry_count() const noexcept
      { return primary_max_retry_count; }
      void set_primary_max_retry_count(std::uint32_t value) noexcept
      { primary_max_retry_count = value; }
      std::uint32_t get_secondary_collect_interval() const noexcept
      { return secondary_collect_interval; }
      void set_secondary_collect_interval(std::uint32_t value) noexcept
      { secondary_collect_interval = value; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      bool schedule_on = false;
      Qel::LgrDate base;
      std::uint32_t collect_interval = 0;
      std::uint32_t primary_collect_interval = 0;
      std::uint32_t primary_max_retry_count = 0;
      std::uint32_t secondary_collect_interval = 0;
   };
}

#endif
