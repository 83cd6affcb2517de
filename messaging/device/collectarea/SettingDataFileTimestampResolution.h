/*
 * Defines the codes for time stamp resolution and pairs each with a text name for
 * SettingEnumeration.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILETIMESTAMPRESOLUTION_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILETIMESTAMPRESOLUTION_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // How finely the server writes time stamps into data files (8 is no value).
   class SettingDataFileTimestampResolution: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         none = 0,
         // From here to code 7 the code equals the number of zeros in the name: 1-1000 has three
         // zeros and is code 3.
         resolution_1_10 = 1,
         resolution_1_100 = 2,
         resolution_1_1000 = 3,
         resolution_1_10000 = 4,
         resolution_1_100000 = 5,
         resolution_1_1000000 = 6,
         resolution_1_10000000 = 7,
         // The gap at 8 breaks that pattern: this name has eight zeros but its code is 9, so a
         // code can't be computed from the zeros alone.
         resolution_1_100000000 = 9,
         available = 10
      };

      explicit SettingDataFileTimestampResolution(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {none, "none"},
            {resolution_1_10, "1-10"},
            {resolution_1_100, "1-100"},
            {resolution_1_1000, "1-1000"},
            {resolution_1_10000, "1-10000"},
            {resolution_1_100000, "1-100000"},
            {resolution_1_1000000, "1-1000000"},
            {resolution_1_10000000, "1-10000000"},
            {resolution_1_100000000, "1-100000000"},
            {available, "available"}
         })
      { }
   };
}

#endif
