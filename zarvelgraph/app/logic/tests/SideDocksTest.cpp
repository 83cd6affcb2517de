#include "zarvelgraph/app/logic/SideDocks.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
   using ZarvelGraph::SideDock;

   TEST(SideDocksTest, TheDocksGiveWayForTheGraphsShareInProportion)
   {
      // the node list and the log as the first start lays them out
      std::vector<SideDock> const both{{137, 50}, {553, 50}};
      struct
      {
         int width;
         std::vector<int> widths;
      } const cases[] = {
         // room enough: as wanted
         {1189, {137, 553}},
         {1100, {137, 553}},
         // the graph's third of 800 leaves 513 of the 690 wanted: 177 given up, 87:503
         {800, {111, 402}},
         {600, {92, 288}},
         {200, {52, 61}},
         // never below their minimum, even when the graph gets less than its share
         {100, {50, 50}},
         {0, {50, 50}},
      };
      for(auto const &c: cases)
      {
         auto const widths = ZarvelGraph::fit_side_docks(c.width, 20, both);
         EXPECT_EQ(c.widths, widths) << c.width;
         int const docks = std::accumulate(widths.begin(), widths.end(), 0);
         if(c.width >= 200)
         {
            EXPECT_GE(c.width - 20 - docks, c.width / 3) << c.width;
         }
      }
   }

   TEST(SideDocksTest, DocksAtTheirMinimumOrNoneChangeNothing)
   {
      EXPECT_EQ(std::vector<int>{}, ZarvelGraph::fit_side_docks(500, 0, {}));
      EXPECT_EQ(std::vector<int>({50, 60}), ZarvelGraph::fit_side_docks(100, 10, {{50, 50}, {60, 60}}));
      // a wanted width below the minimum counts as the minimum
      EXPECT_EQ(std::vector<int>({50}), ZarvelGraph::fit_side_docks(1000, 10, {{10, 50}}));
   }
}
