#include "zarvelgraph/canvas/logic/BackgroundPlan.h"
#include "zarvelgraph/canvas/logic/ScrollAnimation.h"
#include "zarvelgraph/canvas/logic/Viewport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using namespace Shapes;

namespace
{
   Viewport view_of(double scale, WorldPoint origin, int width = 400, int height = 300)
   {
      Viewport view;
      view.set_scale(scale);
      view.set_origin(origin);
      view.set_client_size(width, height);
      return view;
   }
}

TEST(Viewport, WorldAndScreenMapTruncatingTowardZero)
{
   struct Case
   {
      double scale;
      WorldPoint origin;
      WorldPoint world;
      ScreenPoint screen;
   };
   Case const cases[] = {
      {1.0, {0, 0}, {10.9, 20.1}, {10, 20}},
      {2.0, {0, 0}, {10.9, 20.1}, {21, 40}},
      {0.5, {10, 10}, {13.9, 7}, {1, -1}},   // -1.5 truncates to -1, not -2
      {0.5, {0, 0}, {-0.9, -3.9}, {0, -1}},   // -0.45 and -1.95
      {3.0, {-5, 2.5}, {0, 0}, {15, -7}},     // -7.5 truncates to -7
      {0.01, {100, 100}, {250, 50}, {1, 0}},  // 1.5 and -0.5
   };
   for(Case const &c: cases)
   {
      Viewport const view = view_of(c.scale, c.origin);
      EXPECT_EQ(view.to_screen(c.world), c.screen) << c.scale << " " << c.world.x << "," << c.world.y;
      WorldPoint const back = view.to_world(c.screen.x, c.screen.y);
      EXPECT_DOUBLE_EQ(back.x, c.screen.x / c.scale + c.origin.x);
      EXPECT_DOUBLE_EQ(back.y, c.screen.y / c.scale + c.origin.y);
   }
   Viewport const view = view_of(2.5, {0, 0});
   EXPECT_EQ(view.to_screen_length(3.9), 9);
   EXPECT_EQ(view.to_screen_length(-3.9), -9);
   EXPECT_DOUBLE_EQ(view.to_world_length(5), 2.0);
}

// Toward zero, held at int's limits, and NaN (a zero-size layout scaled by
// 0/0) as 0, never as a wrapped or arbitrary length.
TEST(Viewport, TruncateEdges)
{
   double const nan = std::numeric_limits<double>::quiet_NaN();
   double const inf = std::numeric_limits<double>::infinity();
   struct Case
   {
      double value;
      int expected;
   } const cases[] = {
      {nan, 0}, {-nan, 0}, {inf, INT_MAX}, {-inf, INT_MIN}, {1e300, INT_MAX}, {-1e300, INT_MIN},
      {0.99, 0}, {-0.99, 0}, {2147483646.9, 2147483646}, {-2147483647.9, -2147483647},
   };
   for(Case const &c: cases)
      EXPECT_EQ(truncate(c.value), c.expected) << c.value;
}

TEST(Viewport, ScaleNeverBelowTheMinimum)
{
   struct Case
   {
      double given;
      double kept;
   };
   Case const cases[] = {
      {0, 0.01}, {-3, 0.01}, {0.005, 0.01}, {0.01, 0.01}, {0.02, 0.02}, {4, 4},
      {std::numeric_limits<double>::quiet_NaN(), 0.01},
   };
   for(Case const &c: cases)
   {
      Viewport view;
      view.set_scale(c.given);
      EXPECT_EQ(view.get_scale(), c.kept) << c.given;
   }
}

TEST(Viewport, PanStepsAndCentring)
{
   EXPECT_EQ(view_of(2, {}).pan_step(), 50);
   EXPECT_EQ(view_of(0.02, {}).pan_step(), 0);
   EXPECT_EQ(view_of(1.1, {}).pan_step(), 27);

   Viewport const view = view_of(2, {7, 7}, 400, 300);
   EXPECT_EQ(view.centred_on({100, 100}), (WorldPoint{0, 25}));
   EXPECT_EQ(view.visible(), (WorldRect{7, 7, 200, 150}));
   // A shape of 20 x 11 pixels dropped with its corner at (40, 10).
   EXPECT_EQ(view.drop_centre({40, 10}, 20, 11), (WorldPoint{7 + 20 + 5, 7 + 5 + 2.5}));
   // Odd sizes: integer halves, rounded toward zero on both sides.
   EXPECT_EQ(view.shape_rect({7, 7}, 5, 3), (ScreenRect{-2, -1, 5, 3}));
}

TEST(WorldRect, ContributingBuildsTheBounds)
{
   WorldRect bounds;
   bounds.contribute({10, 10, 5, 5});
   EXPECT_EQ(bounds, (WorldRect{10, 10, 5, 5}));
   bounds.contribute({0, 20, 2, 2});
   EXPECT_EQ(bounds, (WorldRect{0, 10, 15, 12}));
   // An extent below zero adds nothing; one of zero still counts.
   bounds.contribute({-50, -50, -1, 5});
   EXPECT_EQ(bounds, (WorldRect{0, 10, 15, 12}));
   bounds.contribute({30, 10, 0, 0});
   EXPECT_EQ(bounds, (WorldRect{0, 10, 30, 12}));
   // An empty box takes whatever comes next.
   WorldRect flat{5, 5, 0, 10};
   flat.contribute({1, 1, 1, 1});
   EXPECT_EQ(flat, (WorldRect{1, 1, 1, 1}));

   EXPECT_TRUE((WorldRect{0, 0, 10, 10}).overlaps({9, 9, 5, 5}));
   EXPECT_FALSE((WorldRect{0, 0, 10, 10}).overlaps({10, 0, 5, 5}));
}

TEST(ScrollAnimation, HalvesTheDistanceAndStopsWithinOneUnit)
{
   ScrollAnimation animation({0, 0}, {10, -3});
   std::vector<WorldPoint> shown;
   WorldPoint origin;
   while(animation.next(origin))
      shown.push_back(origin);
   // x: 5, 7.5, 8.75, 9.375, then 10; y: -1.5, -2.25, then -3. The step in
   // which x arrives too is not shown.
   std::vector<WorldPoint> const expected = {{5, -1.5}, {7.5, -2.25}, {8.75, -3}, {9.375, -3}};
   EXPECT_EQ(shown, expected);

   ScrollAnimation already({4, 4}, {4.5, 3.5});
   EXPECT_FALSE(already.next(origin));

   ScrollAnimation far({0, 0}, {1e300, 0});
   int steps = 0;
   while(far.next(origin))
      ++steps;
   EXPECT_GT(steps, 10);
   EXPECT_LT(steps, 100);

   ScrollAnimation broken({0, 0}, {std::numeric_limits<double>::infinity(), 0});
   EXPECT_FALSE(broken.next(origin));
}

TEST(BackgroundPlan, CutsAndScalesOnlyTheVisiblePart)
{
   // Whole picture inside the view, at scale 2, the view's corner left of it.
   BackgroundPlan whole = BackgroundPlan::make(view_of(2, {-10, -5}, 400, 300), 50, 40);
   ASSERT_FALSE(whole.empty);
   EXPECT_TRUE(whole.whole);
   EXPECT_EQ(whole.offset, (ScreenPoint{20, 10}));
   EXPECT_EQ(whole.scaled_width, 100);
   EXPECT_EQ(whole.scaled_height, 80);

   // View inside the picture: the visible part only.
   BackgroundPlan part = BackgroundPlan::make(view_of(4, {10.5, 20}, 40, 20), 1000, 1000);
   ASSERT_FALSE(part.empty);
   EXPECT_FALSE(part.whole);
   EXPECT_EQ(part.part, (ScreenRect{10, 20, 10, 5}));
   EXPECT_EQ(part.offset, (ScreenPoint{0, 0}));
   EXPECT_EQ(part.scaled_width, 40);
   EXPECT_EQ(part.scaled_height, 20);

   struct Empty
   {
      Viewport view;
      int width;
      int height;
   };
   Empty const empties[] = {
      {view_of(1, {500, 0}), 100, 100},   // wholly outside
      {view_of(1, {99, 0}), 100, 100},    // one unit left in view
      {view_of(1, {0, 0}), 0, 0},         // no picture
      {view_of(0.01, {0, 0}, 1, 1), 50, 50}, // scales to nothing
   };
   for(Empty const &e: empties)
      EXPECT_TRUE(BackgroundPlan::make(e.view, e.width, e.height).empty);
}
