/*
 * Runs Dijkstra's algorithm over a plain list of links, then rebuilds the route backwards from the
 * predecessors it recorded. Each round relaxes the links of the current node and settles the
 * nearest open candidate, until the target is settled or nothing reachable is left. Both phases
 * share the candidate map, so the walk back relies on predecessors that no longer change once a
 * node is settled.
 */
#include "zarvelgraph/app/logic/RouteSearch.h"

#include <algorithm>
#include <limits>
#include <map>

namespace ZarvelGraph
{
   namespace
   {
      std::uint64_t const unreached = std::numeric_limits<std::uint64_t>::max();

      struct Candidate
      {
         bool visited = false;
         std::uint16_t predecessor = 0;
         std::uint64_t distance = unreached;
      };
   }

   RouteResult find_least_cost_route(std::vector<RouteNode> const &nodes, std::vector<RouteLink> const &links,
      std::uint16_t start, std::uint16_t target)
   {
      RouteResult rtn;
      // ordered by address, so that ties go to the lowest
      std::map<std::uint16_t, Candidate> candidates;
      // A leaf other than the target gets no entry, so the lookup of a link's far end fails and no
      // route passes through it.
      for(auto const &node: nodes)
         if(node.router || node.address == target)
            candidates.emplace(node.address, Candidate{});

      std::uint16_t current = start;
      std::uint64_t distance = 0;
      auto chosen = candidates.find(start);
      while(true)
      {
         if(chosen != candidates.end())
            chosen->second.visited = true;
         for(auto const &link: links)
         {
            std::uint16_t other;
            if(link.end1 == current)
               other = link.end2;
            else if(link.end2 == current)
               other = link.end1;
            else
               continue;
            auto const o = candidates.find(other);
            if(o == candidates.end() || o->second.visited)
               continue;
            std::uint64_t const g = distance + link.cost;
            // With links 1-2 and 1-3 of cost 10, and 2-4 and 3-4 of cost 5, node 2 settles first
            // and gives node 4 distance 15; node 3 then offers 15 too, and node 4 keeps
            // predecessor 2.
            if(g < o->second.distance)
            {
               o->second.distance = g;
               o->second.predecessor = current;
            }
         }
         chosen = candidates.end();
         for(auto it = candidates.begin(); it != candidates.end(); ++it)
            if(!it->second.visited && it->second.distance != unreached &&
               (chosen == candidates.end() || it->second.distance < chosen->second.distance))
               chosen = it;
         if(chosen == candidates.end())
            return rtn;
         current = chosen->first;
         distance = chosen->second.distance;
         if(current == target)
            break;
      }

      rtn.reached = true;
      std::uint16_t x = target;
      std::uint16_t p = candidates[target].predecessor;
      for(std::size_t hops = 0; x != start; ++hops)
      {
         if(hops >= nodes.size())
            return rtn;
         auto const link = std::find_if(links.begin(), links.end(), [&](RouteLink const &l) {
            return (l.end1 == x && l.end2 == p) || (l.end1 == p && l.end2 == x);
         });
         if(link == links.end())
            return rtn;
         rtn.links.push_back(static_cast<std::size_t>(link - links.begin()));
         rtn.total += link->cost;
         x = p;
         // A leaf as start has no entry; p then stays as it is, and the loop ends because x is
         // already the start.
         auto const before = candidates.find(p);
         if(before != candidates.end())
            p = before->second.predecessor;
      }
      rtn.complete = true;
      return rtn;
   }
}
