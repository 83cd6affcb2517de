/*
 * Lists the three ways to collect from a table and gives SettingEnumeration the code and text name
 * of each.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGTABLECOLLECTMODE_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGTABLECOLLECTMODE_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // Which records the server collects from a table.
   class SettingTableCollectMode: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         logged_since_last = 1,
         most_recently_logged = 2,
         // The enumeration holds just the choice of mode; a number of records to go with at_most
         // has no place in this class.
         at_most = 3
      };

      explicit SettingTableCollectMode(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {logged_since_last, "logged-since-last"},
            {most_recently_logged, "most-recently-logged"},
            {at_most, "at-most"}
         })
      { }
   };
}

#endif
