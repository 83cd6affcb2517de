#ifndef PLOTWELL_GRAPHS_CHARTPRESS_H
#define PLOTWELL_GRAPHS_CHARTPRESS_H

#include <cstdlib>

namespace Plotwell
{
   // Where the mouse went down on a graph window's chart: a right release
   // opens the window's pop-up menu only this near the press, so that a
   // drag that pans never does.
   struct TChartPress
   {
      static constexpr int Slack = 1;

      int DownX = 0;
      int DownY = 0;

      void Down(int x, int y) noexcept
      {
         DownX = x;
         DownY = y;
      }
      bool NearPress(int x, int y) const noexcept
      {
         return std::abs(x - DownX) <= Slack && std::abs(y - DownY) <= Slack;
      }
   };
}

#endif
