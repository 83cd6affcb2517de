#ifndef ZARVELGRAPH_APP_LOGIC_ROUTESEARCH_H
#define ZARVELGRAPH_APP_LOGIC_ROUTESEARCH_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZarvelGraph
{
   // The graph as the least-cost route search sees it.
   struct RouteNode
   {
      std::uint16_t address = 0;
      bool router = false;
   };

   struct RouteLink
   {
      std::uint16_t end1 = 0;
      std::uint16_t end2 = 0;
      std::uint32_t cost = 0; // milliseconds
   };

   struct RouteResult
   {
      // The search reached the target.
      bool reached = false;
      // The walk back from the target came to the start; when it did not,
      // links and total hold what it passed.
      bool complete = false;
      // Indices into the links, from the target back to the start.
      std::vector<std::size_t> links;
      // Summed in 64 bits: no server's costs wrap it.
      std::uint64_t total = 0;
   };

   // The least-cost route from start to target through routers only (the
   // target may be a leaf, and so may the start). Candidates are settled in
   // ascending distance and, at equal distance, ascending address; a
   // candidate's predecessor changes only for a strictly shorter distance,
   // and a settled one is never relaxed again. The walk back takes, for each
   // hop, the first link in list order that joins its two nodes, and ends
   // after as many hops as there are nodes. Linear in links per settled node.
   RouteResult find_least_cost_route(std::vector<RouteNode> const &nodes, std::vector<RouteLink> const &links,
      std::uint16_t start, std::uint16_t target);
}

#endif
