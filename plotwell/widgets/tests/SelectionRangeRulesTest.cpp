/*
 * Checks the rules that turn input from the range controls into start and stop rows, and the step
 * that applies the result to the real selection. The rules work on a copy, so the graph's
 * selection stays untouched until ApplySelectionRange runs. Each call returns an answer that says
 * whether the other controls need refreshing and which value, if any, goes back into the edited
 * one. Rows count from 1 and the file's records from 0, so a typed record number is one less than
 * its row.
 */
#include "plotwell/widgets/SelectionRangeRules.h"

#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/TObserver.h"

#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ViewStandIns.h"

#include <gtest/gtest.h>

using namespace Plotwell;
using testsupport::plotwell::ControllerStandIn;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   // With this source the number argument counts and is already a row; with the typed source the
   // text is read and the number is ignored. The cases pass 0 or an empty text for the unused one.
   constexpr int Step = SelectionRangeRules::SourceControl;
   constexpr int Typed = SelectionRangeRules::SourceTyped;
   // Times are counted in days, so a second is 1/86400.
   constexpr TDateTime Second = 1.0 / 86400;

   // What the file tells its observers.
   struct FileListener: TObserver
   {
      FileListener() { SetSubscribedMessages({ViewFileMessage::PositionChanged}); }
      void ObserverNotify(TObject *sender, std::uint32_t, TObserverTag tag) override
      {
         senders.push_back(sender);
         // The tag carries a pointer to the update. It is copied here, since nothing promises that
         // the sender keeps it alive after the call.
         positions.push_back(*reinterpret_cast<TPositionUpdate const *>(tag));
      }
      std::vector<TObject *> senders;
      std::vector<TPositionUpdate> positions;
   };

   // A 100-row file whose records count from 0 and whose rows are one
   // second apart; the working copy of rows 10 to 20.
   struct RangeRules: testing::Test
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat", ftTOA5};
      TViewSelection copy;
      SelectionRangeRules rules;

      RangeRules()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "Batt"});
         file.SetLines(100);
         file.first_time = 43831;   // 2020-01-01
         file.time_step = Second;
         copy.SetViewFile(&file);
         copy.SetSelectionType(stColumnSegment);
         Rows(10, 20);
         rules.SetCopy(&copy);
      }

      void Rows(std::uint32_t start, std::uint32_t stop)
      {
         copy.SetStartRow(start);
         copy.SetStopRow(stop);
      }
      std::pair<std::uint32_t, std::uint32_t> Rows() { return {copy.GetStartRow(), copy.GetStopRow()}; }
      TDateTime TimeOf(std::uint32_t row) { return file.GetTimeStamp(row); }
   };

   using RowPair = std::pair<std::uint32_t, std::uint32_t>;

   TEST(TypedNumber, WholeNumbersAreTakenAs32BitsUnsigned)
   {
      struct Case
      {
         char const *text;
         std::optional<std::uint32_t> number;
      };
      // Text is read as a signed 64-bit number and then cut to 32 bits. Negative input wraps, so
      // -1 gives 4294967295 and -4294967297, one below -2^32, gives the same. Positive input from
      // 4294967295 upwards gives 0. The last row is 2^63, which no longer fits 64 signed bits and
      // counts as no number.
      Case const cases[] = {
         {"12", 12u}, {"0", 0u}, {"4294967294", 4294967294u}, {"4294967295", 0u}, {"99999999999", 0u},
         {"-1", 4294967295u}, {"-4294967297", 4294967295u}, {"-5", 4294967291u}, {"", std::nullopt},
         {"12a", std::nullopt}, {"1.5", std::nullopt}, {"9223372036854775808", std::nullopt},
      };
      for(Case const &c: cases)
         EXPECT_EQ(ReadTypedNumber(c.text), c.number) << '"' << c.text << '"';
   }

   TEST(PickedTime, TheDateOfOnePickerWithTheTimeOfTheOther)
   {
      // Each value carries a part that must be ignored: 13:00 in the date and 36000 days in the
      // time. The result is day 43831 at 06:30, within about a tenth of a millisecond.
      TDateTime const date = 43831 + 13.0 / 24, time = 36000 + 6.5 / 24;
      EXPECT_NEAR(PickedDateTime(date, time), 43831 + 6.5 / 24, 1e-9);
   }

   TEST_F(RangeRules, ABeginRecordAfterTheStopMovesTheStopOneFurther)
   {
      TRangeAnswer answer = rules.BeginRecord(Typed, 0, "29");   // record 29 is row 30
      EXPECT_EQ(Rows(), RowPair(30, 31));
      EXPECT_TRUE(answer.Mirror);
      EXPECT_EQ(answer.Backset, 30);

      // Row 5 lies before the stop, so the stop stays at 31.
      answer = rules.BeginRecord(Typed, 0, "4");
      EXPECT_EQ(Rows(), RowPair(5, 31));
      // A step value is a row, not a record. Row 31 equals the stop, and that is already enough to
      // push the stop on to 32.
      answer = rules.BeginRecord(Step, 31, "");
      EXPECT_EQ(Rows(), RowPair(31, 32));
      EXPECT_FALSE(answer.Backset);

      answer = rules.BeginRecord(Typed, 0, "x12");
      EXPECT_EQ(Rows(), RowPair(31, 32)) << "text that is no number changes nothing";
      EXPECT_FALSE(answer.Mirror);
   }

   TEST_F(RangeRules, AnEndRecordAboveTheLastGivesTheLastRow)
   {
      // Record 500 would be row 501; the file ends at row 100, which is also the value handed back
      // to the control.
      TRangeAnswer answer = rules.EndRecord(Typed, 0, "500");
      EXPECT_EQ(Rows(), RowPair(10, 100));
      EXPECT_TRUE(answer.Mirror);
      EXPECT_EQ(answer.Backset, 100);
      answer = rules.EndRecord(Step, 50, "");
      EXPECT_EQ(Rows(), RowPair(10, 50));
   }

   TEST_F(RangeRules, AnEndBeforeTheBeginIsTakenAndApplyMakesItStartPlusOne)
   {
      // Record 3 is row 4, before the start at 10. The reversed pair is kept in the copy, and it
      // is ApplySelectionRange that turns it into 10 to 11 on the real selection.
      TRangeAnswer const answer = rules.EndRecord(Typed, 0, "3");
      EXPECT_EQ(Rows(), RowPair(10, 4));
      EXPECT_FALSE(answer.Mirror) << "the other fields are not refreshed";

      TViewSelection selection;
      selection.SetViewFile(&file);
      CopySelectionSettings(&copy, &selection);
      ApplySelectionRange(copy, selection, nullptr, {});
      EXPECT_EQ(selection.GetStartRow(), 10u);
      EXPECT_EQ(selection.GetStopRow(), 11u);
   }

   TEST_F(RangeRules, ARecordSpanMovesTheStopWithinTheFile)
   {
      struct Case
      {
         int source;
         std::int64_t value;
         char const *typed;
         RowPair rows;
         std::optional<std::int64_t> backset;
      };
      // The stop becomes start + span - 1: 10 + 5 - 1 = 14. Spans of 0 and 1 leave the stop alone.
      // The largest span would overflow 32 bits when added to the start, yet has to end at the
      // last row. A typed -1 is read as that same number and is handed back in that form.
      Case const cases[] = {
         {Step, 5, "", {10, 14}, std::nullopt},
         {Step, 1, "", {10, 20}, std::nullopt},
         {Step, 0, "", {10, 20}, std::nullopt},
         {Step, 4294967295, "", {10, 100}, std::nullopt},
         {Typed, 0, "7", {10, 16}, 7},
         {Typed, 0, "-1", {10, 100}, 4294967295},
      };
      for(Case const &c: cases)
      {
         Rows(10, 20);
         TRangeAnswer const answer = rules.RecordSpan(c.source, c.value, c.typed);
         EXPECT_EQ(Rows(), c.rows) << c.value << " " << c.typed;
         EXPECT_EQ(answer.Backset, c.backset) << c.value << " " << c.typed;
         EXPECT_TRUE(answer.Mirror);
      }
   }

   TEST_F(RangeRules, ATimeSpanOfZeroGivesOneMoreRowAndItsSpan)
   {
      // A selection of no length is not accepted while another row follows: the stop becomes row
      // 11, and the span of one second is returned so that the picker can show it. At row 100
      // there is no further row, so the span stays 0.
      TRangeAnswer answer = rules.TimeSpan(0);
      EXPECT_EQ(Rows(), RowPair(10, 11));
      EXPECT_EQ(answer.Span, 1000);
      EXPECT_TRUE(answer.Mirror);

      Rows(100, 100);
      answer = rules.TimeSpan(0);
      EXPECT_EQ(Rows(), RowPair(100, 100)) << "at most the last row";
      EXPECT_EQ(answer.Span, 0);

      Rows(10, 20);
      // Three seconds at one row a second move the stop three rows past the start. One day, below,
      // runs past the end and stops at row 100.
      answer = rules.TimeSpan(3000);
      EXPECT_EQ(Rows(), RowPair(10, 13));
      EXPECT_FALSE(answer.Span) << "the picker keeps its own span";
      rules.TimeSpan(86400000);
      EXPECT_EQ(Rows(), RowPair(10, 100));
   }

   TEST_F(RangeRules, AnEndingTimeAtOrBeforeTheStartMovesTheSelectionBeforeIt)
   {
      Rows(5, 20);
      // The time of row 5 is the start itself, so that row becomes the stop and the start drops to
      // 4. Before row 1 there is nothing to drop to, so the next case ends at rows 1 to 2.
      rules.EndingTime(TimeOf(5));
      EXPECT_EQ(Rows(), RowPair(4, 5));
      Rows(1, 20);
      rules.EndingTime(TimeOf(1) - Second / 4);
      EXPECT_EQ(Rows(), RowPair(1, 2));
      Rows(5, 20);
      rules.EndingTime(TimeOf(30));
      EXPECT_EQ(Rows(), RowPair(5, 30));
   }

   TEST_F(RangeRules, AnEndingDateAtOrBeforeTheStartLeavesTheRows)
   {
      // Unlike an ending time, a date at or before the start changes no rows. The refresh is still
      // requested, so that the control returns to the date in force.
      TRangeAnswer const answer = rules.EndingDate(TimeOf(3));
      EXPECT_EQ(Rows(), RowPair(10, 20));
      EXPECT_TRUE(answer.Mirror);
      rules.EndingDate(TimeOf(60));
      EXPECT_EQ(Rows(), RowPair(10, 60));
   }

   TEST_F(RangeRules, AnInitialTimeBeyondTheStopStopsThere)
   {
      rules.InitialDateTime(TimeOf(15));
      EXPECT_EQ(Rows(), RowPair(15, 20));
      // The start is held at the stop, row 20, whereas a begin record past the stop would push the
      // stop further.
      rules.InitialDateTime(TimeOf(70));
      EXPECT_EQ(Rows(), RowPair(20, 20));
   }

   TEST_F(RangeRules, WhatTheControlsShowOfTheCopy)
   {
      EXPECT_EQ(rules.RecordText(10), "9");
      // Both ends count, so rows 10 to 20 are 11 rows, but there are just ten one-second steps
      // between them, hence 10000 milliseconds below.
      EXPECT_EQ(rules.Rows(), 11);
      EXPECT_EQ(rules.SpanMilliseconds(), 10000);
      EXPECT_DOUBLE_EQ(rules.StartTime(), TimeOf(10));

      // Without a copy set, calls must do no harm: texts are empty and answers ask for no refresh.
      SelectionRangeRules none;
      EXPECT_EQ(none.RecordText(10), "");
      EXPECT_FALSE(none.BeginRecord(Typed, 0, "5").Mirror);
      EXPECT_FALSE(none.TimeSpan(0).Mirror);
   }

   TEST_F(RangeRules, ApplyTurnsAShortenedWholeColumnIntoASegmentAndMovesTheGrid)
   {
      FileListener listener;
      file.Subscribe(&listener);
      TObject dialog;
      for(bool shortened: {false, true})
      {
         TViewSelection selection;
         selection.SetViewFile(&file);
         selection.SetSelectionType(stColumn);
         selection.SetStartRow(1);
         // A stop at the end of the file is an open marker, which applying resolves to the real
         // last row, 100. With the start still at 1 the selection stays a whole column; once the
         // start has moved to 5 it becomes a segment.
         selection.SetStopRow(TViewSelection::ToEndOfFile);
         CopySelectionSettings(&selection, &copy);
         if(shortened)
            rules.BeginRecord(Step, 5, "");
         // The controller keeps its messages across both passes, so the count before applying is
         // the base. The callback must find exactly one redraw more, which fixes the order: redraw
         // first, then mirror.
         std::size_t const redraws = controller.TagsOf(ViewMessage::Redraw).size();
         bool mirrored_after_redraw = false;
         ApplySelectionRange(copy, selection, &dialog, [&] {
            mirrored_after_redraw = controller.TagsOf(ViewMessage::Redraw).size() == redraws + 1;
         });
         EXPECT_TRUE(mirrored_after_redraw);
         EXPECT_EQ(selection.GetSelectionType(), shortened ? stColumnSegment : stColumn);
         EXPECT_EQ(selection.GetStartRow(), shortened ? 5u : 1u);
         EXPECT_EQ(selection.GetStopRow(), 100u);
         ASSERT_FALSE(listener.positions.empty());
         EXPECT_EQ(listener.positions.back().ViewFile, &file);
         EXPECT_EQ(listener.positions.back().Position, selection.GetStartRow());
         EXPECT_EQ(listener.senders.back(), &dialog);
      }
      // The listener is a local and is destroyed before the file, so it has to be taken off the
      // file's list here.
      file.UnSubscribe(&listener);
   }

   TEST_F(RangeRules, TheCopyLeavesTheGraphsSeriesAsItIs)
   {
      Chart::Chart chart;
      Chart::Series &series = chart.AddSeries(Chart::SeriesKind::Line);
      TViewSelection selection;
      selection.SetViewFile(&file);
      selection.SetLineWidth(3);
      selection.SetPenStyle(psDash);
      selection.SetSeries(&series);
      TViewSelection working;
      CopySelectionSettings(&selection, &working);
      // The copy carries the settings but no series, so edits to it cannot reach the graph.
      // Applying it must in turn leave the selection's own series in place instead of overwriting
      // it with null.
      EXPECT_EQ(working.GetSeries(), nullptr);
      EXPECT_EQ(series.LinePen.Width.Get(), 3);
      ApplySelectionRange(working, selection, nullptr, {});
      EXPECT_EQ(selection.GetSeries(), &series);
      EXPECT_EQ(series.LinePen.Width.Get(), 3);
   }

   TEST(RowSelection, MovesRowIndexStartAndStopTogether)
   {
      testsupport::plotwell::SelectionStandIn selection;
      selection.selection_type = stRow;
      // A row selection is a single row, so start and stop have to equal the row index after a
      // move.
      MoveRowSelection(selection, 42);
      EXPECT_EQ(selection.row_index, 42);
      EXPECT_EQ(selection.start_row, 42u);
      EXPECT_EQ(selection.stop_row, 42u);
   }
}
