#ifndef PLOTWELL_GRAPHS_GRAPHZOOMLAYOUT_H
#define PLOTWELL_GRAPHS_GRAPHZOOMLAYOUT_H

#include <vector>

namespace Plotwell
{
   // Where a band of a line graph stands, in per cent of the plot's height
   // from the top (its first value axis' start and end positions).
   struct TBandSpan
   {
      double Start = 0;
      double End = 100;
   };

   // The height each band covered by a zoom rectangle gets, in per cent of
   // the plot, summing to 100. y0 and y1 are the rectangle's top and bottom
   // in per cent of the plot; the first band weighs by the part of it below
   // y0, the last (when there are several) by the part above y1, the others
   // fully, each over the count. None for no band.
   std::vector<double> ZoomBandShares(std::vector<TBandSpan> const &covered, double y0, double y1);

   // The bands one after another from the top with those heights: each
   // band's start (0 at least) and end (100 at most).
   std::vector<TBandSpan> StackBands(std::vector<double> const &shares);
}

#endif
