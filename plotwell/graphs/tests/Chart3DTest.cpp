/*
 * Checks the chart's 3-D view and its bars: the projection itself, then walls, bars and towers as
 * the drawer puts them out, and zooming in the tilted picture. Most drawing tests paint into a
 * recording painter and then search its operations by colour and kind. The position of an
 * operation in that record is its place in the drawing order, which is how the tests see what
 * covers what. A chart is set up, its axes are adjusted to the series, and only then is it drawn
 * or projected, since both depend on the axis ranges. Screen y grows downwards, and depth runs
 * from 0 at the front to the back.
 */
#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/Projection3D.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"

#include "RecordingPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Plotwell::Chart;

namespace
{
   using chart_tests::RecordingPainter;
   using Kind = RecordingPainter::Kind;

   // A 400 x 300 plot filling the chart, in 3-D view, nothing but the box.
   void box_chart(Chart &chart)
   {
      // Without margins plot and chart coordinates are the same, so expected points can be written
      // down directly.
      chart.SetMargins(0, 0, 0, 0);
      chart.SetSize(400, 300);
      chart.ChartLegend.Visible = false;
      chart.View3D.View3D = true;
      chart.View3D.Orthogonal = false;
      // Rotation 0 with elevation 360 looks straight at the front.
      chart.View3D.Rotation = 0;
      chart.View3D.Elevation = 360;
      chart.View3D.Perspective = 50;
      chart.View3D.Zoom = 100;
      chart.View3D.Chart3DPercent = 20;
      for(Axis *axis: {&chart.LeftAxis(), &chart.BottomAxis()})
      {
         // Labels, grid and pen would add operations of their own to the record and upset the
         // counts.
         axis->Labels = false;
         axis->Grid.Visible = false;
         axis->AxisPen.Visible = false;
      }
   }

   // The box without its walls.
   void open_box(Chart &chart)
   {
      box_chart(chart);
      // Walls are filled polygons like the faces of bars; without them the polygons counted are
      // those of the series.
      chart.BackWall.Visible = false;
      chart.LeftWall.Visible = false;
      chart.BottomWall.Visible = false;
   }

   void expect_near(PointF a, PointF b, double tolerance = 1e-6)
   {
      EXPECT_NEAR(a.X, b.X, tolerance);
      EXPECT_NEAR(a.Y, b.Y, tolerance);
   }

   // The polygons filled in a colour, in the order drawn.
   std::vector<RecordingPainter::Op const *> filled(RecordingPainter const &painter, TColor color)
   {
      // The pointers lead into the painter's own record, so the painter must outlive them.
      std::vector<RecordingPainter::Op const *> found;
      for(RecordingPainter::Op const *op: painter.Of(Kind::Polygon))
         if(op->brush == color)
            found.push_back(op);
      return found;
   }

   double lowest_x(RecordingPainter::Op const &op)
   {
      // Begins with the first point, so the operation must have at least one.
      double x = op.points.front().X;
      for(PointF const &p: op.points)
         x = std::min(x, p.X);
      return x;
   }

   // With the view off the depth is 0 and z has no effect, even at 500, so callers can use the
   // projection without asking first.
   TEST(Projection3D, WithoutThreeDViewEveryPointIsWhereItsXAndYSay)
   {
      Chart chart;
      box_chart(chart);
      chart.View3D.View3D = false;
      Projection3D const view(chart);
      EXPECT_FALSE(view.Enabled());
      EXPECT_EQ(view.Depth(), 0);
      expect_near(view.ToScreen(17, 33, 500), {17, 33});
      PointF back;
      ASSERT_TRUE(view.FromScreen({5, 6}, 80, back));
      expect_near(back, {5, 6});
   }

   TEST(Projection3D, LookingStraightOnTheFrontIsThePlotAndTheBackShrinksToTheCentre)
   {
      Chart chart;
      box_chart(chart);
      Projection3D const view(chart);
      ASSERT_TRUE(view.Enabled());
      EXPECT_DOUBLE_EQ(view.Depth(), 60);   // 20 % of the smaller side
      // At zoom 100 the front plane, z = 0, is shown at its own size, corner on corner.
      expect_near(view.ToScreen(0, 0, 0), {0, 0});
      expect_near(view.ToScreen(400, 300, 0), {400, 300});
      PointF const corner = view.ToScreen(0, 0, 60);
      EXPECT_GT(corner.X, 0);
      EXPECT_GT(corner.Y, 0);
      // On the line from the corner to the centre.
      EXPECT_NEAR(corner.Y / corner.X, 150.0 / 200.0, 1e-9);
      expect_near(view.ToScreen(200, 150, 60), {200, 150});
      // Zoom scales about the centre.
      chart.View3D.Zoom = 50;
      // The settings have changed, so a new projection is built. Half of the way from the centre
      // puts the corner at 200 - 100 and 150 - 75.
      expect_near(Projection3D(chart).ToScreen(0, 0, 0), {100, 75});
   }

   // A screen point alone stands for a whole line through the box, so the way back needs the depth
   // of the plane that is meant.
   TEST(Projection3D, ScreenPointsMapBackToThePlaneTheyCameFrom)
   {
      struct Case
      {
         bool orthogonal;
         int rotation, elevation, perspective, zoom;
      };
      // The cases mix orthogonal and free views, with and without perspective, and zooms on either
      // side of 100.
      Case const cases[] = {
         {false, 0, 360, 50, 83}, {false, 345, 345, 15, 100}, {false, 344, 300, 50, 86}, {false, 90 + 30, 20, 0, 140},
         {true, 0, 0, 0, 100}, {true, 345, 345, 50, 60},
      };
      for(Case const &c: cases)
      {
         Chart chart;
         box_chart(chart);
         chart.View3D.Orthogonal = c.orthogonal;
         chart.View3D.Rotation = c.rotation;
         chart.View3D.Elevation = c.elevation;
         chart.View3D.Perspective = c.perspective;
         chart.View3D.Zoom = c.zoom;
         Projection3D const view(chart);
         // Front, middle and back of a box 60 deep.
         for(double const z: {0.0, 30.0, 60.0})
            for(PointF const p: {PointF{10, 20}, PointF{390, 280}, PointF{200, 7}})
            {
               PointF back;
               ASSERT_TRUE(view.FromScreen(view.ToScreen(p.X, p.Y, z), z, back)) << c.rotation << " " << c.elevation;
               expect_near(back, p, 1e-6);
            }
      }
   }

   TEST(Projection3D, AnOrthogonalBoxStaysInsideThePlot)
   {
      Chart chart;
      box_chart(chart);
      chart.View3D.Orthogonal = true;
      // The deepest box in these tests, and so the one most likely to leave the plot.
      chart.View3D.Chart3DPercent = 100;
      Projection3D const view(chart);
      for(double const x: {0.0, 400.0})
         for(double const y: {0.0, 300.0})
            for(double const z: {0.0, view.Depth()})
            {
               PointF const p = view.ToScreen(x, y, z);
               EXPECT_GE(p.X, -1e-9);
               EXPECT_LE(p.X, 400 + 1e-9);
               EXPECT_GE(p.Y, -1e-9);
               EXPECT_LE(p.Y, 300 + 1e-9);
            }
      // The back shifts up and to the right.
      PointF const front = view.ToScreen(0, 300, 0), back = view.ToScreen(0, 300, view.Depth());
      EXPECT_GT(back.X, front.X);
      // A smaller y is higher on the screen.
      EXPECT_LT(back.Y, front.Y);
   }

   TEST(Projection3D, TheSidesSeenFollowRotationAndElevation)
   {
      struct Case
      {
         int rotation, elevation;
         bool right, left, top, front, back;
      };
      // Angles are in degrees and wrap round: 345 is a turn of 15 to the other side and shows the
      // right side, while 15 shows the left. An elevation of 345 looks down on the top.
      Case const cases[] = {
         {0, 360, false, false, false, true, false},
         {345, 360, true, false, false, true, false},
         {15, 360, false, true, false, true, false},
         {0, 345, false, false, true, true, false},
         {180, 360, false, false, false, false, true},
      };
      for(Case const &c: cases)
      {
         Chart chart;
         box_chart(chart);
         chart.View3D.Rotation = c.rotation;
         chart.View3D.Elevation = c.elevation;
         // Without perspective the direction alone decides which sides are seen, not where a face
         // stands in the box.
         chart.View3D.Perspective = 0;
         Projection3D const view(chart);
         Point3D const centre{200, 150, 30};
         SCOPED_TRACE(std::to_string(c.rotation) + " " + std::to_string(c.elevation));
         // The first argument is the direction in which the face looks, away from the box. The top
         // therefore has y = -1 and the front z = -1.
         EXPECT_EQ(view.Faces({1, 0, 0}, centre), c.right);
         EXPECT_EQ(view.Faces({-1, 0, 0}, centre), c.left);
         EXPECT_EQ(view.Faces({0, -1, 0}, centre), c.top);
         EXPECT_EQ(view.Faces({0, 0, -1}, centre), c.front);
         EXPECT_EQ(view.Faces({0, 0, 1}, centre), c.back);
      }
   }

   TEST(Chart3D, WallsThatFaceAwayAreHiddenOnlyWhenTheyAutoHide)
   {
      Chart chart;
      box_chart(chart);
      // A colour of its own for each wall lets the test count the walls separately.
      chart.BackWall.Color = RGBColor(1, 2, 3);
      chart.LeftWall.Color = RGBColor(4, 5, 6);
      chart.BottomWall.Color = RGBColor(7, 8, 9);
      ChartDrawer drawer(chart);
      auto walls = [&] {
         // A new painter for each call, so that the counts of earlier drawings don't add up. The
         // drawer reads the chart's present settings each time.
         RecordingPainter painter;
         drawer.Draw(painter);
         return std::vector<std::size_t>{filled(painter, RGBColor(1, 2, 3)).size(), filled(painter, RGBColor(4, 5, 6)).size(),
            filled(painter, RGBColor(7, 8, 9)).size()};
      };
      using Counts = std::vector<std::size_t>;
      EXPECT_EQ(walls(), (Counts{1, 1, 1})) << "looking into the box";
      // From behind and below: the back wall and the left and bottom
      // sides turn their outsides to the viewer.
      chart.View3D.Rotation = 160;
      chart.View3D.Elevation = 20;
      chart.View3D.Perspective = 0;
      EXPECT_EQ(walls(), (Counts{1, 1, 1})) << "shown while they do not hide";
      chart.BackWall.AutoHide = true;
      chart.LeftWall.AutoHide = true;
      chart.BottomWall.AutoHide = true;
      EXPECT_EQ(walls(), (Counts{0, 0, 0}));
      chart.View3D.Rotation = 0;
      chart.View3D.Elevation = 360;
      // The perspective is needed again: it narrows the box towards the back, so the insides of
      // the left and bottom walls come into view. Without it they would be seen edge on.
      chart.View3D.Perspective = 50;
      EXPECT_EQ(walls(), (Counts{1, 1, 1}));
      EXPECT_FALSE(chart.RightWall.Visible.Get()) << "the right side shows only when asked";
   }

   TEST(Chart3D, SeriesOfOneAxisStandOneBehindTheOtherAndTheFurthestIsDrawnFirst)
   {
      Chart chart;
      open_box(chart);
      // The series added first stands in front, and the next one behind it.
      Series &near = chart.AddSeries(SeriesKind::Bar);
      Series &far = chart.AddSeries(SeriesKind::Bar);
      near.Color = RGBColor(200, 0, 0);
      far.Color = RGBColor(0, 0, 200);
      for(Series *series: {&near, &far})
      {
         series->BarPen.Visible = false;
         // Both bars get the same value, so a difference in their size on the screen comes from
         // depth alone.
         series->Add(5);
      }
      chart.AdjustAxes();
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      auto const near_faces = filled(painter, RGBColor(200, 0, 0));
      auto const far_faces = filled(painter, RGBColor(0, 0, 200));
      ASSERT_EQ(near_faces.size(), 1u) << "straight on, only the front of a bar";
      ASSERT_EQ(far_faces.size(), 1u);
      // Both pointers lead into one record, so the lower address is the earlier operation. Drawing
      // the far bar first lets the near one cover it.
      EXPECT_LT(far_faces.front(), near_faces.front()) << "the back one first";
      // The series behind stands smaller, nearer the centre.
      EXPECT_GT(lowest_x(*far_faces.front()), lowest_x(*near_faces.front()));
      // Seen from behind the order turns round.
      chart.View3D.Rotation = 180;
      RecordingPainter behind;
      drawer.Draw(behind);
      EXPECT_LT(filled(behind, RGBColor(200, 0, 0)).front(), filled(behind, RGBColor(0, 0, 200)).front());
   }

   TEST(Chart3D, TowersStandOnTheirGridWithTheDepthAxisOverTheirCells)
   {
      Chart chart;
      open_box(chart);
      chart.DepthAxis().Visible = true;
      chart.DepthAxis().Labels = true;
      Series &towers = chart.AddSeries(SeriesKind::Tower);
      towers.NumXValues = 3;
      towers.NumZValues = 2;
      towers.BarPen.Visible = false;
      towers.Color = RGBColor(0, 128, 0);
      for(int x = 1; x <= 3; ++x)
         for(int z = 1; z <= 2; ++z)
            towers.SetGridValue(x, z, x * 10 + z);
      chart.AdjustAxes();
      // Half a cell is added at either end, which gives the first and last towers their full
      // width: 1 - 0.5 and 2 + 0.5.
      EXPECT_DOUBLE_EQ(chart.DepthAxis().Minimum(), 0.5);
      EXPECT_DOUBLE_EQ(chart.DepthAxis().Maximum(), 2.5);
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), 0.5);
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Maximum(), 3.5);
      EXPECT_DOUBLE_EQ(chart.LeftAxis().Minimum(), 0) << "towers stand on 0";
      // The depth axis runs from the front to the back of the box.
      EXPECT_EQ(chart.DepthAxis().IStartPos(), 0);
      EXPECT_EQ(chart.DepthAxis().IEndPos(), 60);
      // Two cells share the depth of 60, so their centres lie at 15 and 45.
      EXPECT_DOUBLE_EQ(chart.DepthAxis().ValueToPixel(1), 15);
      EXPECT_DOUBLE_EQ(chart.DepthAxis().ValueToPixel(2), 45);
      // Cells are counted in whole numbers.
      auto texts_of = [](Axis const &axis) {
         std::vector<std::string> texts;
         for(AxisLabel const &label: axis.VisibleLabels())
            texts.push_back(label.Text);
         return texts;
      };
      using Texts = std::vector<std::string>;
      // Although the axes run from 0.5, no label falls on a half.
      EXPECT_EQ(texts_of(chart.DepthAxis()), (Texts{"1", "2"}));
      EXPECT_EQ(texts_of(chart.BottomAxis()), (Texts{"1", "2", "3"}));

      // Without perspective every tower shows the same sides.
      chart.View3D.Rotation = 345;
      chart.View3D.Elevation = 345;
      chart.View3D.Perspective = 0;
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      Projection3D const view(chart);
      // Six towers, each showing its front, its right side and its top.
      EXPECT_EQ(filled(painter, RGBColor(0, 128, 0)).size(), 6u);
      EXPECT_EQ(painter.Of(Kind::Polygon).size(), 18u);
      // The front of the tower at (1, 1): a fifth of the cell's width
      // left free, from 0 up to its value.
      double const x = chart.BottomAxis().ValueToPixel(1), half = 400.0 / 3 * 0.8 / 2;
      double const top = chart.LeftAxis().ValueToPixel(11), base = chart.LeftAxis().ValueToPixel(0);
      bool found = false;
      for(RecordingPainter::Op const *op: filled(painter, RGBColor(0, 128, 0)))
      {
         // The same share holds in depth: a cell of 30 gives a tower of 24, and its front lies 12
         // before the centre at 15, that is at 3.
         PointF const expected = view.ToScreen(x - half, top, 15 - 12);
         // Point 0 is the upper left corner and point 2 the lower right, so two points fix both
         // the top and the base of the face.
         found = found || (std::fabs(op->points[0].X - expected.X) < 1e-6 && std::fabs(op->points[0].Y - expected.Y) < 1e-6
                              && std::fabs(op->points[2].Y - view.ToScreen(x + half, base, 3).Y) < 1e-6);
      }
      EXPECT_TRUE(found);
      std::vector<std::string> texts;
      // The labels of the left and bottom axes are off, so these texts come from the depth axis.
      for(RecordingPainter::Op const *op: painter.Of(Kind::Text))
         texts.push_back(op->text);
      EXPECT_NE(std::find(texts.begin(), texts.end(), "1"), texts.end());
      EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end());
   }

   TEST(Chart3D, TheFacesOfATowerFieldAreDrawnTheFurthestFirst)
   {
      Chart chart;
      open_box(chart);
      chart.View3D.Rotation = 345;
      chart.View3D.Elevation = 345;
      chart.View3D.Perspective = 0;
      Series &towers = chart.AddSeries(SeriesKind::Tower);
      // One column of two cells, one behind the other: the low tower, 2, in front and the tall
      // one, 9, behind.
      towers.NumXValues = 1;
      towers.NumZValues = 2;
      towers.BarPen.Visible = false;
      // Given the near cell first: the order comes from the view.
      towers.SetGridValue(1, 1, 2);
      towers.SetGridValue(1, 2, 9);
      chart.AdjustAxes();
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      auto const faces = painter.Of(Kind::Polygon);
      ASSERT_EQ(faces.size(), 6u);
      // The front face of the near tower, the lowest of all, comes last;
      // the back tower's three faces first.
      double const near_top = Projection3D(chart).ToScreen(0, chart.LeftAxis().ValueToPixel(2), 0).Y;
      // The smallest y is the highest point a face reaches on the screen.
      auto reaches = [](RecordingPainter::Op const *op) {
         double y = op->points.front().Y;
         for(PointF const &p: op->points)
            y = std::min(y, p.Y);
         return y;
      };
      for(std::size_t i = 0; i < 3; ++i)
         EXPECT_LT(reaches(faces[i]), near_top - 20) << "face " << i << " belongs to the tall tower behind";
      for(std::size_t i = 3; i < 6; ++i)
         EXPECT_GT(reaches(faces[i]), near_top - 20) << "face " << i << " belongs to the low tower in front";
   }

   TEST(Chart3D, TheValueUnderAScreenPointIsTheFrontFacesAndZoomUsesIt)
   {
      Chart chart;
      box_chart(chart);
      chart.View3D.Rotation = 344;
      chart.View3D.Elevation = 350;
      chart.View3D.Zoom = 83;
      Series &bins = chart.AddSeries(SeriesKind::Bar);
      for(int k = 0; k < 10; ++k)
         bins.Add(k * 10);
      chart.AdjustAxes();
      Axis &h = chart.BottomAxis();
      Axis &v = chart.LeftAxis();
      Projection3D const view(chart);
      // Depth 0 is the front face, the plane in which a screen point is read as a value.
      PointF const at = view.ToScreen(h.ValueToPixel(3), v.ValueToPixel(40), 0);
      // In a turned view a value depends on both screen coordinates, so even the horizontal axis
      // needs x and y.
      EXPECT_NEAR(h.ScreenToValue(at.X, at.Y), 3, 1e-9);
      EXPECT_NEAR(v.ScreenToValue(at.X, at.Y), 40, 1e-9);

      // Looking straight on, the front face shows upright, a rectangle of
      // the screen one of values.
      chart.View3D.Rotation = 0;
      // The angles change but the zoom stays at 83, so the screen and the plot still differ in
      // scale.
      chart.View3D.Elevation = 360;
      Projection3D const straight(chart);
      PointF const from = straight.ToScreen(h.ValueToPixel(2), v.ValueToPixel(60), 0);
      PointF const to = straight.ToScreen(h.ValueToPixel(5), v.ValueToPixel(20), 0);
      ZoomPanTool zoom(chart);
      // The drag goes from the upper left to the lower right, from (2, 60) to (5, 20), and zooms
      // to the range between. The mouse reports whole pixels, so the corners are rounded.
      zoom.LeftDown(static_cast<int>(std::lround(from.X)), static_cast<int>(std::lround(from.Y)));
      ASSERT_TRUE(zoom.LeftUp(static_cast<int>(std::lround(to.X)), static_cast<int>(std::lround(to.Y))));
      // Whole pixels of a screen 0.83 of the plot: within a pixel's worth.
      EXPECT_NEAR(h.Minimum(), 2, 0.05);
      EXPECT_NEAR(h.Maximum(), 5, 0.05);
      EXPECT_NEAR(v.Minimum(), 20, 0.5);
      EXPECT_NEAR(v.Maximum(), 60, 0.5);
   }

   TEST(Chart3D, BarAxesGiveEveryBarItsWholeCellAndStandItOnZero)
   {
      Chart chart;
      Series &bins = chart.AddSeries(SeriesKind::Histogram);
      // A point without a value still takes x = 0 and a label, so the bins after it keep their
      // numbers.
      bins.AddNull("1");
      for(int k = 1; k < 10; ++k)
         bins.Add(100 + k, std::to_string(k + 1));
      chart.AdjustAxes();
      // A missing first bin keeps its place.
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), -0.5);
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Maximum(), 9.5);
      EXPECT_DOUBLE_EQ(chart.LeftAxis().Minimum(), 0);
      EXPECT_DOUBLE_EQ(chart.LeftAxis().Maximum(), 109);
      // The bins' labels name the bottom axis, never the value axis.
      chart.SetSize(400, 300);
      EXPECT_EQ(chart.BottomAxis().VisibleLabels().front().Text, "1");
      EXPECT_EQ(chart.LeftAxis().VisibleLabels().front().Text, "0");
      bins.SetKind(SeriesKind::Line);
      chart.AdjustAxes();
      // Lines need neither cells nor a base: the axes shrink to the points that have a value, from
      // x = 1 and from 101.
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), 1) << "lines keep the extent of their values";
      EXPECT_DOUBLE_EQ(chart.LeftAxis().Minimum(), 101);
   }
}

namespace
{
   // Bars in two dimensions: each in its cell, side by side with the bars
   // of the other series on its axis, in the palette when it colours each
   // point.
   TEST(ChartBars, BarsSideBySideShareTheirCellAndEachPointTakesThePaletteUnlessItHasAColour)
   {
      Chart chart;
      open_box(chart);
      // In the flat view bars are drawn as rectangles, not polygons, so the record is searched for
      // that kind below.
      chart.View3D.View3D = false;
      Series &ten = chart.AddSeries(SeriesKind::Bar);
      Series &twenty = chart.AddSeries(SeriesKind::Bar);
      for(Series *series: {&ten, &twenty})
      {
         series->BarPen.Visible = false;
         series->Color = RGBColor(9, 9, 9);
      }
      for(int k = 0; k < 10; ++k)
         ten.Add(5);
      // One point, the fourth, gets its own colour; the default colour leaves the choice to the
      // series.
      for(int k = 0; k < 20; ++k)
         twenty.Add(5, {}, k == 3 ? RGBColor(1, 2, 3) : clDefault);
      ten.ColorEachPoint = true;
      chart.AdjustAxes();
      // Both on the axis of the longer: 20 cells of 20 pixels.
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), -0.5);
      EXPECT_DOUBLE_EQ(chart.BottomAxis().Maximum(), 19.5);
      // The spacing belongs to the axis and not to the series: the ten points get the same 400 /
      // 20 pixels as the twenty.
      EXPECT_DOUBLE_EQ(BarSpacing(ten), 20);
      EXPECT_DOUBLE_EQ(BarSpacing(twenty), 20);
      // The place within a cell follows the order in which the series were added.
      EXPECT_EQ(PlaceOfBars(ten).Index, 0u);
      EXPECT_EQ(PlaceOfBars(twenty).Index, 1u);
      EXPECT_EQ(PlaceOfBars(twenty).Count, 2u);
      ChartDrawer drawer(chart);
      RecordingPainter painter;
      drawer.Draw(painter);
      std::vector<RecordingPainter::Op const *> bars = painter.Of(Kind::Rectangle);
      std::erase_if(bars, [](RecordingPainter::Op const *op) { return op->rect == RectI{0, 0, 400, 300}; });   // the panel
      // Ten bars of the first series, then twenty of the second, so index 10 is the second series'
      // first bar.
      ASSERT_EQ(bars.size(), 30u);
      // Cell 0 spans pixels 0 to 20, 14 of them for two bars of 7: the
      // first centred 3.5 left of 10, the second 3.5 right of it.
      EXPECT_EQ(bars[0]->rect.Left, 3);
      EXPECT_EQ(bars[0]->rect.Right, 10);
      EXPECT_EQ(bars[10]->rect.Left, 10);
      // The point's index picks the palette colour, so neighbouring bars differ.
      EXPECT_EQ(bars[0]->brush, PaletteColor(0));
      EXPECT_EQ(bars[1]->brush, PaletteColor(1));
      EXPECT_EQ(bars[10]->brush, RGBColor(9, 9, 9)) << "not colouring each point: the series' colour";
      // Index 13 is the point k = 3 of the second series.
      EXPECT_EQ(bars[13]->brush, RGBColor(1, 2, 3)) << "a point's own colour first";
      // Zoomed in, a cell takes more pixels and its bars with it.
      chart.BottomAxis().SetMinMax(-0.5, 9.5);
      // Ten cells now share the 400 pixels, so the spacing doubles to 40.
      EXPECT_DOUBLE_EQ(BarSpacing(twenty), 40);
   }
}
