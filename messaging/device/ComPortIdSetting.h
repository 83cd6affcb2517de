#ifndef MESSAGING_DEVICE_COMPORTIDSETTING_H
#define MESSAGING_DEVICE_COMPORTIDSETTING_H

#include "messaging/SettingStrAsc.h"

#include <cstdint>

namespace Ivra::Device
{
   // The port a device is reached through: a serial port name ("COM3") or a
   // host and TCP port ("host:6785"). parse takes a text without a colon as
   // it is, and one with a colon only when the number after the first colon
   // is a port from 1 to 65534; otherwise it keeps the value.
   class ComPortIdSetting: public SettingStrAsc
   {
   public:
      explicit ComPortIdSetting(std::uint32_t identifier):
         SettingStrAsc(identifier, Qel::StrAsc())
      { }

      bool parse(char const *text) override;
   };
}

#endif
