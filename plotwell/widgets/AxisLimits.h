#ifndef PLOTWELL_WIDGETS_AXISLIMITS_H
#define PLOTWELL_WIDGETS_AXISLIMITS_H

#include <optional>
#include <span>
#include <string>

namespace Plotwell
{
   namespace Chart
   {
      class Axis;
   }

   // How one dialog applies the custom limits its two edits hold. The dialogs
   // differ in small ways, kept here as flags so each keeps its own steps.
   struct TAxisLimitsRules
   {
      // A negative bound switches the logarithmic scale off.
      bool NegativeSwitchesLogarithmicOff = true;
      // A NaN end of the axis is first set to the smallest positive double
      // (maximum step) or the largest double (minimum step), and each bound
      // is written only when it fits the other end.
      bool NanRules = false;
      // The chart's EInvalidAxisLimits ends a step without an error.
      bool SwallowInvalidLimits = false;
      // The edits count from 1 while the axis counts from 0 (a histogram's
      // bins): axis value = edit value - EditOffset.
      double EditOffset = 0;
      // The maximum step tests the min edit for a negative value (bins).
      bool MaximumStepTestsMinEdit = false;
   };

   // The selection properties and XY graph options dialogs.
   constexpr TAxisLimitsRules SelectionAxisLimits{true, true, true, 0, false};
   // The FFT and histogram dialog's Y axes.
   constexpr TAxisLimitsRules SpectrumYAxisLimits{true, false, false, 0, false};
   // Its X axis, in bin numbers counted from 1.
   constexpr TAxisLimitsRules SpectrumXAxisLimits{true, false, false, 1, true};
   // The rainflow dialog's Z axis.
   constexpr TAxisLimitsRules RainflowAxisLimits{false, false, false, 0, false};

   struct TAxisLimitsResult
   {
      // Max edit not above min edit: nothing applied, show the message and
      // fill the edits again.
      bool Refused = false;
      // Uncheck the logarithmic box.
      bool LogarithmicSwitchedOff = false;
      // The logarithmic box is enabled only over a minimum of 0 or more.
      bool LogarithmicEnabled = false;
      // A value the max edit is to show (the minimum step's guard), in edit units.
      std::optional<double> MaxEditShows;
   };

   // Applies the maximum, then the minimum, to every axis given; the first
   // one's ends decide the guards. An axis minimum above the new maximum is
   // first moved to maximum - 1 so the maximum can be written; the min edit
   // keeps what was typed, so the minimum step applies it.
   TAxisLimitsResult ApplyAxisLimits(std::span<Chart::Axis *const> axes, double maxEdit, double minEdit,
      TAxisLimitsRules const &rules);
   TAxisLimitsResult ApplyAxisLimits(Chart::Axis &axis, double maxEdit, double minEdit, TAxisLimitsRules const &rules);
   // The same steps without refusing a maximum not above the minimum: the
   // guards of each step keep the axis valid ("Use Custom Limits").
   TAxisLimitsResult ApplyAxisLimitsUnchecked(std::span<Chart::Axis *const> axes, double maxEdit, double minEdit,
      TAxisLimitsRules const &rules);

   // Automatic or custom limits, both ends alike.
   void SetAxisAutomatic(Chart::Axis &axis, bool automatic);

   // "The maximum axis value must be greater than the minimum axis value",
   // in the current language.
   std::string MaxLessThanMinMessage();
}

#endif
