#ifndef ZARVELGRAPH_CANVAS_LOGIC_SHAPEBOX_H
#define ZARVELGRAPH_CANVAS_LOGIC_SHAPEBOX_H

#include "zarvelgraph/canvas/logic/AnchorSet.h"
#include "zarvelgraph/canvas/logic/Viewport.h"

#include <optional>

namespace Shapes
{
   // A shape's screen rectangle and the squares of its anchors and handles,
   // margin pixels wide, around it.
   class ShapeBox
   {
   public:
      ShapeBox(ScreenRect rect_, int margin_): rect(rect_), margin(margin_) {}

      ScreenRect const &screen_rect() const { return rect; }

      // The anchor square's corner relative to the rectangle's corner; any
      // value that is no side of the eight lies in the middle.
      ScreenPoint anchor_offset(int side) const;
      // The square of an anchor or handle on that side, in screen pixels.
      ScreenRect anchor_square(int side) const;
      ScreenPoint anchor_centre(int side) const;

      // The side, among those no anchor uses and the current one, whose
      // anchor centre lies nearest to p; -1 when there is none.
      int nearest_side(ScreenPoint p, int current_side, AnchorSet const &anchors) const;
      // The side whose handle square holds p, 0 for none.
      int handle_at(ScreenPoint p) const;
      // The first anchor, by key, whose square around its centre holds p.
      std::optional<int> anchor_at(ScreenPoint p, AnchorSet const &anchors) const;
      bool hit(ScreenPoint p, bool with_margin) const;

   private:
      ScreenRect rect;
      int margin;
   };
}

#endif
