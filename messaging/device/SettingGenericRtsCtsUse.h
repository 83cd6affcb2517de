/*
 * Defines three numbered ways to use the RTS and CTS lines and gives the base class the word for
 * each.
 */
#ifndef MESSAGING_DEVICE_SETTINGGENERICRTSCTSUSE_H
#define MESSAGING_DEVICE_SETTINGGENERICRTSCTSUSE_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device
{
   // What a generic modem link does with the RTS and CTS lines.
   class SettingGenericRtsCtsUse: public SettingEnumeration
   {
   public:
      // The numbers are explicit and start at 1, so zero has no word.
      enum value_type: std::uint32_t
      {
         flow_control = 1,
         raise_rts = 2,
         lower_rts = 3
      };

      // Each row ties a number to its word; an enumerator added above needs its row here.
      explicit SettingGenericRtsCtsUse(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {flow_control, "flow-control"},
            {raise_rts, "raise-rts"},
            {lower_rts, "lower-rts"}
         })
      { }
   };
}

#endif
