/*
 * Checks the geometry of shapes and links without a window: which sides anchors take, where their
 * squares lie, and when a point hits a box or a line. AnchorSet keeps the side and the use count
 * of a key, and ShapeBox reads such a set to find a free side or the anchor under a point. The
 * expected values are literal numbers, so a change to the order of sides, the rounding or the edge
 * rules shows up here.
 */
#include "zarvelgraph/canvas/logic/AnchorSet.h"
#include "zarvelgraph/canvas/logic/LineSegment.h"
#include "zarvelgraph/canvas/logic/LinkEnds.h"
#include "zarvelgraph/canvas/logic/ShapeBox.h"

#include <gtest/gtest.h>

using namespace Shapes;

TEST(AnchorSet, BoundsGrowOnTheAnchorsSides)
{
   // Half of 41 is 20 in whole numbers, so the left edge is 80 and the odd pixel falls to the
   // right of the centre.
   WorldRect const base = WorldRect::around({100, 50}, 41, 20);
   EXPECT_EQ(base, (WorldRect{80, 40, 41, 20}));
   struct Case
   {
      int side;
      WorldRect grown;
   };
   Case const cases[] = {
      {Side::left, {56, 40, 65, 20}},
      {Side::right, {80, 40, 65, 20}},
      {Side::up, {80, 16, 41, 44}},
      {Side::down, {80, 40, 41, 44}},
      {Side::up_left, {56, 16, 65, 44}},
      {Side::up_right, {80, 16, 65, 44}},
      {Side::down_left, {80, 40, 41, 44}},   // only the height
      {Side::down_right, {80, 40, 65, 44}},
      {Side::centre, {80, 40, 41, 20}},
      {7, {80, 40, 41, 20}},
   };
   for(Case const &c: cases)
   {
      // A fresh set for each case keeps the growth of one side from adding to the next.
      AnchorSet anchors;
      anchors.add(1, c.side);
      EXPECT_EQ(anchors.grow(base, 24), c.grown) << c.side;
   }
}

TEST(AnchorSet, NextFreeSideTakesTheCornersFirst)
{
   AnchorSet anchors;
   EXPECT_EQ(anchors.next_free_side(), Side::up_left);
   // The order is part of what is tested. The loop index is also the key, so key 3 holds the
   // fourth side, 32, which is Side::right; removing that key below frees just this side.
   int const order[] = {80, 64, 96, 32, 160, 128, 144, 16};
   for(int i = 0; i < 8; ++i)
   {
      EXPECT_EQ(anchors.next_free_side(), order[i]);
      anchors.add(i, anchors.next_free_side());
   }
   EXPECT_EQ(anchors.next_free_side(), Side::centre);
   // A gap is found again.
   anchors.remove(3);
   EXPECT_EQ(anchors.next_free_side(), Side::right);
}

TEST(AnchorSet, LinesOnOneKeyShareItsAnchorUntilBothGo)
{
   AnchorSet anchors;
   anchors.add(5, Side::up);
   // A second add on a known key raises the use count and ignores the side it is given.
   anchors.add(5, Side::down);
   EXPECT_EQ(anchors.side_of(5), Side::up);
   EXPECT_EQ(anchors.all().at(5).uses, 2);
   EXPECT_FALSE(anchors.remove(5));
   EXPECT_EQ(anchors.side_of(5), Side::up);
   // The result is true only for the removal that ends the last use; an unknown key gives false as
   // well.
   EXPECT_TRUE(anchors.remove(5));
   EXPECT_EQ(anchors.side_of(5), -1);
   EXPECT_FALSE(anchors.remove(5));
   EXPECT_FALSE(anchors.set_side(5, Side::left));
   EXPECT_FALSE(anchors.contains(5));
}

TEST(ShapeBox, AnchorSquaresAroundTheRectangle)
{
   ShapeBox const box({100, 200, 40, 30}, 24);
   struct Case
   {
      int side;
      ScreenPoint offset;
      ScreenPoint centre;
   };
   // An anchor square is 24 wide. On the left its offset is (-24, (30 - 24) / 2 = 3), and its
   // centre 12 further on, at 100 - 24 + 12 = 88 and 200 + 3 + 12 = 215.
   Case const cases[] = {
      {Side::left, {-24, 3}, {88, 215}},
      {Side::right, {40, 3}, {152, 215}},
      {Side::up, {8, -24}, {120, 188}},
      {Side::up_left, {-24, -24}, {88, 188}},
      {Side::up_right, {40, -24}, {152, 188}},
      {Side::down, {8, 30}, {120, 242}},
      {Side::down_left, {-24, 30}, {88, 242}},
      {Side::down_right, {40, 30}, {152, 242}},
      {Side::centre, {8, 3}, {120, 215}},
   };
   for(Case const &c: cases)
   {
      EXPECT_EQ(box.anchor_offset(c.side), c.offset) << c.side;
      EXPECT_EQ(box.anchor_centre(c.side), c.centre) << c.side;
   }
   EXPECT_EQ(box.handle_at({153, 190}), Side::up_right);
   EXPECT_EQ(box.handle_at({120, 215}), 0);
   // The rectangle covers x 100 to 139 and y 200 to 229. The margin widens that to 76 to 163 and
   // 176 to 253, so the first pixel beyond is a miss both times.
   EXPECT_TRUE(box.hit({139, 229}, false));
   EXPECT_FALSE(box.hit({140, 229}, false));
   EXPECT_TRUE(box.hit({163, 253}, true));
   EXPECT_FALSE(box.hit({164, 253}, true));
}

TEST(ShapeBox, NearestFreeSideAndHoveredAnchor)
{
   ShapeBox const box({100, 200, 40, 30}, 24);
   AnchorSet anchors;
   anchors.add(1, Side::up_left);
   anchors.add(2, Side::right);
   // Near the right side, but another anchor uses it: of the two corners as
   // near, the first in the candidate order wins.
   EXPECT_EQ(box.nearest_side({160, 215}, Side::up_left, anchors), Side::up_right);
   // Its own side stays a candidate.
   EXPECT_EQ(box.nearest_side({160, 215}, Side::right, anchors), Side::right);
   EXPECT_EQ(box.nearest_side({160, 250}, Side::up_left, anchors), Side::down_right);
   EXPECT_EQ(box.anchor_at({152, 215}, anchors), 2);
   // The square around (88, 188) begins at 88 - 12 = 76 and 188 - 12 = 176, so 75 is just outside.
   EXPECT_EQ(box.anchor_at({76, 176}, anchors), 1);
   EXPECT_EQ(box.anchor_at({75, 176}, anchors), std::nullopt);
}

TEST(LineSegment, HitsWithinFivePixelsOfTheSegment)
{
   struct Case
   {
      ScreenPoint from;
      ScreenPoint to;
      ScreenPoint point;
      bool hit;
   };
   // A hit needs a distance below 5 and a foot point between the ends. (35, 46) is only 0.4 pixels
   // from the line through (30, 40) but lies past its end, so it misses.
   Case const cases[] = {
      {{0, 0}, {100, 0}, {50, 4}, true},
      {{0, 0}, {100, 0}, {50, -4}, true},
      {{0, 0}, {100, 0}, {50, 5}, false},     // exactly 5 px
      {{0, 0}, {100, 0}, {0, 0}, true},       // the ends belong to it
      {{0, 0}, {100, 0}, {100, 3}, true},
      {{0, 0}, {100, 0}, {101, 0}, false},    // on the prolongation
      {{0, 0}, {100, 0}, {-1, 0}, false},
      {{0, 0}, {30, 40}, {3, 4}, true},
      {{0, 0}, {30, 40}, {4, 0}, true},       // 3.2 px from it
      {{0, 0}, {30, 40}, {35, 46}, false},
      {{7, 7}, {7, 7}, {7, 7}, false},        // length 0
   };
   for(Case const &c: cases)
      EXPECT_EQ(LineSegment(c.from, c.to).hit(c.point), c.hit)
         << c.point.x << "," << c.point.y << " on " << c.to.x << "," << c.to.y;
   // The span counts both end pixels, 10 - 4 + 1 = 7 by 50 - 20 + 1 = 31, and starts at the
   // smaller coordinates whichever way the line runs.
   EXPECT_EQ(LineSegment({10, 50}, {4, 20}).span(), (ScreenRect{4, 20, 7, 31}));
}

TEST(LinkEnds, OtherEnd)
{
   struct Case
   {
      LinkEnds ends;
      std::uint16_t asked;
      std::uint16_t other;
   };
   // A number that is neither end gives 0. A link from 7 to itself gives 7, so the result may
   // equal the number asked for.
   Case const cases[] = {
      {{3, 9}, 3, 9},
      {{3, 9}, 9, 3},
      {{3, 9}, 4, 0},
      {{3, 9}, 0, 0},
      {{7, 7}, 7, 7},
   };
   for(Case const &c: cases)
      EXPECT_EQ(c.ends.other_end(c.asked), c.other) << c.asked;
}
