/*
 * Defines two numbered policies for table definitions and gives the base class the word for each.
 */
#ifndef MESSAGING_DEVICE_SETTINGTABLEDEFSPOLICY_H
#define MESSAGING_DEVICE_SETTINGTABLEDEFSPOLICY_H

#include "messaging/SettingEnumeration.h"

#include <cstdint>

namespace Ivra::Device
{
   // How the server learns a station's table definitions.
   class SettingTableDefsPolicy: public SettingEnumeration
   {
   public:
      // Zero is neither policy, as the numbers start at 1.
      enum value_type: std::uint32_t
      {
         manual = 1,
         automatic = 2
      };

      // The words pair with the enumerators by row, so both change together.
      explicit SettingTableDefsPolicy(std::uint32_t identifier):
         SettingEnumeration(identifier, {
            {manual, "manual"},
            {automatic, "automatic"}
         })
      { }
   };
}

#endif
