#ifndef ROUTERENGINE_ROUTERHELPERS_ROUTE_TYPE_H
#define ROUTERENGINE_ROUTERHELPERS_ROUTE_TYPE_H

#include <cstdint>

namespace Qel::Zarvel
{
   class PortBase;
}

namespace Qel::Zarvel::RouterHelpers
{
   // The way to a destination: the next hop on a port, and the cost in
   // milliseconds.
   class route_type
   {
   public:
      route_type() = default;
      route_type(std::uint16_t destination_, std::uint16_t neighbour_, PortBase *port_, std::uint32_t cost_):
         destination(destination_),
         neighbour(neighbour_),
         port(port_),
         cost(cost_)
      { }

      std::uint16_t destination = 0;
      // Physical address of the next hop on its port.
      std::uint16_t neighbour = 0;
      PortBase *port = nullptr;
      std::uint32_t cost = 0;
   };
}

#endif
