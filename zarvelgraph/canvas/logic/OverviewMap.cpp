/*
 * Converts between world units and pixels of the overview panel, with one factor and one offset
 * per axis. set_bounds has to come first, and callers must ask valid() before they use a result,
 * as target_of divides by the factors.
 */
#include "zarvelgraph/canvas/logic/OverviewMap.h"

#include <algorithm>
#include <cmath>

namespace Shapes
{
   void OverviewMap::set_bounds(WorldRect const &b)
   {
      usable = b.width > 0 && b.height > 0 && std::isfinite(b.x) && std::isfinite(b.y);
      if(!usable)
      {
         factor_x = factor_y = offset_x = offset_y = 0;
         return;
      }
      factor_x = working_size / b.width;
      factor_y = working_size / b.height;
      // An infinite width passes the test above but gives factor 0, and a tiny one can overflow
      // the factor.
      usable = std::isfinite(factor_x) && std::isfinite(factor_y) && factor_x > 0 && factor_y > 0;
      // Puts the bounds' corner on pixel 1: x -50 and width 298 give factor 0.5 and offset 26, so
      // -50 maps to 1.
      offset_x = 1 - b.x * factor_x;
      offset_y = 1 - b.y * factor_y;
   }

   ScreenPoint OverviewMap::marker_at(WorldPoint p) const
   {
      return {
         truncate(factor_x * p.x + offset_x) - marker_size / 2,
         truncate(factor_y * p.y + offset_y) - marker_size / 2};
   }

   ScreenRect OverviewMap::view_rect(Viewport const &view) const
   {
      WorldPoint const origin = view.get_origin();
      double const scale = view.get_scale();
      // Client pixels divided by the scale are world units; the minimum keeps the frame visible
      // when zoomed far in.
      double const width = std::max(view.client_width() / scale * factor_x, double(min_view_size));
      double const height = std::max(view.client_height() / scale * factor_y, double(min_view_size));
      return {
         truncate(origin.x * factor_x + offset_x), truncate(origin.y * factor_y + offset_y),
         truncate(width), truncate(height)};
   }

   ScreenPoint OverviewMap::picture_offset() const
   { return {truncate(offset_x), truncate(offset_y)}; }

   WorldPoint OverviewMap::target_of(int x, int y) const
   {
      int const px = truncate(x - offset_x);
      int const py = truncate(y - offset_y);
      return {(px - 1) / factor_x, (py - 1) / factor_y};
   }
}
