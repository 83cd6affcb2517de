#ifndef MESSAGING_DEVICE_ALLOWEDZARVELNEIGHBOURS_H
#define MESSAGING_DEVICE_ALLOWEDZARVELNEIGHBOURS_H

#include "messaging/device/ZarvelAddressesList.h"

#include <cstdint>

namespace Ivra::Device
{
   // The addresses a device may take as Zarvel neighbours; every address
   // when made.
   class AllowedZarvelNeighbours: public ZarvelAddressesList
   {
   public:
      static constexpr std::uint32_t setting_id = 93;

      AllowedZarvelNeighbours():
         ZarvelAddressesList(setting_id)
      { add_range(min_address, max_address); }
   };
}

#endif
