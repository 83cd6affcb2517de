/*
 * Lists the seven table file formats by code and hands SettingEnumeration the text name of each.
 */
#ifndef MESSAGING_DEVICE_COLLECTAREA_SETTINGTABLEFILEFORMAT_H
#define MESSAGING_DEVICE_COLLECTAREA_SETTINGTABLEFILEFORMAT_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device::CollectArea
{
   // The format of the files the server writes for tables.
   class SettingTableFileFormat: public SettingEnumeration
   {
   public:
      enum value_type: std::uint32_t
      {
         ascii_without_header = 1,
         toaci1 = 2,
         toa5 = 3,
         tob1 = 4,
         tdxp = 5,
         custom_csv = 6,
         qelxml = 7
      };

      // Four names are spelled with capitals, such as "TOB1" and "TDxP", whereas
      // SettingDataFileOutputFormat writes "tob1" and "tdxp"; keep the spelling of each table when
      // copying entries.
      explicit SettingTableFileFormat(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {ascii_without_header, "ascii-without-header"},
            {toaci1, "TOACI1"},
            {toa5, "TOA5"},
            {tob1, "TOB1"},
            {tdxp, "TDxP"},
            {custom_csv, "custom-csv"},
            {qelxml, "qelxml"}
         })
      { }
   };
}

#endif
