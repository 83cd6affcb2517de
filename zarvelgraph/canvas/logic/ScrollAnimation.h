#ifndef ZARVELGRAPH_CANVAS_LOGIC_SCROLLANIMATION_H
#define ZARVELGRAPH_CANVAS_LOGIC_SCROLLANIMATION_H

#include "zarvelgraph/canvas/logic/Viewport.h"

namespace Shapes
{
   // The origins an animated scroll shows on its way to a target: each
   // coordinate halves its remaining distance until it is within one world
   // unit, then takes the target and stops. The step in which the last
   // coordinate arrives is not shown, so the view rests within one unit.
   class ScrollAnimation
   {
   public:
      ScrollAnimation(WorldPoint from, WorldPoint target);

      // The next origin to show; false once the animation is over. A target
      // that is not finite never moves the view.
      bool next(WorldPoint &origin);

   private:
      WorldPoint current;
      WorldPoint target;
      bool moving_x = true;
      bool moving_y = true;
   };
}

#endif
