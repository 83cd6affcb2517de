#ifndef MESSAGING_DEVICE_CLOCKCHECKSCHEDULE_H
#define MESSAGING_DEVICE_CLOCKCHECKSCHEDULE_H

#include "messaging/Setting.h"

#include "core/LgrDate.h"

#include <cstdint>

namespace Ivra::Device
{
   // When the server checks a station's clock: on or off, a base time, the
   // interval and the deviation it tolerates. Wire form: bool, time, u4, u4.
   // Text form: "1 {20130102 12:30:45.500} 60000 5000". A failed read or
   // parse keeps the fields taken before the failure; read stores the base
   // time only once every field was read.
   class ClockCheckSchedule: public Setting
   {
   public:
      explicit ClockCheckSchedule(std::uint32_t identifier):
         Setting(identifier)
      { }

      bool get_scheduled_on() const noexcept
      { return scheduled_on; }
      void set_scheduled_on(bool scheduled_on_) noexcept
      { scheduled_on = scheduled_on_; }
      Qel::LgrDate const &get_base() const noexcept
      { return base; }
      void set_base(Qel::LgrDate const &base_) noexcept
      { base = base_; }
      std::uint32_t get_interval() const noexcept
      { return interval; }
      void set_interval(std::uint32_t interval_) noexcept
      { interval = interval_; }
      std::uint32_t get_max_deviation() const noexcept
      { return max_deviation; }
      void set_max_deviation(std::uint32_t max_deviation_) noexcept
      { max_deviation = max_deviation_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      bool scheduled_on = false;
      Qel::LgrDate base;
      std::uint32_t interval = 0;
      std::uint32_t max_deviation = 0;
   };
}

#endif
