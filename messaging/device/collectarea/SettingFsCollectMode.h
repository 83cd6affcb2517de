/*
 * Pairs three collection codes for final-storage areas with their text names and leaves the rest
 * to SettingEnumeration.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGFSCOLLECTMODE_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGFSCOLLECTMODE_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // Which values the server collects from a final-storage area.
   class SettingFsCollectMode: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         logged_since_last = 1,
         most_recently_logged = 2,
         // Code 3 means something else in SettingTableCollectMode, where it is at_most, so values
         // of the two settings can't be exchanged though codes 1 and 2 agree.
         all_values = 3
      };

      explicit SettingFsCollectMode(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {logged_since_last, "logged-since-last"},
            {most_recently_logged, "most-recently-logged"},
            {all_values, "all-values"}
         })
      { }
   };
}

#endif
