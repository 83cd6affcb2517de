/*
 * Converts between world units in double and screen pixels in int, and does the rectangle
 * arithmetic around that. Going to the screen subtracts the origin, multiplies by the scale and
 * truncates; going back divides by the scale and adds the origin. The divisions rely on
 * clamp_scale keeping the scale at 0.01 or more.
 */
#include "zarvelgraph/canvas/logic/Viewport.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Shapes
{
   WorldRect WorldRect::around(WorldPoint centre, int width, int height)
   { return {centre.x - width / 2, centre.y - height / 2, double(width), double(height)}; }

   void WorldRect::contribute(WorldRect const &r)
   {
      if(!(width > 0) || !(height > 0))
         *this = r;
      else if(r.width >= 0 && r.height >= 0)
      {
         // The far edges must be taken before x and y move. {10, 10, 5, 5} with {0, 20, 2, 2} has
         // right 15 and bottom 22, so it becomes {0, 10, 15, 12}.
         double const right = std::max(x + width, r.x + r.width);
         double const bottom = std::max(y + height, r.y + r.height);
         x = std::min(x, r.x);
         y = std::min(y, r.y);
         width = right - x;
         height = bottom - y;
      }
   }

   WorldRect WorldRect::intersection(WorldRect const &r) const
   {
      double const left = std::max(x, r.x);
      double const top = std::max(y, r.y);
      double const right = std::min(x + width, r.x + r.width);
      double const bottom = std::min(y + height, r.y + r.height);
      return {left, top, right - left, bottom - top};
   }

   bool WorldRect::overlaps(WorldRect const &r) const
   {
      WorldRect const common = intersection(r);
      return common.width > 0 && common.height > 0;
   }

   int truncate(double value)
   {
      // NaN fails both comparisons below and would reach the cast, which is undefined for it.
      if(std::isnan(value))
         return 0;
      if(value >= double(INT_MAX))
         return INT_MAX;
      if(value <= double(INT_MIN))
         return INT_MIN;
      return static_cast<int>(value);
   }

   double Viewport::clamp_scale(double scale)
   { return scale > min_scale ? scale : min_scale; }

   ScreenPoint Viewport::to_screen(WorldPoint p) const
   { return {truncate((p.x - origin.x) * scale), truncate((p.y - origin.y) * scale)}; }

   WorldPoint Viewport::to_world(int x, int y) const
   { return {x / scale + origin.x, y / scale + origin.y}; }

   ScreenRect Viewport::shape_rect(WorldPoint centre, int width_, int height_) const
   {
      ScreenPoint const c = to_screen(centre);
      // The size is in pixels and is not scaled. Dividing by -2 truncates toward zero, so a width
      // of 5 starts 2 pixels left of the centre.
      return {c.x + width_ / -2, c.y + height_ / -2, width_, height_};
   }

   WorldRect Viewport::visible() const
   { return {origin.x, origin.y, width / scale, height / scale}; }

   WorldPoint Viewport::centred_on(WorldPoint p) const
   { return {p.x - width / (2 * scale), p.y - height / (2 * scale)}; }

   WorldPoint Viewport::origin_keeping(ScreenPoint at, double new_scale) const
   {
      // The kept point comes from the current scale, the new origin from the clamped one. With
      // origin 0 and scale 1, pixel 100 at scale 2 gives 100 - 100 / 2 = 50.
      WorldPoint const kept = to_world(at.x, at.y);
      double const next = clamp_scale(new_scale);
      return {kept.x - at.x / next, kept.y - at.y / next};
   }

   WorldPoint Viewport::drop_centre(ScreenPoint corner, int width_, int height_) const
   {
      return {
         corner.x / scale + origin.x + (width_ / 2) / scale,
         corner.y / scale + origin.y + (height_ / 2) / scale};
   }
}
