#ifndef PLOTWELL_GRAPHS_GRAPHSCROLLING_H
#define PLOTWELL_GRAPHS_GRAPHSCROLLING_H

#include "plotwell/graphs/TScrollBar.h"

#include <cstdint>

namespace Plotwell
{
   // The two scales of a line graph's scroll bar. In record scrolling a step
   // of the bar is Divisor rows, so that a bar of at most about 32000 steps
   // spans any file; in time scrolling a step is the axis' scrolling
   // multiplier (days). A range is never set upside down and a position
   // never falls outside its range: the bar clamps it.

   // x rounded to the nearest whole number, ties to even; NaN gives 0 and
   // the ends of the 32-bit range hold what lies beyond them.
   std::int32_t NearestStep(double x) noexcept;

   // Rows per step: lines div 32000, at least 1.
   std::int32_t RecordScrollDivisor(std::uint32_t lines) noexcept;

   // Minimum 1; maximum the lines with a divisor of 1, else lines div
   // divisor - 30; a page of 10 x divisor for a file of more than 1000
   // lines (a smaller file leaves the page as it was).
   void SetRecordScrollRange(TScrollBar &bar, std::uint32_t lines, std::int32_t divisor) noexcept;

   // The step of a value on the time scale: nearest((value - minimum) /
   // multiplier); 0 while the multiplier is not positive.
   std::int32_t TimeScrollStep(double value, double minimum, double multiplier) noexcept;

   // Minimum 0, maximum the step of the axis' maximum.
   void SetTimeScrollRange(TScrollBar &bar, double minimum, double maximum, double multiplier) noexcept;

   // The position, held inside the bar's range.
   void SetScrollPosition(TScrollBar &bar, std::int32_t position) noexcept;
}

#endif
