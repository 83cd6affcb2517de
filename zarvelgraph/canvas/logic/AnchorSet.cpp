/*
 * Keeps a shape's anchors by key and counts the uses of each. Calls of add and remove have to pair
 * up, since an entry is erased when its count reaches zero; the other methods read or change the
 * sides of the entries still held.
 */
#include "zarvelgraph/canvas/logic/AnchorSet.h"

namespace Shapes
{
   namespace
   {
      int const free_side_order[] = {
         Side::up_left, Side::up, Side::up_right, Side::right,
         Side::down_right, Side::down, Side::down_left, Side::left};
   }

   void AnchorSet::add(int key, int side)
   {
      auto found = anchors.find(key);
      // add(5, up) and then add(5, left) leave one anchor at up with two uses; the first remove(5)
      // then returns false and the second true.
      if(found == anchors.end())
         anchors[key] = Anchor{side, 1};
      else
      {
         if(found->second.uses < 1)
            found->second.side = side;
         ++found->second.uses;
      }
   }

   bool AnchorSet::remove(int key)
   {
      auto found = anchors.find(key);
      if(found == anchors.end())
         return false;
      if(--found->second.uses > 0)
         return false;
      anchors.erase(found);
      return true;
   }

   int AnchorSet::side_of(int key) const
   {
      auto found = anchors.find(key);
      return found == anchors.end() ? -1 : found->second.side;
   }

   bool AnchorSet::set_side(int key, int side)
   {
      auto found = anchors.find(key);
      if(found == anchors.end())
         return false;
      found->second.side = side;
      return true;
   }

   bool AnchorSet::uses_side(int side) const
   {
      for(auto const &entry: anchors)
         if(entry.second.side == side)
            return true;
      return false;
   }

   int AnchorSet::next_free_side() const
   {
      for(int side: free_side_order)
         if(!uses_side(side))
            return side;
      return Side::centre;
   }

   // Sides are compared whole, not by bits, so an anchor at the centre (240) adds nothing. An
   // up_left anchor with margin 24 turns 100 x 50 at (0, 0) into 124 x 74 at (-24, -24): the size
   // grows with the corner's move, which keeps the right and bottom edges in place. Each anchor
   // adds its own margin, so two on one side add 48.
   WorldRect AnchorSet::grow(WorldRect b, double m) const
   {
      for(auto const &entry: anchors)
      {
         int const side = entry.second.side;
         // Left and up move the corner out; the others only add extent.
         if(side == Side::left || side == Side::up_left)
         {
            b.x -= m;
            b.width += m;
         }
         if(side == Side::up || side == Side::up_left || side == Side::up_right)
         {
            b.y -= m;
            b.height += m;
         }
         if(side == Side::right || side == Side::up_right || side == Side::down_right)
            b.width += m;
         if(side == Side::down || side == Side::down_left || side == Side::down_right)
            b.height += m;
      }
      return b;
   }
}
