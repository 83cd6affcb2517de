/*
 * Defines two numbered sources for the station name and gives the base class the word for each.
 */
#ifndef MESSAGING_DEVICE_SETTINGTABLEFILESTATIONNAMESELECTOR_H
#define MESSAGING_DEVICE_SETTINGTABLEFILESTATIONNAMESELECTOR_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device
{
   // Which station name the server writes into table files.
   class SettingTableFileStationNameSelector: public SettingEnumeration
   {
   public:
      // The values start at 1, which leaves zero without a meaning in this table.
      enum value_type: std::uint32_t
      {
         use_network_map = 1,
         use_datalogger_reported = 2
      };

      // A further source needs both an enumerator and a row here.
      explicit SettingTableFileStationNameSelector(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {use_network_map, "use-network-map"},
            {use_datalogger_reported, "use-datalogger-reported"}
         })
      { }
   };
}

#endif
