/*
 * Checks how a typed maximum and minimum become the limits of a chart axis under the selection,
 * rainflow and spectrum rules. The tests put a starting range on an axis of a fresh chart, apply
 * the edits through ApplyAxisLimits or its unchecked form, and look at the range, the logarithmic
 * switch or the exception that follows. The maximum is written before the minimum, so the starting
 * range matters: an end that is in the way has to move first. NaN ends are set on purpose to reach
 * the branches that ordinary ranges do not.
 */
#include "plotwell/widgets/AxisLimits.h"

#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
   using namespace Plotwell;

   // The typed maximum stands before the typed minimum, as in the call, while the axis pairs run
   // minimum first. The rows name no fields, so a new row has to keep both orders.
   struct LimitsCase
   {
      char const *name;
      TAxisLimitsRules rules;
      double axisMin, axisMax;
      double maxEdit, minEdit;
      double wantMin, wantMax;
   };

   TEST(AxisLimits, MaximumFirstThenTheTypedMinimum)
   {
      // The starting ranges lie around, above and below the typed ones. In the xy graph row the
      // axis is 500 to 600 and the maximum 300 is written first, so the old minimum of 500 must
      // give way before 200 can be set.
      LimitsCase const cases[] = {
         {"selection, widening", SelectionAxisLimits, -50, 10, 100, 0, 0, 100},
         {"xy graph, below the axis", SelectionAxisLimits, 500, 600, 300, 200, 200, 300},
         {"rainflow, below the axis", RainflowAxisLimits, 80, 100, 50, 0, 0, 50},
         {"spectrum y, above the axis", SpectrumYAxisLimits, 0, 10, 30, 20, 20, 30},
         // Bins: edits 3 and 1 are axis 2 and 0.
         {"spectrum x, from 1", SpectrumXAxisLimits, 10, 20, 3, 1, 0, 2},
      };
      for(LimitsCase const &c: cases)
      {
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(c.axisMin, c.axisMax);
         TAxisLimitsResult const result = ApplyAxisLimits(axis, c.maxEdit, c.minEdit, c.rules);
         EXPECT_FALSE(result.Refused) << c.name;
         EXPECT_EQ(axis.Minimum(), c.wantMin) << c.name;
         EXPECT_EQ(axis.Maximum(), c.wantMax) << c.name;
         // The field stays empty while the axis ends at the typed maximum; it is filled when the
         // minimum step had to move that end.
         EXPECT_FALSE(result.MaxEditShows.has_value()) << c.name;
      }
   }

   TEST(AxisLimits, MaxNotAboveMinIsRefusedAndChangesNothing)
   {
      // With a maximum of 5, the first minimum is equal and the second above it: equality is
      // refused too.
      for(double const minEdit: {5.0, 6.0})
      {
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(-3, 7);
         // Switched on beforehand, so that a refusal which still touched the scale would show.
         axis.Logarithmic = true;
         TAxisLimitsResult const result = ApplyAxisLimits(axis, 5, minEdit, SelectionAxisLimits);
         EXPECT_TRUE(result.Refused);
         EXPECT_EQ(axis.Minimum(), -3);
         EXPECT_EQ(axis.Maximum(), 7);
         EXPECT_TRUE(axis.Logarithmic.Get());
         EXPECT_FALSE(result.LogarithmicEnabled);
      }
      EXPECT_EQ(MaxLessThanMinMessage(), "The maximum axis value must be greater than the minimum axis value");
   }

   TEST(AxisLimits, UncheckedLimitsKeepTheAxisValidWhenTheEditsDoNotFit)
   {
      struct Case
      {
         double maxEdit, minEdit, wantMin, wantMax;
      };
      // Maximum first (the minimum moved below it when in the way), then
      // the minimum (the maximum moved above it when in the way).
      for(Case const &c: {Case{5, 5, 5, 5}, Case{5, 8, 8, 9}, Case{-40, -30, -30, -29}})
      {
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(10, 20);
         Chart::Axis *const one[] = {&axis};
         // Traced from 10 to 20 with edits 5 and 8: the maximum 5 pushes the minimum below it,
         // then the minimum 8 finds 5 in the way and lifts it to 8 + 1, giving 8 to 9. Edits 5 and
         // 5 end as 5 to 5, which the checked form refuses.
         TAxisLimitsResult const result = ApplyAxisLimitsUnchecked(one, c.maxEdit, c.minEdit, SpectrumYAxisLimits);
         EXPECT_FALSE(result.Refused);
         EXPECT_EQ(axis.Minimum(), c.wantMin) << c.maxEdit << " " << c.minEdit;
         EXPECT_EQ(axis.Maximum(), c.wantMax) << c.maxEdit << " " << c.minEdit;
         EXPECT_LE(axis.Minimum(), axis.Maximum());
      }
   }

   TEST(AxisLimits, NegativeBoundSwitchesLogarithmicOffExceptForRainflow)
   {
      struct Case
      {
         TAxisLimitsRules rules;
         double maxEdit, minEdit;
         bool off;
      };
      // One negative edit is enough, as 10 and -5 show. Spectrum x edits are judged after the
      // shift by one, so a minimum edit of 0 is -1 on the axis and switches the scale off.
      Case const cases[] = {
         {SelectionAxisLimits, -1, -5, true},
         {SelectionAxisLimits, 10, -5, true},
         {SelectionAxisLimits, 10, 1, false},
         {SpectrumYAxisLimits, -1, -5, true},
         {RainflowAxisLimits, -1, -5, false},
         // Bin edit 1 is axis 0: not negative.
         {SpectrumXAxisLimits, 5, 1, false},
         {SpectrumXAxisLimits, 5, 0, true},
      };
      for(Case const &c: cases)
      {
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(1, 100);
         axis.Logarithmic = true;
         TAxisLimitsResult const result = ApplyAxisLimits(axis, c.maxEdit, c.minEdit, c.rules);
         EXPECT_EQ(result.LogarithmicSwitchedOff, c.off) << c.maxEdit << " " << c.minEdit;
         EXPECT_EQ(axis.Logarithmic.Get(), !c.off) << c.maxEdit << " " << c.minEdit;
         // This follows the resulting minimum, not the switch: the rainflow case ends at -5 with
         // the scale still logarithmic but the flag false.
         EXPECT_EQ(result.LogarithmicEnabled, axis.Minimum() >= 0);
      }
   }

   TEST(AxisLimits, NanEndsTakeTheExtremeDoubles)
   {
      double const nan = std::numeric_limits<double>::quiet_NaN();
      {
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(0, 10);
         // The NaN is set after the valid range, so only this end is undefined. The typed limits
         // must still arrive unchanged.
         axis.SetMinimum(nan);
         ApplyAxisLimits(axis, 50, 20, SelectionAxisLimits);
         EXPECT_EQ(axis.Maximum(), 50);
         EXPECT_EQ(axis.Minimum(), 20);
      }
      {
         // A maximum of 0 stays below the smallest positive double: only the
         // minimum step writes, its guard lifting the maximum to minimum + 1.
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(-100, -50);
         axis.SetMinimum(nan);
         TAxisLimitsResult const result = ApplyAxisLimits(axis, 0, -10, SelectionAxisLimits);
         EXPECT_EQ(axis.Minimum(), -10);
         EXPECT_EQ(axis.Maximum(), -9);
         ASSERT_TRUE(result.MaxEditShows.has_value());
         // The edit has to show -10 + 1, as the typed 0 never reached the axis.
         EXPECT_EQ(*result.MaxEditShows, -9);
      }
      {
         // Both ends NaN and a maximum of 0: the minimum becomes the smallest
         // positive double, the maximum stays NaN until the minimum step
         // makes it the largest double.
         Chart::Chart chart;
         Chart::Axis &axis = chart.LeftAxis();
         axis.SetMinMax(0, 10);
         axis.SetMinimum(nan);
         axis.SetMaximum(nan);
         ApplyAxisLimits(axis, 0, -10, SelectionAxisLimits);
         // This is the largest finite double, compared exactly because it is stored and not
         // calculated.
         EXPECT_EQ(axis.Maximum(), 1.7976931348623157e308);
         EXPECT_EQ(axis.Minimum(), -10);
      }
   }

   TEST(AxisLimits, SpectrumXMovesBothHorizontalAxes)
   {
      Chart::Chart chart;
      Chart::Axis &own = chart.BottomAxis();
      Chart::Axis &secondary = chart.AddCustomAxis(true);
      own.SetMinMax(10, 20);
      secondary.SetMinMax(10, 20);
      Chart::Axis *const axes[] = {&own, &secondary};
      // Both axes start alike and must both end at 0 to 2, the edits less one.
      ApplyAxisLimits(axes, 3, 1, SpectrumXAxisLimits);
      for(Chart::Axis const *axis: axes)
      {
         EXPECT_EQ(axis->Minimum(), 0);
         EXPECT_EQ(axis->Maximum(), 2);
      }
   }

   TEST(AxisLimits, OnlySelectionRulesSwallowInvalidLimits)
   {
      // The smallest positive double cannot be a minimum below a negative
      // maximum: the chart refuses it, and only the swallowing rules go on.
      auto const setUp = [](Chart::Axis &axis) {
         // The valid range comes first, then the NaN minimum, which leaves a maximum of -50 for
         // the replaced minimum to collide with.
         axis.SetMinMax(-100, -50);
         axis.SetMinimum(std::numeric_limits<double>::quiet_NaN());
      };
      {
         Chart::Chart chart;
         setUp(chart.LeftAxis());
         EXPECT_NO_THROW(ApplyAxisLimits(chart.LeftAxis(), 0, -10, SelectionAxisLimits));
      }
      {
         Chart::Chart chart;
         setUp(chart.LeftAxis());
         // A copy differing in one flag, so that the flag alone accounts for the exception.
         TAxisLimitsRules strict = SelectionAxisLimits;
         strict.SwallowInvalidLimits = false;
         EXPECT_THROW(ApplyAxisLimits(chart.LeftAxis(), 0, -10, strict), Chart::EInvalidAxisLimits);
      }
   }
}
