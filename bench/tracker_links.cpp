// The network tracker's link bookkeeping for a server that reports many
// distinct links: per reported link the tracker looks the link up, adds it
// and checks the static links at its ends. A star (every node linked to the
// router) and a chain, from 1,000 to 100,000 links; the goal is linear time,
// which the fitted complexity shows as O(N).
#include "messaging/zvrouter/NetworkTracker.h"

#include <benchmark/benchmark.h>

namespace
{
   using Ivra::ZvRouter::NetworkTrackerHelpers::link_list_type;
   using Ivra::ZvRouter::NetworkTrackerHelpers::link_type;

   void report(link_list_type &links, std::uint16_t a, std::uint16_t b)
   {
      if(links.find(a, b) == nullptr)
      {
         link_type added;
         added.address1 = a;
         added.address2 = b;
         links.add(added);
      }
      for(auto const &link: links.static_touching_either(a, b))
         benchmark::DoNotOptimize(links.reached(link.address1 == a ? link.address2 : link.address1));
   }

   void star_and_chain(benchmark::State &state)
   {
      auto const count = static_cast<std::uint32_t>(state.range(0));
      for(auto _: state)
      {
         link_list_type links;
         // a static link at the router, as a listing leaves one
         link_type first;
         first.address1 = 0;
         first.address2 = 65535;
         first.is_static = true;
         links.add(first);
         for(std::uint32_t i = 1; i <= count; ++i)
         {
            auto const node = static_cast<std::uint16_t>(i % 65000 + 1);
            if(i <= 65000)
               report(links, 0, node);
            else
               report(links, node, static_cast<std::uint16_t>(node + 1));
         }
         benchmark::DoNotOptimize(links.all().size());
      }
      state.SetComplexityN(state.range(0));
   }
}

BENCHMARK(star_and_chain)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();
