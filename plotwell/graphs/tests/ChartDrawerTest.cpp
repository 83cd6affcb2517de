/*
 * Checks that a ChartDrawer turns a chart into the right painter calls. The drawing tests build a
 * Chart, set its axes and data, draw it into a RecordingPainter and then search the recorded
 * operations, using pen and brush colours as tags to tell one series' output from the rest.
 * Counters, the legend box and the legend's strip describe the latest draw, so they are read after
 * Draw and before the next one. Rows count downwards from the top, and line vertices stand at
 * column centres, half a pixel right of the column's number. Two tests go below the drawer and
 * call LayOutGradient and LinePathBuilder directly.
 */
#include "plotwell/graphs/chart/ChartDrawer.h"

#include "plotwell/graphs/chart/ChartSizeScope.h"

#include "RecordingPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Plotwell::Chart;

namespace
{
   using chart_tests::RecordingPainter;
   using Kind = RecordingPainter::Kind;

   // A chart whose bottom axis spans exactly columns 0 to width and whose
   // left axis spans rows 0 to height.
   void bare_chart(Chart &chart, int width, int height)
   {
      // With no margins, legend or axis labels, a value's pixel can be worked out by hand. On a
      // chart 100 high with a left axis from 0 to 100, the value 10 lands on row 90. The exact
      // coordinates expected by the tests depend on this.
      chart.SetMargins(0, 0, 0, 0);
      chart.SetSize(width, height);
      chart.ChartLegend.Visible = false;
      chart.LeftAxis().Labels = false;
      chart.BottomAxis().Labels = false;
      chart.LeftAxis().Grid.Visible = false;
      chart.BottomAxis().Grid.Visible = false;
   }

   // Joins the vertices of all polylines with this pen in drawing order, so the breaks between
   // runs are lost. Use polyline_count when the number of runs matters. Other objects drawn as
   // polylines in the same colour would be mixed in, so a test needs a colour of its own for each
   // series.
   std::vector<PointF> line_points(RecordingPainter const &painter, TColor color)
   {
      std::vector<PointF> all;
      for(RecordingPainter::Op const *op: painter.Of(Kind::Polyline))
         if(op->pen == color)
            all.insert(all.end(), op->points.begin(), op->points.end());
      return all;
   }

   // Each recorded polyline is one unbroken run, so a line split by a null counts as two. A series
   // drawn segment by segment counts as none, since its segments are recorded as Kind::Line.
   std::size_t polyline_count(RecordingPainter const &painter, TColor color)
   {
      std::size_t n = 0;
      for(RecordingPainter::Op const *op: painter.Of(Kind::Polyline))
         n += op->pen == color ? 1 : 0;
      return n;
   }

   TEST(ChartDrawer, AMillionPointsInAThousandColumnsKeepEachColumnsSpanInAtMostFourVertices)
   {
      Chart chart;
      bare_chart(chart, 1000, 600);
      Series &series = chart.AddSeries(SeriesKind::FastLine);
      series.Color = clRed;
      // The fixed seed keeps the walk the same from run to run. The normal distribution may still
      // differ between standard libraries, which does no harm because the expected spans are
      // computed from the same values.
      std::mt19937 random(7);
      std::normal_distribution<double> step(0, 1);
      double y = 0;
      constexpr int count = 1'000'000;
      for(int i = 0; i < count; ++i)
      {
         y += step(random);
         series.AddXY(i, y);
      }
      // A million points over 1000 columns puts 1000 in each: point 4321 lands at 4.321, in column
      // 4, and the last one, 999,999, at 999.999, still in column 999.
      chart.BottomAxis().SetMinMax(0, count);
      chart.LeftAxis().AdjustMaxMin();

      // The span of rows each column's points reach, worked out directly.
      Axis const &v = chart.LeftAxis();
      Axis const &h = chart.BottomAxis();
      std::map<int, std::pair<double, double>> spans;
      for(int i = 0; i < count; ++i)
      {
         double const row = v.ValueToPixel(series.YValue(i));
         int const column = static_cast<int>(std::floor(h.ValueToPixel(series.XValue(i))));
         // The first point of a column sets both ends of its span to its own row. For later points
         // try_emplace leaves the entry alone and the two lines below widen it.
         auto [it, fresh] = spans.try_emplace(column, row, row);
         it->second.first = std::min(it->second.first, row);
         it->second.second = std::max(it->second.second, row);
      }

      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      std::vector<PointF> const points = line_points(painter, clRed);
      // Four vertices for each of 1000 columns gives 4000. The recorded polyline and the drawer's
      // own counter are both held to that bound.
      EXPECT_LE(points.size(), 4000u);
      EXPECT_LE(drawer.LastStats().LineVertices, 4000u);
      // Thinning must not break the line: all columns belong to one run, because the series has no
      // nulls.
      EXPECT_EQ(polyline_count(painter, clRed), 1u);

      std::map<int, std::pair<double, double>> drawn;
      for(PointF const &p: points)
      {
         int const column = static_cast<int>(std::floor(p.X));
         // An exact comparison is sound here, as a whole column number plus a half has an exact
         // double value.
         EXPECT_EQ(p.X, column + 0.5);
         auto [it, fresh] = drawn.try_emplace(column, p.Y, p.Y);
         it->second.first = std::min(it->second.first, p.Y);
         it->second.second = std::max(it->second.second, p.Y);
      }
      // The maps are compared without tolerance, so vertices have to carry the very rows
      // ValueToPixel gives, not rounded ones. A column missing from the drawing, or one drawn
      // without data, fails as well.
      EXPECT_EQ(drawn, spans);
   }

   TEST(ChartDrawer, ASpikeAmongZerosIsAVerticalSegmentInItsColumn)
   {
      // The expected vertices are the same with and without decimation. The 10,000 points fall 100
      // to a column, so point 4321 lies at 43.21 and its neighbours at 43.20 and 43.22. All three
      // are drawn at 43.5, which makes the spike an exactly vertical stroke from row 200 to row 0
      // and back.
      for(bool decimate: {true, false})
      {
         Chart chart;
         bare_chart(chart, 100, 200);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         series.Color = clBlue;
         for(int i = 0; i < 10'000; ++i)
            series.AddXY(i, i == 4321 ? 1e6 : 0);
         chart.BottomAxis().SetMinMax(0, 10'000);
         chart.LeftAxis().SetMinMax(0, 1e6);
         ChartDrawer drawer(chart);
         drawer.Decimation = decimate;
         RecordingPainter painter;
         drawer.Draw(painter);
         std::vector<PointF> const points = line_points(painter, clBlue);
         // Row 0 is reached only by the value 1e6, the top of the axis; the zeros lie on row 200.
         // The vertex found is therefore the tip of the spike.
         auto const top = std::find_if(points.begin(), points.end(), [](PointF p) { return p.Y == 0; });
         ASSERT_NE(top, points.end()) << decimate;
         EXPECT_EQ(top->X, 43.5);
         // The tip must have a vertex before it and one after it, or reading its neighbours would
         // run outside the vector. The ASSERT forms stop the test before that happens.
         ASSERT_NE(top, points.begin());
         EXPECT_EQ(*(top - 1), (PointF{43.5, 200})) << decimate;
         ASSERT_NE(top + 1, points.end());
         EXPECT_EQ(*(top + 1), (PointF{43.5, 200})) << decimate;
      }
   }

   TEST(ChartDrawer, NullsEndOrBridgeTheLineByTheNullTreatment)
   {
      // Of five points the middle one is null. DontPaint splits the line into two runs of two
      // vertices, Skip joins the four remaining points in one run, and Ignore draws the null at
      // its stored value, giving five vertices.
      struct Case
      {
         NullTreatment treatment;
         std::size_t runs;
         std::size_t vertices;   // without decimation
      };
      Case const cases[] = {
         {NullTreatment::DontPaint, 2, 4},
         {NullTreatment::Skip, 1, 4},
         {NullTreatment::Ignore, 1, 5},
      };
      for(Case const &c: cases)
         for(bool decimate: {true, false})
         {
            Chart chart;
            bare_chart(chart, 500, 100);
            Series &series = chart.AddSeries(SeriesKind::FastLine);
            series.Color = clGreen;
            series.TreatNulls = c.treatment;
            series.AddXY(0, 10);
            series.AddXY(100, 20);
            series.AddNullXY(200, 50);
            series.AddXY(300, 30);
            series.AddXY(400, 40);
            // The range matches the width of 500, so each point has a column to itself: 0, 100,
            // 200, 300 and 400. Decimation then has nothing to drop and the same vertex counts
            // hold in both modes.
            chart.BottomAxis().SetMinMax(0, 500);
            chart.LeftAxis().SetMinMax(0, 100);
            ChartDrawer drawer(chart);
            drawer.Decimation = decimate;
            RecordingPainter painter;
            drawer.Draw(painter);
            EXPECT_EQ(polyline_count(painter, clGreen), c.runs) << static_cast<int>(c.treatment);
            std::vector<PointF> const points = line_points(painter, clGreen);
            EXPECT_EQ(points.size(), c.vertices) << static_cast<int>(c.treatment);
            // The null point at x 200 would be drawn at the centre of column 200. Finding that
            // vertex shows whether the null itself was painted, which a vertex count alone does
            // not tell.
            bool const null_drawn = std::any_of(points.begin(), points.end(), [](PointF p) { return p.X == 200.5; });
            EXPECT_EQ(null_drawn, c.treatment == NullTreatment::Ignore);
         }
   }

   TEST(ChartDrawer, ValuesThatAreNotFiniteAreTakenAsNulls)
   {
      Chart chart;
      bare_chart(chart, 100, 100);
      Series &series = chart.AddSeries(SeriesKind::FastLine);
      series.Color = clGreen;
      // Ignore is the strictest choice for this test: it draws an ordinary null at its stored
      // value, but NaN and infinity have no row to be drawn at, so these two points must still be
      // left out.
      series.TreatNulls = NullTreatment::Ignore;
      series.AddXY(0, 10);
      series.AddXY(10, std::nan(""));
      series.AddXY(20, std::numeric_limits<double>::infinity());
      series.AddXY(30, 30);
      chart.BottomAxis().SetMinMax(0, 100);
      chart.LeftAxis().SetMinMax(0, 100);
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      std::vector<PointF> const points = line_points(painter, clGreen);
      // Only the finite points remain: value 10 on row 100 - 10 = 90 and value 30 on row 100 - 30
      // = 70.
      EXPECT_EQ(points, (std::vector<PointF>{{0.5, 90}, {30.5, 70}}));
   }

   TEST(ChartDrawer, PointsOnlyDrawAtMostOneSymbolPerPixelAtWholePixelsWithoutAntialiasing)
   {
      Chart chart;
      bare_chart(chart, 100, 100);
      Series &series = chart.AddSeries(SeriesKind::Point);
      series.Color = clPurple;
      series.Pointer.Style = PointerStyle::SmallDot;
      std::mt19937 random(3);
      std::uniform_real_distribution<double> value(0, 100);
      // 100,000 points over 10,000 pixels is ten a pixel on average, so drawing a symbol for every
      // point would repeat pixels many times over.
      for(int i = 0; i < 100'000; ++i)
         series.AddXY(value(random), value(random));
      chart.BottomAxis().SetMinMax(0, 100);
      chart.LeftAxis().SetMinMax(0, 100);
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      std::set<std::pair<int, int>> pixels;
      std::size_t symbols = 0;
      for(RecordingPainter::Op const &op: painter.ops)
         if(op.kind == Kind::Rectangle && op.brush == clPurple)
         {
            ++symbols;
            EXPECT_FALSE(op.antialias);
            EXPECT_EQ(op.rect.Width(), 1);
            // The set refuses a position it already holds, so a second symbol on the same pixel
            // shows up as a false result from insert.
            EXPECT_TRUE(pixels.insert({op.rect.Left, op.rect.Top}).second);
         }
      EXPECT_LE(symbols, 100u * 100u);
      // With ten points a pixel, the chance that a pixel is missed is about e to the power -10, or
      // half a pixel in the whole plot. The limit of 9000 leaves wide room for chance and still
      // catches symbols being dropped.
      EXPECT_GT(symbols, 9000u);   // nearly every pixel is hit
      EXPECT_EQ(drawer.LastStats().Symbols, symbols);
   }

   TEST(ChartDrawer, DashedOrDottedPensAndSvgOutputGetEveryPoint)
   {
      // Decimation needs both a solid pen and a painter that allows it; failing either one, every
      // point is passed on. A dash pattern runs along the path's length, so leaving out vertices
      // would shift its dashes and gaps.
      struct Case
      {
         PenStyle style;
         bool painter_decimates;
         bool decimated;
      };
      Case const cases[] = {
         {PenStyle::Solid, true, true},
         {PenStyle::Dash, true, false},
         {PenStyle::Dot, true, false},
         {PenStyle::DashDot, true, false},
         {PenStyle::Solid, false, false},
      };
      for(Case const &c: cases)
      {
         Chart chart;
         bare_chart(chart, 100, 100);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         series.Color = clTeal;
         series.LinePen.Style = c.style;
         // 37 and 100 share no factor, so any 100 successive points take each value from 0 to 99
         // once. Each of the 100 columns therefore holds a full sweep of distinct rows, and
         // thinning has real work to do: from 10,000 vertices down to at most 4 x 100 = 400.
         for(int i = 0; i < 10'000; ++i)
            series.AddXY(i, (i * 37) % 100);
         chart.BottomAxis().SetMinMax(0, 10'000);
         chart.LeftAxis().SetMinMax(0, 100);
         ChartDrawer drawer(chart);
         RecordingPainter painter;
         painter.decimates = c.painter_decimates;
         drawer.Draw(painter);
         std::vector<PointF> const points = line_points(painter, clTeal);
         if(c.decimated)
            EXPECT_LE(points.size(), 400u);
         else
            EXPECT_EQ(points.size(), 10'000u) << static_cast<int>(c.style);
         EXPECT_EQ(polyline_count(painter, clTeal), 1u);
         // Vertices sit at column centres in the undecimated cases too, so switching decimation on
         // or off does not move the line sideways.
         for(PointF const &p: points)
            ASSERT_EQ(p.X, std::floor(p.X) + 0.5);
      }
   }

   TEST(ChartDrawer, PointsWithOwnColoursAreDrawnSegmentBySegmentInTheirColours)
   {
      Chart chart;
      bare_chart(chart, 100, 100);
      Series &series = chart.AddSeries(SeriesKind::FastLine);
      series.Color = clBlack;
      series.AddXY(0, 0);
      series.AddXY(10, 10, "", clRed);
      series.AddXY(20, 20);
      chart.BottomAxis().SetMinMax(0, 100);
      chart.LeftAxis().SetMinMax(0, 100);
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      std::vector<TColor> colours;
      // A segment takes the colour of the point it ends at: the one from x 0 to 10 is red, and the
      // one from 10 to 20 falls back to the series' black. The test on the start, 10.5, keeps out
      // other black lines the chart may draw, such as those of the axes.
      for(RecordingPainter::Op const *op: painter.Of(Kind::Line))
         if(op->pen == clRed || (op->pen == clBlack && op->points[0].X == 10.5))
            colours.push_back(op->pen);
      EXPECT_EQ(colours, (std::vector<TColor>{clRed, clBlack}));
      // One coloured point is enough to move the whole series to single segments, so no polyline
      // in the series' colour may remain.
      EXPECT_TRUE(line_points(painter, clBlack).empty());
   }

   TEST(ChartDrawer, AnUnchangedRedrawTakesTheLineFromTheCacheAndAChangeRebuildsIt)
   {
      // Each row makes one change between two draws by the same drawer and says whether the line
      // must then be built again. The lambdas capture nothing, which is what lets them convert to
      // the plain function pointer in apply.
      struct Case
      {
         char const *change;
         void (*apply)(Chart &, Series &);
         bool rebuilt;
      };
      Case const cases[] = {
         {"nothing", [](Chart &, Series &) {}, false},
         {"chart title", [](Chart &chart, Series &) { chart.Title.Text = "a title"; }, false},
         {"a point added", [](Chart &, Series &s) { s.AddXY(5000, 1); }, true},
         {"a point deleted", [](Chart &, Series &s) { s.Delete(3); }, true},
         {"pen width", [](Chart &, Series &s) { s.LinePen.Width = 3; }, true},
         {"colour", [](Chart &, Series &s) { s.Color = clRed; }, true},
         {"null treatment", [](Chart &, Series &s) { s.TreatNulls = NullTreatment::Skip; }, true},
         {"x range", [](Chart &chart, Series &) { chart.BottomAxis().SetMinMax(0, 2000); }, true},
         {"y range", [](Chart &chart, Series &) { chart.LeftAxis().SetMinMax(-5, 5); }, true},
         {"band", [](Chart &chart, Series &) { chart.LeftAxis().EndPosition = 50; }, true},
         {"plot size", [](Chart &chart, Series &) { chart.SetSize(300, 200); }, true},
         {"logarithmic", [](Chart &chart, Series &) { chart.LeftAxis().Logarithmic = true; }, true},
      };
      for(Case const &c: cases)
      {
         Chart chart;
         bare_chart(chart, 200, 100);
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         series.Color = clBlue;
         for(int i = 0; i < 1000; ++i)
            series.AddXY(i, i % 7 + 1);
         chart.BottomAxis().SetMinMax(0, 1000);
         chart.LeftAxis().SetMinMax(0, 10);
         // Chart and drawer are made afresh for each case, so no earlier change or cached line
         // carries over into the next.
         ChartDrawer drawer(chart);
         RecordingPainter first;
         drawer.Draw(first);
         EXPECT_EQ(drawer.LastStats().BuiltLines, 1u);
         c.apply(chart, series);
         RecordingPainter second;
         drawer.Draw(second);
         // The counters start again with each Draw. If they added up, the unchanged case would
         // still show the one line built by the first draw instead of 0.
         EXPECT_EQ(drawer.LastStats().BuiltLines, c.rebuilt ? 1u : 0u) << c.change;
         EXPECT_EQ(drawer.LastStats().CachedLines, c.rebuilt ? 0u : 1u) << c.change;
      }
   }

   TEST(ChartDrawer, ANewSeriesInAnOldOnesPlaceIsNeverTakenForIt)
   {
      Chart chart;
      bare_chart(chart, 200, 100);
      chart.BottomAxis().SetMinMax(0, 10);
      chart.LeftAxis().SetMinMax(0, 10);
      ChartDrawer drawer(chart);
      // Both rounds use one drawer, and the second series has the same index, colour, number of
      // points and x values as the first; it may even get the same address. The cache must
      // therefore not recognise a series by these alone.
      for(double level: {2.0, 8.0})
      {
         chart.RemoveAllSeries();
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         series.Color = clRed;
         series.AddXY(0, level);
         series.AddXY(10, level);
         RecordingPainter painter;
         drawer.Draw(painter);
         std::vector<PointF> const points = line_points(painter, clRed);
         ASSERT_EQ(points.size(), 2u);
         // Level 2 belongs on row 80 and level 8 on row 20. A line wrongly taken from the cache
         // would show row 80 again in the second round.
         EXPECT_EQ(points[0].Y, 100 - level * 10);
      }
   }

   TEST(ChartDrawer, DrawsInLayersAndEachSeriesInsideItsBandBetweenItsHooks)
   {
      Chart chart;
      chart.SetSize(640, 480);
      // These near-black colours are used for nothing else in the chart, so searching for them
      // finds the panel and the back wall and no other rectangle.
      chart.Color = RGBColor(1, 2, 3);
      chart.BackWall.Color = RGBColor(4, 5, 6);
      chart.Title.Text = "Title";
      Axis &lower = chart.AddCustomAxis(false);
      // The positions are percentages of the plot's height counted from the top: the left axis has
      // the upper half, the custom axis runs from 54 to 100, and the 4 between them is a gap.
      chart.LeftAxis().StartPosition = 0;
      chart.LeftAxis().EndPosition = 50;
      lower.StartPosition = 54;
      lower.EndPosition = 100;
      Series &upper_series = chart.AddSeries(SeriesKind::FastLine);
      upper_series.Color = clRed;
      upper_series.Title = "red";
      Series &lower_series = chart.AddSeries(SeriesKind::FastLine);
      lower_series.Color = clBlue;
      lower_series.SetCustomVertAxis(&lower);
      for(int i = 0; i < 10; ++i)
      {
         upper_series.AddXY(i, i);
         lower_series.AddXY(i, 10 - i);
      }
      chart.AdjustAxes();
      RecordingPainter painter;
      // The hooks write markers into the same recording as the drawing, so their place among the
      // operations shows when they ran. They hold the painter by reference, which requires it to
      // outlive the draw.
      upper_series.BeforeDraw = [&](Series &) { painter.Mark("before red"); };
      upper_series.AfterDraw = [&](Series &) { painter.Mark("after red"); };
      ChartDrawer drawer(chart);
      drawer.ZoomBox = RectI{10, 10, 50, 50};
      drawer.Draw(painter);

      // When nothing matches, the lambda returns the number of operations, an index past the end,
      // which the ASSERT_LT in the loop below turns into a failure.
      auto index_of_marker = [&](std::string const &text) {
         for(std::size_t i = 0; i < painter.ops.size(); ++i)
            if(painter.ops[i].kind == Kind::Marker && painter.ops[i].text == text)
               return i;
         return painter.ops.size();
      };
      auto index_of_text = [&](std::string const &text) {
         for(std::size_t i = 0; i < painter.ops.size(); ++i)
            if(painter.ops[i].kind == Kind::Text && painter.ops[i].text == text)
               return i;
         return painter.ops.size();
      };
      std::size_t const panel = painter.IndexOf(Kind::Rectangle, RGBColor(1, 2, 3));
      std::size_t const wall = painter.IndexOf(Kind::Rectangle, RGBColor(4, 5, 6));
      std::size_t const grid = painter.IndexOf(Kind::Line, clGray);
      std::size_t const red = painter.IndexOf(Kind::Polyline, clRed);
      std::size_t const blue = painter.IndexOf(Kind::Polyline, clBlue);
      std::size_t const label = painter.IndexOf(Kind::Text, clBlack);
      std::size_t const legend = index_of_text("red");
      std::size_t const title = index_of_text("Title");
      // The zoom box has to be the very last operation, so that nothing drawn later covers it.
      std::size_t const zoom = painter.ops.size() - 1;
      EXPECT_EQ(panel, 0u);
      EXPECT_EQ(painter.ops[0].rect, (RectI{0, 0, 640, 480}));
      // Listed from back to front. The loop compares each entry with the one before it, so other
      // operations may come in between without failing the test.
      std::vector<std::size_t> const order{panel, wall, grid, index_of_marker("before red"), red,
         index_of_marker("after red"), blue, label, legend, title, zoom};
      for(std::size_t i = 1; i < order.size(); ++i)
      {
         ASSERT_LT(order[i], painter.ops.size()) << i;
         EXPECT_LT(order[i - 1], order[i]) << i;
      }
      EXPECT_EQ(painter.ops[zoom].rect, (RectI{10, 10, 50, 50}));
      // No brush means an outline only, so the chart stays visible inside the zoom box.
      EXPECT_EQ(painter.ops[zoom].brush, clNone);

      ASSERT_TRUE(painter.ops[red].clip.has_value());
      EXPECT_EQ(*painter.ops[red].clip, SeriesBand(upper_series));
      ASSERT_TRUE(painter.ops[blue].clip.has_value());
      EXPECT_EQ(*painter.ops[blue].clip, SeriesBand(lower_series));
      // The two bands may touch but not overlap, so neither series can paint into the other's.
      // Axis labels stand outside the bands and must be drawn without a clip, or they would be cut
      // off.
      EXPECT_LE(painter.ops[red].clip->Bottom, painter.ops[blue].clip->Top);
      EXPECT_FALSE(painter.ops[label].clip.has_value());
   }

   TEST(ChartDrawer, VerticalAxisTitlesRunUpwards)
   {
      Chart chart;
      chart.SetSize(400, 300);
      chart.LeftAxis().Title.Text = "Volts";
      chart.BottomAxis().Title.Text = "Time";
      RecordingPainter painter;
      ChartDrawer drawer(chart);
      drawer.Draw(painter);
      for(RecordingPainter::Op const *op: painter.Of(Kind::Text))
      {
         if(op->text == "Volts")
         {
            // The angle turns the left axis' title by 90 degrees while the bottom axis' title
            // stays level. The positions then show that each stands outside the plot, left of it
            // or below it.
            EXPECT_EQ(op->angle, 90);
            EXPECT_LT(op->points[0].X, chart.PlotRect().Left);
         }
         if(op->text == "Time")
         {
            EXPECT_EQ(op->angle, 0);
            EXPECT_GT(op->points[0].Y, chart.PlotRect().Bottom);
         }
      }
   }

   // Shared edges count as inside, so a box that exactly fills the outer rectangle passes.
   bool inside(RectI outer, RectI inner)
   {
      return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
   }

   TEST(ChartDrawer, TheLegendStandsOnItsSideAndThePlotGivesItItsStrip)
   {
      using Align = LegendAlignment;
      struct Case
      {
         Align side;
         bool title;
      };
      for(Case const c: {Case{Align::Left, false}, Case{Align::Right, false}, Case{Align::Top, false},
             Case{Align::Top, true}, Case{Align::Bottom, false}})
      {
         // A failure's trace number holds the side in the tens and the title in the last digit.
         SCOPED_TRACE(static_cast<int>(c.side) * 10 + c.title);
         Chart chart;
         chart.SetSize(400, 300);
         if(c.title)
            chart.Title.Text = "Title";
         chart.ChartLegend.Alignment = c.side;
         for(TColor color: {clRed, clBlue})
         {
            Series &series = chart.AddSeries(SeriesKind::FastLine);
            series.Color = color;
            series.Title = color == clRed ? "red" : "blue";
            series.AddXY(0, 0);
            series.AddXY(10, 10);
         }
         chart.BottomAxis().SetMinMax(0, 10);
         chart.LeftAxis().SetMinMax(0, 10);
         // Taken before the first draw, while the legend has no strip yet. It serves as the
         // baseline for how far each side moves.
         PlotRectangle const bare = chart.PlotRect();

         int changes = 0;
         // Drawing gives the legend its strip and so alters the chart's layout, but it must not
         // report that as a change. A listener that redraws on every change would otherwise set
         // off draw after draw.
         auto const heard = chart.OnChange([&] { ++changes; });
         ChartDrawer drawer(chart);
         RecordingPainter painter;
         drawer.Draw(painter);
         EXPECT_EQ(changes, 0);
         ASSERT_TRUE(drawer.LegendBox().has_value());
         RectI const box = *drawer.LegendBox();
         PlotRectangle const plot = chart.PlotRect();
         EXPECT_TRUE(inside({0, 0, 400, 300}, box));
         int const space = chart.LegendSpace();
         EXPECT_GT(space, 0);
         switch(c.side)
         {
         case Align::Left:
            EXPECT_LT(box.Right, plot.Left);
            EXPECT_EQ(plot.Left, bare.Left + space);
            break;
         case Align::Right:
            EXPECT_GT(box.Left, plot.Right);
            EXPECT_EQ(plot.Right, bare.Right - space);
            break;
         case Align::Top:
            EXPECT_LT(box.Bottom, plot.Top);
            EXPECT_EQ(plot.Top, bare.Top + space);
            break;
         case Align::Bottom:
            EXPECT_GT(box.Top, plot.Bottom);
            EXPECT_EQ(plot.Bottom, bare.Bottom - space);
            break;
         }
         // The other three sides keep their margins.
         EXPECT_EQ((plot.Left != bare.Left) + (plot.Top != bare.Top) + (plot.Right != bare.Right) + (plot.Bottom != bare.Bottom), 1);

         // The series follow the smaller plot; the entries sit in the box.
         for(TColor color: {clRed, clBlue})
         {
            std::vector<PointF> const points = line_points(painter, color);
            ASSERT_EQ(points.size(), 2u);
            // The axis runs from 0 to 10, like the data, so the two points mark the edges of the
            // plot. Had the series been mapped before the legend took its strip, they would still
            // stand at the old edges.
            EXPECT_EQ(points[0].X, plot.Left + 0.5);
            EXPECT_EQ(points[1].X, plot.Right + 0.5);
         }
         std::size_t entries = 0;
         for(RecordingPainter::Op const *op: painter.Of(Kind::Text))
         {
            if(op->text == "Title")
            {
               // The recorder's text is 12 pixels high and its point is the top left corner, so Y
               // + 12 is the title's lower edge. With both at the top, the title comes first and
               // the legend below it.
               EXPECT_LT(op->points[0].Y + 12, box.Top);
            }
            if(op->text != "red" && op->text != "blue")
               continue;
            ++entries;
            int const x = static_cast<int>(op->points[0].X), y = static_cast<int>(op->points[0].Y);
            // At 6 pixels a character, "red" is 18 wide and "blue" 24. The whole text has to fit
            // in the box, not only its starting corner.
            EXPECT_TRUE(inside(box, {x, y, x + static_cast<int>(6 * op->text.size()), y + 12}));
         }
         EXPECT_EQ(entries, 2u);
      }
   }

   TEST(ChartDrawer, ALegendAcrossTheChartWrapsItsEntriesAndOneTooBigLeavesThePlotHalf)
   {
      Chart chart;
      chart.SetSize(200, 300);
      chart.ChartLegend.Alignment = LegendAlignment::Bottom;
      for(int i = 0; i < 7; ++i)
      {
         Series &series = chart.AddSeries(SeriesKind::FastLine);
         // The series have no points at all; a title alone earns a legend entry.
         series.Title = "s" + std::to_string(i);   // 12 pixels wide: 36 an entry
      }
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      ASSERT_TRUE(drawer.LegendBox().has_value());
      RectI const box = *drawer.LegendBox();
      EXPECT_TRUE(inside({0, 0, 200, 300}, box));
      // Five entries a row, two rows.
      EXPECT_EQ(box.Right - box.Left, 4 + 5 * 36);
      EXPECT_EQ(box.Bottom - box.Top, 8 + 2 * 14);

      // A picture at another size lays the legend out for itself and leaves
      // the chart mapping as its window shows it.
      PlotRectangle const shown = chart.PlotRect();
      {
         // At 1000 pixels all seven entries fit in one row, 4 + 7 x 36 = 256. The braces matter:
         // the scope gives the chart its former size back when it ends, and the comparison after
         // them relies on that.
         ChartSizeScope sized(chart, 1000, 300);
         drawer.Draw(painter);
         EXPECT_EQ(drawer.LegendBox()->Bottom - drawer.LegendBox()->Top, 8 + 14);
      }
      PlotRectangle const after = chart.PlotRect();
      // No draw has taken place since the scope ended, so the legend's strip must have been put
      // back along with the size. Otherwise the plot would still allow for the one-row legend.
      EXPECT_EQ(std::tie(after.Left, after.Top, after.Right, after.Bottom), std::tie(shown.Left, shown.Top, shown.Right, shown.Bottom));

      chart.ChartLegend.Alignment = LegendAlignment::Left;
      // 60 characters come to 360 pixels, wider than the chart itself. The strip is held to half
      // of the 200 pixels, and the plot's width may shrink to zero but not below it.
      chart.SeriesAt(0).Title = std::string(60, 'w');
      drawer.Draw(painter);
      EXPECT_EQ(chart.LegendSpace(), 100);
      EXPECT_GE(chart.PlotRect().Width(), 0);

      // A hidden legend, or one with nothing to name, takes no room.
      chart.ChartLegend.Visible = false;
      drawer.Draw(painter);
      EXPECT_FALSE(drawer.LegendBox().has_value());
      // The strip of 100 from the draw before must be given back, not merely left unused, or the
      // plot would stay narrow beside an empty space.
      EXPECT_EQ(chart.LegendSpace(), 0);
      chart.ChartLegend.Visible = true;
      for(std::size_t i = 0; i < chart.SeriesCount(); ++i)
         chart.SeriesAt(i).Title = "";
      drawer.Draw(painter);
      EXPECT_FALSE(drawer.LegendBox().has_value());
      EXPECT_EQ(chart.LegendSpace(), 0);
   }

   TEST(ChartDrawer, MarksTakeTheirShapeAndColourAndStayInTheBandOnlyWhenClipped)
   {
      // No other part of the chart is given this colour, so a brush of this colour identifies a
      // mark's frame.
      constexpr TColor mark_colour = 0x80C0FF;
      struct Case
      {
         MarksShape shape;
         bool transparent;
         Kind frame;
      };
      // In the transparent case no frame is expected and the checks on it are skipped, so the Kind
      // in that row is only a filler.
      Case const cases[] = {
         {MarksShape::Rectangle, false, Kind::Rectangle},
         {MarksShape::RoundRectangle, false, Kind::RoundRectangle},
         {MarksShape::Ellipse, false, Kind::Ellipse},
         {MarksShape::RoundRectangle, true, Kind::Marker},
      };
      for(Case const &c: cases)
         for(bool clip: {true, false})
         {
            // The trace number reads as clip in the hundreds, shape in the tens and transparency
            // in the last digit.
            SCOPED_TRACE(static_cast<int>(c.shape) * 10 + c.transparent + (clip ? 100 : 0));
            Chart chart;
            chart.SetSize(300, 200);
            chart.ChartLegend.Visible = false;
            Series &series = chart.AddSeries(SeriesKind::FastLine);
            series.Color = clRed;
            series.Marks.Visible = true;
            series.Marks.Style = MarksStyle::XY;
            series.Marks.DrawEvery = 2;
            series.Marks.Shape = c.shape;
            series.Marks.Transparent = c.transparent;
            series.Marks.Color = mark_colour;
            series.Marks.Clip = clip;
            for(int i = 0; i < 5; ++i)
               series.AddXY(i, i * 10);
            chart.AdjustAxes();
            ChartDrawer drawer(chart);
            RecordingPainter painter;
            drawer.Draw(painter);

            // Every second point's ("x y", unlike any axis label), inside
            // the band only when clipped.
            std::vector<RecordingPainter::Op const *> marks;
            for(RecordingPainter::Op const *op: painter.Of(Kind::Text))
               if(op->text.find(' ') != std::string::npos)
               {
                  marks.push_back(op);
                  EXPECT_EQ(op->clip.has_value(), clip);
                  if(clip)
                  {
                     EXPECT_EQ(*op->clip, SeriesBand(series));
                  }
               }
            // With DrawEvery at 2, points 0, 2 and 4 of the five get marks, which read "0 0", "2
            // 20" and "4 40".
            ASSERT_EQ(marks.size(), 3u);
            EXPECT_EQ(marks[0]->text, "0 0");
            EXPECT_EQ(marks[2]->text, "4 40");

            std::vector<RecordingPainter::Op const *> frames;
            // The frames are collected kind by kind. All marks of a series share one shape, so the
            // frames of a case stay in drawing order and frames[k] belongs to marks[k].
            for(Kind kind: {Kind::Rectangle, Kind::RoundRectangle, Kind::Ellipse})
               for(RecordingPainter::Op const *op: painter.Of(kind))
                  if(op->brush == mark_colour)
                     frames.push_back(op);
            if(c.transparent)
            {
               EXPECT_TRUE(frames.empty());
               continue;
            }
            ASSERT_EQ(frames.size(), 3u);
            for(std::size_t k = 0; k < 3; ++k)
            {
               RecordingPainter::Op const &frame = *frames[k];
               EXPECT_EQ(frame.kind, c.frame);
               EXPECT_EQ(frame.clip.has_value(), clip);
               // The text lies wholly inside its frame (the ellipse's too).
               double const x0 = marks[k]->points[0].X, y0 = marks[k]->points[0].Y;
               double const x1 = x0 + 6.0 * marks[k]->text.size(), y1 = y0 + 12;
               RectI const r = frame.rect;
               double const cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
               double const a = r.Width() / 2.0, b = r.Height() / 2.0;
               // It is enough to test the text's four corners: rectangles and ellipses are convex,
               // so a shape holding all four corners holds everything between them.
               for(auto [px, py]: {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}})
               {
                  EXPECT_TRUE(px >= r.Left && px <= r.Right && py >= r.Top && py <= r.Bottom);
                  if(c.shape == MarksShape::Ellipse)
                  {
                     // This is the ellipse equation, at most 1 for a point inside. The text "2 20"
                     // is 24 by 12, and an ellipse with half axes 12 and 6 would give 1 + 1 = 2 at
                     // the corners. The frame thus has to be larger than the text's own box, by
                     // about 1.42 times if both axes grow alike.
                     EXPECT_LE((px - cx) * (px - cx) / (a * a) + (py - cy) * (py - cy) / (b * b), 1.0);
                  }
               }
            }
         }
   }

   TEST(GradientLayout, EachDirectionLaysOutItsShapeAndTheStopsFollowTheBalance)
   {
      using Shape = GradientFill::Shape;
      struct Case
      {
         GradientDirection direction;
         Shape shape;
         PointF from, to;
      };
      // The sides differ, so mixing up width and height, or x and y, gives a wrong result in the
      // table below.
      RectI const rect{0, 0, 200, 100};
      double const diagonal = std::hypot(200, 100);
      Case const cases[] = {
         {GradientDirection::TopBottom, Shape::Linear, {100, 0}, {100, 100}},
         {GradientDirection::BottomTop, Shape::Linear, {100, 100}, {100, 0}},
         {GradientDirection::LeftRight, Shape::Linear, {0, 50}, {200, 50}},
         {GradientDirection::RightLeft, Shape::Linear, {200, 50}, {0, 50}},
         {GradientDirection::FromCenter, Shape::Rectangles, {100, 50}, {0, 0}},
         {GradientDirection::FromTopLeft, Shape::Radial, {0, 0}, {diagonal, 0}},
         {GradientDirection::FromBottomLeft, Shape::Radial, {0, 100}, {diagonal, 100}},
         {GradientDirection::Radial, Shape::Radial, {110, 30}, {110 + diagonal / 2, 30}},
         {GradientDirection::DiagonalUp, Shape::Linear, {0, 100}, {200, 0}},
         {GradientDirection::DiagonalDown, Shape::Linear, {0, 0}, {200, 100}},
      };
      for(Case const &c: cases)
      {
         Gradient gradient;
         gradient.Direction = c.direction;
         // The offsets are set for every direction but count only for Radial, where they move the
         // centre from (100, 50) to (110, 30). For the radial shapes To lies straight to the right
         // of From, at a distance equal to the radius.
         gradient.RadialX = 10;
         gradient.RadialY = -20;
         GradientFill const fill = LayOutGradient(gradient, rect);
         EXPECT_EQ(fill.Kind, c.shape) << static_cast<int>(c.direction);
         EXPECT_EQ(fill.From, c.from) << static_cast<int>(c.direction);
         EXPECT_NEAR(fill.To.X, c.to.X, 1e-9) << static_cast<int>(c.direction);
         EXPECT_NEAR(fill.To.Y, c.to.Y, 1e-9) << static_cast<int>(c.direction);
      }

      Gradient gradient;
      gradient.StartColor = clBlack;
      gradient.EndColor = clWhite;
      // Without a middle colour there are just the start and end stops. Setting MidColor puts a
      // third between them, at Balance percent of the way: 25 gives offset 0.25.
      EXPECT_EQ(LayOutGradient(gradient, rect).Stops.size(), 2u);
      gradient.MidColor = clRed;
      gradient.Balance = 25;
      GradientFill const fill = LayOutGradient(gradient, rect);
      ASSERT_EQ(fill.Stops.size(), 3u);
      EXPECT_EQ(fill.Stops[1].Offset, 0.25);
      EXPECT_EQ(fill.ColorAt(0), clBlack);
      EXPECT_EQ(fill.ColorAt(0.25), clRed);
      EXPECT_EQ(fill.ColorAt(1), clWhite);
      // 0.125 is halfway from black at 0 to red at 0.25. Half of 255 is 127.5, which rounds up to
      // 128.
      EXPECT_EQ(fill.ColorAt(0.125), RGBColor(128, 0, 0));
      // Offsets outside 0 to 1 take the colour of the nearest end; the gradient is neither
      // repeated nor extended.
      EXPECT_EQ(fill.ColorAt(2), clWhite);
      EXPECT_EQ(fill.ColorAt(-1), clBlack);
   }

   TEST(LinePathBuilder, AColumnKeepsItsFirstLowestHighestAndLastPointInOrder)
   {
      struct Case
      {
         std::vector<double> rows;   // all in one column
         std::vector<double> kept;
      };
      // An extreme that is also the first or last point is not kept twice, so {1, 4, 2, 9} leaves
      // only 1 and 9. Lowest and highest come in the order they occurred: in {5, 2, 7, 3, 8, 1, 6}
      // the 8 precedes the 1. An extreme reached repeatedly is kept once.
      Case const cases[] = {
         {{5}, {5}},
         {{5, 5, 5}, {5, 5}},
         {{5, 1, 9, 3}, {5, 1, 9, 3}},
         {{5, 9, 1, 3}, {5, 9, 1, 3}},
         {{1, 4, 2, 9}, {1, 9}},
         {{9, 4, 2, 1}, {9, 1}},
         {{5, 2, 7, 3, 8, 1, 6}, {5, 8, 1, 6}},
         {{4, 1, 1, 9, 9, 4}, {4, 1, 9, 4}},
      };
      for(Case const &c: cases)
      {
         LinePath path;
         {
            // Nothing tells the builder which point is the last, so the path is read only after
            // the builder's scope has ended. Keep the inner braces when changing this.
            LinePathBuilder builder(path, true);
            for(std::size_t i = 0; i < c.rows.size(); ++i)
               builder.Add(7.25 + static_cast<double>(i) / 100, c.rows[i]);
         }
         std::vector<double> kept;
         for(PointF const &p: path.Points)
         {
            EXPECT_EQ(p.X, 7.5);
            kept.push_back(p.Y);
         }
         EXPECT_EQ(kept, c.kept) << ::testing::PrintToString(c.rows);
         EXPECT_EQ(path.RunCount(), 1u);
      }
   }
}

namespace
{
   // Values straight from a data file: whatever they are, a drawing ends,
   // keeps to its columns and hands the painter only finite coordinates.
   TEST(ChartDrawer, ValuesFromAFileOfAnyKindDrawBoundedAndFinite)
   {
      // The distance from -huge to huge is more than a double can hold and becomes infinite, and
      // dividing one infinity by another gives NaN. The cases with both extremes check that such a
      // range does not reach the painter.
      double const huge = std::numeric_limits<double>::max();
      double const tiny = std::numeric_limits<double>::denorm_min();
      double const nan = std::numeric_limits<double>::quiet_NaN();
      double const inf = std::numeric_limits<double>::infinity();
      struct Case
      {
         char const *name;
         std::vector<std::pair<double, double>> points;
         int width, height;
         bool logarithmic;
      };
      // The other cases go for divisions by zero and missing values: a single point or a single x
      // gives a range of no width, a chart of size 0 has no pixels to map to, and zero and
      // negative values have no logarithm.
      Case const cases[] = {
         {"extremes", {{0, huge}, {1, -huge}, {2, tiny}, {3, 0}}, 300, 200, false},
         {"extremes on a log axis", {{0, huge}, {1, -huge}, {2, tiny}, {3, 0}}, 300, 200, true},
         {"not finite", {{nan, 1}, {1, nan}, {inf, 2}, {3, -inf}}, 300, 200, false},
         {"one point", {{5, 5}}, 300, 200, false},
         {"all on one x", {{1, 1}, {1, 2}, {1, 3}}, 300, 200, false},
         {"no size", {{0, 0}, {1, 1}}, 0, 0, false},
         {"x far apart", {{-huge, 0}, {huge, 1}, {0, 2}}, 300, 200, false},
      };
      for(Case const &c: cases)
         for(SeriesKind kind: {SeriesKind::FastLine, SeriesKind::Line, SeriesKind::Point, SeriesKind::Bar, SeriesKind::Area})
         {
            Chart chart;
            chart.SetSize(c.width, c.height);
            Series &series = chart.AddSeries(kind);
            // Pointers and marks are switched on so that their coordinates are checked too, not
            // only those of the lines, bars and areas.
            series.Pointer.Visible = true;
            series.Marks.Visible = true;
            for(auto [x, y]: c.points)
               series.AddXY(x, y);
            chart.LeftAxis().Logarithmic = c.logarithmic;
            chart.AdjustAxes();
            ChartDrawer drawer(chart);
            RecordingPainter painter;
            drawer.Draw(painter);
            for(RecordingPainter::Op const &op: painter.ops)
               for(PointF const &p: op.points)
                  ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << c.name << " kind " << static_cast<int>(kind);
            // The bound follows the number of points, not the number of columns. A segment running
            // across the whole plot, or far beyond it, must not add a vertex for each column it
            // crosses.
            EXPECT_LE(drawer.LastStats().LineVertices, 4 * c.points.size()) << c.name;
         }
   }
}
