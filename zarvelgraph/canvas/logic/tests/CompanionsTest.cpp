/*
 * Checks the helpers beside the canvas: the mapping of the overview panel, the placement of a
 * picture on a page, and the tool tip's page and position. The tests need no window, since they
 * pass plain rectangles and points and compare the results with values worked out by hand. The
 * numbers are chosen so that the two axes give different results, which would show up a swap of x
 * and y.
 */
#include "zarvelgraph/canvas/logic/OverviewMap.h"
#include "zarvelgraph/canvas/logic/PagePlacement.h"
#include "zarvelgraph/canvas/logic/TooltipPage.h"

#include <gtest/gtest.h>

using namespace Shapes;

TEST(OverviewMap, MapsTheBoundsOntoTheWorkingSquare)
{
   OverviewMap map;
   map.set_bounds({-100, 50, 298, 149});
   ASSERT_TRUE(map.valid());
   EXPECT_DOUBLE_EQ(map.get_factor_x(), 0.5);
   EXPECT_DOUBLE_EQ(map.get_factor_y(), 1.0);
   EXPECT_DOUBLE_EQ(map.get_offset_x(), 51);
   EXPECT_DOUBLE_EQ(map.get_offset_y(), -49);
   // Factor and offset take (0, 100) to (51, 51); the marker's corner is expected 2 pixels less on
   // both axes.
   EXPECT_EQ(map.marker_at({0, 100}), (ScreenPoint{49, 49}));
   EXPECT_EQ(map.picture_offset(), (ScreenPoint{51, -49}));
   EXPECT_EQ(map.scaled_length_x(100), 50);

   Viewport view;
   view.set_scale(2);
   view.set_origin({-100, 50});
   view.set_client_size(200, 4);
   // 200 / 2 world units wide is 50 pixels; 2 units high is below 4.
   EXPECT_EQ(map.view_rect(view), (ScreenRect{1, 1, 50, 4}));

   // A click at panel (61, 11): px = 10, py = 60.
   EXPECT_EQ(map.target_of(61, 11), (WorldPoint{18, 59}));
}

TEST(OverviewMap, BoundsWithoutExtentGiveNoMapping)
{
   // One flat or negative extent is enough to make the bounds unusable, even when the other is
   // positive.
   WorldRect const flats[] = {{0, 0, 0, 0}, {5, 5, 10, 0}, {5, 5, 0, 10}, {0, 0, -3, 4}};
   for(WorldRect const &b: flats)
   {
      OverviewMap map;
      map.set_bounds(b);
      EXPECT_FALSE(map.valid());
   }
}

TEST(PagePlacement, FitsTheBoundsWithAMarginAndCentres)
{
   WorldRect const bounds{10, 20, 400, 100};
   ScreenRect const picture = PagePlacement::picture_of(bounds);
   EXPECT_EQ(picture, (ScreenRect{0, 0, 400, 100}));
   PagePlacement const placement = PagePlacement::fit(1000, 800, bounds, 400, 100);
   EXPECT_DOUBLE_EQ(placement.scale, 2.0);   // min(800 / 200, 1000 / 500)
   // The scaled picture is 800 x 200 on a page of 1000 x 800, so half of what is left over is 100
   // across and 300 down.
   EXPECT_EQ(placement.origin_x, 100);
   EXPECT_EQ(placement.origin_y, 300);

   EXPECT_EQ(PagePlacement::picture_of({0, 0, 0, 0}), (ScreenRect{}));
   // A width of 40000 is answered with the empty rectangle, not with a shortened picture.
   EXPECT_EQ(PagePlacement::picture_of({0, 0, 40000, 10}), (ScreenRect{}));
   EXPECT_EQ(PagePlacement::picture_of({0, 0, 12.9, 3.1}), (ScreenRect{0, 0, 12, 3}));
}

TEST(TooltipPage, PageInTheToolTipColours)
{
   EXPECT_EQ(TooltipPage::html_colour({0x0A, 0xFF, 0x80}), "#0AFF80");
   EXPECT_EQ(TooltipPage::make({255, 255, 225}, {0, 0, 0}, "x"),
      "<body bgcolor=\"#FFFFE1\"><font color=\"#000000\">x</font></body>");
}

TEST(TooltipPage, StaysInsideTheParent)
{
   ScreenRect const parent{100, 100, 500, 400};
   struct Case
   {
      ScreenPoint pointer;
      ScreenPoint placed;
   };
   // The tip is 100 x 100 and the parent ends at x = 600 and y = 500. For (550, 200) the move up
   // would give y = 100, which is not above the parent's y of 100, so only x changes.
   Case const cases[] = {
      {{200, 200}, {200, 200}},   // fits
      {{550, 200}, {450, 200}},   // right edge: left only (up would reach the top)
      {{550, 460}, {450, 360}},   // corner out: left and up
      {{150, 460}, {150, 360}},   // left would leave the parent: up only
      {{499, 399}, {499, 399}},   // bottom-right pixel just inside
   };
   for(Case const &c: cases)
      EXPECT_EQ(TooltipPage::place(c.pointer, 100, 100, parent), c.placed) << c.pointer.x << "," << c.pointer.y;
}
