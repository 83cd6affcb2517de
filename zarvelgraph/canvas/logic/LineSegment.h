#ifndef ZARVELGRAPH_CANVAS_LOGIC_LINESEGMENT_H
#define ZARVELGRAPH_CANVAS_LOGIC_LINESEGMENT_H

#include "zarvelgraph/canvas/logic/Viewport.h"

namespace Shapes
{
   // A line on the screen between two anchor centres.
   class LineSegment
   {
   public:
      static constexpr double hit_distance = 5.0;

      LineSegment(ScreenPoint from_, ScreenPoint to_): from(from_), to(to_) {}

      // Closer than hit_distance to the line, with the foot of the
      // perpendicular on the segment; a segment of length 0 is never hit.
      bool hit(ScreenPoint p) const;
      // The rectangle the two ends span, both included.
      ScreenRect span() const;

   private:
      ScreenPoint from;
      ScreenPoint to;
   };
}

#endif
