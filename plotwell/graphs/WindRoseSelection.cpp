/*
 * Feeds a wind rose from the selections of a graph model and edits the row range those selections
 * cover. FillWindRose chooses between a single wind-vector output and a separate pair of speed and
 * direction selections, and both ways end in the same row loop. TWindRoseRange keeps no range of
 * its own: its handlers turn records, times and spans into rows and write them to the selections,
 * and View reads them back for display. The speed selection leads, as its file converts and limits
 * the rows.
 */
#include "plotwell/graphs/WindRoseSelection.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/TBusyScope.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      std::string LowerAscii(std::string text)
      {
         for(char &c: text)
            if(c >= 'A' && c <= 'Z')
               c = static_cast<char>(c - 'A' + 'a');
         return text;
      }

      // The pointer is borrowed from the model's list, so it must not be kept beyond the
      // selection's life there. Empty entries are passed over.
      iViewSelection *FirstOfType(iBaseGraphModel *model, TProcessType type)
      {
         if(model == nullptr)
            return nullptr;
         for(auto const &selection: model->GetSelections())
            if(selection && selection->GetProcessType() == type)
               return selection.get();
         return nullptr;
      }

      // Rows from start to stop, the stop held at the file's last line (a
      // whole column runs "to the end").
      void ReadRows(iViewFile &file, std::uint32_t start, std::uint32_t stop, std::int32_t speed_column,
         std::int32_t direction_column, TWindRoseCounts &rose)
      {
         stop = std::min(stop, file.GetTotalLines());
         if(start < 1)
            start = 1;
         // Also catches a file without lines, where stop is 0 and start is 1. The loop and the
         // unsigned subtractions below need start <= stop.
         if(stop < start)
            return;
         TBusyScope busy("Wind Rose", static_cast<std::int64_t>(stop) - start + 1);
         // The end test sits at the bottom because a row <= stop condition would never fail for
         // the largest 32-bit stop: row would wrap to 0.
         for(std::uint32_t row = start;; ++row)
         {
            double const speed = file.GetElementDouble(row, speed_column);
            double const direction = file.GetElementDouble(row, direction_column);
            if(!std::isnan(speed) && !std::isnan(direction))
               rose.AddWindVector(speed, direction);
            // Goes by the file's row number, not by rows read: a start at 1000 first reports at
            // row 1024, with 25 rows done.
            if((row & 1023) == 0)
               busy.Step(static_cast<std::int64_t>(row) - start + 1);
            if(row == stop)
               break;
         }
      }
   }

   TUnits WindRoseUnitsOf(std::string const &units)
   {
      std::string const lower = LowerAscii(units);
      if(lower == "m/s")
         return unMetric;
      if(lower == "knots")
         return unKnots;
      return unStandard;
   }

   iViewSelection *WindSpeedSelectionOf(iBaseGraphModel *model)
   {
      return FirstOfType(model, ptWindSpeed);
   }

   iViewSelection *WindDirectionSelectionOf(iBaseGraphModel *model)
   {
      return FirstOfType(model, ptWindDirection);
   }

   bool FillWindRose(iBaseGraphModel *model, TWindRoseCounts &rose)
   {
      if(model == nullptr || model->GetSelections().empty())
         return false;
      // Cleared once a selection is known to exist but before the other checks, so the early
      // returns of true leave no old counts behind.
      rose.Clear();
      iViewSelection *const first = model->GetSelections().front().get();
      iProcessFieldInfo *const info = first->GetProcessInfo();
      if(info != nullptr && info->GetProcessType() == ptWindVector)
      {
         iViewFile *const file = first->GetViewFile();
         if(file == nullptr)
            return true;
         auto const column = static_cast<std::int32_t>(first->GetStartColumn());
         rose.SetUnits(WindRoseUnitsOf(file->GetFieldUnits(column)));
         ReadRows(*file, first->GetStartRow(), first->GetStopRow(), column, column + 2, rose);
         return true;
      }
      iViewSelection *const speed = WindSpeedSelectionOf(model);
      iViewSelection *const direction = WindDirectionSelectionOf(model);
      if(speed == nullptr || direction == nullptr || speed->GetViewFile() == nullptr)
         return true;
      // The direction selection gives only its column; the file and the rows are those of the
      // speed selection.
      ReadRows(*speed->GetViewFile(), speed->GetStartRow(), speed->GetStopRow(),
         static_cast<std::int32_t>(speed->GetStartColumn()), static_cast<std::int32_t>(direction->GetStartColumn()), rose);
      return true;
   }

   iViewFile *TWindRoseRange::File() const
   {
      return FSpeed != nullptr ? FSpeed->GetViewFile() : nullptr;
   }

   std::uint32_t TWindRoseRange::LastRow() const
   {
      iViewFile *const file = File();
      // At least 1 even for an empty file, because Bounded clamps between 1 and this value and
      // std::clamp is undefined with its bounds reversed.
      return file != nullptr ? std::max<std::uint32_t>(file->GetTotalLines(), 1) : 1;
   }

   std::uint32_t TWindRoseRange::Bounded(std::uint32_t row) const
   {
      return std::clamp<std::uint32_t>(row, 1, LastRow());
   }

   void TWindRoseRange::BeginRecord(std::uint32_t record)
   {
      if(FSpeed == nullptr || File() == nullptr)
         return;
      // The direction selection then copies the row read back from the speed selection, so the two
      // agree. Start and stop are not compared here or in EndRecord; that is left to Validate.
      FSpeed->SetStartRow(Bounded(File()->GetRowIndex(record)));
      if(FDirection != nullptr)
         FDirection->SetStartRow(FSpeed->GetStartRow());
   }

   void TWindRoseRange::EndRecord(std::uint32_t record)
   {
      if(FSpeed == nullptr || File() == nullptr)
         return;
      FSpeed->SetStopRow(Bounded(File()->GetRowIndex(record)));
      if(FDirection != nullptr)
         FDirection->SetStopRow(FSpeed->GetStopRow());
   }

   void TWindRoseRange::InitialDateTime(TDateTime when, bool from_date)
   {
      if(FSpeed == nullptr || File() == nullptr)
         return;
      std::uint32_t const row = Bounded(File()->GetRowIndex(when));
      FSpeed->SetStartRow(row);
      std::uint32_t const stop = FSpeed->GetStopRow();
      // A start past the stop is pulled back to it: with the stop at 500, a time that falls on row
      // 620 gives 500.
      if(row > stop || (from_date && row >= stop))
      {
         FSpeed->SetStartRow(stop);
         if(FDirection != nullptr)
            FDirection->SetStartRow(stop);
      }
   }

   void TWindRoseRange::EndingDateTime(TDateTime when)
   {
      if(FSpeed == nullptr || File() == nullptr)
         return;
      FSpeed->SetStopRow(Bounded(File()->GetRowIndex(when)));
      if(FDirection != nullptr)
         FDirection->SetStopRow(FSpeed->GetStopRow());
      Validate();
   }

   void TWindRoseRange::RecordSpan(std::int64_t rows)
   {
      if(!BothAssigned())
         return;
      // The inverse of the span in View, stop - start: start 10 and 5 rows give stop 15, which
      // covers six rows. A negative count is taken as 0, and the sum is made in 64 bits so that it
      // can pass the 32-bit range before it is clamped.
      std::int64_t const stop = std::clamp<std::int64_t>(FSpeed->GetStartRow() + std::max<std::int64_t>(rows, 0), 1, LastRow());
      FSpeed->SetStopRow(static_cast<std::uint32_t>(stop));
      FDirection->SetStopRow(FSpeed->GetStopRow());
   }

   bool TWindRoseRange::TimeSpan(std::int64_t milliseconds)
   {
      if(!BothAssigned() || File() == nullptr)
         return true;
      iViewFile &file = *File();
      std::uint32_t const start = FSpeed->GetStartRow();
      // A TDateTime counts days, so milliseconds are divided by those in a day: 21600000 is 0.25,
      // or six hours.
      TDateTime const end = file.GetTimeStamp(start) + static_cast<double>(milliseconds) / 86400000.0;
      std::uint32_t const row = file.GetRowIndex(end);
      bool moved = true;
      // Only a row beyond the start moves the stop, held at the last line. Otherwise the stop
      // stays and the result is false.
      if(start < row)
         FSpeed->SetStopRow(row < file.GetTotalLines() ? row : file.GetTotalLines());
      else
         moved = false;
      FDirection->SetStopRow(FSpeed->GetStopRow());
      return moved;
   }

   void TWindRoseRange::Validate()
   {
      for(iViewSelection *const selection: {FSpeed, FDirection})
         if(selection != nullptr && selection->GetStartRow() >= selection->GetStopRow())
            selection->SetStopRow(selection->GetStartRow());
   }

   std::optional<TWindRoseRangeView> TWindRoseRange::View() const
   {
      iViewFile *const file = File();
      if(FSpeed == nullptr || file == nullptr)
         return std::nullopt;
      std::uint32_t const start = Bounded(FSpeed->GetStartRow());
      std::uint32_t const stop = Bounded(FSpeed->GetStopRow());
      TWindRoseRangeView view;
      view.BeginRecord = file->GetRecordNumber(start);
      view.EndRecord = file->GetRecordNumber(stop);
      view.StartTime = file->GetTimeStamp(start);
      view.StopTime = file->GetTimeStamp(stop);
      if(start < stop)
         view.RecordSpan = static_cast<std::int64_t>(stop) - start;
      double const ms = std::nearbyint((view.StopTime - view.StartTime) * 86400000.0);
      // Casting a NaN or an out-of-range double to an integer is undefined, so non-finite spans
      // become 0 and the rest are held at 9e18, just inside the 64-bit limit.
      view.SpanMilliseconds = std::isfinite(ms) ? static_cast<std::int64_t>(std::clamp(ms, -9e18, 9e18)) : 0;
      return view;
   }
}
