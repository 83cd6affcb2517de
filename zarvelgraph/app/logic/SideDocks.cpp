/*
 * Shares a frame's width between the graph and its side docks. One pass totals what the docks ask
 * for and could give up, a second takes the excess from them in proportion, and a last step
 * settles the rounding.
 */
#include "zarvelgraph/app/logic/SideDocks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ZarvelGraph
{
   std::vector<int> fit_side_docks(int width, int overhead, std::vector<SideDock> const &docks)
   {
      std::vector<int> rtn;
      std::int64_t wanted = 0;
      std::int64_t spare = 0;
      std::int64_t minimum = 0;
      for(SideDock const &dock: docks)
      {
         int const least = std::max(dock.minimum, 0);
         int const asked = std::max(dock.wanted, least);
         rtn.push_back(asked);
         wanted += asked;
         minimum += least;
         spare += asked - least;
      }
      // Never less than the sum of the minimums, so the excess cannot exceed the spare width.
      std::int64_t const room =
         std::max<std::int64_t>(std::int64_t(width) - overhead - std::llround(std::ceil(width * graph_share)), minimum);
      std::int64_t const excess = wanted - room;
      if(excess <= 0 || spare == 0)
         return rtn;
      // each gives up its part of the excess; what rounding leaves goes to the widest
      std::int64_t given = 0;
      std::size_t widest = 0;
      for(std::size_t i = 0; i < docks.size(); ++i)
      {
         int const least = std::max(docks[i].minimum, 0);
         // Width 900 without overhead leaves room 600; docks of 500 and 300 with minimum 100 lose
         // 133 and 66, and the first loses the last pixel: 366 and 234.
         std::int64_t const share = excess * (rtn[i] - least) / spare;
         rtn[i] -= static_cast<int>(share);
         given += share;
         if(rtn[i] - least > rtn[widest] - std::max(docks[widest].minimum, 0))
            widest = i;
      }
      int const least = std::max(docks[widest].minimum, 0);
      rtn[widest] = static_cast<int>(std::max<std::int64_t>(least, rtn[widest] - (excess - given)));
      return rtn;
   }
}
