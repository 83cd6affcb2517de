// Three routers in a triangle whose links the input cuts, restores and
// re-prices while time runs. At every step, and once the network has had
// time to settle, every route leaves by a live port of its router toward a
// neighbour, and each end of every link is the router itself or a
// destination it has a route to.
#include "tools/zarvelnet/Network.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{
   void check(zarvelnet::Network const &net)
   {
      for(auto const &[address, r]: net.get_routers())
      {
         auto const &ports = r->get_ports();
         for(auto const &[destination, route]: r->get_routes())
         {
            bool owned = false;
            for(auto *p: ports)
               owned = owned || p == route.port;
            if(!owned || !route.port->link_is_up() || r->get_neighbours().count(route.neighbour) == 0)
               std::abort();
         }
         for(auto const &link: r->get_links())
         {
            for(std::uint16_t end: {link.get_address1(), link.get_address2()})
            {
               if(end != address && r->get_routes().count(end) == 0)
                  std::abort();
            }
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 512)
      return 0;
   zarvelnet::Network net;
   net.bed.settle_limit = 8;
   for(std::uint16_t address: {1, 2, 3})
      net.add_router(address);
   std::pair<std::uint16_t, std::uint16_t> const links[] = {{1, 2}, {2, 3}, {1, 3}};
   net.connect(1, 2, 1);
   net.connect(2, 3, 1);
   net.connect(1, 3, 4);
   bool cut[3] = {};
   net.bring_up();

   std::size_t pos = 0;
   auto next = [&]() -> std::uint8_t { return pos < size ? data[pos++] : 0; };
   while(pos < size)
   {
      std::uint8_t const op = next();
      std::size_t const which = op % 3;
      auto const [a, b] = links[which];
      switch((op >> 2) % 4)
      {
      case 0:
         if(!cut[which])
            net.cut(a, b);
         cut[which] = true;
         break;
      case 1:
         if(cut[which])
            net.restore(a, b);
         cut[which] = false;
         break;
      case 2:
         net.reprice(a, b, next() % 8);
         break;
      default:
         break;
      }
      net.bed.run_for(next() * 20u);
      check(net);
   }
   net.run_until_quiet(300000);
   check(net);
   return 0;
}
