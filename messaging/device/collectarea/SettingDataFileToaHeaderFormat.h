/*
 * Supplies SettingEnumeration with the four header codes and the lower-case names they have in
 * text.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILETOAHEADERFORMAT_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILETOAHEADERFORMAT_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // The header the server writes into ASCII data files.
   class SettingDataFileToaHeaderFormat: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         // Having no header is a code of its own, 1, and not 0, so a zeroed value matches no entry
         // of this table.
         no_header = 1,
         toa1 = 2,
         toa5 = 3,
         tob1 = 4
      };

      explicit SettingDataFileToaHeaderFormat(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {no_header, "no-header"},
            {toa1, "toa1"},
            {toa5, "toa5"},
            {tob1, "tob1"}
         })
      { }
   };
}

#endif
