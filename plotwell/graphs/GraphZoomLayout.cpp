#include "plotwell/graphs/GraphZoomLayout.h"

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // The part of the band on one side of y, in per cent of the band;
      // y is held inside the band (a rectangle may start in a gap).
      double PartBelow(TBandSpan const &band, double y)
      {
         double const height = band.End - band.Start;
         if(!(height > 0))
            return 100;
         return 100 * (band.End - std::clamp(y, band.Start, band.End)) / height;
      }

      double PartAbove(TBandSpan const &band, double y)
      {
         double const height = band.End - band.Start;
         if(!(height > 0))
            return 100;
         return 100 * (std::clamp(y, band.Start, band.End) - band.Start) / height;
      }
   }

   std::vector<double> ZoomBandShares(std::vector<TBandSpan> const &covered, double y0, double y1)
   {
      std::size_t const count = covered.size();
      std::vector<double> weights(count, 0.0);
      if(count == 0)
         return weights;
      double const c = static_cast<double>(count);
      for(std::size_t i = 0; i < count; ++i)
      {
         if(i == 0)
            weights[i] = PartBelow(covered[i], y0) / c;
         else if(i + 1 == count)
            weights[i] = PartAbove(covered[i], y1) / c;
         else
            weights[i] = 100 / c;
      }
      double total = 0;
      for(double const weight: weights)
         total += weight;
      // A rectangle only a line high gives no weight anywhere: equal shares.
      if(!(total > 0))
         return std::vector<double>(count, 100 / c);
      for(double &weight: weights)
         weight = weight * 100 / total;
      return weights;
   }

   std::vector<TBandSpan> StackBands(std::vector<double> const &shares)
   {
      std::vector<TBandSpan> bands;
      double s = 0;
      for(double const share: shares)
      {
         bands.push_back({s > 0 ? s : 0.0, std::min(s + share, 100.0)});
         s += share;
      }
      return bands;
   }
}
