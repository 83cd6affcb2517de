/*
 * Sizes the picture a print-out draws and finds the scale and corner that put it on the page.
 */
#include "zarvelgraph/canvas/logic/PagePlacement.h"

#include <algorithm>

namespace Shapes
{
   ScreenRect PagePlacement::picture_of(WorldRect const &bounds)
   {
      int const width = truncate(bounds.width);
      int const height = truncate(bounds.height);
      if(width > max_picture_side || height > max_picture_side || width < 0 || height < 0)
         return {};
      return {0, 0, width, height};
   }

   PagePlacement PagePlacement::fit(int page_width, int page_height, WorldRect const &bounds,
      int picture_width, int picture_height)
   {
      PagePlacement placement;
      // The tighter direction decides: a page of 800 x 1000 and bounds of 300 x 150 give min(1000
      // / 250, 800 / 400) = 2, and a 300 x 150 picture then starts at (100, 350).
      placement.scale = std::min(page_height / (bounds.height + 100), page_width / (bounds.width + 100));
      placement.origin_x = truncate((page_width - placement.scale * picture_width) * 0.5);
      placement.origin_y = truncate((page_height - placement.scale * picture_height) * 0.5);
      return placement;
   }
}
