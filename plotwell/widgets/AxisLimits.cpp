/*
 * Puts the limits typed in a dialog onto a group of chart axes, the maximum first and the minimum
 * second. Both steps take their decisions from the first axis and write the same value to the
 * whole span, so the other axes follow it even where their own ends differ. What the dialog has to
 * show afterwards gathers in one TAxisLimitsResult, passed by reference through the steps.
 */
#include "plotwell/widgets/AxisLimits.h"

#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/runtime/StringLookup.h"

#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr double SmallestPositive = std::numeric_limits<double>::denorm_min();
      constexpr double LargestDouble = std::numeric_limits<double>::max();

      // The catch covers a whole step, so a throw skips whatever was left of it, later axes
      // included. What the step had already noted in the result stays.
      template<typename Step>
      void Guarded(TAxisLimitsRules const &rules, Step step)
      {
         if(!rules.SwallowInvalidLimits)
         {
            step();
            return;
         }
         try
         {
            step();
         }
         catch(Chart::EInvalidAxisLimits const &)
         {
            // The axis keeps the end it had; the edits are filled from it again.
         }
      }

      void LogarithmicOff(std::span<Chart::Axis *const> axes, TAxisLimitsResult &result)
      {
         for(Chart::Axis *axis: axes)
            axis->Logarithmic = false;
         result.LogarithmicSwitchedOff = true;
      }

      void ApplyMaximum(std::span<Chart::Axis *const> axes, double maxValue, double minValue,
         TAxisLimitsRules const &rules, TAxisLimitsResult &result)
      {
         Chart::Axis &first = *axes.front();
         // With bins, a min edit of 0 and an offset of 1 give minValue -1, so the logarithmic
         // scale goes off before either end is written.
         double const tested = rules.MaximumStepTestsMinEdit ? minValue : maxValue;
         if(rules.NegativeSwitchesLogarithmicOff && tested < 0)
            LogarithmicOff(axes, result);
         // On an axis from 0 to 10, a new maximum of -5 first moves the minimum to -6. A NaN
         // minimum compares false here and is left to the NaN rules.
         if(first.Minimum() > maxValue)
            for(Chart::Axis *axis: axes)
               axis->SetMinimum(maxValue - 1);
         if(rules.NanRules)
         {
            if(std::isnan(first.Minimum()))
               for(Chart::Axis *axis: axes)
                  axis->SetMinimum(SmallestPositive);
            if(first.Minimum() < maxValue)
               for(Chart::Axis *axis: axes)
                  axis->SetMaximum(maxValue);
         }
         else
            for(Chart::Axis *axis: axes)
               axis->SetMaximum(maxValue);
      }

      void ApplyMinimum(std::span<Chart::Axis *const> axes, double minValue, TAxisLimitsRules const &rules,
         TAxisLimitsResult &result)
      {
         Chart::Axis &first = *axes.front();
         if(rules.NegativeSwitchesLogarithmicOff && minValue < 0)
            LogarithmicOff(axes, result);
         // Reached, for one, when the unchecked entry gets maximum 5 and minimum 8: the axis then
         // ends at 5, below 8, so its maximum becomes 9. With an offset of 1 the same edits give 4
         // and 7, the maximum becomes 8, and the edit shows 9.
         if(first.Maximum() < minValue)
         {
            for(Chart::Axis *axis: axes)
               axis->SetMaximum(minValue + 1);
            result.MaxEditShows = minValue + 1 + rules.EditOffset;
         }
         if(rules.NanRules)
         {
            if(std::isnan(first.Maximum()))
               for(Chart::Axis *axis: axes)
                  axis->SetMaximum(LargestDouble);
            if(first.Maximum() > minValue && !std::isnan(first.Maximum()))
               for(Chart::Axis *axis: axes)
                  axis->SetMinimum(minValue);
         }
         else
            for(Chart::Axis *axis: axes)
               axis->SetMinimum(minValue);
      }
   }

   TAxisLimitsResult ApplyAxisLimits(std::span<Chart::Axis *const> axes, double maxEdit, double minEdit,
      TAxisLimitsRules const &rules)
   {
      TAxisLimitsResult result;
      if(axes.empty())
         return result;
      // Written as a negation so that a NaN in either edit is refused too, as are equal values.
      if(!(maxEdit > minEdit))
      {
         result.Refused = true;
         result.LogarithmicEnabled = axes.front()->Minimum() >= 0;
         return result;
      }
      return ApplyAxisLimitsUnchecked(axes, maxEdit, minEdit, rules);
   }

   TAxisLimitsResult ApplyAxisLimitsUnchecked(std::span<Chart::Axis *const> axes, double maxEdit, double minEdit,
      TAxisLimitsRules const &rules)
   {
      TAxisLimitsResult result;
      if(axes.empty())
         return result;
      double const maxValue = maxEdit - rules.EditOffset;
      double const minValue = minEdit - rules.EditOffset;
      // Guarded separately, so a swallowed error in the maximum step still lets the minimum step
      // run.
      Guarded(rules, [&] { ApplyMaximum(axes, maxValue, minValue, rules, result); });
      Guarded(rules, [&] { ApplyMinimum(axes, minValue, rules, result); });
      // Read back from the axis, not taken from the edit, since a step may have left the old
      // minimum in place.
      result.LogarithmicEnabled = axes.front()->Minimum() >= 0;
      return result;
   }

   TAxisLimitsResult ApplyAxisLimits(Chart::Axis &axis, double maxEdit, double minEdit, TAxisLimitsRules const &rules)
   {
      Chart::Axis *const one[] = {&axis};
      return ApplyAxisLimits(one, maxEdit, minEdit, rules);
   }

   void SetAxisAutomatic(Chart::Axis &axis, bool automatic)
   {
      axis.Automatic = automatic;
      axis.AutomaticMinimum = automatic;
      axis.AutomaticMaximum = automatic;
   }

   std::string MaxLessThanMinMessage()
   {
      return getStr("spMaxLessThanMin", "ViewSelections", "The maximum axis value must be greater than the minimum axis value");
   }
}
