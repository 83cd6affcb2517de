/*
 * Drives the zoom and pan tool and the cursor tool with simulated mouse calls and checks the axis
 * ranges and events that result. The zoom tests share a fixture whose handlers log event names in
 * order, so a test can compare the whole sequence at once. Expected ranges are taken from the axes
 * before the gesture, since the gesture changes the very mapping they depend on. The cursor tests
 * build their own small charts with known points.
 */
#include "plotwell/graphs/chart/CursorTool.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Plotwell::Chart;

namespace
{
   struct Range
   {
      double minimum, maximum;
      friend bool operator==(Range const &, Range const &) = default;
   };

   // Returns a copy, so a range saved before a gesture stays as it was while the axis moves on.
   Range range_of(Axis const &axis)
   {
      return {axis.Minimum(), axis.Maximum()};
   }

   // The data is the line y = x / 2 for x from 0 to 100. The axes are adjusted in the constructor
   // so that pixel conversions have settled ranges to work from when a test starts.
   class ZoomPan: public ::testing::Test
   {
   protected:
      ZoomPan()
      {
         chart.SetSize(640, 480);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         for(int i = 0; i <= 100; ++i)
            series.AddXY(i, i / 2.0);
         chart.AdjustAxes();
         // Captures the zoom box and the bottom range from inside the handler, which lets a test
         // prove that the event comes before the axes change.
         tool.OnZoom = [this] {
            events.push_back("zoom");
            zoom_seen = {chart.Zoom.X0, chart.Zoom.Y0, chart.Zoom.X1, chart.Zoom.Y1};
            bottom_at_zoom = range_of(chart.BottomAxis());
         };
         tool.OnUndoZoom = [this] { events.push_back("undo"); };
         tool.OnScroll = [this] { events.push_back("scroll"); };
      }

      // Goes through the midpoint first, so the tool sees an intermediate move before the final
      // position, as with a real drag.
      void left_drag(int x0, int y0, int x1, int y1)
      {
         tool.LeftDown(x0, y0);
         tool.LeftMove((x0 + x1) / 2, (y0 + y1) / 2);
         tool.LeftMove(x1, y1);
         tool.LeftUp(x1, y1);
      }

      Chart chart;
      // Declared after the chart because it is built on it; members are destroyed in reverse
      // order, so the chart outlives the tool.
      ZoomPanTool tool{chart};
      std::vector<std::string> events;
      std::vector<int> zoom_seen;
      Range bottom_at_zoom{};
   };

   TEST_F(ZoomPan, ADragToTheLowerRightFiresZoomWithTheOldRangesThenZoomsEveryAxis)
   {
      Range const bottom = range_of(chart.BottomAxis());
      double const x0 = chart.BottomAxis().PixelToValue(100), x1 = chart.BottomAxis().PixelToValue(300);
      // Pixels grow downwards while values grow upwards, so pixel 200 yields the new minimum and
      // pixel 100 the new maximum.
      double const y_top = chart.LeftAxis().PixelToValue(100), y_bottom = chart.LeftAxis().PixelToValue(200);
      left_drag(100, 100, 300, 200);
      EXPECT_EQ(events, std::vector<std::string>{"zoom"});
      EXPECT_EQ(zoom_seen, (std::vector<int>{100, 100, 300, 200}));
      EXPECT_EQ(bottom_at_zoom, bottom);
      EXPECT_EQ(range_of(chart.BottomAxis()), (Range{x0, x1}));
      EXPECT_EQ(range_of(chart.LeftAxis()), (Range{y_bottom, y_top}));
      EXPECT_TRUE(tool.Zoomed());
   }

   TEST_F(ZoomPan, UndoAndADragToTheUpperLeftRestoreTheRangesBeforeTheFirstZoom)
   {
      for(bool by_drag: {false, true})
      {
         // The second pass must start from automatic ranges again, whatever the first pass left
         // behind.
         chart.BottomAxis().Automatic = true;
         chart.AdjustAxes();
         Range const bottom = range_of(chart.BottomAxis()), left = range_of(chart.LeftAxis());
         events.clear();
         left_drag(100, 100, 300, 200);
         // A second zoom on top of the first: a single undo must go back past both, not just to
         // the range between them.
         left_drag(50, 50, 400, 300);
         // Ending to the left of and above the starting point makes the drag an undo, so it logs
         // "undo" and no third "zoom".
         if(by_drag)
            left_drag(300, 300, 100, 100);
         else
            tool.UndoZoom();
         EXPECT_EQ(events, (std::vector<std::string>{"zoom", "zoom", "undo"})) << by_drag;
         EXPECT_EQ(range_of(chart.BottomAxis()), bottom) << by_drag;
         EXPECT_EQ(range_of(chart.LeftAxis()), left) << by_drag;
         // The undo restores the automatic flag as well as the numbers; otherwise the axis would
         // stay fixed at its old range.
         EXPECT_TRUE(chart.BottomAxis().Automatic) << by_drag;
         EXPECT_FALSE(tool.Zoomed());
      }
   }

   TEST_F(ZoomPan, AnUndoPassesOverAnAxisTheChartLetGoOf)
   {
      Axis &kept = chart.AddCustomAxis(false);
      Axis &dropped = chart.AddCustomAxis(false);
      kept.SetMinMax(0, 10);
      dropped.SetMinMax(0, 10);
      left_drag(100, 100, 300, 200);
      // Removed between the zoom and the undo, so the undo meets an axis that was zoomed but is no
      // longer in the chart. It must still restore the others and fire its event.
      chart.RemoveCustomAxis(dropped);
      tool.UndoZoom();
      EXPECT_EQ(range_of(kept), (Range{0, 10}));
      EXPECT_EQ(events.back(), "undo");
   }

   TEST_F(ZoomPan, WithoutAxisZoomOrWithoutZoomAllowedTheRangesStay)
   {
      Range const bottom = range_of(chart.BottomAxis());
      // With axis zooming off the event still fires, leaving the reaction to the handler.
      // Disallowing zoom on the chart, further down, suppresses the event too.
      tool.ZoomAxes = false;
      left_drag(100, 100, 300, 200);
      EXPECT_EQ(events, std::vector<std::string>{"zoom"});
      EXPECT_EQ(range_of(chart.BottomAxis()), bottom);

      events.clear();
      tool.ZoomAxes = true;
      chart.Zoom.Allow = false;
      left_drag(100, 100, 300, 200);
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(range_of(chart.BottomAxis()), bottom);
   }

   TEST_F(ZoomPan, AShortLeftDragIsAClick)
   {
      tool.LeftDown(100, 100);
      EXPECT_FALSE(tool.DragBox().has_value());
      // Two pixels across and one down is too short for a zoom, so the release reports false and
      // fires nothing.
      EXPECT_FALSE(tool.LeftUp(102, 101));
      EXPECT_TRUE(events.empty());
      tool.LeftDown(100, 100);
      tool.LeftMove(150, 160);
      ASSERT_TRUE(tool.DragBox().has_value());
      EXPECT_EQ(*tool.DragBox(), (RectI{100, 100, 150, 160}));
   }

   TEST_F(ZoomPan, ARightDragMovesTheRangesWithThePointerAndFiresScroll)
   {
      Axis &bottom = chart.BottomAxis();
      Axis &left = chart.LeftAxis();
      Range const b = range_of(bottom), l = range_of(left);
      // Value units per pixel, taken before the pan. The pointer travels 50 pixels right and 30
      // down in total, and the ranges must shift by exactly those distances.
      double const per_pixel_x = (b.maximum - b.minimum) / bottom.IAxisSize();
      double const per_pixel_y = (l.maximum - l.minimum) / left.IAxisSize();
      tool.RightDown(200, 200);
      tool.RightMove(220, 200);
      tool.RightMove(250, 230);
      EXPECT_TRUE(tool.RightUp(250, 230));
      // One scroll per move; the release where the last move ended adds none.
      EXPECT_EQ(events, (std::vector<std::string>{"scroll", "scroll"}));
      // Dragging right pulls the content right, so the range moves down. The tolerance allows for
      // rounding across two separate moves.
      EXPECT_NEAR(bottom.Minimum(), b.minimum - 50 * per_pixel_x, 1e-9);
      EXPECT_NEAR(bottom.Maximum(), b.maximum - 50 * per_pixel_x, 1e-9);
      // Dragging down pulls the content down: the range moves up.
      EXPECT_NEAR(left.Minimum(), l.minimum + 30 * per_pixel_y, 1e-9);
      EXPECT_NEAR(left.Maximum(), l.maximum + 30 * per_pixel_y, 1e-9);
      // Undo covers panning too, even though no zoom took place.
      tool.UndoZoom();
      EXPECT_EQ(range_of(bottom), b);
      EXPECT_EQ(range_of(left), l);
   }

   TEST_F(ZoomPan, ARightPressAndReleaseWithinTheToleranceDoesNotPan)
   {
      struct Case
      {
         int dx, dy;
         PanningMode mode;
         bool pans;
      };
      // One pixel in each direction is still a click, while two pixels along either axis pan. With
      // panning set to None even 40 pixels do nothing.
      Case const cases[] = {
         {0, 0, PanningMode::Both, false},
         {1, -1, PanningMode::Both, false},
         {2, 0, PanningMode::Both, true},
         {0, -2, PanningMode::Both, true},
         {40, 40, PanningMode::None, false},
      };
      for(Case const &c: cases)
      {
         events.clear();
         chart.Panning = c.mode;
         Range const bottom = range_of(chart.BottomAxis());
         tool.RightDown(300, 300);
         // No move is sent in between, so the release itself has to apply the pan.
         EXPECT_EQ(tool.RightUp(300 + c.dx, 300 + c.dy), c.pans) << c.dx << "," << c.dy;
         EXPECT_EQ(!events.empty(), c.pans) << c.dx << "," << c.dy;
         if(!c.pans)
         {
            EXPECT_EQ(range_of(chart.BottomAxis()), bottom);
         }
         // Puts the range back so that one case's pan does not carry into the next.
         tool.UndoZoom();
      }
   }

   TEST(CursorTool, SnapsToThePointNearestByX)
   {
      struct Case
      {
         double asked;
         bool snap;
         double x_value;
         std::ptrdiff_t index;
      };
      // Asking for 2.4 is 0.4 from the point at 2 and 0.6 from the one at 3, so it snaps to index
      // 1. Values beyond the ends take the end point; without snapping the value is kept and the
      // index is -1.
      Case const cases[] = {
         {2.4, true, 2, 1},
         {2.6, true, 3, 2},
         {-5, true, 1, 0},
         {99, true, 3, 2},
         {2.4, false, 2.4, -1},
      };
      for(Case const &c: cases)
      {
         Chart chart;
         chart.SetSize(400, 300);
         Series &series = chart.AddSeries(SeriesKind::Line);
         series.AddXY(1, 10);
         series.AddXY(2, 20);
         series.AddXY(3, 30);
         CursorTool cursor(chart);
         cursor.Snap = c.snap;
         cursor.SetSeries(&series);
         cursor.SetXValue(c.asked);
         EXPECT_EQ(cursor.XValue(), c.x_value) << c.asked;
         EXPECT_EQ(cursor.ValueIndex(), c.index) << c.asked;
         if(c.index >= 0)
         {
            EXPECT_EQ(cursor.YValue(), 10.0 * (c.index + 1));
         }
      }
   }

   TEST(CursorTool, AMouseDragNearTheLineMovesItAndReportsEachChange)
   {
      Chart chart;
      chart.SetSize(400, 300);
      Series &series = chart.AddSeries(SeriesKind::Line);
      for(int i = 0; i <= 10; ++i)
         series.AddXY(i, i * i);
      chart.AdjustAxes();
      CursorTool cursor(chart);
      cursor.SetSeries(&series);
      // Placed before the handler is attached, so this move is not among the recorded changes.
      cursor.SetXValue(5);
      std::vector<CursorChange> changes;
      cursor.OnChange = [&](CursorChange const &change) { changes.push_back(change); };
      int const at = cursor.Pixel();
      int const y = (chart.PlotRect().Top + chart.PlotRect().Bottom) / 2;

      EXPECT_FALSE(cursor.MouseDown(at, y)) << "an inactive cursor is not taken";
      cursor.Active = true;
      // The grip distance is inclusive: exactly Grip pixels away takes the cursor, one more does
      // not.
      EXPECT_FALSE(cursor.MouseDown(at + CursorTool::Grip + 1, y));
      ASSERT_TRUE(cursor.MouseDown(at + CursorTool::Grip, y));
      int const to = static_cast<int>(chart.BottomAxis().ValueToPixel(7.2));
      cursor.MouseMove(to, y);
      cursor.MouseUp();
      // After the release a move is ignored, which is why just one change is recorded.
      cursor.MouseMove(at, y);
      ASSERT_EQ(changes.size(), 1u);
      // The event carries the raw pointer pixel, but the values of the snapped point: 7.2 becomes
      // 7, and 7 squared is 49.
      EXPECT_EQ(changes[0].X, to);
      EXPECT_EQ(changes[0].XValue, 7);
      EXPECT_EQ(changes[0].YValue, 49);
      EXPECT_EQ(changes[0].CursorSeries, &series);
      EXPECT_EQ(changes[0].ValueIndex, 7);
      EXPECT_EQ(cursor.XValue(), 7);
   }
}
