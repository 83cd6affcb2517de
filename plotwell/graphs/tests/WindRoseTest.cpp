/*
 * Covers the wind rose from single observations to recorded drawing calls. TWindRoseCounts sorts
 * speeds and directions into classes and sectors, WindRoseScale derives the ring scale from the
 * largest sector, and DrawWindRose paints the result on a RecordingPainter whose calls the tests
 * read back. The remaining tests check the pixel work, a background gradient and a two by two
 * reduction, and the replay of a TRecordedPicture at another size.
 */
#include "plotwell/graphs/RecordedPicture.h"
#include "plotwell/graphs/WindRoseCounts.h"
#include "plotwell/graphs/WindRoseDrawing.h"

#include "RecordingPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using chart_tests::RecordingPainter;
   using Kind = RecordingPainter::Kind;

   constexpr double inf = std::numeric_limits<double>::infinity();
   constexpr double nan = std::numeric_limits<double>::quiet_NaN();

   // The class and sector of the one observation counted, or 0, 0.
   std::pair<int, int> CountedCell(TWindRoseCounts const &counts)
   {
      for(int k = 1; k <= WindRoseClasses; ++k)
         for(int s = 1; s <= WindRoseSectors; ++s)
            if(counts.Cell(k, s) != 0)
               return {k, s};
      // Classes and sectors count from 1, so 0, 0 cannot be a real cell.
      return {0, 0};
   }

   TEST(WindRoseCounts, SpeedsFallIntoTheClassesOfTheirUnits)
   {
      struct Case
      {
         TUnits units;
         double speed;
         int speed_class;   // 0: no cell
         bool calm;
      };
      // A limit belongs to the class above it: 2.99 knots is class 1 and 3.0 is class 2. Metric
      // classes are 2 wide and mph classes 5 wide, both ending in an open class 6. A negative
      // speed less than one class width below zero still lands in class 1, as -1.5 m/s does, while
      // -2 m/s gets no cell. In this table calm occurs in knots alone.
      Case const cases[] = {
         {unKnots, 0.9, 0, true},
         {unKnots, 1.0, 1, false},
         {unKnots, 2.99, 1, false},
         {unKnots, 3.0, 2, false},
         {unKnots, 6.99, 2, false},
         {unKnots, 7.0, 3, false},
         {unKnots, 10.99, 3, false},
         {unKnots, 11.0, 4, false},
         {unKnots, 16.99, 4, false},
         {unKnots, 17.0, 5, false},
         {unKnots, 20.99, 5, false},
         {unKnots, 21.0, 6, false},
         {unKnots, -4, 0, true},
         {unKnots, nan, 6, false},   // fails every "less than"
         {unMetric, 1.9, 1, false},
         {unMetric, 2.0, 2, false},
         {unMetric, 9.99, 5, false},
         {unMetric, 10.0, 6, false},
         {unMetric, 55, 6, false},
         {unMetric, 1e300, 6, false},
         {unMetric, -1.5, 1, false},
         {unMetric, -2, 0, false},
         {unMetric, nan, 0, false},
         {unMetric, inf, 0, false},
         // 7, 11 and 17 knots in m/s and mph: by their own classes
         {unMetric, 3.601, 2, false},
         {unMetric, 5.659, 3, false},
         {unMetric, 8.746, 5, false},
         {unStandard, 8.055, 2, false},
         {unStandard, 12.659, 3, false},
         {unStandard, 19.563, 4, false},
         {unStandard, 4.9, 1, false},
         {unStandard, 5.0, 2, false},
         {unStandard, 25.0, 6, false},
         {unStandard, -5, 0, false},
         {unStandard, -inf, 0, false},
      };
      for(Case const &c: cases)
      {
         TWindRoseCounts counts;
         counts.SetUnits(c.units);
         // 45 degrees lies in sector 2, so the expected cell varies only in its class.
         counts.AddWindVector(c.speed, 45);
         SCOPED_TRACE(::testing::Message() << "units " << int(c.units) << " speed " << c.speed);
         EXPECT_EQ(CountedCell(counts), (c.speed_class == 0 ? std::pair(0, 0) : std::pair(c.speed_class, 2)));
         EXPECT_EQ(counts.Calm(), c.calm ? 1 : 0);
         // An observation counts even when it is neither calm nor in a cell, as with -2 m/s, so
         // the cells need not add up to the count.
         EXPECT_EQ(counts.Count(), 1);
      }
   }

   TEST(WindRoseCounts, DirectionsFallIntoTheirSectorsAndWrap)
   {
      struct Case
      {
         double direction;
         int sector;
      };
      // Sectors are 30 degrees wide from 0. Directions between -30 and 0 count in sector 1, but
      // -30 wraps to 330 and sector 12, and -45 to 315 and sector 11. The value a hair below -360
      // must stay inside the table instead of landing in a sector 13. Here 0 means that no fixed
      // sector is expected.
      Case const cases[] = {{0, 1}, {29.9, 1}, {30.0, 2}, {359.9, 12}, {360, 1}, {370, 1}, {-15, 1}, {-29.9, 1}, {-30, 12},
         {-45, 11}, {725, 1}, {-360.00000000000006, 12}, {1e300, 0}, {nan, 0}, {inf, 0}, {-inf, 0}};
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.direction);
         // The table marks huge and non-finite directions with 0; they go through AddWindVector
         // only, where the result can be checked loosely.
         if(c.sector != 0)
         {
            EXPECT_EQ(TWindRoseCounts::Sector(c.direction), c.sector);
         }
         TWindRoseCounts counts;
         counts.AddWindVector(3, c.direction);
         std::pair<int, int> const cell = CountedCell(counts);
         // Three m/s is metric class 2, the units a new rose starts with.
         if(c.sector != 0)
            EXPECT_EQ(cell, std::pair(2, c.sector));
         else if(std::isfinite(c.direction))
            EXPECT_GE(cell.second, 1);   // any sector of the table
         else
            EXPECT_EQ(cell, std::pair(0, 0));
         // Even a direction that is not a number raises the count, though it fills no cell.
         EXPECT_EQ(counts.Count(), 1);
      }
   }

   TEST(WindRoseCounts, ChangingTheUnitsOrClearingDropsTheCounts)
   {
      TWindRoseCounts counts;
      counts.SetUnits(unKnots);
      // One calm and one sorted observation, so that both kinds of count have something to lose.
      counts.AddWindVector(0.5, 10);
      counts.AddWindVector(5, 10);
      ASSERT_EQ(counts.Count(), 2);
      // The cells were sorted by the limits in knots and would be wrong in m/s, so they are
      // dropped rather than converted.
      counts.SetUnits(unMetric);
      EXPECT_EQ(counts.Count(), 0);
      EXPECT_EQ(counts.Calm(), 0);
      EXPECT_EQ(CountedCell(counts), std::pair(0, 0));
      counts.AddWindVector(5, 10);
      // Clearing drops the counts but keeps the units, unlike a new rose set up from scratch.
      counts.Clear();
      EXPECT_EQ(counts.Count(), 0);
      EXPECT_EQ(counts.GetUnits(), unMetric);
   }

   // A rose whose largest sector holds percent of 100 observations.
   TWindRoseCounts WithLargestSector(int percent)
   {
      TWindRoseCounts counts;
      // The chosen share goes to 45 degrees, sector 2. The rest runs through 61, 91 and so on to
      // 331 degrees, sectors 3 to 12, so it adds nothing to sector 2 and puts at most 10 in any
      // other.
      for(int i = 0; i < 100; ++i)
         counts.AddWindVector(3, i < percent ? 45 : 30.0 * (i % 10 + 2) + 1);
      return counts;
   }

   TEST(WindRoseScale, TheLargestSectorSetsTheMaximumStepAndRings)
   {
      struct Case
      {
         int percent;
         int maximum, step, rings;
      };
      // The rings number maximum / step + 1: 30 / 5 + 1 = 7 and 80 / 20 + 1 = 5. The step grows
      // from 5 to 10 once the maximum passes 40, which is why 41 % jumps to 50 and not 45. With 0
      // the largest sector still holds 10 %, below the smallest maximum of 25.
      Case const cases[] = {{0, 25, 5, 6}, {26, 30, 5, 7}, {40, 40, 5, 9}, {41, 50, 10, 6}, {45, 50, 10, 6}, {71, 80, 20, 5},
         {86, 100, 20, 6}, {100, 100, 20, 6}};
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.percent);
         TWindRoseScale const scale = WindRoseScale(WithLargestSector(c.percent));
         EXPECT_EQ(scale.Maximum, c.maximum);
         EXPECT_EQ(scale.Step, c.step);
         EXPECT_EQ(scale.Rings, c.rings);
      }
      // No observations at all must give the smallest scale too, with no share to divide out.
      TWindRoseScale const empty = WindRoseScale(TWindRoseCounts());
      EXPECT_EQ(empty.Maximum, 25);
      EXPECT_EQ(empty.Rings, 6);
   }

   TEST(WindRoseScale, CalmShareIsRoundedHalvesToEven)
   {
      // An empty rose is defined as fully calm, so there is no 0 / 0 to show.
      EXPECT_EQ(WindRoseCalmText(TWindRoseCounts()), "100% calm");
      TWindRoseCounts metric;
      // A speed of 0 in metric units goes into class 1 and not to calm, hence 0 %.
      metric.AddWindVector(0, 0);
      EXPECT_EQ(WindRoseCalmText(metric), "0% calm");
      TWindRoseCounts knots;
      knots.SetUnits(unKnots);
      for(int i = 0; i < 8; ++i)
         knots.AddWindVector(i == 0 ? 0.5 : 5, 0);   // 1 of 8: 12.5 %
      // 12.5 % goes to the even 12; rounding halves up would give 13.
      EXPECT_EQ(WindRoseCalmText(knots), "12% calm");
      knots.AddWindVector(0.1, 0);
      knots.AddWindVector(0.1, 0);
      knots.AddWindVector(0.1, 0);
      knots.AddWindVector(0.1, 0);
      knots.AddWindVector(0.1, 0);
      knots.AddWindVector(0.1, 0);   // 7 of 14: 50 %
      EXPECT_EQ(WindRoseCalmText(knots), "50% calm");
   }

   std::vector<std::string> Texts(RecordingPainter const &painter)
   {
      std::vector<std::string> texts;
      for(auto const *op: painter.Of(Kind::Text))
         texts.push_back(op->text);
      return texts;
   }

   bool Has(std::vector<std::string> const &texts, std::string const &text)
   {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
   }

   TEST(WindRoseDrawing, AnEmptyRoseShowsTheRingsOfTheSmallestScaleAndAllCalm)
   {
      RecordingPainter painter;
      TWindRoseLook look;
      // The look gives the finished size. Drawing happens at twice that, 600 by 400, which the
      // background box below confirms.
      look.Width = 300;
      look.Height = 200;
      DrawWindRose(painter, TWindRoseCounts(), look);
      std::vector<std::string> const texts = Texts(painter);
      for(char const *label: {"5%", "10%", "15%", "20%", "25%", "100% calm", "0-2 m/s", "10-12 m/s", "N", "S", "E", "W"})
         EXPECT_TRUE(Has(texts, label)) << label;
      EXPECT_FALSE(Has(texts, "30%"));
      // Bars are drawn as polygons, so a rose without observations has none.
      EXPECT_TRUE(painter.Of(Kind::Polygon).empty());
      auto const rings = painter.Of(Kind::Ellipse);
      // 25 / 5 + 1 = 6 rings. The first and last have the wide pen, and the second shows the
      // dotted one used between them.
      ASSERT_EQ(rings.size(), 6u);
      EXPECT_EQ(rings.front()->pen_width, 2);
      EXPECT_EQ(rings[1]->pen_style, Chart::PenStyle::Dot);
      EXPECT_EQ(rings.back()->pen_width, 2);
      // Without a gradient the background is white, at the doubled size.
      auto const boxes = painter.Of(Kind::Rectangle);
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes.front()->rect, (Chart::RectI{0, 0, 600, 400}));
      EXPECT_EQ(boxes.front()->brush, Chart::clWhite);
   }

   TEST(WindRoseDrawing, BarsStackTheClassesOutwardInTheirColours)
   {
      TWindRoseCounts counts;
      counts.AddWindVector(1, 10);   // class 1, sector 1
      counts.AddWindVector(11, 10);  // class 6, sector 1
      counts.AddWindVector(5, 100);  // class 3, sector 4
      RecordingPainter painter;
      TWindRoseLook look;
      look.Width = 200;
      look.Height = 200;
      DrawWindRose(painter, counts, look);
      auto const bars = painter.Of(Kind::Polygon);
      // One polygon for each filled cell, going through a sector's classes before the next sector:
      // navy for class 1 and red for class 6 in sector 1, then teal for class 3 in sector 4.
      ASSERT_EQ(bars.size(), 3u);
      EXPECT_EQ(bars[0]->brush, Chart::clNavy);
      EXPECT_EQ(bars[1]->brush, Chart::clRed);
      EXPECT_EQ(bars[2]->brush, Chart::clTeal);
      // The red segment lies beyond the navy one.
      auto far = [&](auto const *bar, Chart::PointF centre) { return std::hypot(bar->points[1].X - centre.X, bar->points[1].Y - centre.Y); };
      // Sector 1 points up and right of the centre, sector 4 down and right.
      RecordingPainter measure;
      TWindRoseLayout const layout = WindRoseLayout(measure, counts, look);
      Chart::PointF const centre{double(layout.CentreX), double(layout.CentreY)};
      EXPECT_GT(far(bars[1], centre), far(bars[0], centre));
      EXPECT_GT(bars[0]->points[1].X, layout.CentreX);
      // Y grows downwards, so a smaller value is above the centre.
      EXPECT_LT(bars[0]->points[1].Y, layout.CentreY);
      EXPECT_GT(bars[2]->points[1].X, layout.CentreX);
      EXPECT_GT(bars[2]->points[1].Y, layout.CentreY);
      EXPECT_TRUE(Has(Texts(painter), "0% calm"));
      // 66 % in sector 1: the 70 % scale, rings every 10 %.
      EXPECT_TRUE(Has(Texts(painter), "70%"));
      EXPECT_FALSE(Has(Texts(painter), "80%"));
      // 70 / 10 + 1 = 8 rings.
      EXPECT_EQ(painter.Of(Kind::Ellipse).size(), 8u);
   }

   TEST(WindRoseDrawing, BlackAndWhiteTakesTheClassByThree)
   {
      // The remainder picks the colour: 1 is black, 2 is white and 0 is silver, so class 4 is
      // black again. Neighbouring classes in a bar still differ.
      Chart::TColor const expected[] = {Chart::clBlack, Chart::clWhite, Chart::clSilver, Chart::clBlack, Chart::clWhite,
         Chart::clSilver};
      for(int k = 1; k <= 6; ++k)
         EXPECT_EQ(WindRoseClassColor(k, true), expected[k - 1]) << k;
      EXPECT_EQ(WindRoseClassColor(4, false), Chart::clLime);
      // The last class in knots has no upper limit, so the legend shows a plus instead of a range.
      EXPECT_EQ(WindRoseLegend(unKnots, 6), "21+ knots");
      EXPECT_EQ(WindRoseLegend(unStandard, 1), "0-5 mph");
   }

   TEST(WindRoseDrawing, TinyAndOneByOneDrawingsEnd)
   {
      TWindRoseCounts counts;
      counts.AddWindVector(3, 3);
      // The gradient is centred on pixel 20, 20 and rings and text need room, so sizes at and
      // below 20 are the edge cases. The test is that drawing returns and has recorded something.
      for(int side: {1, 2, 19, 20})
      {
         RecordingPainter painter;
         TWindRoseLook look;
         look.Width = side;
         look.Height = side;
         DrawWindRose(painter, counts, look, [](Chart::Painter &, int, int) {});
         EXPECT_FALSE(painter.ops.empty());
      }
   }

   TEST(WindRoseGradient, WhiteAtTwentyTwentyAndTheColourAtTheFarCorner)
   {
      Chart::TColor const grey = Chart::RGBColor(171, 171, 171);
      // The colour depends on the distance from 20, 20 counted along both axes: D = (120 - 20) +
      // (60 - 20) = 140, and 84 is 255 - 171, the way from white to the grey.
      std::vector<std::uint8_t> const pixels = WindRoseGradient(120, 60, grey);
      ASSERT_EQ(pixels.size(), 120u * 60u * 3u);
      // Pixels take three bytes, row by row. Only the first is read, which is enough because the
      // three channels of a grey are equal.
      auto at = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * 120 + static_cast<std::size_t>(x)) * 3]; };
      EXPECT_EQ(at(20, 20), 255);
      // d = 138 of D = 140: 255 - 84 / 140 * 138 = 172.2.
      EXPECT_EQ(at(119, 59), 172);
      EXPECT_EQ(at(0, 0), 231);   // 255 - 0.6 * 40
      // A 20 x 20 drawing is plain colour; small ones stay within 0..255.
      std::vector<std::uint8_t> const flat = WindRoseGradient(20, 20, grey);
      EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](std::uint8_t v) { return v == 171; }));
      std::vector<std::uint8_t> const small = WindRoseGradient(3, 4, Chart::clBlack);
      // 3 * 4 * 3 = 36 bytes, without padding at the end of a row.
      EXPECT_EQ(small.size(), 36u);
      EXPECT_EQ(small[0], 0);
   }

   TEST(WindRoseGradient, AntiAliasTruncatesTheMeanOfEachTwoByTwo)
   {
      // 5 x 3: the odd column and row drop out.
      std::vector<std::uint8_t> source(5 * 3 * 3, 0);
      // Writes the middle byte of a pixel and leaves the outer two at 0, so a mix-up of channels
      // would show in the target.
      auto set = [&](int x, int y, std::uint8_t v) { source[(static_cast<std::size_t>(y) * 5 + static_cast<std::size_t>(x)) * 3 + 1] = v; };
      set(0, 0, 1);
      set(1, 0, 2);
      set(0, 1, 2);
      set(1, 1, 2);   // 7 / 4 = 1.75 -> 1
      set(2, 0, 255);
      set(3, 0, 255);
      set(2, 1, 255);
      set(3, 1, 254);   // 1019 / 4 -> 254
      std::vector<std::uint8_t> target;
      AntiAliasPixels(source.data(), 5, 3, target);
      // 5 / 2 = 2 and 3 / 2 = 1 pixels, three bytes each. The middle bytes of the two are at index
      // 1 and 4.
      ASSERT_EQ(target.size(), 2u * 1u * 3u);
      EXPECT_EQ(target[1], 1);
      EXPECT_EQ(target[4], 254);
      EXPECT_EQ(target[0], 0);
      // The target still holds the six bytes of the first call. A source too small for one two by
      // two block must empty it, not leave the old pixels.
      AntiAliasPixels(source.data(), 1, 1, target);
      EXPECT_TRUE(target.empty());
   }

   TEST(RecordedPicture, PlaysItsCallsStretchedOntoTheTarget)
   {
      // The picture is 50 by 50 in size but its calls use coordinates of 200 by 100.
      TRecordedPicture picture(50, 50, 200, 100);
      picture.SetPen(Chart::clBlack, 2, Chart::PenStyle::Solid);
      picture.Rectangle({0, 0, 200, 100});
      Chart::PointF const corners[] = {{100, 50}, {200, 100}, {0, 100}};
      picture.Polygon(corners, 3);
      picture.Text("N", 100, 0, 0);
      picture.AddRaster({{0, 0, 200, 100}, 1, 1, {1, 2, 3}});
      RecordingPainter target;
      std::vector<Chart::RectI> rasters;
      // The target is 400 by 200 at 10, 20, so both axes double: the point 100, 50 goes to 10 +
      // 200 = 210 and 20 + 100 = 120, and the pen grows from 2 to 4. Rasters go to the callback,
      // not to the painter, with their place already worked out.
      picture.Play(target, {10, 20, 410, 220}, [&](TRecordedPicture::Raster const &, Chart::RectI place) { rasters.push_back(place); });
      EXPECT_EQ(target.Of(Kind::Rectangle).at(0)->rect, (Chart::RectI{10, 20, 410, 220}));
      EXPECT_EQ(target.Of(Kind::Rectangle).at(0)->pen_width, 4);
      EXPECT_EQ(target.Of(Kind::Polygon).at(0)->points[0], (Chart::PointF{210, 120}));
      EXPECT_EQ(target.Of(Kind::Text).at(0)->points[0], (Chart::PointF{210, 20}));
      EXPECT_EQ(rasters, (std::vector<Chart::RectI>{{10, 20, 410, 220}}));
      // The picture reports its own size, not that of its coordinates or of the target it was
      // played on.
      EXPECT_EQ(picture.Width(), 50);
   }
}
