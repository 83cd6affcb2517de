#ifndef PLOTWELL_WIDGETS_SELECTIONRANGERULES_H
#define PLOTWELL_WIDGETS_SELECTIONRANGERULES_H

#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Plotwell
{
   class iViewFile;
   class iViewSelection;

   // A record number typed into a spin edit: a 64-bit whole number taken
   // as 32 bits unsigned, where 4294967295 and above give 0 and a negative
   // number wraps (modulo 2^32). None when the text is no whole number.
   std::optional<std::uint32_t> ReadTypedNumber(std::string_view text);

   // The date of one picker with the time of day of the other.
   TDateTime PickedDateTime(TDateTime date, TDateTime time);

   // What the selection definition dialog carries between a selection and
   // its working copy: file, start and stop row, column index, kind, start
   // and stop column. The chart series stays with the selection.
   void CopySelectionSettings(iViewSelection *from, iViewSelection *to);

   // A stop row at or before the start row becomes start + 1.
   void ValidateSelection(iViewSelection *selection);

   // What a change of one control of the range dialog asks of the others.
   struct TRangeAnswer
   {
      // Every other control shows the working copy again.
      bool Mirror = false;
      // The changed spin edit holds this value, set without a change.
      std::optional<std::int64_t> Backset;
      // The interval picker shows this span (ms), set without a change.
      std::optional<std::int64_t> Span;
   };

   // The range dialog's rules over its working copy of a selection: rows
   // by record number, by date and time and by span, kept within the
   // file's rows where the rules say so. Rows are the file's (from 1); the
   // spin edits hold rows and show record numbers. Without a working copy,
   // or one without a file, nothing changes. GUI thread only.
   class SelectionRangeRules
   {
   public:
      // Change sources of the spin edits: a step, Enter or leaving the
      // field; typing.
      static constexpr int SourceControl = 0;
      static constexpr int SourceTyped = 1;

      void SetCopy(iViewSelection *copy) noexcept { FCopy = copy; }
      iViewSelection *Copy() const noexcept { return FCopy; }

      // value: the spin edit's; typed: its text.
      TRangeAnswer BeginRecord(int source, std::int64_t value, std::string_view typed);
      TRangeAnswer EndRecord(int source, std::int64_t value, std::string_view typed);
      TRangeAnswer RecordSpan(int source, std::int64_t value, std::string_view typed);
      TRangeAnswer InitialDateTime(TDateTime picked);
      // An ending date at or before the start leaves the rows; an ending
      // time there moves the whole selection to the row before it.
      TRangeAnswer EndingDate(TDateTime picked);
      TRangeAnswer EndingTime(TDateTime picked);
      TRangeAnswer TimeSpan(std::int64_t milliseconds);

      // What the controls show of the copy.
      std::string RecordText(std::int64_t row) const;
      std::int64_t Rows() const;
      TDateTime StartTime() const;
      TDateTime StopTime() const;
      // From the start row's time stamp to the stop row's, in whole ms.
      std::int64_t SpanMilliseconds() const;
      std::uint32_t TotalLines() const;

   private:
      iViewFile *File() const;
      // The row or span a spin edit's change gives: its value for a step,
      // the typed number through from_typed (also the value to backset) for
      // typing; none otherwise, and for text that is no whole number.
      template <class F>
      std::optional<std::int64_t> Changed(int source, std::int64_t value, std::string_view typed, F &&from_typed,
         TRangeAnswer &answer);
      // A picker's change: apply takes the row at the picked time; every
      // other control then shows the copy.
      template <class F>
      TRangeAnswer AtRowOf(TDateTime picked, F &&apply);

      iViewSelection *FCopy = nullptr;
   };

   // Apply: the working copy, validated, goes into the selection, whose
   // stop row then lies beyond its start; 192 goes out through the
   // controller; mirror shows the selection; a whole column that no longer
   // spans the file becomes a column segment; the file moves its grid to
   // the start row (200). sender is the dialog.
   void ApplySelectionRange(iViewSelection &copy, iViewSelection &selection, TObject *sender,
      std::function<void()> const &mirror);

   // The row dialog: the row selection moves to the row, its record's.
   void MoveRowSelection(iViewSelection &selection, std::uint32_t row);
}

#endif
