#ifndef ROUTERENGINE_ROUTERHELPERS_ROUTER_TYPE_H
#define ROUTERENGINE_ROUTERHELPERS_ROUTER_TYPE_H

#include <cstdint>

namespace Qel::Zarvel::RouterHelpers
{
   // A router of the network whose neighbour list this node keeps.
   class router_type
   {
   public:
      router_type(std::uint16_t address_, std::uint8_t change_count_):
         address(address_),
         change_count(change_count_)
      { }

      std::uint16_t address;
      // The last neighbour-list change counter received from it.
      std::uint8_t change_count;
      // A change of this node's neighbours is to be sent to it.
      bool send_pending = false;
      // The whole list is to be sent.
      bool send_again = true;
      // Its whole list is to be fetched.
      bool get_pending = true;
      // Work values of the route search.
      bool visited = false;
      std::uint16_t hop = 0;
      std::uint32_t cost = 0;
      // Tick of the last failed or skipped exchange; 0 after a good one.
      std::uint32_t last_exchange = 0;
      bool exchange_allowed = true;
   };
}

#endif
