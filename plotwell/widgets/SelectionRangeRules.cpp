/*
 * Edits the row range of a working copy of a selection and then applies it to the real one. Each
 * edit turns a control value, typed text or picked time into a row, writes it to the copy and
 * returns an answer: Mirror asks for the controls to be refreshed, Backset and Span carry
 * corrected values back. Rows are computed in 64 bits and narrowed by Row, so sums cannot wrap.
 * ApplySelectionRange validates the copy, transfers it to the selection and notifies the
 * observers.
 */
#include "plotwell/widgets/SelectionRangeRules.h"

#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   namespace
   {
      constexpr std::int64_t NoNumber = 4294967295;

      // Clamps before narrowing, so -5 becomes row 0 instead of wrapping to a huge row.
      std::uint32_t Row(std::int64_t row) noexcept
      {
         return static_cast<std::uint32_t>(std::clamp<std::int64_t>(row, 0, NoNumber));
      }
   }

   std::optional<std::uint32_t> ReadTypedNumber(std::string_view text)
   {
      std::int64_t value = 0;
      if(!TryStrToInt64(text, value))
         return std::nullopt;
      // 4294967295 and above read as 0, while 4294967294 is still taken as typed. Text that is no
      // number gives no value at all.
      if(value >= NoNumber)
         return 0u;
      return static_cast<std::uint32_t>(value);
   }

   // The date's own time and the time's own day are dropped: 45000.75 with 2.25 gives 45000.25.
   TDateTime PickedDateTime(TDateTime date, TDateTime time)
   {
      // Whole days and day fraction as the pickers themselves split values.
      return std::trunc(date) + (time - std::trunc(time));
   }

   void CopySelectionSettings(iViewSelection *from, iViewSelection *to)
   {
      if(from == nullptr || to == nullptr)
         return;
      to->SetViewFile(from->GetViewFile());
      to->SetStartRow(from->GetStartRow());
      to->SetStopRow(from->GetStopRow());
      to->SetColumnIndex(from->GetColumnIndex());
      to->SetSelectionType(from->GetSelectionType());
      to->SetStartColumn(from->GetStartColumn());
      to->SetStopColumn(from->GetStopColumn());
      // Not the chart series: a selection given one pushes its own drawing
      // settings onto it, and the copy's are not the graph's.
   }

   void ValidateSelection(iViewSelection *selection)
   {
      // Keeps the stop row after the start row: start 7 with stop 7 or less becomes 7 to 8.
      if(selection != nullptr && selection->GetStartRow() >= selection->GetStopRow())
         selection->SetStopRow(selection->GetStartRow() + 1);
   }

   iViewFile *SelectionRangeRules::File() const { return FCopy != nullptr ? FCopy->GetViewFile() : nullptr; }

   std::uint32_t SelectionRangeRules::TotalLines() const
   {
      iViewFile *const file = File();
      return file != nullptr ? file->GetTotalLines() : 0;
   }

   // Common entry of the record edits. A control's value is used as it is; typed text is parsed
   // and converted by from_typed, and the result is also stored in Backset. No value means nothing
   // to change, be it for a missing file, another source or unreadable text. A returned value
   // therefore guarantees that FCopy and its file exist, which the callers rely on.
   template <class F>
   std::optional<std::int64_t> SelectionRangeRules::Changed(int source, std::int64_t value, std::string_view typed,
      F &&from_typed, TRangeAnswer &answer)
   {
      if(File() == nullptr)
         return std::nullopt;
      if(source == SourceControl)
         return value;
      if(source != SourceTyped)
         return std::nullopt;
      std::optional<std::uint32_t> const number = ReadTypedNumber(typed);
      if(!number)
         return std::nullopt;
      std::int64_t const result = from_typed(*number);
      answer.Backset = result;
      return result;
   }

   TRangeAnswer SelectionRangeRules::BeginRecord(int source, std::int64_t value, std::string_view typed)
   {
      TRangeAnswer answer;
      std::optional<std::int64_t> const start = Changed(source, value, typed,
         [this](std::uint32_t record) { return File()->GetRowIndex(record); }, answer);
      if(!start)
         return answer;
      FCopy->SetStartRow(Row(*start));
      // Moving the start to or past the stop pushes the stop along: start 10 with stop 10 gives 10
      // to 11.
      if(FCopy->GetStartRow() >= FCopy->GetStopRow())
         FCopy->SetStopRow(FCopy->GetStartRow() + 1);
      answer.Mirror = true;
      return answer;
   }

   TRangeAnswer SelectionRangeRules::EndRecord(int source, std::int64_t value, std::string_view typed)
   {
      TRangeAnswer answer;
      std::optional<std::int64_t> const stop = Changed(source, value, typed,
         [this](std::uint32_t record) {
            iViewFile *const file = File();
            // A typed record beyond the file is cut to the record number of the last line before
            // it is turned into a row.
            return file->GetRowIndex(std::min(record, file->GetRecordNumber(file->GetTotalLines())));
         },
         answer);
      if(!stop)
         return answer;
      FCopy->SetStopRow(Row(*stop));
      // The stop row is written even when it is not after the start, but the controls are mirrored
      // only for a range in order.
      answer.Mirror = FCopy->GetStartRow() < FCopy->GetStopRow();
      return answer;
   }

   TRangeAnswer SelectionRangeRules::RecordSpan(int source, std::int64_t value, std::string_view typed)
   {
      TRangeAnswer answer;
      std::optional<std::int64_t> const span =
         Changed(source, value, typed, [](std::uint32_t number) { return std::int64_t{number}; }, answer);
      if(!span)
         return answer;
      std::int64_t const start = FCopy->GetStartRow();
      // The span has no bound of its own: the stop row stays within the file.
      std::int64_t const stop = std::min<std::int64_t>(start + *span - 1, TotalLines());
      if(start < stop)
         FCopy->SetStopRow(Row(stop));
      answer.Mirror = true;
      return answer;
   }

   // Shared path of the date and time edits: finds the row of the picked moment and lets apply
   // write the copy. Mirror is set whatever apply decides, so a picker whose value was refused is
   // refreshed too.
   template <class F>
   TRangeAnswer SelectionRangeRules::AtRowOf(TDateTime picked, F &&apply)
   {
      TRangeAnswer answer;
      iViewFile *const file = File();
      if(file == nullptr)
         return answer;
      apply(file->GetRowIndex(picked), answer);
      answer.Mirror = true;
      return answer;
   }

   TRangeAnswer SelectionRangeRules::InitialDateTime(TDateTime picked)
   {
      return AtRowOf(picked, [this](std::uint32_t row, TRangeAnswer &) {
         // The start is held at the stop row at the latest; here the two may be equal.
         FCopy->SetStartRow(std::min(row, FCopy->GetStopRow()));
      });
   }

   TRangeAnswer SelectionRangeRules::EndingDate(TDateTime picked)
   {
      return AtRowOf(picked, [this](std::uint32_t row, TRangeAnswer &) {
         // A date at or before the start row leaves the range unchanged, whereas EndingTime moves
         // the start back.
         if(FCopy->GetStartRow() < row)
            FCopy->SetStopRow(row);
      });
   }

   TRangeAnswer SelectionRangeRules::EndingTime(TDateTime picked)
   {
      return AtRowOf(picked, [this](std::uint32_t row, TRangeAnswer &) {
         if(FCopy->GetStartRow() < row)
            FCopy->SetStopRow(row);
         else if(row > 1)
         {
            // The range becomes the two rows ending at the picked one: with start 20, a time at
            // row 12 gives 11 to 12. Rows 0 and 1 have no room before them and give 1 to 2.
            FCopy->SetStartRow(row - 1);
            FCopy->SetStopRow(row);
         }
         else
         {
            FCopy->SetStartRow(1);
            FCopy->SetStopRow(2);
         }
      });
   }

   TRangeAnswer SelectionRangeRules::TimeSpan(std::int64_t milliseconds)
   {
      // TDateTime counts in days, so the milliseconds are divided by those of a day: 43200000 adds
      // half a day to the start time.
      TDateTime const until = StartTime() + static_cast<double>(milliseconds) / MSecsPerDay;
      return AtRowOf(until, [this](std::uint32_t row, TRangeAnswer &answer) {
         std::uint32_t const start = FCopy->GetStartRow(), total = TotalLines();
         if(start < row)
            FCopy->SetStopRow(std::min(row, total));
         else
         {
            // A span too short to reach another row is stretched to the next row, within the file.
            // Span then reports the time this range really covers, read after the new stop is set.
            FCopy->SetStopRow(Row(std::min<std::int64_t>(std::int64_t{start} + 1, total)));
            answer.Span = SpanMilliseconds();
         }
      });
   }

   std::string SelectionRangeRules::RecordText(std::int64_t row) const
   {
      iViewFile *const file = File();
      return file != nullptr ? IntToStr(file->GetRecordNumber(Row(row))) : std::string();
   }

   std::int64_t SelectionRangeRules::Rows() const
   {
      // Widened before subtracting, so a stop before the start gives zero or a negative count, not
      // a wrapped one.
      return FCopy != nullptr ? std::int64_t{FCopy->GetStopRow()} - FCopy->GetStartRow() + 1 : 0;
   }

   TDateTime SelectionRangeRules::StartTime() const
   {
      iViewFile *const file = File();
      return file != nullptr ? file->GetTimeStamp(FCopy->GetStartRow()) : 0;
   }

   TDateTime SelectionRangeRules::StopTime() const
   {
      iViewFile *const file = File();
      return file != nullptr ? file->GetTimeStamp(FCopy->GetStopRow()) : 0;
   }

   std::int64_t SelectionRangeRules::SpanMilliseconds() const
   {
      double const span = std::round((StopTime() - StartTime()) * MSecsPerDay);
      // A span no picker holds (a broken stamp) shows as none.
      return std::isfinite(span) && std::fabs(span) < 9.2e18 ? static_cast<std::int64_t>(span) : 0;
   }

   void ApplySelectionRange(iViewSelection &copy, iViewSelection &selection, TObject *sender,
      std::function<void()> const &mirror)
   {
      ValidateSelection(&copy);
      CopySelectionSettings(&copy, &selection);
      // The selection is checked again after the transfer, so the notifications below start from a
      // stop row after the start row.
      if(selection.GetStopRow() <= selection.GetStartRow())
         selection.SetStopRow(selection.GetStartRow() + 1);
      if(iViewController *const controller = ViewControl())
         controller->NotifySubscribers(sender, ViewMessage::Redraw, 0);
      if(mirror)
         mirror();
      iViewFile *const file = selection.GetViewFile();
      // A column selection that no longer covers the whole file becomes a segment: of 100 lines, 1
      // to 100 stays a column, 1 to 50 does not. The copy keeps its type, as this runs after the
      // transfer.
      if(selection.GetSelectionType() == stColumn && file != nullptr &&
         (selection.GetStartRow() > 1 || selection.GetStopRow() < file->GetTotalLines()))
         selection.SetSelectionType(stColumnSegment);
      if(file != nullptr)
      {
         TPositionUpdate update{file, selection.GetStartRow()};
         // The tag is the address of a local variable, so an observer may read it only during this
         // call.
         file->NotifySubscribers(sender, ViewFileMessage::PositionChanged, reinterpret_cast<TObserverTag>(&update));
      }
   }

   void MoveRowSelection(iViewSelection &selection, std::uint32_t row)
   {
      // A row selection's row index, start and stop row are its record's.
      selection.SetRowIndex(static_cast<std::int32_t>(row));
      selection.SetStartRow(row);
      selection.SetStopRow(row);
   }
}
