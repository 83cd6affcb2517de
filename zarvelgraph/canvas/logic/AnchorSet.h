#ifndef ZARVELGRAPH_CANVAS_LOGIC_ANCHORSET_H
#define ZARVELGRAPH_CANVAS_LOGIC_ANCHORSET_H

#include "zarvelgraph/canvas/logic/Viewport.h"

#include <map>

namespace Shapes
{
   // Sides of a shape as direction bits (the toolkit's direction flags).
   namespace Side
   {
      inline constexpr int left = 16;
      inline constexpr int right = 32;
      inline constexpr int up = 64;
      inline constexpr int down = 128;
      inline constexpr int up_left = 80;
      inline constexpr int up_right = 96;
      inline constexpr int down_left = 144;
      inline constexpr int down_right = 160;
      inline constexpr int centre = 240;
   }

   struct Anchor
   {
      int side = 0;
      int uses = 0;
   };

   // The attachment points of a shape where lines end, by key. Lines that
   // use one key share its anchor, which lasts until the last of them goes.
   class AnchorSet
   {
   public:
      // A new key takes the side; a key in use keeps its own.
      void add(int key, int side);
      // Drops one use; true when that was the last and the anchor is gone.
      bool remove(int key);
      // -1 when there is no such anchor.
      int side_of(int key) const;
      // False when there is no such anchor.
      bool set_side(int key, int side);
      bool uses_side(int side) const;
      // The first side no anchor uses, the centre when all eight are taken.
      int next_free_side() const;
      bool contains(int key) const { return anchors.count(key) != 0; }
      std::map<int, Anchor> const &all() const { return anchors; }

      // A shape's bounds grown by the margin on the side of every anchor.
      WorldRect grow(WorldRect bounds, double margin) const;

   private:
      std::map<int, Anchor> anchors;
   };
}

#endif
