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
   // never falls outside its range: the bar clamps it. The bar ends where
   // the graph's window shows the last records: its last step takes the
   // window to the latest start that still holds them, never past it, so
   // that no empty stretch follows the data.

   // x rounded to the nearest whole number, ties to even; NaN gives 0 and
   // the ends of the 32-bit range hold what lies beyond them.
   std::int32_t NearestStep(double x) noexcept;

   // ---- the window's end

   // The width of an axis' window in its units: its interval (days) on a
   // time axis; on a record axis its records less one, since a window of n
   // records starts n - 1 rows before its last.
   double WindowWidth(bool record_axis, std::uint32_t records, double interval) noexcept;

   // The latest start of a window of that width that still shows the
   // maximum; never before the minimum (a window wider than the data starts
   // at its beginning).
   double LastWindowStart(double minimum, double maximum, double width) noexcept;

   // The last row a window of records rows may start at in a file of
   // lines: lines - records + 1, at least 1.
   std::uint32_t LastWindowRow(std::uint32_t lines, std::uint32_t records) noexcept;

   // ---- record scrolling

   // Rows per step: lines div 32000, at least 1.
   std::int32_t RecordScrollDivisor(std::uint32_t lines) noexcept;

   // Minimum 1; maximum the step of last_row (the last row a window may
   // start at), rounded up; a page of 10 x divisor for a file of more than
   // 1000 lines (a smaller file leaves the page as it was).
   void SetRecordScrollRange(TScrollBar &bar, std::uint32_t lines, std::int32_t divisor, std::uint32_t last_row) noexcept;

   // The row a step takes the window to: step x divisor, but the bar's
   // first step takes the first row and its last the last row a window may
   // start at, and no step passes that row.
   std::uint32_t RecordScrollRow(TScrollBar const &bar, std::int32_t step, std::int32_t divisor,
      std::uint32_t last_row) noexcept;

   // The step of a window's first row: row div divisor; from last_row on
   // the step that reaches it.
   std::int32_t RecordScrollStep(std::uint32_t row, std::int32_t divisor, std::uint32_t last_row) noexcept;

   // ---- time scrolling

   // The step of a value on the time scale: nearest((value - minimum) /
   // multiplier); 0 while the multiplier is not positive.
   std::int32_t TimeScrollStep(double value, double minimum, double multiplier) noexcept;

   // Minimum 0, maximum the step of last_start (the latest window start).
   void SetTimeScrollRange(TScrollBar &bar, double minimum, double last_start, double multiplier) noexcept;

   // The window start a step takes the axis to: minimum + step x
   // multiplier, but the bar's last step takes last_start and no step
   // passes it.
   double TimeScrollTarget(TScrollBar const &bar, std::int32_t step, double minimum, double multiplier,
      double last_start) noexcept;

   // The position, held inside the bar's range.
   void SetScrollPosition(TScrollBar &bar, std::int32_t position) noexcept;
}

#endif
