/*
 * Checks the chart's axes: how they keep their limits, map values to pixels and back, follow their
 * series and choose labels. A test sets a range and a pixel size, then reads the mapping or the
 * visible labels, so the expected numbers follow from the plot rectangle and the label spacing of
 * 8 pixels. Ranges that are empty, infinite, not a number or as wide as a double allows get tests
 * of their own, because mapping and labelling must still end with usable results. The last part
 * covers label text: formats, exponents, points' own labels and line breaks.
 */
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/TDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Plotwell;
using namespace Plotwell::Chart;

namespace
{
   constexpr double inf = std::numeric_limits<double>::infinity();

   // 600 x 500 with margins 13, 7, 7, 7 per cent: a plot rectangle from
   // (78, 35) to (558, 465), 430 pixels high.
   struct BandChart
   {
      // Written in full because the namespace and the class share the name Chart, and with both
      // namespaces opened the short name would be ambiguous.
      Plotwell::Chart::Chart chart;
      // Refers to an axis of the chart above. Members are set up in the order they are declared,
      // so the chart has to stay first.
      Axis &axis = chart.AddCustomAxis(false);
      BandChart()
      {
         chart.SetSize(600, 500);
         chart.SetMargins(13, 7, 7, 7);
      }
   };

   TEST(Axis, SetMinMaxOrdersItsValuesAndMakesTheRangeManual)
   {
      Plotwell::Chart::Chart chart;
      Axis &axis = chart.LeftAxis();
      // A reversed pair is swapped here, whereas SetLimits, tested at the end, refuses it.
      axis.SetMinMax(5, 1);
      EXPECT_EQ(axis.Minimum(), 1);
      EXPECT_EQ(axis.Maximum(), 5);
      // Giving a range by hand switches off the overall automatic setting and those of both ends,
      // so AdjustAxes won't overwrite it.
      EXPECT_FALSE(axis.Automatic.Get());
      EXPECT_FALSE(axis.AutomaticMinimum.Get());
      EXPECT_FALSE(axis.AutomaticMaximum.Get());
   }

   TEST(Axis, LimitsThatCrossAreRefusedAndChangeNothing)
   {
      Plotwell::Chart::Chart chart;
      Axis &axis = chart.LeftAxis();
      axis.SetMinMax(0, 5);
      int changes = 0;
      auto const connection = chart.OnChange([&] { ++changes; });
      // 7 would pass the maximum of 5. The call throws before it stores anything, so the limits
      // stay and no change is reported.
      EXPECT_THROW(axis.SetMinimum(7), EInvalidAxisLimits);
      EXPECT_THROW(axis.SetMaximum(-1), EInvalidAxisLimits);
      EXPECT_EQ(axis.Minimum(), 0);
      EXPECT_EQ(axis.Maximum(), 5);
      EXPECT_EQ(changes, 0);
      // Meeting the other end is allowed: a range without width.
      axis.SetMinimum(5);
      EXPECT_EQ(axis.Minimum(), 5);
      axis.SetMaximum(9);
      EXPECT_EQ(axis.Maximum(), 9);
   }

   TEST(Axis, AVerticalBandMapsWithinItsShareOfThePlotHeight)
   {
      BandChart band;
      // The axis gets the upper half of the plot: 35 + 430 / 2 = 250.
      band.axis.EndPosition = 50;
      band.axis.SetMinMax(0, 100);
      EXPECT_EQ(band.axis.IStartPos(), 35);
      EXPECT_EQ(band.axis.IEndPos(), 250);
      // Pixels grow downwards and values upwards, so the maximum sits at the smaller pixel.
      EXPECT_EQ(band.axis.ValueToPixel(100), 35);
      EXPECT_EQ(band.axis.ValueToPixel(0), 250);
      // Pixels are not rounded: (35 + 250) / 2 = 142.5.
      EXPECT_EQ(band.axis.ValueToPixel(50), 142.5);
      // At both ends the way to a value and back must return the exact pixel, with no tolerance.
      for(double pixel: {35.0, 250.0})
         EXPECT_EQ(band.axis.ValueToPixel(band.axis.PixelToValue(pixel)), pixel);
      EXPECT_EQ(band.axis.PixelToValue(35), 100);
      EXPECT_EQ(band.axis.PixelToValue(250), 0);
      EXPECT_EQ(band.axis.PosAxis(), 78);
      band.axis.OtherSide = true;
      // On the other side the axis stands at the right edge of the plot instead of the left.
      EXPECT_EQ(band.axis.PosAxis(), 558);
   }

   TEST(Axis, AHorizontalAxisStandsAtItsPositionFromTheBottom)
   {
      BandChart band;
      Axis &axis = band.chart.AddCustomAxis(true);
      axis.SetMinMax(10, 20);
      axis.PositionPercent = 50;
      // Half of the plot's 430 pixels, measured up from the bottom edge at 465.
      EXPECT_EQ(axis.PosAxis(), 465 - 215);
      EXPECT_EQ(axis.ValueToPixel(10), 78);
      EXPECT_EQ(axis.ValueToPixel(20), 558);
      // 318 lies midway between 78 and 558, so it stands for 15, midway between 10 and 20.
      EXPECT_EQ(axis.PixelToValue(318), 15);
      axis.StartPosition = 25;
      // A quarter of the width of 480 is 120, added to the left edge.
      EXPECT_EQ(axis.IStartPos(), 78 + 120);
   }

   TEST(Axis, RangesThatAreNotFiniteOrHaveNoWidthMapEverythingToTheStart)
   {
      BandChart band;
      struct Case
      {
         double low, high;
      };
      // The limits -1e308 and 1e308 are finite, but their difference overflows to infinity, so
      // that range counts as one without a usable width.
      Case const cases[] = {{3, 3}, {-inf, 1}, {0, inf}, {std::nan(""), 1}, {-1e308, 1e308}, {0, 0}};
      for(Case const &c: cases)
      {
         Plotwell::Chart::Chart chart;
         chart.SetSize(600, 500);
         Axis &axis = chart.LeftAxis();
         axis.SetMinMax(c.low, c.high);
         // A vertical axis starts at the bottom, which is the larger pixel and so IEndPos.
         double const start = axis.IEndPos();
         for(double value: {c.low, c.high, 0.0, 1.0, std::nan("")})
            EXPECT_EQ(axis.ValueToPixel(value), start) << c.low << ".." << c.high;
         // One label remains, so that such an axis is not left bare.
         EXPECT_EQ(axis.VisibleLabels().size(), 1u) << c.low << ".." << c.high;
         double const back = axis.PixelToValue(100);
         // NaN is not equal to itself, so a minimum that is NaN needs the second test.
         EXPECT_TRUE(back == axis.Minimum() || std::isnan(back));
      }
   }

   // With a range of 0 to 1, scaling 1e308 by hundreds of pixels would overflow, so the mapping
   // has to limit its result. NaN must come out as a number too.
   TEST(Axis, FarValuesStillGiveFinitePixels)
   {
      BandChart band;
      band.axis.SetMinMax(0, 1);
      for(double value: {inf, -inf, 1e308, -1e308, 5e-324})
         EXPECT_TRUE(std::isfinite(band.axis.ValueToPixel(value))) << value;
      EXPECT_TRUE(std::isnan(band.axis.ValueToPixel(std::nan(""))) == false);
   }

   // A logarithm has no value at 0, so the axis starts from a small positive value, and anything
   // at or below that is drawn at the start.
   TEST(Axis, ALogarithmicRangeFromZeroMapsFromTheSmallestPositiveValueShown)
   {
      BandChart band;
      band.axis.SetMinMax(0, 10);
      band.axis.Logarithmic = true;
      EXPECT_TRUE(band.axis.Logarithmic.Get());
      double const start = band.axis.IEndPos();
      // Without values: from maximum / 1000.
      EXPECT_EQ(band.axis.ValueToPixel(0), start);
      EXPECT_EQ(band.axis.ValueToPixel(-5), start);
      EXPECT_EQ(band.axis.ValueToPixel(0.01), start);
      EXPECT_EQ(band.axis.ValueToPixel(10), band.axis.IStartPos());
      // Halfway on a logarithmic scale is the geometric mean: the root of 0.01 x 10 is the root of
      // 0.1.
      EXPECT_NEAR(band.axis.ValueToPixel(std::sqrt(0.1)), (start + band.axis.IStartPos()) / 2.0, 1e-9);

      // Once the axis has values, the smallest positive one, 0.1, replaces the 0.01. The middle
      // then moves to 1, the root of 0.1 x 10.
      Series &series = band.chart.AddSeries(SeriesKind::Line);
      series.SetCustomVertAxis(&band.axis);
      for(double v: {0.0, 0.1, 1.0, 10.0, 50.0})
         series.Add(v);
      EXPECT_EQ(band.axis.ValueToPixel(0.1), start);
      EXPECT_NEAR(band.axis.ValueToPixel(1), (start + band.axis.IStartPos()) / 2.0, 1e-9);
      EXPECT_EQ(band.axis.ValueToPixel(0), start);

      std::vector<AxisLabel> const labels = band.axis.VisibleLabels();
      std::vector<double> values;
      for(AxisLabel const &label: labels)
         values.push_back(label.Value);
      // One label for each power of ten in view; the value 50 lies beyond the maximum.
      EXPECT_EQ(values, (std::vector<double>{0.1, 1, 10}));
   }

   TEST(Axis, AutomaticRangesFollowTheActiveSeriesOnTheAxis)
   {
      Plotwell::Chart::Chart chart;
      Series &left = chart.AddSeries(SeriesKind::Line);
      left.AddXY(1, 4);
      left.AddXY(3, -2);
      Series &other = chart.AddSeries(SeriesKind::Line);
      Axis &custom = chart.AddCustomAxis(false);
      // Only the vertical axis is its own. The series still shares the bottom axis, which
      // therefore runs from 1 to 10.
      other.SetCustomVertAxis(&custom);
      other.AddXY(10, 100);
      chart.AdjustAxes();
      EXPECT_EQ(chart.LeftAxis().Minimum(), -2);
      EXPECT_EQ(chart.LeftAxis().Maximum(), 4);
      EXPECT_EQ(custom.Minimum(), 100);
      EXPECT_EQ(chart.BottomAxis().Minimum(), 1);
      EXPECT_EQ(chart.BottomAxis().Maximum(), 10);

      chart.LeftAxis().SetMinMax(-10, 10);
      // The ends are automatic one by one: the maximum goes back to the data's 4 while the minimum
      // stays at the -10 set by hand.
      chart.LeftAxis().AutomaticMaximum = true;
      chart.AdjustAxes();
      EXPECT_EQ(chart.LeftAxis().Minimum(), -10);
      EXPECT_EQ(chart.LeftAxis().Maximum(), 4);

      left.Active = false;
      chart.LeftAxis().Automatic = true;
      chart.AdjustAxes();   // nothing on it: the range stays
      EXPECT_EQ(chart.LeftAxis().Maximum(), 4);
   }

   std::vector<double> label_values(Axis const &axis)
   {
      std::vector<double> values;
      for(AxisLabel const &label: axis.VisibleLabels())
         values.push_back(label.Value);
      return values;
   }

   // The step is the smallest of 1, 2 or 5 times a power of ten that leaves 8 pixels between
   // labels. For 0 to 100 in 40 pixels a step of 10 gives 4 pixels and 20 gives 8, so 20 is taken.
   TEST(Axis, ValueLabelsStepBy125AndKeepTheirSpacing)
   {
      struct Case
      {
         double low, high;
         int pixels;   // the chart's height; margins 0
         std::vector<double> expected;
      };
      // Labels are multiples of the step and need not meet the ends: -0.3 to 0.3 in steps of 0.2
      // begins at -0.2. With 3 pixels there is room for one label only.
      Case const cases[] = {
         {0, 100, 80, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
         {0, 100, 40, {0, 20, 40, 60, 80, 100}},
         {0, 100, 16, {0, 50, 100}},
         {0, 100, 8, {0, 100}},
         {-1, 1, 40, {-1, -0.5, 0, 0.5, 1}},
         {0.05, 0.35, 48, {0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35}},
         {-0.3, 0.3, 24, {-0.2, 0, 0.2}},
         {1, 2, 3, {1}},
      };
      for(Case const &c: cases)
      {
         Plotwell::Chart::Chart chart;
         // Without margins the plot is as high as the chart, so the height in the case is the
         // length of the axis.
         chart.SetMargins(0, 0, 0, 0);
         chart.SetSize(100, c.pixels);
         Axis &axis = chart.LeftAxis();
         axis.SetMinMax(c.low, c.high);
         std::vector<double> const values = label_values(axis);
         ASSERT_EQ(values.size(), c.expected.size()) << c.low << ".." << c.high << " in " << c.pixels;
         for(std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-12) << c.low << ".." << c.high << " in " << c.pixels;
      }
   }

   TEST(Axis, LabelsNeverCrowdWhateverTheRange)
   {
      struct Case
      {
         double low, high;
      };
      // Some of these ranges are only a few neighbouring doubles wide, where adding a step may not
      // change the value. Others come near the largest or smallest number a double holds.
      Case const cases[] = {{0, 1e-300}, {1e300, 1.0000000001e300}, {1, 1 + 1e-15}, {-1e308, 1e308}, {5e-324, 1e-323},
         {0, 1e15}, {-7.3, 1234567.0}, {1e15, 1e15 + 2}};
      // 7 and 9 lie on either side of the label spacing, and 0 gives the axis no length at all.
      for(int pixels: {0, 1, 7, 9, 500, 4000})
         for(Case const &c: cases)
         {
            Plotwell::Chart::Chart chart;
            chart.SetMargins(0, 0, 0, 0);
            chart.SetSize(100, pixels);
            Axis &axis = chart.LeftAxis();
            axis.SetMinMax(c.low, c.high);
            std::vector<AxisLabel> const labels = axis.VisibleLabels();
            ASSERT_GE(labels.size(), 1u);
            // One label at the start and one more for each full spacing: 9 pixels allow two.
            EXPECT_LE(labels.size(), static_cast<std::size_t>(pixels / Axis::MinLabelSpacing + 1))
               << c.low << ".." << c.high << " in " << pixels;
            for(std::size_t i = 1; i < labels.size(); ++i)
               EXPECT_GE(std::fabs(labels[i].Pixel - labels[i - 1].Pixel), Axis::MinLabelSpacing - 1e-6)
                  << c.low << ".." << c.high << " in " << pixels;
         }
   }

   TEST(Axis, DateTimeLabelsStepThroughTheirTable)
   {
      TDateTime day = 0;
      ASSERT_TRUE(TryEncodeDate(2013, 5, 6, day));
      struct Case
      {
         double span;   // days
         int pixels;
         double step;   // days
         char const *first_text;
      };
      // An hour over 100 pixels in steps of 5 minutes leaves 8.3 pixels between labels, and a day
      // in steps of 2 hours does the same. The text gets finer with the step, from dates to
      // milliseconds.
      Case const cases[] = {
         {1.0 / 24, 100, 5.0 / 1440, "00:00"},
         {1.0, 100, 2.0 / 24, "00:00"},
         {1.0 / 86400, 100, 0.1 / 86400, "00:00:00.000"},
         {10, 100, 1, "2013-05-06"},
      };
      for(Case const &c: cases)
      {
         Plotwell::Chart::Chart chart;
         chart.SetMargins(0, 0, 0, 0);
         chart.SetSize(c.pixels, 100);
         Series &series = chart.AddSeries(SeriesKind::Line);
         // The series marks its x values as times, and the bottom axis takes its kind of labels
         // from that.
         series.XValues.DateTime = true;
         Axis &axis = chart.BottomAxis();
         axis.SetMinMax(day, day + c.span);
         std::vector<AxisLabel> const labels = axis.VisibleLabels();
         ASSERT_GE(labels.size(), 2u) << c.span;
         EXPECT_NEAR(labels[1].Value - labels[0].Value, c.step, 1e-9) << c.span;
         EXPECT_EQ(labels[0].Text, c.first_text) << c.span;
      }
   }

   // Months differ in length, so these labels follow the calendar and not a fixed number of days.
   // Over 365 days in 100 pixels February would get 7.7 pixels, below the spacing, and the labels
   // come every second month.
   TEST(Axis, ExactDateTimeMonthsFallOnTheFirstOfTheMonth)
   {
      Plotwell::Chart::Chart chart;
      chart.SetMargins(0, 0, 0, 0);
      chart.SetSize(100, 100);
      chart.AddSeries(SeriesKind::Line).XValues.DateTime = true;
      TDateTime low = 0, high = 0;
      ASSERT_TRUE(TryEncodeDate(2012, 11, 17, low));
      ASSERT_TRUE(TryEncodeDate(2013, 11, 17, high));
      Axis &axis = chart.BottomAxis();
      axis.SetMinMax(low, high);
      std::vector<std::string> texts;
      for(AxisLabel const &label: axis.VisibleLabels())
         texts.push_back(label.Text);
      // 1 November 2012 lies before the range, so January is the first label.
      EXPECT_EQ(texts, (std::vector<std::string>{"Jan 2013", "Mar 2013", "May 2013", "Jul 2013", "Sep 2013", "Nov 2013"}));
      // A format set by hand replaces the text chosen from the step.
      axis.DateTimeFormat = "yyyy-mm-dd";
      EXPECT_EQ(axis.VisibleLabels().front().Text, "2013-01-01");
   }

   TEST(Axis, LabelsUseTheValueFormatAndSplitTheirExponent)
   {
      Plotwell::Chart::Chart chart;
      chart.SetSize(100, 100);
      Axis &axis = chart.LeftAxis();
      axis.ValueFormat = "0.0## \"x10\" E+0";
      // 0.000123 is 1.23 times ten to the power of -4; trailing digits marked # are dropped when
      // they are zero.
      EXPECT_EQ(axis.LabelText(0.000123, 0), "1.23 x10 E-4");
      struct Case
      {
         char const *text, *base, *exponent;
      };
      // A plus sign and the space before the E are dropped, a minus sign and leading zeros stay.
      // An E without a sign and digits after it is ordinary text.
      Case const cases[] = {
         {"1.23 x10 E+4", "1.23 x10", "4"},
         {"1.23 x10 E-4", "1.23 x10", "-4"},
         {"1.00E+001", "1.00", "001"},
         {"12.5", "12.5", ""},
         {"Expected", "Expected", ""},
         {"E", "E", ""},
         {"", "", ""},
      };
      for(Case const &c: cases)
      {
         LabelParts const parts = SplitLabelExponent(c.text);
         EXPECT_EQ(parts.Base, c.base) << c.text;
         EXPECT_EQ(parts.Exponent, c.exponent) << c.text;
      }
   }

   TEST(Axis, AnAxisOfLabelledPointsShowsTheirLabelsWithoutCrowding)
   {
      Plotwell::Chart::Chart chart;
      chart.SetMargins(0, 0, 0, 0);
      chart.SetSize(40, 100);
      Series &bins = chart.AddSeries(SeriesKind::Bar);
      Axis &axis = chart.AddCustomAxis(true);
      bins.SetCustomHorizAxis(&axis);
      for(int k = 1; k <= 9; ++k)
         bins.AddXY(k, k * k, std::to_string(k));
      bins.AddXY(10, 1);   // no label of its own
      // Nine bins span eight units over 40 pixels, which gives the 5 pixels a bin. The unlabelled
      // point at 10 falls outside.
      axis.SetMinMax(1, 9);
      std::vector<std::string> texts;
      for(AxisLabel const &label: axis.VisibleLabels())
         texts.push_back(label.Text);
      // 5 pixels a bin: every second label keeps its 8 pixels of room.
      EXPECT_EQ(texts, (std::vector<std::string>{"1", "3", "5", "7", "9"}));

      // Values: multiples of the step 2.
      axis.LabelStyle = AxisLabelStyle::Value;
      EXPECT_EQ(axis.VisibleLabels().front().Text, "2");
      // 2, 4, 6 and 8 lie between 1 and 9.
      EXPECT_EQ(axis.VisibleLabels().size(), 4u);
      axis.LabelStyle = AxisLabelStyle::Auto;
      bins.Active = false;
      // With its only labelled series switched off, the automatic style turns to values.
      EXPECT_EQ(axis.VisibleLabels().size(), 4u);
      axis.LabelStyle = AxisLabelStyle::Text;
      // The text style has no such fallback: no active labelled series, no labels.
      EXPECT_TRUE(axis.VisibleLabels().empty());
   }

   TEST(Axis, LineBreaksOfALabelStartLinesOnlyWhenMultiLine)
   {
      using Lines = std::vector<std::string>;
      EXPECT_EQ(SplitLabelLines("1.00E+001 \rto 2.00E+001", true), (Lines{"1.00E+001 ", "to 2.00E+001"}));
      // On a single line the break becomes a space, which here follows the one already in the
      // text.
      EXPECT_EQ(SplitLabelLines("1.00E+001 \rto 2.00E+001", false), (Lines{"1.00E+001  to 2.00E+001"}));
      // A carriage return with its line feed is one break, not two.
      EXPECT_EQ(SplitLabelLines("a\r\nb\nc", true), (Lines{"a", "b", "c"}));
      // Empty text still yields one empty line, so a caller can count on at least one.
      EXPECT_EQ(SplitLabelLines("", true), (Lines{""}));
   }
}

namespace
{
   using namespace Plotwell::Chart;

   TEST(Axis, LimitsGoInTheOrderThatKeepsTheRangeValidAndAReversedPairChangesNothing)
   {
      Plotwell::Chart::Chart chart;
      Axis &axis = chart.LeftAxis();
      axis.SetMinMax(0, 10);
      // SetMinMax has just switched this off. It is switched on again to show that SetLimits,
      // unlike SetMinMax, leaves it alone.
      axis.Automatic = true;
      EXPECT_TRUE(axis.SetLimits(20, 30)) << "above the old maximum: the maximum first";
      EXPECT_EQ(axis.Minimum(), 20);
      EXPECT_EQ(axis.Maximum(), 30);
      EXPECT_TRUE(axis.SetLimits(-5, 1)) << "below the old minimum: the minimum first";
      EXPECT_EQ(axis.Minimum(), -5);
      EXPECT_EQ(axis.Maximum(), 1);
      EXPECT_TRUE(axis.Automatic.Get()) << "the automatic settings stay";
      // A reversed pair is reported by the result, without an exception or a swap.
      EXPECT_FALSE(axis.SetLimits(9, 2));
      EXPECT_EQ(axis.Minimum(), -5);
      EXPECT_EQ(axis.Maximum(), 1);
   }
}
