#include "plotwell/graphs/GraphScrolling.h"
#include "plotwell/graphs/GraphZoomLayout.h"
#include "plotwell/graphs/SelectionPanelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
   using namespace Plotwell;

   TEST(GraphScrolling, RecordScaleByFileLengthEndsAtTheLastWindow)
   {
      struct Case
      {
         std::uint32_t lines, records;
         std::int32_t divisor, maximum, page;
      };
      // The page stays what it was (5) up to 1000 lines. The last step is
      // the one that reaches the last row a window of the records starts at.
      Case const cases[] = {
         {64000, 1, 2, 32000, 20},
         {64000, 1000, 2, 31501, 20},   // row 63001 starts the last window
         {95999, 1000, 2, 47500, 20},
         {96000, 1000, 3, 31667, 30},
         {31999, 1000, 1, 31000, 10},
         {32000, 1, 1, 32000, 10},
         {1001, 1000, 1, 2, 10},
         {1000, 999, 1, 2, 5},
         {96, 95, 1, 2, 5},
         {3, 1000, 1, 1, 5},
         {1, 1000, 1, 1, 5},
         {0, 1000, 1, 1, 5},
      };
      for(Case const &c: cases)
      {
         TScrollBar bar;
         bar.LargeChange = 5;
         std::int32_t const divisor = RecordScrollDivisor(c.lines);
         std::uint32_t const last = LastWindowRow(c.lines, c.records);
         SetRecordScrollRange(bar, c.lines, divisor, last);
         EXPECT_EQ(divisor, c.divisor) << c.lines;
         EXPECT_EQ(bar.Min, 1) << c.lines;
         EXPECT_EQ(bar.Max, c.maximum) << c.lines << " " << c.records;
         EXPECT_EQ(bar.LargeChange, c.page) << c.lines;
         // The bar's ends are the file's first row and the last window's.
         EXPECT_EQ(RecordScrollRow(bar, bar.Min, divisor, last), 1u) << c.lines;
         EXPECT_EQ(RecordScrollRow(bar, bar.Max, divisor, last), last) << c.lines;
         EXPECT_EQ(RecordScrollStep(last, divisor, last), bar.Max) << c.lines;
         if(bar.Max > 2)
         {
            EXPECT_LT(RecordScrollRow(bar, bar.Max - 1, divisor, last), last) << c.lines;
            EXPECT_EQ(RecordScrollRow(bar, 2, divisor, last), static_cast<std::uint32_t>(2 * divisor)) << c.lines;
         }
      }
   }

   TEST(GraphScrolling, TheWindowsEndIsTheLastRecord)
   {
      struct Case
      {
         bool record_axis;
         std::uint32_t records;
         double interval, minimum, maximum, last_start;
      };
      double const second = 1.0 / 86400;
      Case const cases[] = {
         // A record axis: n records span n - 1 rows.
         {true, 1000, 0, 1, 5000, 4001},
         {true, 95, 0, 1, 96, 2},
         {true, 1000, 0, 1, 96, 1},   // wider than the data: from its start
         {true, 0, 0, 1, 96, 96},
         // A time axis: its interval.
         {false, 1000, 999 * second, 40000, 40000 + 4999 * second, 40000 + 4000 * second},
         {false, 10, 3600 * second, 40000, 40000 + 600 * second, 40000},
         {false, 10, std::nan(""), 40000, 40001, 40001},
         {false, 10, -1, 40000, 40001, 40001},
      };
      for(Case const &c: cases)
      {
         double const width = WindowWidth(c.record_axis, c.records, c.interval);
         EXPECT_NEAR(LastWindowStart(c.minimum, c.maximum, width), c.last_start, 1e-9)
            << c.record_axis << " " << c.records << " " << c.interval;
      }
      EXPECT_EQ(LastWindowStart(1, std::nan(""), 10), 1);
      EXPECT_EQ(LastWindowRow(5000, 1000), 4001u);
      EXPECT_EQ(LastWindowRow(5000, 5000), 1u);
      EXPECT_EQ(LastWindowRow(5000, 0), 1u);
   }

   TEST(GraphScrolling, PositionsStayInsideTheRange)
   {
      TScrollBar bar;
      SetRecordScrollRange(bar, 64000, 2, 64000);
      SetScrollPosition(bar, 63990 / 2);
      EXPECT_EQ(bar.Position, 31995);
      SetScrollPosition(bar, 40000);
      EXPECT_EQ(bar.Position, 32000);
      SetScrollPosition(bar, -4);
      EXPECT_EQ(bar.Position, 1);
      bar.Position = 40000;
      SetRecordScrollRange(bar, 1000, 1, 1000);
      EXPECT_EQ(bar.Position, 1000) << "a shorter range takes the position in";
   }

   TEST(GraphScrolling, TheTimeScalesLastStepShowsTheLastWindow)
   {
      TScrollBar bar;
      double const minimum = 40000, m = 1.0 / 86400 / 2;   // two steps a second
      struct Case
      {
         double last_start;
         std::int32_t maximum;
      };
      // Ends that fall between two steps: the last step goes to the end itself.
      for(Case const c: {Case{40000 + 100.0 / 86400, 200}, Case{40000 + 100.2 / 86400, 200},
             Case{40000 + 100.3 / 86400, 201}, Case{40000, 0}})
      {
         SetTimeScrollRange(bar, minimum, c.last_start, m);
         EXPECT_EQ(bar.Max, c.maximum) << c.last_start;
         EXPECT_DOUBLE_EQ(TimeScrollTarget(bar, bar.Max, minimum, m, c.last_start), c.last_start);
         EXPECT_DOUBLE_EQ(TimeScrollTarget(bar, bar.Min, minimum, m, c.last_start), minimum);
         EXPECT_LE(TimeScrollTarget(bar, bar.Max - 1, minimum, m, c.last_start), c.last_start);
         EXPECT_DOUBLE_EQ(TimeScrollTarget(bar, bar.Max + 5, minimum, m, c.last_start), c.last_start);
      }
   }

   TEST(GraphScrolling, TimeScaleInStepsOfTheMultiplier)
   {
      TScrollBar bar;
      double const minimum = 40000, maximum = 40001, m = 1.0 / 86400 / 2;   // two steps a second
      SetTimeScrollRange(bar, minimum, maximum, m);
      EXPECT_EQ(bar.Min, 0);
      EXPECT_EQ(bar.Max, 172800);
      EXPECT_EQ(TimeScrollStep(minimum + 10.0 / 86400, minimum, m), 20);
      // Ties go to the even step.
      EXPECT_EQ(TimeScrollStep(12.5, 10, 1), 2);
      EXPECT_EQ(TimeScrollStep(13.5, 10, 1), 4);
      // Without a multiplier (a file of no lines) every value is step 0.
      EXPECT_EQ(TimeScrollStep(40000.5, minimum, 0), 0);
      SetTimeScrollRange(bar, minimum, maximum, 0);
      EXPECT_EQ(bar.Max, 0);
      EXPECT_EQ(NearestStep(std::nan("")), 0);
      EXPECT_EQ(NearestStep(1e12), std::numeric_limits<std::int32_t>::max());
   }

   TEST(GraphZoomLayout, SharesOfTheCoveredBands)
   {
      // A rectangle inside one band: all of the plot for it.
      std::vector<double> one = ZoomBandShares({{0, 50}}, 10, 30);
      ASSERT_EQ(one.size(), 1u);
      EXPECT_DOUBLE_EQ(one[0], 100);
      std::vector<TBandSpan> const whole = StackBands(one);
      EXPECT_DOUBLE_EQ(whole[0].Start, 0);
      EXPECT_DOUBLE_EQ(whole[0].End, 100);

      // Middle of band 1 to middle of band 2, bands of equal height: halves.
      std::vector<double> two = ZoomBandShares({{0, 50}, {54, 100}}, 25, 77);
      ASSERT_EQ(two.size(), 2u);
      EXPECT_NEAR(two[0], 50, 1e-9);
      EXPECT_NEAR(two[1], 50, 1e-9);
      std::vector<TBandSpan> const halves = StackBands(two);
      EXPECT_NEAR(halves[0].End, 50, 1e-9);
      EXPECT_NEAR(halves[1].Start, 50, 1e-9);
      EXPECT_NEAR(halves[1].End, 100, 1e-9);

      // A quarter of band 1 and three quarters of band 3, band 2 whole.
      std::vector<double> three = ZoomBandShares({{0, 30}, {34, 64}, {68, 100}}, 22.5, 92);
      ASSERT_EQ(three.size(), 3u);
      EXPECT_NEAR(three[0], 100.0 * 25 / 200, 1e-9);
      EXPECT_NEAR(three[1], 100.0 * 100 / 200, 1e-9);
      EXPECT_NEAR(three[2], 100.0 * 75 / 200, 1e-9);

      // A top in the gap above a band counts that band whole.
      std::vector<double> gap = ZoomBandShares({{54, 100}}, 51, 80);
      EXPECT_DOUBLE_EQ(gap[0], 100);
      EXPECT_TRUE(ZoomBandShares({}, 0, 100).empty());
   }

   TEST(SelectionPanelGeometry, RowsAndTheirCheckBoxes)
   {
      TSelectionPanelGeometry geometry;
      geometry.Measure(14, 200, 400);
      EXPECT_EQ(geometry.RowCount, (400 - 10) / 18);
      EXPECT_EQ(geometry.ColumnWidth, 195);
      EXPECT_EQ(geometry.RowTop(0), 9);
      EXPECT_EQ(geometry.RowBottom(0), 27);
      EXPECT_EQ(geometry.RowTop(3), 9 + 3 * 18);
      EXPECT_EQ(geometry.CheckboxTop(0), 7);
      EXPECT_EQ(geometry.CheckboxLeft(), 9);
      EXPECT_EQ(geometry.TextLeft(), 5 + 8 + 10);
      EXPECT_EQ(geometry.ValueLeft(), 5 + 8 + 97 + 10);

      // The list ends a row and two margins above the bottom; boxes show
      // only wholly inside it.
      EXPECT_EQ(geometry.ListBottom(), 400 - 10 - 14);
      EXPECT_TRUE(geometry.CheckboxShown(geometry.CheckboxTop(0), 14));
      EXPECT_FALSE(geometry.CheckboxShown(5, 14));
      EXPECT_FALSE(geometry.CheckboxShown(370, 14));
      // Buttons taller than a row take the list up above them.
      geometry.ButtonHeight = 34;
      EXPECT_EQ(geometry.ListBottom(), 400 - 34 - 5 + 2 - 2);
   }

   TEST(SelectionPanelGeometry, ScrolledRowsAreHitWhereTheyAreDrawn)
   {
      TSelectionPanelGeometry geometry;
      geometry.Measure(14, 200, 120);
      std::size_t const rows = 20;
      geometry.ScrollTo(25, rows);   // a quarter of 20 rows of 14
      EXPECT_EQ(geometry.ScrollPos, 70);
      for(std::size_t row = 0; row < rows; ++row)
      {
         int const middle = (geometry.RowTop(row) + geometry.RowBottom(row)) / 2;
         EXPECT_EQ(geometry.RowAt(60, middle, rows), static_cast<std::int32_t>(row));
      }
      int const y = geometry.RowTop(5) + 3;
      EXPECT_EQ(geometry.RowAt(geometry.TextLeft() - 10, y, rows), -1) << "the check boxes' column";
      EXPECT_EQ(geometry.RowAt(geometry.TextLeft() - 10, y, rows, true), 5);
      EXPECT_EQ(geometry.RowAt(60, geometry.RowTop(20) + 3, rows), -1) << "below the last row";
      EXPECT_EQ(geometry.RowAt(60, -200, rows), -1);
   }

   TEST(SelectionPanelGeometry, FoldingLeavesAStripAndGivesTheWidthBack)
   {
      TSelectionPanelFold fold;
      EXPECT_EQ(fold.SetHidden(true, 180), TSelectionPanelFold::FoldedWidth);
      EXPECT_EQ(TSelectionPanelFold::FoldedWidth, 15);
      EXPECT_TRUE(fold.Hidden());
      // Folding again must not forget the width.
      EXPECT_EQ(fold.SetHidden(true, 15), 15);
      EXPECT_EQ(fold.SetHidden(false, 15), 180);
      EXPECT_FALSE(fold.Hidden());
      EXPECT_EQ(fold.SetHidden(false, 210), 210);

      TSelectionPanelGeometry geometry;
      geometry.Measure(14, 180, 400);
      Chart::RectI const button = geometry.FoldButton(10);
      EXPECT_EQ(button.Right, 180);
      EXPECT_EQ(button.Height(), 80);
      EXPECT_EQ(button.Top, 200 - 40);
   }
}
