/*
 * Lists the file format codes of final-storage areas and gives SettingEnumeration the name of
 * each.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGFSOUTPUTFORMAT_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGFSOUTPUTFORMAT_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // The format of the files the server writes for final-storage areas.
   class SettingFsOutputFormat: public SettingEnumeration
   {
   public:
      // The numbers are separate from those of SettingTableFileFormat: 2 is comma-delimited ASCII
      // here and toaci1 there, so a code has meaning only together with its setting.
      enum value_type: std::uint32_t
      {
         binary = 1,
         comma_delimited_ascii = 2,
         printable_ascii = 3
      };

      explicit SettingFsOutputFormat(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {binary, "binary"},
            {comma_delimited_ascii, "comma-delimited-ascii"},
            {printable_ascii, "printable-ascii"}
         })
      { }
   };
}

#endif
