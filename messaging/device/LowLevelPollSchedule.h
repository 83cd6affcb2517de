#ifndef MESSAGING_DEVICE_LOWLEVELPOLLSCHEDULE_H
#define MESSAGING_DEVICE_LOWLEVELPOLLSCHEDULE_H

#include "messaging/Setting.h"

#include <cstdint>

namespace Ivra::Device
{
   // How often the server polls a device at the lowest level, and the two
   // offsets it applies. Wire form: u4, i4, i4; text form "60000 -500 250".
   // A failed read or parse keeps the fields taken before the failure.
   class LowLevelPollSchedule: public Setting
   {
   public:
      explicit LowLevelPollSchedule(std::uint32_t identifier):
         Setting(identifier)
      { }

      std::uint32_t get_interval() const noexcept
      { return interval; }
      void set_interval(std::uint32_t interval_) noexcept
      { interval = interval_; }
      std::int32_t get_router_offset() const noexcept
      { return router_offset; }
      void set_router_offset(std::int32_t router_offset_) noexcept
      { router_offset = router_offset_; }
      std::int32_t get_computer_offset() const noexcept
      { return computer_offset; }
      void set_computer_offset(std::int32_t computer_offset_) noexcept
      { computer_offset = computer_offset_; }

      void format(std::ostream &out) const override;
      bool read(Packet &message) override;
      bool parse(char const *text) override;
      void write(Packet &message) const override;

   private:
      std::uint32_t interval = 0;
      std::int32_t router_offset = 0;
      std::int32_t computer_offset = 0;
   };
}

#endif
