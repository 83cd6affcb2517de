/*
 * Checks how a chart lays out its plot rectangle, guards its indexes, signals changes and manages
 * its axes and series. Every test builds its own chart, so no state passes between them. Axes and
 * series are compared by address, because what matters is which object the chart hands back.
 */
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace Plotwell;
using namespace Plotwell::Chart;

namespace
{
   TEST(Chart, ThePlotRectangleIsTheChartLessItsRoundedMargins)
   {
      struct Case
      {
         int width, height;
         // Margins are percentages, left and right of the width, top and bottom of the height: at
         // 600 by 500, left 13 gives 78 and right 7 gives 600 - 42 = 558.
         double left, top, right, bottom;
         PlotRectangle expected;
      };
      // The later rows pin the clamping. Margins of 60 would put the right edge at 40, before the
      // left edge at 60, so it is raised to 60; a left margin of -5 stops at 0.
      Case const cases[] = {
         {600, 500, 13, 7, 7, 7, {78, 35, 558, 465}},
         {101, 50, 0.5, 1, 1.5, 3, {1, 0, 99, 48}},   // 0.505 to 1, 0.5 and 1.5 to even, 1.515 to 2
         {100, 100, 60, 60, 60, 60, {60, 60, 60, 60}},
         {100, 100, -5, 0, 200, 0, {0, 0, 0, 100}},
         {0, 0, 10, 10, 10, 10, {0, 0, 0, 0}},
      };
      for(Case const &c: cases)
      {
         Plotwell::Chart::Chart chart;
         chart.SetSize(c.width, c.height);
         chart.SetMargins(c.left, c.top, c.right, c.bottom);
         PlotRectangle const plot = chart.PlotRect();
         EXPECT_EQ(plot.Left, c.expected.Left) << c.width << "x" << c.height;
         EXPECT_EQ(plot.Top, c.expected.Top) << c.width << "x" << c.height;
         EXPECT_EQ(plot.Right, c.expected.Right) << c.width << "x" << c.height;
         EXPECT_EQ(plot.Bottom, c.expected.Bottom) << c.width << "x" << c.height;
      }
   }

   TEST(Chart, MarginsAreIndexedFromZeroToThree)
   {
      Plotwell::Chart::Chart chart;
      chart.SetMargin(3, 12);
      EXPECT_EQ(chart.Margin(3), 12);
      chart.SetPrintMargin(0, 16);
      EXPECT_EQ(chart.PrintMargin(0), 16);
      for(int index: {-1, 4})
      {
         EXPECT_THROW(chart.Margin(index), EListError);
         EXPECT_THROW(chart.SetMargin(index, 1), EListError);
         EXPECT_THROW(chart.SetPrintMargin(index, 1), EListError);
      }
   }

   TEST(Chart, ChangesAreSignalledOnceAfterAnUpdate)
   {
      Plotwell::Chart::Chart chart;
      int changes = 0;
      auto connection = chart.OnChange([&] { ++changes; });
      chart.Color = clWhite;
      chart.Color = clWhite;   // no change
      EXPECT_EQ(changes, 1);
      {
         // Both scopes close at the same brace, inner first. The thousand points and the edits to
         // title, wall and marks together add a single signal.
         Plotwell::Chart::Chart::UpdateScope outer(chart);
         Plotwell::Chart::Chart::UpdateScope inner(chart);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         for(int i = 0; i < 1000; ++i)
            series.Add(i);
         chart.LeftAxis().Title.Text = "Volts";
         chart.BackWall.WallGradient.Visible = true;
         series.Marks.Arrow.Color = clRed;
      }
      EXPECT_EQ(changes, 2);
      {
         Plotwell::Chart::Chart::UpdateScope nothing(chart);
      }
      EXPECT_EQ(changes, 2);
      connection.Disconnect();
      chart.Color = clRed;
      EXPECT_EQ(changes, 2);
      {
         // The connection ends its subscription when it is destroyed, so a caller who wants to
         // keep listening must hold on to it.
         auto const scoped = chart.OnChange([&] { ++changes; });
      }
      chart.Color = clBlue;
      EXPECT_EQ(changes, 2);
   }

   TEST(Chart, LeftAndBottomAxisCanBeAnyAxisOfTheChart)
   {
      Plotwell::Chart::Chart chart;
      chart.SetSize(200, 200);
      Series &series = chart.AddSeries(SeriesKind::Line);
      Axis &vertical = chart.AddCustomAxis(false);
      Axis &horizontal = chart.AddCustomAxis(true);
      EXPECT_EQ(&series.VertAxis(), &chart.BuiltInLeftAxis());
      // A series without a custom axis follows the chart's current axes, so this redirects a
      // series that already exists.
      chart.SetLeftAxis(vertical);
      chart.SetBottomAxis(horizontal);
      EXPECT_EQ(&chart.LeftAxis(), &vertical);
      EXPECT_EQ(&series.VertAxis(), &vertical);
      EXPECT_EQ(&series.HorizAxis(), &horizontal);

      Plotwell::Chart::Chart other;
      // An axis of another chart is refused, and the refused call leaves the earlier axis in
      // place.
      EXPECT_THROW(chart.SetLeftAxis(other.LeftAxis()), std::invalid_argument);
      EXPECT_THROW(series.SetCustomVertAxis(&other.LeftAxis()), std::invalid_argument);
      EXPECT_EQ(&chart.LeftAxis(), &vertical);

      Series &custom = chart.AddSeries(SeriesKind::Bar);
      custom.SetCustomVertAxis(&vertical);
      // Removal also drops the references to the axis: the series loses its custom axis and the
      // chart returns to its built-in one. The other custom axis moves from index 1 to 0.
      chart.RemoveCustomAxis(vertical);
      EXPECT_EQ(custom.CustomVertAxis(), nullptr);
      EXPECT_EQ(&chart.LeftAxis(), &chart.BuiltInLeftAxis());
      EXPECT_EQ(chart.CustomAxisCount(), 1u);
      EXPECT_EQ(&chart.CustomAxis(0), &horizontal);
      EXPECT_THROW(chart.CustomAxis(1), EListError);
   }

   TEST(Chart, SeriesKeepTheirOrder)
   {
      Plotwell::Chart::Chart chart;
      Series &a = chart.AddSeries(SeriesKind::Line);
      Series &b = chart.AddSeries(SeriesKind::Bar);
      Series &c = chart.AddSeries(SeriesKind::Area);
      // The order a, b, c becomes c, a, b, and then c, b once a is removed.
      chart.MoveSeries(2, 0);
      EXPECT_EQ(&chart.SeriesAt(0), &c);
      EXPECT_EQ(chart.IndexOfSeries(a), 1);
      chart.RemoveSeries(a);
      EXPECT_EQ(chart.IndexOfSeries(a), -1);
      EXPECT_EQ(&chart.SeriesAt(1), &b);
      EXPECT_THROW(chart.SeriesAt(2), EListError);
      EXPECT_THROW(chart.MoveSeries(0, 5), EListError);
      chart.RemoveAllSeries();
      EXPECT_EQ(chart.SeriesCount(), 0u);
   }
}
