/*
 * Gives a setting three numeric format codes and the names that stand for them in text, by handing
 * SettingEnumeration a table of pairs.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILEOUTPUTFORMAT_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILEOUTPUTFORMAT_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // The format of the data files a station's collection writes.
   class SettingDataFileOutputFormat: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         // These codes belong to this setting alone: tob1 is 3 here but 4 in
         // SettingTableFileFormat.
         table_ascii = 1,
         tdxp = 2,
         tob1 = 3
      };

      explicit SettingDataFileOutputFormat(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {table_ascii, "table-ascii"},
            {tdxp, "tdxp"},
            {tob1, "tob1"}
         })
      { }
   };
}

#endif
