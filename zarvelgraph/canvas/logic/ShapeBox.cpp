/*
 * Finds where a shape's anchor squares lie around its screen rectangle and which of them a point
 * meets. anchor_offset fixes the layout, anchor_square and anchor_centre derive from it, and the
 * searches use those two, so a change of layout there reaches them all.
 */
#include "zarvelgraph/canvas/logic/ShapeBox.h"

namespace Shapes
{
   namespace
   {
      int const nearest_order[] = {
         Side::centre, Side::up_left, Side::up, Side::up_right, Side::right,
         Side::down_right, Side::down, Side::down_left, Side::left};
      int const handle_order[] = {
         Side::up_left, Side::up, Side::up_right, Side::right,
         Side::down_right, Side::down, Side::down_left, Side::left};
   }

   ScreenPoint ShapeBox::anchor_offset(int side) const
   {
      int const m = margin;
      int const w = rect.width;
      int const h = rect.height;
      // Offsets run from the rectangle's top-left corner to that of the square, which touches the
      // outside of the edge. For 100 x 40 and margin 24, left is (-24, 8), up (38, -24) and right
      // (100, 8). A value that is no side, such as -1, falls to the centre.
      switch(side)
      {
      case Side::left: return {-m, (h - m) / 2};
      case Side::right: return {w, (h - m) / 2};
      case Side::up: return {(w - m) / 2, -m};
      case Side::up_left: return {-m, -m};
      case Side::up_right: return {w, -m};
      case Side::down: return {(w - m) / 2, h};
      case Side::down_left: return {-m, h};
      case Side::down_right: return {w, h};
      default: return {(w - m) / 2, (h - m) / 2};
      }
   }

   ScreenRect ShapeBox::anchor_square(int side) const
   {
      ScreenPoint const offset = anchor_offset(side);
      return {rect.x + offset.x, rect.y + offset.y, margin, margin};
   }

   ScreenPoint ShapeBox::anchor_centre(int side) const
   {
      ScreenRect const square = anchor_square(side);
      return {square.x + margin / 2, square.y + margin / 2};
   }

   int ShapeBox::nearest_side(ScreenPoint p, int current_side, AnchorSet const &anchors) const
   {
      int best = -1;
      double best_distance = 0;
      for(int side: nearest_order)
      {
         // The side the anchor holds now stays a candidate although it is in use. With all nine
         // taken and none of them current, the result is -1.
         if(side != current_side && anchors.uses_side(side))
            continue;
         ScreenPoint const c = anchor_centre(side);
         double const dx = double(c.x) - p.x;
         double const dy = double(c.y) - p.y;
         double const distance = dx * dx + dy * dy;
         // Strictly less, so a tie goes to the side that comes earlier in nearest_order, the
         // centre first.
         if(best == -1 || distance < best_distance)
         {
            best = side;
            best_distance = distance;
         }
      }
      return best;
   }

   int ShapeBox::handle_at(ScreenPoint p) const
   {
      // On a box narrower than the margin the squares overlap, and the earlier side in
      // handle_order wins, as up_left does over up.
      for(int side: handle_order)
         if(anchor_square(side).contains(p))
            return side;
      // No side has the value 0, so it can stand for none.
      return 0;
   }

   std::optional<int> ShapeBox::anchor_at(ScreenPoint p, AnchorSet const &anchors) const
   {
      // The map gives keys in ascending order, so of two anchors on one side the lower key is
      // found.
      for(auto const &[key, anchor]: anchors.all())
      {
         ScreenPoint const c = anchor_centre(anchor.side);
         ScreenRect const square{c.x - margin / 2, c.y - margin / 2, margin, margin};
         if(square.contains(p))
            return key;
      }
      return std::nullopt;
   }

   bool ShapeBox::hit(ScreenPoint p, bool with_margin) const
   { return (with_margin ? rect.grown(margin) : rect).contains(p); }
}
