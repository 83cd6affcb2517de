/*
 * Produces the successive origins of an animated scroll; the caller calls next until it returns
 * false.
 */
#include "zarvelgraph/canvas/logic/ScrollAnimation.h"

#include <cmath>

namespace Shapes
{
   ScrollAnimation::ScrollAnimation(WorldPoint from, WorldPoint target_):
      current(from),
      target(target_)
   {
      // A NaN distance never gets within one unit, so without this next would return true for
      // ever.
      if(!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(from.x) || !std::isfinite(from.y))
         moving_x = moving_y = false;
   }

   namespace
   {
      void step(double &current, double target, bool &moving)
      {
         if(!moving)
            return;
         if(std::fabs(target - current) <= 1)
         {
            current = target;
            moving = false;
         }
         else
            current += (target - current) * 0.5;
      }
   }

   bool ScrollAnimation::next(WorldPoint &origin)
   {
      while(moving_x || moving_y)
      {
         // From x 0 to 10, with y already at its target, the origins shown are 5, 7.5, 8.75 and
         // 9.375; the step after that takes 10 and ends the loop.
         step(current.x, target.x, moving_x);
         step(current.y, target.y, moving_y);
         if(current != target)
         {
            origin = current;
            return true;
         }
      }
      return false;
   }
}
