/*
 * Tests whether a screen point lies near a line and gives the rectangle the line covers.
 */
#include "zarvelgraph/canvas/logic/LineSegment.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Shapes
{
   bool LineSegment::hit(ScreenPoint p) const
   {
      double const dx = double(to.x) - from.x;
      double const dy = double(to.y) - from.y;
      double const length = std::hypot(dx, dy);
      if(length == 0)
         return false;
      double const px = double(p.x) - from.x;
      double const py = double(p.y) - from.y;
      // For a segment from (0, 0) to (10, 0), the point (4, 3) gives along 4 and across 3, a hit;
      // (12, 0) gives along 12, past the end.
      double const along = (px * dx + py * dy) / length;
      double const across = std::fabs(px * dy - py * dx) / length;
      return across < hit_distance && along >= 0 && along <= length;
   }

   ScreenRect LineSegment::span() const
   {
      return {
         std::min(from.x, to.x), std::min(from.y, to.y),
         std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1};
   }
}
