#ifndef ZARVELGRAPH_CANVAS_LOGIC_PAGEPLACEMENT_H
#define ZARVELGRAPH_CANVAS_LOGIC_PAGEPLACEMENT_H

#include "zarvelgraph/canvas/logic/Viewport.h"

namespace Shapes
{
   // How the print-out puts the picture of all shapes on one page: the
   // bounds plus 100 units each way fit the page, the picture is centred.
   struct PagePlacement
   {
      // Pictures beyond this on a side cannot be made; such a page fails.
      static constexpr int max_picture_side = 32767;

      double scale = 0;
      int origin_x = 0;
      int origin_y = 0;

      // The picture the page is drawn from: the bounds' extent, truncated;
      // 0 x 0 (no picture) when either side is beyond the limit.
      static ScreenRect picture_of(WorldRect const &bounds);
      static PagePlacement fit(int page_width, int page_height, WorldRect const &bounds,
         int picture_width, int picture_height);
   };
}

#endif
