#ifndef PLOTWELL_GRAPHS_WINDROSESELECTION_H
#define PLOTWELL_GRAPHS_WINDROSESELECTION_H

#include "plotwell/graphs/WindRoseCounts.h"
#include "plotwell/runtime/TDateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewFile;
   class iViewSelection;

   // The rose's units by the speed column's units text: "m/s" and "knots"
   // in any case, anything else miles an hour.
   TUnits WindRoseUnitsOf(std::string const &units);

   // The model's first selection of process type wind speed, or direction;
   // none without.
   iViewSelection *WindSpeedSelectionOf(iBaseGraphModel *model);
   iViewSelection *WindDirectionSelectionOf(iBaseGraphModel *model);

   // Feeds the rose the rows of the model's wind data: the wind-vector
   // output of its first selection (speed in its start column, direction two
   // to the right; the units from the speed column), else its speed and
   // direction selections (the units as they are). A row with a NaN speed
   // or direction is left out; rows end at the file's last line. False when
   // the model has no selection (the rose is left as it was).
   bool FillWindRose(iBaseGraphModel *model, TWindRoseCounts &rose);

   // What the selector's controls show of a range.
   struct TWindRoseRangeView
   {
      std::uint32_t BeginRecord = 0;
      std::uint32_t EndRecord = 0;
      TDateTime StartTime = 0;
      TDateTime StopTime = 0;
      // Stop - start rows, only when the start lies before the stop.
      std::optional<std::int64_t> RecordSpan;
      std::int64_t SpanMilliseconds = 0;
   };

   // The range handlers of the wind rose selector on its speed selection
   // (which they need) and its direction selection (which follows where
   // there is one). Rows come from the speed selection's file, and stay
   // within 1 and its last line. GUI thread only.
   class TWindRoseRange
   {
   public:
      TWindRoseRange(iViewSelection *speed, iViewSelection *direction): FSpeed(speed), FDirection(direction) {}

      bool Assigned() const noexcept { return FSpeed != nullptr; }
      bool BothAssigned() const noexcept { return FSpeed != nullptr && FDirection != nullptr; }

      void BeginRecord(std::uint32_t record);
      void EndRecord(std::uint32_t record);
      // from_date: the date picker's change (a start at the stop moves too).
      void InitialDateTime(TDateTime when, bool from_date);
      void EndingDateTime(TDateTime when);
      void RecordSpan(std::int64_t rows);
      // False when the span moved nothing: the picker shows the span again.
      bool TimeSpan(std::int64_t milliseconds);
      // A stop at or before its start is set to the start, in both.
      void Validate();

      // The controls' values for the speed selection; none without one.
      std::optional<TWindRoseRangeView> View() const;

   private:
      iViewFile *File() const;
      std::uint32_t Bounded(std::uint32_t row) const;
      std::uint32_t LastRow() const;

      iViewSelection *FSpeed;
      iViewSelection *FDirection;
   };
}

#endif
