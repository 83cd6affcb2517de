/*
 * Defines three numbered copy modes and hands the base class a table that pairs each number with
 * its word.
 */
#ifndef MESSAGING_DEVICE_FILESYNCHMODE_H
#define MESSAGING_DEVICE_FILESYNCHMODE_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device
{
   // Whether and when the server copies files from a station.
   class FileSynchMode: public SettingEnumeration
   {
   public:
      // Numbering starts at 1, so zero matches no entry of the table below.
      enum value_type: std::uint32_t
      {
         disabled = 1,
         bound_to_data = 2,
         independent = 3
      };

      // A new mode needs an enumerator and a row here, otherwise it has no word.
      explicit FileSynchMode(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {disabled, "disabled"},
            {bound_to_data, "bound-to-data"},
            {independent, "independent"}
         })
      { }
   };
}

#endif
