/*
 * Checks the point storage of a chart series: adding, inserting, deleting, nulls, value ranges, a
 * change of kind and the cells of a tower grid. Each test makes its own chart and adds a series to
 * it. Where whole points matter, points_of copies the series into plain values, which stay as they
 * were while the series changes and can be compared in one step.
 */
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plotwell;
using namespace Plotwell::Chart;

namespace
{
   struct Point
   {
      double x, y;
      bool null;
      std::string label;
      TColor color;
      bool operator==(Point const &) const = default;
   };

   std::vector<Point> points_of(Series const &series)
   {
      std::vector<Point> points;
      for(std::size_t i = 0; i < series.Count(); ++i)
         points.push_back({series.XValue(i), series.YValue(i), series.IsNull(i), series.Label(i), series.PointColor(i)});
      return points;
   }

   TEST(Series, AChangeOfKindKeepsPointsAndSettings)
   {
      // Written in full because Chart names both a namespace and a class, and the using directives
      // above make the short name ambiguous.
      Plotwell::Chart::Chart chart;
      Series &series = chart.AddSeries(SeriesKind::Line);
      series.AddXY(1, 10, "first", clRed);
      series.AddNullXY(2, 0, "gap");
      series.AddXY(3, 30, "", clBlue);
      series.LinePen.Width = 3;
      series.LinePen.Style = PenStyle::DashDot;
      series.Marks.Visible = true;
      series.Marks.Style = MarksStyle::Value;
      series.Marks.Color = clYellow;
      series.Title = "Temp";
      // The snapshot is compared twice: with the points after the two changes of kind, and with a
      // written list, so that values already lost when they were added would show as well.
      std::vector<Point> const before = points_of(series);

      series.SetKind(SeriesKind::Bar);
      EXPECT_EQ(series.Kind(), SeriesKind::Bar);
      series.SetKind(SeriesKind::Line);

      EXPECT_EQ(series.Kind(), SeriesKind::Line);
      EXPECT_EQ(points_of(series), before);
      std::vector<Point> const expected = {
         {1, 10, false, "first", clRed}, {2, 0, true, "gap", clDefault}, {3, 30, false, "", clBlue}};
      EXPECT_EQ(before, expected);
      EXPECT_EQ(series.LinePen.Width.Get(), 3);
      EXPECT_EQ(series.LinePen.Style.Get(), PenStyle::DashDot);
      EXPECT_TRUE(series.Marks.Visible.Get());
      EXPECT_EQ(series.Marks.Style.Get(), MarksStyle::Value);
      EXPECT_EQ(series.Marks.Color.Get(), clYellow);
      EXPECT_EQ(series.Title.Get(), "Temp");
      EXPECT_EQ(chart.SeriesCount(), 1u);
   }

   // A range that reaches past the end is refused as a whole; the points that do exist in it, such
   // as 2 and 3 for start 2 and count 5, must stay.
   TEST(Series, DeletePastTheEndRaisesAndDeletesNothing)
   {
      Plotwell::Chart::Chart chart;
      Series &series = chart.AddSeries(SeriesKind::FastLine);
      for(double v: {1.0, 2.0, 3.0, 4.0})
         series.Add(v);
      struct Case
      {
         std::size_t start, count;
      };
      // The last two cases overflow: SIZE_MAX + 2 wraps to 1 and 1 + SIZE_MAX to 0, so a check of
      // start + count against the size would let them through.
      for(Case c: {Case{2, 5}, Case{4, 1}, Case{0, 5}, Case{SIZE_MAX, 2}, Case{1, SIZE_MAX}})
      {
         EXPECT_THROW(series.Delete(c.start, c.count), EListError) << c.start << " " << c.count;
         EXPECT_EQ(series.Count(), 4u);
      }
      EXPECT_THROW(series.Delete(4), EListError);
      EXPECT_EQ(series.Count(), 4u);
      series.Delete(4, 0);   // nothing, at the end
      EXPECT_EQ(series.Count(), 4u);
      EXPECT_THROW(series.YValue(4), EListError);
   }

   TEST(Series, DeletingAndInsertingKeepEachPointsOwnLabelAndColour)
   {
      Plotwell::Chart::Chart chart;
      Series &series = chart.AddSeries(SeriesKind::Line);
      // Set before the first point, so that AddXY places by X and returns the index: 15 goes to 1,
      // and the second 30 to 4, behind the first.
      series.XValues.Order = ValueOrder::Ascending;
      series.AddXY(10, 1, "a", clRed);
      series.AddXY(20, 2);
      series.AddXY(30, 3, "c");
      series.AddXY(40, 4, "d", clLime);
      // Goes in before 20: the labels and colours after it move along.
      EXPECT_EQ(series.AddXY(15, 9, "new", clBlue), 1u);
      // An equal X goes after the ones already there.
      EXPECT_EQ(series.AddXY(30, 8), 4u);
      std::vector<Point> expected = {{10, 1, false, "a", clRed}, {15, 9, false, "new", clBlue}, {20, 2, false, "", clDefault},
         {30, 3, false, "c", clDefault}, {30, 8, false, "", clDefault}, {40, 4, false, "d", clLime}};
      EXPECT_EQ(points_of(series), expected);

      // Removes 15 and 20. The expected list is cut in the same way, so a label or colour that
      // stayed at its old index would no longer match its point.
      series.Delete(1, 2);
      expected.erase(expected.begin() + 1, expected.begin() + 3);
      EXPECT_EQ(points_of(series), expected);
      series.Delete(0);
      expected.erase(expected.begin());
      EXPECT_EQ(points_of(series), expected);
      // A point without a colour of its own is drawn in that of the series.
      EXPECT_EQ(series.DrawColor(0), series.Color.Get());
      EXPECT_EQ(series.DrawColor(2), clLime);

      series.Clear();
      EXPECT_EQ(series.Count(), 0u);
      // After Clear, no old label may return at index 0, and a point added without an X takes its
      // index as X.
      series.Add(5);
      EXPECT_EQ(series.Label(0), "");
      EXPECT_EQ(series.XValue(0), 0);
   }

   TEST(Series, UnsortedValuesStayInTheOrderAdded)
   {
      Plotwell::Chart::Chart chart;
      Series &series = chart.AddSeries(SeriesKind::Point);
      series.AddXY(3, 1);
      series.AddXY(1, 2);
      series.AddNull("n");
      EXPECT_EQ(series.XValue(0), 3);
      EXPECT_EQ(series.XValue(1), 1);
      EXPECT_EQ(series.XValue(2), 2);   // the index of the point
      EXPECT_TRUE(series.IsNull(2));
   }

   // NaN, infinity and the null at -100 don't count, so there is no Y range until 5 and -2 arrive.
   // The X range does start at 1, the point whose Y is NaN.
   TEST(Series, RangesLeaveOutNullsAndValuesThatAreNotFinite)
   {
      Plotwell::Chart::Chart chart;
      Series &series = chart.AddSeries(SeriesKind::Line);
      double low = 0, high = 0;
      EXPECT_FALSE(series.YRange(low, high));
      series.AddXY(1, std::nan(""));
      series.AddXY(2, INFINITY);
      series.AddNullXY(3, -100);
      EXPECT_FALSE(series.YRange(low, high));
      series.AddXY(4, 5);
      series.AddXY(5, -2);
      ASSERT_TRUE(series.YRange(low, high));
      EXPECT_EQ(low, -2);
      EXPECT_EQ(high, 5);
      ASSERT_TRUE(series.XRange(low, high));
      EXPECT_EQ(low, 1);
      EXPECT_EQ(high, 5);
   }

   // Cells are numbered from 1, here up to 3 in x and 2 in z, so 0 is as far outside as 4 or 3.
   // Setting a cell again replaces its value and adds no point.
   TEST(Series, TowerCellsAreSetOnceAndRefusedOutsideTheGrid)
   {
      Plotwell::Chart::Chart chart;
      Series &tower = chart.AddSeries(SeriesKind::Tower);
      tower.NumXValues = 3;
      tower.NumZValues = 2;
      tower.SetGridValue(1, 1, 5);
      tower.SetGridValue(3, 2, 7);
      tower.SetGridValue(1, 1, 6);
      EXPECT_EQ(tower.Count(), 2u);
      double value = 0;
      ASSERT_TRUE(tower.GridValue(1, 1, value));
      EXPECT_EQ(value, 6);
      EXPECT_FALSE(tower.GridValue(2, 1, value));
      EXPECT_EQ(tower.ZValue(1), 2);
      for(auto [x, z]: {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}, {-1, -1}})
         EXPECT_THROW(tower.SetGridValue(x, z, 1), EListError) << x << " " << z;
      EXPECT_EQ(tower.Count(), 2u);
      // Cell (3, 2) moves from index 1 to 0 here, and the lookup by cell must still find it.
      tower.Delete(0);
      EXPECT_FALSE(tower.GridValue(1, 1, value));
      ASSERT_TRUE(tower.GridValue(3, 2, value));
      EXPECT_EQ(value, 7);
   }
}
