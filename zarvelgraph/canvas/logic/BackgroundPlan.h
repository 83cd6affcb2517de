#ifndef ZARVELGRAPH_CANVAS_LOGIC_BACKGROUNDPLAN_H
#define ZARVELGRAPH_CANVAS_LOGIC_BACKGROUNDPLAN_H

#include "zarvelgraph/canvas/logic/Viewport.h"

namespace Shapes
{
   // Which part of the background picture (one pixel per world unit) the view
   // shows, where, and at what size: only that part is cut out and scaled.
   struct BackgroundPlan
   {
      bool empty = true;
      bool whole = false;     // the whole picture, no cut
      ScreenRect part;        // picture pixels to cut when not whole
      ScreenPoint offset;     // client pixel of the scaled part's corner
      int scaled_width = 0;
      int scaled_height = 0;

      static BackgroundPlan make(Viewport const &view, int picture_width, int picture_height);
   };
}

#endif
