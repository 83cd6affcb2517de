/*
 * Checks how a line graph turns the rows of a data file into chart series, and how little it reads
 * again when the window moves. The fixtures put a file held in memory behind a graph model. A test
 * adds a selection, scrolls or refreshes its axis, and compares the rows shown, the points and the
 * number of cells read. Counters on the file and the axis keep running, so tests take a baseline
 * or reset them before the step they measure. The later tests use windows far wider than the plot,
 * whose series is an envelope with few points for many rows.
 */
#include "LineGraphFixture.h"

#include "plotwell/graphs/TSeriesDataText.h"
#include "plotwell/graphs/TSeriesEnvelope.h"
#include "plotwell/runtime/AsciiText.h"

#include "testsupport/plotwell/MessageServicesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace linegraph;

namespace
{
   // Cells that are not numbers at the rows given.
   void GapsAt(MemoryViewFile &file, std::set<std::uint32_t> rows)
   {
      // The set is captured by copy, because the file calls this function long after GapsAt has
      // returned. Rows not in the set read as their own number, so a point's Y tells which row it
      // came from.
      file.cell = [rows](std::uint32_t row, std::int32_t) {
         return rows.count(row) != 0 ? std::string("NAN?") : IntToStr(row);
      };
   }

   // A record axis of records records, made before the selection arrives.
   struct RecordAxis: LineGraph
   {
      // The cast below is to a reference, so an axis of another type throws std::bad_cast in the
      // constructor instead of leaving a null pointer for the tests to trip over.
      TAxisModel &axis;

      RecordAxis(): axis(dynamic_cast<TAxisModel &>(*model->AddAxis(&window.chart.AddCustomAxis(true))))
      {
         model->SetAxisType(atRecordNumberAxis);
         axis.SetGraphModel(model);
         axis.SetIndexType(itRecordNumber);
      }

      // Returns the new selection over rows 1 to 5000 of column 2. The record count has to be set
      // on the controller before Add, since the axis is expected to have that window size as soon
      // as the selection is in. The first check makes sure that the selection took the axis made
      // above and not one of its own.
      iViewSelection *AddWindow(std::uint32_t records)
      {
         controller.default_records = records;
         iViewSelection *const selection = Add(file, 2, 1, 5000);
         EXPECT_EQ(selection->GetAxisModel(), &axis);
         EXPECT_EQ(axis.GetGraphNumberOfRecords(), records);
         return selection;
      }
   };

   // X values are row numbers from 1, while labels are record numbers from 0: the point at index 9
   // is row 10 and carries the label 9. With 100 records the first window has no margin row, so
   // the rows shown are exactly 1 to 100.
   TEST_F(RecordAxis, FillsTheFirstWindowWithRecordLabels)
   {
      iViewSelection *const selection = AddWindow(100);
      Chart::Series &series = *selection->GetSeries();
      ASSERT_EQ(series.Count(), 100u);
      EXPECT_EQ(series.XValue(0), 1);
      EXPECT_EQ(series.XValue(99), 100);
      EXPECT_EQ(series.Label(9), "9");   // record numbers, which start at 0
      EXPECT_EQ(file.double_reads, 100u);
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 1u);
      EXPECT_EQ(selection->GetLastRowDisplayed(), 100u);
      EXPECT_EQ(series.Title.Get(), "Sel1");
      EXPECT_EQ(&series.ParentChart(), &window.chart);
      EXPECT_EQ(series.Tag, static_cast<void *>(selection));
   }

   struct BackCase
   {
      std::uint32_t back;   // records the window moves back
      // Expected growth of the axis's two delete counts: 600 leaving points go as one block, 300
      // go one at a time.
      std::size_t blocks, single;
   };

   class ScrollBack: public RecordAxis, public testing::WithParamInterface<BackCase>
   {
   };

   // Moves a window of 1000 records back over part of itself. For 600 records the first row goes
   // from 3000 to 2400, rows 2400 to 2999 are read, which makes 600 reads, and the 600 points past
   // the new last row leave from the end.
   TEST_P(ScrollBack, DropsTheLeavingPointsFromTheEnd)
   {
      iViewSelection *const selection = AddWindow(1000);
      Chart::Series &series = *selection->GetSeries();
      // The window starts one row before the position, so 3001 shows row 3000 first. That margin
      // row explains the difference of one in the checks that follow.
      axis.Scroll(3001.0);   // a new window: rebuilt
      ASSERT_EQ(selection->GetFirstRowDisplayed(), 3000u);
      std::uint32_t const last = selection->GetLastRowDisplayed();
      // The baselines are taken after the rebuild, so that its reads and deletions don't count
      // towards the scroll under test.
      TAxisModel::TDeleteCounts const before = axis.GetDeleteCounts();
      std::size_t const reads = file.double_reads;

      axis.Scroll(3001.0 - GetParam().back);
      EXPECT_EQ(axis.GetDeleteCounts().blocks - before.blocks, GetParam().blocks);
      EXPECT_EQ(axis.GetDeleteCounts().single - before.single, GetParam().single);
      // Only the entering rows were read, and the series is the new window.
      EXPECT_EQ(file.double_reads - reads, GetParam().back);
      std::uint32_t const first = selection->GetFirstRowDisplayed();
      EXPECT_EQ(first, 3000u - GetParam().back);
      EXPECT_EQ(selection->GetLastRowDisplayed(), last - GetParam().back);
      ASSERT_EQ(series.Count(), selection->GetLastRowDisplayed() - first + 1);
      // X has to rise by one from the first row without a break, which also shows that no row was
      // left out or added twice where old and new points meet.
      for(std::size_t i = 0; i < series.Count(); ++i)
         ASSERT_EQ(series.XValue(i), first + i) << i;
   }

   INSTANTIATE_TEST_SUITE_P(Lengths, ScrollBack, testing::Values(BackCase{600, 1, 0}, BackCase{300, 0, 300}));

   // Scrolling to 201 makes row 200 the first, so the points of rows 1 to 199 leave in one block
   // and only rows after 1000 are read. The second scroll shares just one row with the window
   // before it.
   TEST_F(RecordAxis, ForwardScrollDropsFromTheStartInOneBlockAndRebuildsPastTheWindow)
   {
      iViewSelection *const selection = AddWindow(1000);
      Chart::Series &series = *selection->GetSeries();
      std::size_t reads = file.double_reads;
      axis.Scroll(201.0);
      EXPECT_EQ(axis.GetDeleteCounts().blocks, 1u);
      EXPECT_EQ(file.double_reads - reads, selection->GetLastRowDisplayed() - 1000);
      EXPECT_EQ(series.XValue(0), selection->GetFirstRowDisplayed());
      EXPECT_TRUE(NoRowTwice(series));

      // A start at or past the last row shown: built anew.
      std::uint32_t const last = selection->GetLastRowDisplayed();
      reads = file.double_reads;
      // The new window begins at row last because of the margin row, and that row is read again:
      // the reads equal the whole window. The block count stays at 1, as a rebuild doesn't go
      // through the counted deletions.
      axis.Scroll(static_cast<double>(last + 1));
      EXPECT_EQ(axis.GetDeleteCounts().blocks, 1u);
      EXPECT_EQ(selection->GetFirstRowDisplayed(), last);
      EXPECT_EQ(file.double_reads - reads, selection->GetLastRowDisplayed() - last + 1);
      EXPECT_EQ(series.XValue(0), last);
      EXPECT_EQ(series.Count(), selection->GetLastRowDisplayed() - last + 1);
   }

   // The rows displayed and the points in the series can disagree: after LastPage the rows shown
   // have grown, but the series still has one point. The next scroll must therefore not take the
   // rows displayed as already loaded, or the series would have holes.
   TEST_F(RecordAxis, WindowThatGrewWithoutPointsIsBuiltAtTheNextScroll)
   {
      iViewSelection *const selection = AddWindow(1);
      Chart::Series &series = *selection->GetSeries();
      axis.LastPage();   // back to 0: the rows shown take their margins, the series stays
      EXPECT_EQ(series.Count(), 1u);
      axis.Scroll(2.0);
      std::uint32_t const first = selection->GetFirstRowDisplayed();
      ASSERT_EQ(series.Count(), selection->GetLastRowDisplayed() - first + 1);
      for(std::size_t i = 0; i < series.Count(); ++i)
         EXPECT_EQ(series.XValue(i), first + i) << i;
   }

   // Rows 3005 and 3006 are gaps and 3007 is the next number. Each gap becomes a null point with
   // the X and Y of row 3007, and the first of them has label 3006, the record number of that row.
   // Three neighbouring points thus share X 3007.
   TEST_F(RecordAxis, GapInARebuildStandsAtTheNextNumberWithItsRecord)
   {
      GapsAt(file, {3005, 3006});
      iViewSelection *const selection = AddWindow(100);
      Chart::Series &series = *selection->GetSeries();
      std::size_t const reads = file.double_reads;
      axis.Scroll(3001.0);
      // Index of row 3005 in the series, which has one point a row, gaps included. With the first
      // row at 3000 this is 5.
      std::size_t const at = 3005 - selection->GetFirstRowDisplayed();
      EXPECT_TRUE(series.IsNull(at));
      EXPECT_EQ(series.XValue(at), 3007);
      EXPECT_EQ(series.Label(at), "3006");
      EXPECT_EQ(series.YValue(at), 3007);
      EXPECT_TRUE(series.IsNull(at + 1));
      EXPECT_EQ(series.XValue(at + 1), 3007);
      EXPECT_FALSE(series.IsNull(at + 2));
      EXPECT_EQ(series.XValue(at + 2), 3007);
      // The scan read each row once.
      std::size_t const rows = selection->GetLastRowDisplayed() - selection->GetFirstRowDisplayed() + 1;
      EXPECT_EQ(series.Count(), rows);
      EXPECT_EQ(file.double_reads - reads, rows);
   }

   // The first window places a gap differently from a rebuild: the point for row 5 keeps X 5 and
   // takes the row itself as label, where an ordinary point there would have 4. Its Y still comes
   // from row 6, and looking ahead to that row costs no second read.
   TEST_F(RecordAxis, GapInTheFirstWindowStandsAtItsOwnRowWithTheRowAsLabel)
   {
      GapsAt(file, {5});
      iViewSelection *const selection = AddWindow(100);
      Chart::Series &series = *selection->GetSeries();
      EXPECT_TRUE(series.IsNull(4));
      EXPECT_EQ(series.XValue(4), 5);
      EXPECT_EQ(series.Label(4), "5");
      EXPECT_EQ(series.YValue(4), 6);   // the next row's value
      EXPECT_EQ(file.double_reads, 100u);

      // Nulls ignored: the replacement is an ordinary point.
      model->SetIgnoreNulls(true);
      // Setting the option is followed by SelectionChanged, which loads the points again. The
      // point at index 4 is then no longer null and has moved from X 5 to X 6.
      model->SelectionChanged(selection);
      EXPECT_FALSE(series.IsNull(4));
      EXPECT_EQ(series.XValue(4), 6);
   }

   // Row 1500 lies among the rows that enter when the window goes back from 1600 to 1450. With
   // nulls ignored, no point may stand at its time.
   TEST_F(LineGraph, IgnoredNullsAddNothingScrollingBackOnATimeAxis)
   {
      GapsAt(file, {1500});
      model->SetIgnoreNulls(true);
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      TAxisModel &axis = AxisOf(selection);
      Chart::Series &series = *selection->GetSeries();
      axis.Scroll(file.GetTimeStamp(1600));
      selection->SetDrawAllPointsNextTime(false);
      std::size_t const before = series.Count();
      axis.Scroll(file.GetTimeStamp(1450));
      double const gap = file.GetTimeStamp(1500);
      std::vector<double> const xs = Xs(series);
      EXPECT_EQ(std::count(xs.begin(), xs.end(), gap), 0);
      // Guards against a series that merely lost points: 150 rows leave at the end, so adding
      // nothing at the start would give before - 150 exactly.
      EXPECT_GT(series.Count(), before - 150);
      EXPECT_TRUE(NoRowTwice(series));
   }

   // Builds its own graph instead of using LineGraph, because these tests drive the clock and the
   // one-shot timer and need control over the selection before it is added.
   struct Jump: testsupport::plotwell::MessageServicesFixture
   {
      ControllerStandIn controller;
      MemoryViewFile file{"/data/a.dat"};
      GraphWindow window;
      iGraphModel *model = nullptr;

      Jump()
      {
         RefillSelectionColors();
         ShapeFile(file, 5000);
         model = LineGraphModelCreate("Graph1", &window, &file);
         controller.graph_model = model;
      }
      // The window is declared after the file and so is destroyed before it. Unsubscribing here
      // keeps the file from holding a pointer to a window that is gone, and the model goes first
      // because it was created on both.
      ~Jump() override
      {
         model->Release();
         file.UnSubscribe(&window);
      }
   };

   // The selection covers rows 100 to 400. It first appears with 202 points, and once the delay of
   // 350 on the test clock is over the axis moves to row 100 and shows all 301 rows, 400 - 100 +
   // 1. Both sides of the limit are tried, at 349 and at 350.
   TEST_F(Jump, SegmentIsShownWholeOnceAfterTheDelayWithNoRowTwice)
   {
      iViewSelection *const selection = model->NewSelection(&file, 2, 100, 400);
      // The type is set before AddSelection, because that call decides whether a jump is
      // scheduled.
      selection->SetSelectionType(stColumnSegment);
      model->AddSelection(selection);
      TAxisModel &axis = dynamic_cast<TAxisModel &>(*selection->GetAxisModel());
      Chart::Series &series = *selection->GetSeries();
      ASSERT_EQ(series.Count(), 202u);   // rows 100 to 301, the first window
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      clock.advance(349);
      TimerPass();
      EXPECT_EQ(axis.GetFloatPosition(), file.GetTimeStamp(1));   // not yet
      EXPECT_EQ(series.Count(), 202u);
      clock.advance(1);
      TimerPass();
      EXPECT_DOUBLE_EQ(axis.GetFloatPosition(), file.GetTimeStamp(100));
      EXPECT_EQ(series.Count(), 301u);
      EXPECT_TRUE(NoRowTwice(series));
      // The jump also takes the file along: its top row becomes the first row of the segment.
      EXPECT_EQ(file.GetTopRow(), 100u);

      // Once per axis: a second selection schedules nothing.
      iViewSelection *const second = model->NewSelection(&file, 3, 100, 400);
      second->SetSelectionType(stColumnSegment);
      model->AddSelection(second);
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
   }

   // A column selected to the end of the file has no segment to jump to. The axis counts as moved
   // at once and nothing waits on the timer.
   TEST_F(Jump, WholeColumnSchedulesNoJump)
   {
      iViewSelection *const selection = model->NewSelection(&file, 2, 1, TViewSelection::ToEndOfFile);
      model->AddSelection(selection);
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      EXPECT_TRUE(dynamic_cast<TAxisModel &>(*selection->GetAxisModel()).GetMoved());
   }

   // Taking the selection out and releasing it also withdraws the waiting call. The clock then
   // passes the delay of 350, where a call left behind would run on objects already freed.
   TEST_F(Jump, ModelFreedBeforeTheDelayLeavesNoCallBehind)
   {
      iViewSelection *const selection = model->NewSelection(&file, 2, 100, 400);
      selection->SetSelectionType(stColumnSegment);
      model->AddSelection(selection);
      ASSERT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      model->RemoveSelection(selection);
      selection->Release();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      clock.advance(400);
      TimerPass();
   }

   struct HugeCase
   {
      std::uint32_t lines;
      // Last row shown after half a window and one page. The long file reaches 2500000; in the
      // short one the file's end stops it at 2000000.
      std::uint32_t last_after_page;
   };

   // A file of millions of rows (forty million: some 3 GB of text): a
   // window of a million reads each row once, a scroll only the rows that enter.
   struct HugeFile: LineGraph, testing::WithParamInterface<HugeCase>
   {
      // Bounds of the rows read so far. lowest starts at the largest value so that the first read
      // replaces it, and the test resets it before a move. highest is never reset, which works
      // because the window only moves forward.
      std::uint32_t lowest = 0xFFFFFFFFu, highest = 0;

      HugeFile()
      {
         file.SetLines(GetParam().lines);
         file.cell = [this](std::uint32_t row, std::int32_t) {
            lowest = std::min(lowest, row);
            highest = std::max(highest, row);
            return IntToStr(row);
         };
         controller.default_records = 1000000;
      }
   };

   // The number of reads is compared with the span from lowest to highest, so a row read twice or
   // skipped shows up in either direction. Nothing here depends on the length of the file except
   // where the last page ends.
   TEST_P(HugeFile, ReadsOnlyTheWindowAndThenTheRowsEnteringIt)
   {
      // Declared before Add, so that it hears the first load. The progress steps must rise and end
      // at the total of 1000000.
      BusyLog busy;
      iViewSelection *const selection = Add(file, 2, 1, TViewSelection::ToEndOfFile, stColumn);
      TAxisModel &axis = AxisOf(selection);
      Chart::Series &series = *selection->GetSeries();
      EXPECT_EQ(file.double_reads, 1000000u);
      EXPECT_EQ(lowest, 1u);
      EXPECT_EQ(highest, 1000000u);
      EXPECT_EQ(series.Count(), 1000000u);
      ASSERT_EQ(busy.begun, 1);
      EXPECT_EQ(busy.ended, 1);
      EXPECT_EQ(busy.totals.front(), 1000000);
      EXPECT_TRUE(std::is_sorted(busy.steps.begin(), busy.steps.end()));
      EXPECT_GT(busy.steps.size(), 2u);
      EXPECT_EQ(busy.steps.back(), 1000000);

      // Half a window on: the new half only.
      lowest = 0xFFFFFFFFu;
      file.double_reads = 0;
      axis.Scroll(file.GetTimeStamp(500001));
      EXPECT_EQ(lowest, 1000001u);
      // Rows 1000001 to highest, once each: the half of the window already loaded isn't touched.
      EXPECT_EQ(file.double_reads, highest - 1000000u);
      EXPECT_EQ(axis.GetDeleteCounts().blocks, 1u);
      EXPECT_EQ(series.Count(), selection->GetLastRowDisplayed() - selection->GetFirstRowDisplayed() + 1);

      // A page on: again only the rows after those shown.
      lowest = 0xFFFFFFFFu;
      file.double_reads = 0;
      std::uint32_t const shown = selection->GetLastRowDisplayed();
      axis.NextPage();
      EXPECT_EQ(lowest, shown + 1);
      EXPECT_EQ(file.double_reads, selection->GetLastRowDisplayed() - shown);
      EXPECT_EQ(selection->GetLastRowDisplayed(), GetParam().last_after_page);
      EXPECT_EQ(series.Count(), selection->GetLastRowDisplayed() - selection->GetFirstRowDisplayed() + 1);
      EXPECT_EQ(busy.begun, busy.ended);
   }

   INSTANTIATE_TEST_SUITE_P(Sizes, HugeFile, testing::Values(HugeCase{2000000, 2000000}, HugeCase{40000000, 2500000}));

   // Two selections share one axis here, and a refresh reads the window for both. That gives twice
   // the rows from 1999, the margin row before position 2000, to the last one shown.
   TEST_F(LineGraph, RefreshRebuildsEverySeriesOfTheAxisForItsWindow)
   {
      iViewSelection *const first = Add(file, 2, 1, 5000);
      iViewSelection *const second = Add(file, 3, 1, 5000);
      TAxisModel &axis = AxisOf(first);
      axis.Scroll(file.GetTimeStamp(2000));
      std::size_t const reads = file.double_reads;
      axis.RefreshSeries();
      for(iViewSelection *const selection: {first, second})
      {
         Chart::Series const &series = *selection->GetSeries();
         EXPECT_EQ(selection->GetFirstRowDisplayed(), 1999u);
         EXPECT_EQ(series.Count(), selection->GetLastRowDisplayed() - 1999u + 1);
         EXPECT_FALSE(selection->GetDrawAllPointsNextTime());
         EXPECT_TRUE(NoRowTwice(series));
      }
      EXPECT_EQ(file.double_reads - reads, 2 * (first->GetLastRowDisplayed() - 1999u + 1));
   }

   // The axis and the series differ on purpose at the left edge: the axis starts at the time of
   // row 301, the series one row earlier at 300. The rows read are those after the last one shown
   // before.
   TEST_F(LineGraph, ForwardOnATimeAxisAddsTheEnteringRowsAfterTheLastShown)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      TAxisModel &axis = AxisOf(selection);
      Chart::Series const &series = *selection->GetSeries();
      std::uint32_t const shown = selection->GetLastRowDisplayed();
      std::size_t const reads = file.double_reads;
      axis.Scroll(file.GetTimeStamp(301));
      EXPECT_EQ(file.double_reads - reads, selection->GetLastRowDisplayed() - shown);
      EXPECT_DOUBLE_EQ(series.XValue(0), file.GetTimeStamp(300));
      EXPECT_DOUBLE_EQ(series.XValue(series.Count() - 1), file.GetTimeStamp(selection->GetLastRowDisplayed()));
      EXPECT_TRUE(NoRowTwice(series));
      EXPECT_DOUBLE_EQ(axis.GetAxis()->Minimum(), file.GetTimeStamp(301));
      EXPECT_DOUBLE_EQ(axis.GetAxis()->Maximum(), file.GetTimeStamp(301) + axis.GetGraphInterval());
   }

   // A scroll has no effect while the controller has no current graph, nor while the axis is
   // locked.
   TEST_F(LineGraph, ScrollLeavesTheSeriesOfAGraphNotSelectedInTheApplication)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      TAxisModel &axis = AxisOf(selection);
      std::size_t const count = selection->GetSeries()->Count();
      controller.graph_model = nullptr;
      axis.Scroll(file.GetTimeStamp(3000));
      EXPECT_EQ(axis.GetFloatPosition(), file.GetTimeStamp(1));
      EXPECT_EQ(selection->GetSeries()->Count(), count);
      // The graph has to be current again here; otherwise the scroll would be refused for the
      // first reason and the lock would go untested.
      controller.graph_model = model;
      axis.SetScrollLock(true);
      axis.Scroll(file.GetTimeStamp(3000));
      EXPECT_EQ(axis.GetFloatPosition(), file.GetTimeStamp(1));
   }
}

namespace
{
   // A window of far more rows than the chart has pixel columns: spikes one
   // row wide, a run of gaps, and every other value a saw.
   struct WideWindow: RecordAxis
   {
      static constexpr std::uint32_t Rows = 300000;
      // The two spikes are single rows, so thinning that merely picks rows at intervals would miss
      // them. The run of gaps is 1000 rows, both ends included.
      static constexpr std::uint32_t High = 123457, Low = 200001, GapFrom = 250000, GapTo = 250999;

      // Expected value of a row, used both to fill the file and to check the points. Ordinary rows
      // run from 0 to 99.9 and start over each 1000 rows, so 123456 gives 45.6 and the spikes at
      // 5000 and -5000 stand far outside.
      static double ValueOf(std::uint32_t row)
      {
         if(row == High)
            return 5000;
         if(row == Low)
            return -5000;
         if(row >= GapFrom && row <= GapTo)
            return std::nan("");
         return (row % 1000) / 10.0;
      }

      // The chart gets its size before the selection is added, as the number of points an envelope
      // may have depends on the width of the plot at loading.
      iViewSelection *AddAll()
      {
         window.chart.SetSize(640, 400);
         file.SetLines(Rows);
         file.cell = [](std::uint32_t row, std::int32_t) {
            // Ordinary values have one decimal, so the six that std::to_string writes lose
            // nothing, and a parser that rounds to the nearest double gives back the same value.
            // The checks can therefore compare for equality.
            double const value = ValueOf(row);
            return std::isnan(value) ? std::string("NAN") : std::to_string(value);
         };
         controller.default_records = Rows;
         iViewSelection *const selection = Add(file, 2, 1, Rows);
         EXPECT_EQ(axis.GetGraphNumberOfRecords(), Rows);
         return selection;
      }

      // Upper limit for the points of an envelope, four for each pixel column. It uses the width
      // of the plot area, not the 640 of the chart.
      std::size_t Bound() const { return 4 * static_cast<std::size_t>(window.chart.PlotRect().Width()); }

      // Every point is a record as it stands; the spikes are there and one
      // gap stands in the run of gaps.
      void ExpectEnvelopeOf(Chart::Series const &series, std::uint32_t first, std::uint32_t last)
      {
         // An ASSERT that fails leaves only this helper; the calling test goes on.
         ASSERT_TRUE(TAxisModel::IsEnvelope(series));
         EXPECT_LE(series.Count(), Bound());
         EXPECT_GT(series.Count(), Bound() / 4);
         bool high = false, low = false, gap = false;
         for(std::size_t i = 0; i < series.Count(); ++i)
         {
            auto const row = static_cast<std::uint32_t>(series.XValue(i));
            ASSERT_GE(row, first);
            ASSERT_LE(row, last);
            if(i > 0)
            {
               // Strictly rising X also rules out a row that appears twice.
               ASSERT_LT(series.XValue(i - 1), series.XValue(i));
            }
            if(series.IsNull(i))
            {
               ASSERT_TRUE(row >= GapFrom && row <= GapTo) << "a gap at row " << row;
               gap = true;
               continue;
            }
            ASSERT_EQ(series.YValue(i), ValueOf(row)) << row;
            high = high || row == High;
            low = low || row == Low;
         }
         // A spike must be present exactly when its row lies in the window. For a window that
         // starts at 140000, High at 123457 has to be absent.
         EXPECT_EQ(high, first <= High && High <= last);
         EXPECT_EQ(low, first <= Low && Low <= last);
         // A window that holds part of the run may end in a column of gaps alone.
         if(first <= GapFrom && GapTo <= last)
         {
            EXPECT_TRUE(gap);
         }
         if(last < GapFrom || first > GapTo)
         {
            EXPECT_FALSE(gap);
         }
      }
   };

   TEST_F(WideWindow, AWindowOfManyRowsIsItsEnvelopeReadInOnePass)
   {
      iViewSelection *const selection = AddAll();
      Chart::Series &series = *selection->GetSeries();
      ExpectEnvelopeOf(series, 1, Rows);
      EXPECT_EQ(file.double_reads, Rows);
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 1u);
      EXPECT_EQ(selection->GetLastRowDisplayed(), Rows);
   }

   // The log asks for the cancel at 50000, and the pass must end between that and half the rows.
   // What was read until then remains as the series.
   TEST_F(WideWindow, CancelStopsThePassAndShowsWhatWasRead)
   {
      BusyLog busy;
      busy.cancel_at = 50000;
      iViewSelection *const selection = AddAll();
      Chart::Series const &series = *selection->GetSeries();
      EXPECT_TRUE(busy.cancellable);
      EXPECT_EQ(busy.begun, busy.ended);
      ASSERT_FALSE(busy.steps.empty());
      EXPECT_LT(file.double_reads, static_cast<std::size_t>(Rows / 2)) << "the pass stopped soon after the Cancel";
      EXPECT_GE(file.double_reads, 50000u);
      ASSERT_GT(series.Count(), 0u);
      // The pass reads from row 1 onwards, so the number of reads is also the last row read, and
      // no point may lie beyond it.
      EXPECT_LE(series.XValue(series.Count() - 1), static_cast<double>(file.double_reads));
   }

   // The export writes the rows an envelope stands for, not its points.
   TEST_F(WideWindow, TheExportOfAnEnvelopeWritesEveryRow)
   {
      iViewSelection *const selection = AddAll();
      ASSERT_TRUE(TAxisModel::IsEnvelope(*selection->GetSeries()));
      TSeriesDataText const text(window.chart, selection->GetSeries(), ',', "\"");
      std::string const written = text.SaveToString();
      // The count is that of the rows, although the series itself holds at most Bound() points.
      EXPECT_EQ(text.MaxSeriesCount(), Rows);
      std::vector<std::string> lines;
      for(std::size_t at = 0; at < written.size();)
      {
         // Without a final line feed, end is npos and end - at is very large; substr then stops at
         // the end of the text, and the step below ends the loop.
         std::size_t const end = written.find('\n', at);
         lines.push_back(written.substr(at, end - at));
         if(!lines.back().empty() && lines.back().back() == '\r')
            lines.back().pop_back();
         at = end == std::string::npos ? written.size() : end + 1;
      }
      ASSERT_GE(lines.size(), Rows + 1);
      // Ordinary rows, both spikes, a gap and the last row. A gap is written as an empty field
      // after the comma.
      for(std::uint32_t row: {1u, 2u, 999u, High, Low, GapFrom, Rows})
      {
         std::string const &line = lines[row];   // after the header line
         std::string const value = std::isnan(ValueOf(row)) ? std::string() : ExportNumber(ValueOf(row));
         EXPECT_EQ(line.substr(0, line.find(',')), ExportNumber(row)) << line;
         EXPECT_EQ(line.substr(line.find(',') + 1), value) << "row " << row << ": " << line;
      }
   }

   // Each window is loaded anew at its own resolution: an envelope while it
   // is wide, every row once it is narrow enough, an envelope again after.
   TEST_F(WideWindow, EachWindowIsLoadedAtItsOwnResolution)
   {
      iViewSelection *const selection = AddAll();
      Chart::Series &series = *selection->GetSeries();
      struct Step
      {
         std::uint32_t start, records;
         bool envelope;
      };
      // The steps alternate between narrow and wide windows, so each load has to replace a series
      // of the other kind. The second window, rows 100001 to 250000, just touches the run of gaps,
      // a case in which ExpectEnvelopeOf neither demands nor forbids a gap.
      for(Step const step: {Step{High - 400, 800, false}, Step{100001, 150000, true}, Step{GapFrom - 10, 900, false},
             Step{1, Rows, true}})
      {
         SCOPED_TRACE(testing::Message() << step.start << " + " << step.records);
         // Position and size are both set before RefreshSeries, which loads the window they
         // describe.
         axis.SetFloatPosition(step.start);
         axis.SetGraphNumberOfRecords(step.records);
         axis.RefreshSeries();
         // The window's rows reach a row to either side of it.
         std::uint32_t const first = selection->GetFirstRowDisplayed(), last = selection->GetLastRowDisplayed();
         EXPECT_LE(first, step.start);
         EXPECT_GE(last, std::min(Rows, step.start + step.records - 1));
         if(step.envelope)
            ExpectEnvelopeOf(series, first, last);
         else
         {
            EXPECT_FALSE(TAxisModel::IsEnvelope(series));
            ASSERT_EQ(series.Count(), last - first + 1);
            EXPECT_EQ(series.XValue(0), first);
         }
      }
      // A scroll of a wide window moves its envelope, built anew.
      axis.Scroll(50001.0);
      EXPECT_GE(selection->GetFirstRowDisplayed(), 50000u);
      ExpectEnvelopeOf(series, selection->GetFirstRowDisplayed(), selection->GetLastRowDisplayed());
   }

   // A scroll of an envelope reads the rows it brings into the window and
   // those of the columns it cuts anew at its ends, no more; it shows what a
   // load of the whole window shows.
   TEST_F(WideWindow, AScrolledEnvelopeReadsOnlyTheRowsItBringsIn)
   {
      iViewSelection *const selection = AddAll();
      Chart::Series &series = *selection->GetSeries();
      axis.SetFloatPosition(100001);
      axis.SetGraphNumberOfRecords(150000);
      axis.RefreshSeries();
      ASSERT_TRUE(TAxisModel::IsEnvelope(series));
      struct Point
      {
         double x, y;
         bool null;
         // NaN is not equal to itself, so two series with gaps match only if their null points
         // carry a Y that is a number.
         bool operator==(Point const &other) const { return x == other.x && y == other.y && null == other.null; }
      };
      auto const points = [&] {
         std::vector<Point> all;
         for(std::size_t i = 0; i < series.Count(); ++i)
            all.push_back({series.XValue(i), series.YValue(i), series.IsNull(i)});
         return all;
      };
      // The moves go both ways and differ in size: 777 rows from 107001 to 107778, a single row
      // from 120000 to 119999, and tens of thousands at the end. Each starts from the envelope the
      // round before left behind.
      for(double const position: {110001.0, 107001.0, 107778.0, 120000.0, 119999.0, 60000.0, 140000.0})
      {
         SCOPED_TRACE(position);
         std::uint32_t const was = selection->GetFirstRowDisplayed();
         std::size_t const reads = file.double_reads;
         axis.Scroll(position);
         std::uint32_t const first = selection->GetFirstRowDisplayed(), last = selection->GetLastRowDisplayed();
         ExpectEnvelopeOf(series, first, last);
         std::uint64_t const columns = TAxisModel::EnvelopeColumnsOf(series);
         ASSERT_GT(columns, 1u);
         // Rows per column, rounded up. The first and last columns may be only partly filled, so
         // the division is by one column less: 98 rows in 10 columns give (98 + 8) / 9 = 11. The
         // check above keeps the divisor from being zero.
         std::uint64_t const per_column = (last - first + 1 + columns - 2) / (columns - 1);
         // The values are unsigned, so the smaller is taken from the larger; a plain difference
         // would wrap on a move backwards.
         std::uint64_t const moved = first > was ? first - was : was - first;
         std::size_t const read = file.double_reads - reads;
         EXPECT_GT(read, 0u);
         // At most the rows that entered, capped at the whole window for a long jump, plus one
         // column cut anew at either end.
         EXPECT_LE(read, std::min<std::uint64_t>(moved, last - first + 1) + 2 * per_column);
         std::vector<Point> const scrolled = points();
         // Loads the same window whole for comparison. Its reads stay out of the next round, which
         // takes its own baseline.
         axis.RefreshSeries();
         ASSERT_EQ(selection->GetFirstRowDisplayed(), first);
         ASSERT_EQ(selection->GetLastRowDisplayed(), last);
         EXPECT_TRUE(scrolled == points()) << "the scrolled envelope differs from one read whole";
      }
   }
}

namespace
{
   // Rows that jump from column to column, back as well as on, land in their
   // own columns: the envelope is the one of the rows added in order.
   TEST(SeriesEnvelope, RowsOutOfColumnOrderLandInTheirColumns)
   {
      auto points_of = [](std::vector<std::uint32_t> const &rows) {
         // The row is converted before the minus sign, since negating an unsigned value would
         // wrap. Multiples of 7 become negative and give columns an inner minimum: rows 12 to 22
         // run from -21 to 22.
         Plotwell::TSeriesEnvelope envelope(3, 100, 10);
         for(std::uint32_t row: rows)
            envelope.Add(row, row % 7 == 0 ? -double(row) : double(row));
         std::vector<std::pair<std::uint32_t, double>> points;
         for(auto const &point: envelope.Points())
            points.emplace_back(point.Row, point.Value);
         return points;
      };
      // Columns of 11 rows from row 1; the rows before 3 and after 100 are none of them.
      std::vector<std::uint32_t> ordered, jumping;
      for(std::uint32_t row = 1; row <= 102; ++row)
         ordered.push_back(row);
      // The blocks cover rows 1 to 110, while the ordered list ends at 102. The two results can
      // only agree if rows outside 3 to 100 leave no trace.
      for(std::uint32_t column: {5u, 0u, 9u, 1u, 8u, 2u, 7u, 3u, 6u, 4u})
         for(std::uint32_t row = 1 + 11 * column; row <= 11 + 11 * column; ++row)
            jumping.push_back(row);
      ASSERT_EQ(Plotwell::TSeriesEnvelope(3, 100, 10).RowsPerColumn(), 11u);
      EXPECT_EQ(points_of(jumping), points_of(ordered));
      EXPECT_GT(points_of(ordered).size(), 20u);
   }
}
