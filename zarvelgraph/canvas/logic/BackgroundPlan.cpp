/*
 * Works out which part of the background picture is in view, its scaled size and where it lands in
 * the client area.
 */
#include "zarvelgraph/canvas/logic/BackgroundPlan.h"

namespace Shapes
{
   BackgroundPlan BackgroundPlan::make(Viewport const &view, int picture_width, int picture_height)
   {
      BackgroundPlan plan;
      if(picture_width <= 0 || picture_height <= 0)
         return plan;
      WorldRect const visible = view.visible();
      WorldRect const picture{0, 0, double(picture_width), double(picture_height)};
      WorldRect const shown = picture.intersection(visible);
      // Negated so that a NaN extent also gives the empty plan.
      if(!(shown.width > 1) || !(shown.height > 1))
         return plan;
      double const scale = view.get_scale();
      plan.scaled_width = truncate(scale * shown.width);
      plan.scaled_height = truncate(scale * shown.height);
      // A sliver that scales to nothing has no picture to show.
      if(plan.scaled_width < 1 || plan.scaled_height < 1)
         return BackgroundPlan();
      plan.empty = false;
      plan.whole = shown == picture;
      // At scale 2, a view from (-50, 30) that reaches past the far edges of a 200 x 200 picture
      // cuts 200 x 170 at (0, 30), scales it to 400 x 340 and places it at (100, 0).
      plan.part = {truncate(shown.x), truncate(shown.y), truncate(shown.width), truncate(shown.height)};
      plan.offset = {
         visible.x < 0 ? truncate(-visible.x * scale) : 0,
         visible.y < 0 ? truncate(-visible.y * scale) : 0};
      return plan;
   }
}
