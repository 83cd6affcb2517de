/*
 * Defines the codes 1 to 4 for handling an existing output file and passes them with their text
 * names to SettingEnumeration.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILEOUTPUTOPTION_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGDATAFILEOUTPUTOPTION_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // What the server does with an output file that is already there.
   class SettingDataFileOutputOption: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         do_not_create = 1,
         append = 2,
         overwrite = 3,
         unique_name = 4
      };

      // The table is the base class's source of names, so a code added to value_type needs its
      // pair here as well.
      explicit SettingDataFileOutputOption(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {do_not_create, "do-not-create"},
            {append, "append"},
            {overwrite, "overwrite"},
            {unique_name, "unique-name"}
         })
      { }
   };
}

#endif
