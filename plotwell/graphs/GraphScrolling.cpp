/*
 * Converts between the start of a graph's window and the whole-numbered position of its scroll
 * bar, on a record scale and on a time scale. The window functions give the latest start, the
 * range functions turn that into the bar's maximum, and the target functions turn a chosen step
 * back into a start. The divisor or multiplier and the last start must be the same when the range
 * is set and when a step is read back, or the bar's end no longer meets the end of the data.
 */
#include "plotwell/graphs/GraphScrolling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint32_t StepsPerBar = 32000;
      constexpr std::uint32_t PagedFrom = 1000;
      constexpr std::int32_t StepsPerPage = 10;
   }

   std::int32_t NearestStep(double x) noexcept
   {
      double const rounded = std::nearbyint(x);
      if(std::isnan(rounded))
         return 0;
      // The limits are compared as doubles before the cast, since converting a double outside the
      // 32-bit range is undefined; infinities end here too.
      if(rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
         return std::numeric_limits<std::int32_t>::min();
      if(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
         return std::numeric_limits<std::int32_t>::max();
      return static_cast<std::int32_t>(rounded);
   }

   double WindowWidth(bool record_axis, std::uint32_t records, double interval) noexcept
   {
      if(record_axis)
         return records > 0 ? records - 1.0 : 0.0;
      return std::isfinite(interval) && interval > 0 ? interval : 0.0;
   }

   double LastWindowStart(double minimum, double maximum, double width) noexcept
   {
      double const last = maximum - width;
      // NaN keeps the minimum.
      return last > minimum ? last : minimum;
   }

   std::uint32_t LastWindowRow(std::uint32_t lines, std::uint32_t records) noexcept
   {
      if(records == 0 || records >= lines)
         return 1;
      return lines - records + 1;
   }

   std::int32_t RecordScrollDivisor(std::uint32_t lines) noexcept
   {
      return static_cast<std::int32_t>(std::max<std::uint32_t>(lines / StepsPerBar, 1));
   }

   std::int32_t RecordScrollStep(std::uint32_t row, std::int32_t divisor, std::uint32_t last_row) noexcept
   {
      auto const per_step = static_cast<std::uint32_t>(std::max(divisor, 1));
      last_row = std::max<std::uint32_t>(last_row, 1);
      // Rounding up gives the last row a step of its own: with 3 rows a step and last row 100, row
      // 99 gives step 33 and row 100 gives step 34.
      std::uint32_t const step = row >= last_row ? last_row / per_step + (last_row % per_step != 0 ? 1 : 0)
                                                 : row / per_step;
      return static_cast<std::int32_t>(std::min<std::uint32_t>(step, std::numeric_limits<std::int32_t>::max()));
   }

   void SetRecordScrollRange(TScrollBar &bar, std::uint32_t lines, std::int32_t divisor, std::uint32_t last_row) noexcept
   {
      divisor = std::max(divisor, 1);
      bar.Min = 1;
      bar.Max = std::max(RecordScrollStep(last_row, divisor, last_row), 1);
      if(lines > PagedFrom)
         bar.LargeChange = StepsPerPage * divisor;
      // The old position may lie outside the new range, so it is set again through the clamp.
      SetScrollPosition(bar, bar.Position);
   }

   std::uint32_t RecordScrollRow(TScrollBar const &bar, std::int32_t step, std::int32_t divisor,
      std::uint32_t last_row) noexcept
   {
      last_row = std::max<std::uint32_t>(last_row, 1);
      if(step <= bar.Min)
         return 1;
      if(step >= bar.Max)
         return last_row;
      std::int64_t const row = static_cast<std::int64_t>(step) * std::max(divisor, 1);
      return static_cast<std::uint32_t>(std::clamp<std::int64_t>(row, 1, last_row));
   }

   std::int32_t TimeScrollStep(double value, double minimum, double multiplier) noexcept
   {
      // Written as a negation so that a NaN multiplier is caught as well.
      if(!(multiplier > 0))
         return 0;
      return NearestStep((value - minimum) / multiplier);
   }

   void SetTimeScrollRange(TScrollBar &bar, double minimum, double last_start, double multiplier) noexcept
   {
      bar.Min = 0;
      bar.Max = std::max(TimeScrollStep(last_start, minimum, multiplier), 0);
      SetScrollPosition(bar, bar.Position);
   }

   double TimeScrollTarget(TScrollBar const &bar, std::int32_t step, double minimum, double multiplier,
      double last_start) noexcept
   {
      // The maximum is a rounded step: from 0 to 10.4 by 1 it is 10, and step 10 must still reach
      // 10.4.
      if(step >= bar.Max)
         return std::max(last_start, minimum);
      double const target = minimum + multiplier * step;
      return target < last_start ? target : std::max(last_start, minimum);
   }

   void SetScrollPosition(TScrollBar &bar, std::int32_t position) noexcept
   {
      // std::clamp needs its bounds in order, so a maximum below the minimum is raised to it
      // first.
      bar.Position = std::clamp(position, bar.Min, std::max(bar.Min, bar.Max));
   }
}
