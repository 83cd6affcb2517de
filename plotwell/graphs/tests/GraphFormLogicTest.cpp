/*
 * Drives the logic of a line graph window with the calls a user's typing, clicks, drags and keys
 * would cause, and checks what comes out in the model, the chart and its tools. Most tests add
 * column selections to a fixture window that has no toolkit, act on its logic, then read the axis
 * models, the chart's axes and series, and the answers and counters the window keeps. Delayed work
 * runs on a hand clock, so a test advances it and calls TimerPass before looking at the effect.
 * Selections of one file share a band, and a second file with another record interval brings a
 * second one.
 */
#include "GraphFormFixture.h"

#include "plotwell/graphs/TAxisModel.h"

#include "plotwell/graphs/ChartPress.h"
#include "plotwell/graphs/StayOnTopLift.h"
#include "plotwell/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace graphform;

namespace
{
   using linegraph::BusyLog;
   using linegraph::Recorder;

   // The tag sent along with CloseGraphs, which closes the window when it is zero.
   std::uint32_t const NoFile = 0;

   // ---- graph width

   TEST_F(GraphForm, ApplyTakesTheDigitsOfTheRecordText)
   {
      // The file has 5000 rows, which is the upper bound the last case below runs into.
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      struct Case
      {
         char const *typed;
         std::uint32_t records;
      };
      // Characters that are not digits are dropped and the rest is read as one number, so "1x2"
      // gives 12 and "  25 0" gives 250. The result is then held between 2 and the rows of the
      // file: 0 and 1 become 2, and 99999 becomes 5000.
      for(Case const c: {Case{"1x2", 12}, Case{"1", 2}, Case{"0", 2}, Case{"  25 0", 250}, Case{"99999", 5000}})
      {
         logic().RecordTextEdited(c.typed);
         logic().ApplyButtonClick();
         EXPECT_EQ(axis->GetGraphNumberOfRecords(), c.records) << c.typed;
         EXPECT_EQ(axis->GetIndexType(), itRecordNumber) << c.typed;
         EXPECT_EQ(logic().RecordText(), std::to_string(c.records)) << "the list shows what was applied";
      }
      EXPECT_TRUE(window.asked.empty());
   }

   // Text that yields no usable number throws out of Apply and must leave both the width and the
   // logic as they were.
   TEST_F(GraphForm, ARecordTextWithoutANumberFailsAndTheNextApplyWorks)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      std::uint32_t const before = axis->GetGraphNumberOfRecords();
      // No digits at all fails, and so does a number past the signed 32-bit range: 2147483648 is
      // one more than the largest such value. A number that fits but exceeds the file, like 99999
      // in the test before, is cut down instead of refused.
      for(char const *typed: {"", "abc", "2147483648", "99999999999"})
      {
         logic().RecordTextEdited(typed);
         EXPECT_THROW(logic().ApplyButtonClick(), EConvertError) << typed;
         EXPECT_FALSE(logic().Applying()) << "the guard is cleared on the way out";
         EXPECT_EQ(axis->GetGraphNumberOfRecords(), before) << typed;
      }
      // Had the guard stayed set after a throw, this Apply would be taken for a nested one and do
      // nothing.
      logic().RecordTextEdited("300");
      logic().ApplyButtonClick();
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), 300u);
   }

   TEST_F(GraphForm, TheRecordListTakesOnlyDigits)
   {
      // The loop covers the byte values, control characters included. The value tried after it
      // lies beyond a byte and is a digit in Unicode, which a check by character class could let
      // through.
      for(int key = 0; key < 256; ++key)
         EXPECT_EQ(TGraphFormLogic::RecordKeyAllowed(key), key >= '0' && key <= '9') << key;
      EXPECT_FALSE(TGraphFormLogic::RecordKeyAllowed(8)) << "backspace";
      EXPECT_FALSE(TGraphFormLogic::RecordKeyAllowed(0x660)) << "an Arabic-Indic zero";
   }

   // One row a second over 150000 rows, long enough to pass both limits at which Apply asks first:
   // more than 100000 records typed as a count, or more than 50000 rows spanned by an interval.
   struct LongFile: GraphForm
   {
      LongFile(): GraphForm(150000) {}
   };

   // Runs the same large Apply twice, first refused and then accepted, to show that the question
   // comes before any work and that a refusal costs nothing.
   TEST_F(LongFile, ManyRecordsAreAskedForAndAppliedInsideABusyScope)
   {
      iViewSelection *const selection = Add(file, 2, 1, 150000);
      iAxisModel *const axis = selection->GetAxisModel();
      std::uint32_t const before = axis->GetGraphNumberOfRecords();

      window.ask = [](std::string const &) { return false; };
      // The count is cut to the file's rows before the question is put, so the text asked names
      // 150000 and not the 200000 typed.
      logic().RecordTextEdited("200000");
      logic().ApplyButtonClick();
      ASSERT_EQ(window.asked.size(), 1u);
      EXPECT_EQ(window.asked[0], "Plotting 150000 records will take a long time, do you want to continue?");
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), before) << "Cancel leaves the width";

      BusyLog busy;
      // The check sits inside the answer itself, since that is the one moment at which work begun
      // too early could be told from work begun after consent.
      window.ask = [&](std::string const &) {
         EXPECT_EQ(busy.begun, 0) << "nothing is built before the answer";
         return true;
      };
      logic().RecordTextEdited("200000");
      logic().ApplyButtonClick();
      EXPECT_EQ(window.asked.size(), 2u);
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), 150000u);
      // All of them, as their envelope: the chart has far fewer pixel columns.
      Chart::Series const &series = *selection->GetSeries();
      // An envelope stands for many rows with few points, here at most four for each pixel column
      // of the plot. The number of points therefore says nothing about the rows covered, and the
      // first and last displayed rows are compared instead.
      EXPECT_TRUE(TAxisModel::IsEnvelope(series));
      EXPECT_LE(series.Count(), 4u * static_cast<std::size_t>(window.chart.PlotRect().Width()));
      EXPECT_EQ(selection->GetLastRowDisplayed() - selection->GetFirstRowDisplayed() + 1, 150000u);
      ASSERT_GE(busy.begun, 1);
      // Progress is counted in records here, so the first busy scope announces 150000 steps.
      // Scopes begun and ended must balance, or the program would stay busy.
      EXPECT_EQ(busy.totals.front(), 150000);
      EXPECT_EQ(busy.begun, busy.ended);
   }

   // Checks both limits from each side: the largest width that passes without a question, and for
   // the interval also the first one that does not.
   TEST_F(LongFile, AtTheLimitsNothingIsAsked)
   {
      iViewSelection *const selection = Add(file, 2, 1, 150000);
      iAxisModel *const axis = selection->GetAxisModel();
      // With Cancel as the answer, a question asked by mistake would also show as a width that did
      // not change.
      window.ask = [](std::string const &) { return false; };

      logic().RecordTextEdited("100000");
      logic().ApplyButtonClick();
      EXPECT_TRUE(window.asked.empty());
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), 100000u);

      // 49999 seconds from the first row span 50000 rows.
      logic().IntervalEdited(49999 * 1000);
      // The field edited last decides what Apply reads. After the interval was edited the axis is
      // indexed by time, although a record count had been applied just before.
      logic().ApplyButtonClick();
      EXPECT_TRUE(window.asked.empty());
      EXPECT_EQ(axis->GetIndexType(), itDateTime);
      // The window reaches a microsecond past its last record.
      EXPECT_NEAR(axis->GetQelGraphInterval(), 49999 * 1000000000LL, 1000);

      // With one row a second, 50000 seconds reach from the first row to row 50001, as both ends
      // count. That is one row over the limit, and the question names that number.
      logic().IntervalEdited(50000 * 1000);
      logic().ApplyButtonClick();
      ASSERT_EQ(window.asked.size(), 1u);
      EXPECT_EQ(window.asked[0], "Plotting 50001 records will take a long time, do you want to continue?");
      EXPECT_NEAR(axis->GetQelGraphInterval(), 49999 * 1000000000LL, 1000) << "Cancel";
   }

   // The question can let other events in, so the user could press Apply again while the first
   // press still waits for its answer.
   TEST_F(LongFile, ASecondApplyWhileOneRunsDoesNothing)
   {
      iViewSelection *const selection = Add(file, 2, 1, 150000);
      iAxisModel *const axis = selection->GetAxisModel();
      // The inner Apply runs in the middle of the outer one. Its 500 records would need no
      // question, so the width, more than the number of questions, tells whether it was turned
      // away.
      window.ask = [&](std::string const &) {
         EXPECT_TRUE(logic().Applying());
         logic().RecordTextEdited("500");
         logic().ApplyButtonClick();
         return false;
      };
      logic().RecordTextEdited("120000");
      logic().ApplyButtonClick();
      EXPECT_EQ(window.asked.size(), 1u) << "the inner Apply asked nothing";
      EXPECT_NE(axis->GetGraphNumberOfRecords(), 500u) << "and applied nothing";
      EXPECT_FALSE(logic().Applying());
   }

   // ---- rebuilding

   TEST_F(GraphForm, ARebuildKeepsWhatTheUserSetOnEachSelection)
   {
      // Separate axes come first, so that the settings made below belong to one selection apiece
      // and do not meet on a shared value axis.
      logic().CommonAxisButtonClick();   // each selection on its own axis
      ASSERT_FALSE(model->GetCommonAxes());
      iViewSelection *const right = Add(file, 2, 1, 5000);
      iViewSelection *const manual = Add(file, 3, 1, 5000);
      iViewSelection *const logarithmic = Add(file, 2, 1, 5000);
      iViewSelection *const hidden = Add(file, 3, 1, 5000);

      // Each selection gets a different kind of setting: side and grid, a fixed scale, a
      // logarithmic scale, and being hidden. After the rebuild a lost setting points to the one
      // that was not carried over.
      right->GetAxis()->OtherSide = true;
      right->GetAxis()->Grid.Visible = true;
      manual->SetAutomatic(false);
      manual->GetAxis()->SetMinMax(5, 50);
      logarithmic->GetSeries()->CustomVertAxis()->Logarithmic = true;
      hidden->SetVisible(false);

      // This message makes the logic rebuild the chart, so the axes and series have to be asked
      // for again through the selections afterwards, as the checks do.
      window.logic.ObserverNotify(nullptr, ViewMessage::GraphPropertiesApplied, 0);

      EXPECT_EQ(window.chart.SeriesCount(), 4u);
      EXPECT_TRUE(right->GetAxis()->OtherSide.Get());
      // The grid is the exception among these settings: it was switched on above and is off after
      // the rebuild.
      EXPECT_FALSE(right->GetAxis()->Grid.Visible.Get());
      EXPECT_FALSE(manual->GetAxis()->Automatic.Get());
      EXPECT_DOUBLE_EQ(manual->GetAxis()->Minimum(), 5);
      EXPECT_DOUBLE_EQ(manual->GetAxis()->Maximum(), 50);
      EXPECT_TRUE(logarithmic->GetSeries()->CustomVertAxis()->Logarithmic.Get());
      // A hidden selection still has its series and counts among the four; the series is merely
      // inactive.
      EXPECT_FALSE(hidden->GetSeries()->Active.Get());
      EXPECT_TRUE(right->GetSeries()->Active.Get());
      EXPECT_EQ(right->GetSeries()->Title.Get(), "Sel1");
      EXPECT_EQ(model->GetSelectedSelection(), hidden) << "the selected selection stays";
   }

   struct ShortFile: GraphForm
   {
      ShortFile(): GraphForm(300) {}
   };

   // A rebuild has to give a series with points to every selection, however many there are, and
   // report its progress as it goes.
   TEST_F(ShortFile, AHundredAndFiftySelectionsRebuild)
   {
      std::vector<iViewSelection *> selections;
      // Columns 2 and 3 take turns: selection 0 is on column 2, selection 1 on column 3, and so
      // on.
      for(int i = 0; i < 150; ++i)
         selections.push_back(Add(file, 2 + i % 2, 1, 300));
      selections[120]->SetVisible(false);
      BusyLog busy;
      window.logic.ResetGraph();
      EXPECT_EQ(window.chart.SeriesCount(), 150u);
      for(std::size_t i = 0; i < selections.size(); ++i)
      {
         ASSERT_NE(selections[i]->GetSeries(), nullptr) << i;
         EXPECT_GT(selections[i]->GetSeries()->Count(), 0u) << i;
         EXPECT_EQ(selections[i]->GetSeries()->Active.Get(), i != 120) << i;
      }
      ASSERT_GE(busy.begun, 1);
      // A rebuild counts its progress in selections, where Apply counts in records: the total is
      // 150, and the last step reported reaches it.
      EXPECT_EQ(busy.totals.front(), 150);
      EXPECT_EQ(busy.steps.back(), 150);
   }

   // Panning in both directions is on while the graph has one band and off once there are two; it
   // must return when the second band goes.
   TEST_F(GraphForm, OneBandPansBothWaysSeveralDoNot)
   {
      Add(file, 2, 1, 5000);
      EXPECT_EQ(window.chart.Panning.Get(), Chart::PanningMode::Both);
      iViewSelection *const second = Add(other, 2, 1, 3000);
      EXPECT_EQ(model->GetAxisCount(), 2);
      EXPECT_EQ(window.chart.Panning.Get(), Chart::PanningMode::None);
      // The model has to let the selection go before the test releases it, since the removal still
      // works on the object.
      model->RemoveSelection(second);
      second->Release();
      EXPECT_EQ(model->GetAxisCount(), 1);
      EXPECT_EQ(window.chart.Panning.Get(), Chart::PanningMode::Both);
   }

   // A pan does not move the table at once. Each mouse move starts a one-shot of 1000 ms, and its
   // completion sends the grid to the new row.
   TEST_F(GraphForm, EveryPanningMoveRunsItsOwnCompletionAndClearCancelsThem)
   {
      Add(file, 2, 1, 5000);
      // The axis' first move to its selection waits 350 ms.
      clock.advance(400);
      TimerPass();
      // Starting from an empty queue makes the counts below those of the panning moves alone.
      ASSERT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      Recorder grid({ViewMessage::MoveGridToRow});
      file.Subscribe(&grid);

      window.zoom.RightDown(400, 300);
      for(int x: {420, 440, 460})
         window.zoom.RightMove(x, 300);
      window.zoom.RightUp(460, 300);
      EXPECT_TRUE(logic().Panned());
      EXPECT_TRUE(logic().Enabled(TGraphCommand::UndoZoom));
      // Three moves give three waiting completions; pressing and releasing the button add none.
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 3u);

      // The hand clock stood still during the drag, so the three fall due at the same moment: none
      // after 999 ms, all of them one millisecond later.
      clock.advance(999);
      TimerPass();
      EXPECT_TRUE(grid.heard.empty());
      clock.advance(1);
      TimerPass();
      ASSERT_EQ(grid.heard.size(), 3u) << "one grid move per completion";
      // The grid goes to the row at the graph's left edge.
      Chart::Axis const &horizontal = *model->GetDefaultAxis()->GetAxis();
      auto const *update = reinterpret_cast<TPositionUpdate const *>(grid.heard.back().tag);
      (void)update;   // freed after the call: only its arrival is kept
      EXPECT_DOUBLE_EQ(model->GetDefaultAxis()->GetFloatPosition(), horizontal.Minimum());

      window.zoom.RightDown(400, 300);
      window.zoom.RightMove(430, 300);
      window.zoom.RightMove(450, 300);
      window.zoom.RightUp(450, 300);
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 2u);
      // Clear has to drop the completions still waiting, as they would otherwise act on a graph
      // that has been emptied.
      logic().ClearButtonClick();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      EXPECT_FALSE(logic().Enabled(TGraphCommand::Apply));
      EXPECT_FALSE(logic().Enabled(TGraphCommand::SaveData));
      EXPECT_FALSE(logic().Enabled(TGraphCommand::Statistics));
      // Twice the delay has passed, and the count stays at the 3 of the first drag.
      clock.advance(2000);
      TimerPass();
      EXPECT_EQ(grid.heard.size(), 3u);
      // The recorder is a local and the file outlives it, so it must be taken off the file's
      // subscribers before it goes.
      file.UnSubscribe(&grid);
   }

   // ---- the scroll bar

   struct LongerFile: GraphForm
   {
      // With 64000 rows one step of the scroll bar stands for two rows.
      LongerFile(): GraphForm(64000) {}
   };

   TEST_F(LongerFile, TheRecordScaleFollowsTheFileOfTheSelection)
   {
      Add(file, 2, 1, 64000);
      EXPECT_EQ(logic().ScrollDivisor(), 2);
      EXPECT_EQ(logic().ScrollBar().Min, 1);
      // The last window of 1000 rows begins at 64000 - 1000 + 1 = 63001. That lies 63000 rows
      // after the first, or 31500 steps of two, which puts the end of the bar at 1 + 31500 =
      // 31501.
      EXPECT_EQ(logic().ScrollBar().Max, 31501) << "row 63001 starts the last 1000";
      EXPECT_EQ(logic().ScrollBar().LargeChange, 20);

      // The user's move scrolls the model by divisor rows a step, with the
      // grid told it is the graph that scrolls it.
      bool graph_scroll = false;
      // The window's ProcessMessages is called during the scroll, which makes it the place to see
      // a flag that is raised before the move and lowered again after it.
      window.on_process = [&] { graph_scroll = controller.GetGraphScroll(); };
      logic().ScrollBarScrolled(1000);
      EXPECT_TRUE(graph_scroll);
      EXPECT_FALSE(controller.GetGraphScroll());
      // Position 1000 times the divisor 2 is row 2000, for the table as well as for the axis.
      EXPECT_EQ(file.GetTopRow(), 2000u);
      EXPECT_EQ(model->GetDefaultAxis()->GetRowPosition(), 2000);
      // Both messages are left out of the subscription during a scroll and have to be back
      // afterwards, or the graph would stop following the table.
      EXPECT_TRUE(logic().GetSubscribedMessages().Contains(ViewMessage::MoveGridToRow));
      EXPECT_TRUE(logic().GetSubscribedMessages().Contains(ViewMessage::AxisFollowedGrid));
   }

   // Moving the bar scrolls table and axis, and their messages would come back to the window that
   // caused them. The logic leaves those two out of its subscribed messages meanwhile, and keeps
   // the others, such as SelectionAdded.
   TEST_F(GraphForm, WhileTheBarScrollsTheWindowHearsNoEchoOfIt)
   {
      Add(file, 2, 1, 5000);
      TMessageSet during;
      window.on_process = [&] { during = logic().GetSubscribedMessages(); };
      logic().ScrollBarScrolled(700);
      EXPECT_FALSE(during.Contains(ViewMessage::MoveGridToRow));
      EXPECT_FALSE(during.Contains(ViewMessage::AxisFollowedGrid));
      EXPECT_TRUE(during.Contains(ViewMessage::SelectionAdded));
   }

   // The result of KeyDown says whether the key was used up. Page keys are, even on an empty graph
   // where there is nothing to scroll, while Left is passed on there.
   TEST_F(GraphForm, PageKeysAreConsumedWithoutAScrollingAxis)
   {
      ASSERT_EQ(model->GetScrollbarScrolls(), nullptr);
      EXPECT_TRUE(logic().KeyDown(TGraphKey::PageUp));
      EXPECT_TRUE(logic().KeyDown(TGraphKey::PageDown));
      EXPECT_EQ(window.processed, 0) << "and nothing moved";
      EXPECT_FALSE(logic().KeyDown(TGraphKey::Left));

      Add(file, 2, 1, 5000);
      iAxisModel *const axis = model->GetScrollbarScrolls();
      double const before = axis->GetFloatPosition();
      EXPECT_TRUE(logic().KeyDown(TGraphKey::PageDown));
      EXPECT_GT(axis->GetFloatPosition(), before);
      EXPECT_EQ(window.processed, 1);
      EXPECT_TRUE(logic().GetSubscribedMessages().Contains(ViewMessage::MoveGridToRow));
   }

   // ---- zoom

   TEST_F(GraphForm, AZoomInsideOneBandGivesItThePlotAndHidesTheOthers)
   {
      iViewSelection *const top = Add(file, 2, 1, 5000);
      iViewSelection *const bottom = Add(other, 2, 1, 3000);
      ASSERT_EQ(model->GetAxisCount(), 2);
      Chart::Axis *const top_band = top->GetAxis();
      Chart::Axis *const bottom_band = bottom->GetAxis();
      // The bands are placed in per cent of the plot's height from the top: the first ends at 50
      // and the second starts at 54, with a gap of 4 between them.
      ASSERT_DOUBLE_EQ(top_band->EndPosition.Get(), 50);
      ASSERT_DOUBLE_EQ(bottom_band->StartPosition.Get(), 54);

      // Twenty pixels to either side of the middle keep the rectangle well within the top band, so
      // the other band has no share in the zoom.
      int const middle = MiddleOf(top);
      Zoom(200, middle - 20, 400, middle + 20);

      EXPECT_TRUE(logic().Zoomed());
      EXPECT_DOUBLE_EQ(top_band->StartPosition.Get(), 0);
      EXPECT_DOUBLE_EQ(top_band->EndPosition.Get(), 100);
      EXPECT_TRUE(top->GetAxisModel()->GetAxis()->Visible.Get());
      EXPECT_DOUBLE_EQ(top->GetAxisModel()->GetAxis()->PositionPercent.Get(), 0);
      // The other band is hidden, not removed, so Undo can bring it back. Statistics is off while
      // the graph is zoomed.
      EXPECT_FALSE(bottom->GetAxisModel()->GetAxis()->Visible.Get());
      EXPECT_FALSE(bottom_band->Visible.Get());
      EXPECT_TRUE(logic().Enabled(TGraphCommand::UndoZoom));
      EXPECT_FALSE(logic().Enabled(TGraphCommand::Statistics));
   }

   // A rectangle that touches two bands keeps both and stretches them over the plot, one above the
   // other.
   TEST_F(GraphForm, AZoomFromBandToBandHalvesThePlot)
   {
      iViewSelection *const top = Add(file, 2, 1, 5000);
      iViewSelection *const bottom = Add(other, 2, 1, 3000);
      // Running from the middle of one band to the middle of the next, it takes about half of
      // each, which is why they end up with equal shares.
      Zoom(200, MiddleOf(top), 400, MiddleOf(bottom));
      EXPECT_NEAR(top->GetAxis()->StartPosition.Get(), 0, 1);
      EXPECT_NEAR(top->GetAxis()->EndPosition.Get(), 50, 1);
      EXPECT_NEAR(bottom->GetAxis()->StartPosition.Get(), 50, 1);
      EXPECT_NEAR(bottom->GetAxis()->EndPosition.Get(), 100, 1e-9);
      // The position of a horizontal axis counts from the bottom, unlike the bands' own start and
      // end: the lower axis is at 0 where its band ends at 100, and the upper one at 50.
      EXPECT_NEAR(top->GetAxisModel()->GetAxis()->PositionPercent.Get(), 50, 1);
      EXPECT_NEAR(bottom->GetAxisModel()->GetAxis()->PositionPercent.Get(), 0, 1e-9);
      EXPECT_TRUE(bottom->GetAxisModel()->GetAxis()->Visible.Get());
   }

   // Undo keeps what was there before the first zoom, not a step for each, so one click leaves the
   // zoom however many times the user zoomed in.
   TEST_F(GraphForm, TwoZoomsAndOneUndoGiveBackTheWidthsBeforeTheFirst)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      // The axis makes a delayed move of its own after a selection is added. It must be over
      // before the positions are noted, or the comparison at the end would start from the wrong
      // place.
      clock.advance(400);
      TimerPass();
      std::int64_t const interval = axis->GetQelGraphInterval();
      std::uint32_t const records = axis->GetGraphNumberOfRecords();
      Chart::Axis const &horizontal = *axis->GetAxis();
      // These are copies of the numbers, while horizontal is a reference to the live axis that the
      // zooms change.
      double const minimum = horizontal.Minimum(), maximum = horizontal.Maximum();

      Zoom(200, 150, 500, 400);
      std::int64_t const zoomed = axis->GetQelGraphInterval();
      EXPECT_LT(zoomed, interval);
      Zoom(250, 200, 300, 300);
      EXPECT_LT(axis->GetQelGraphInterval(), zoomed);

      logic().UndoZoomButtonClick();
      EXPECT_FALSE(logic().Zoomed());
      EXPECT_EQ(axis->GetQelGraphInterval(), interval);
      // The interval must return exactly, while the record count may be one off.
      EXPECT_NEAR(axis->GetGraphNumberOfRecords(), records, 1);
      EXPECT_NEAR(horizontal.Minimum(), minimum, 1e-9);
      EXPECT_NEAR(horizontal.Maximum(), maximum, 1e-9);
      EXPECT_FALSE(logic().Enabled(TGraphCommand::UndoZoom));
      EXPECT_TRUE(logic().Enabled(TGraphCommand::Statistics));
      EXPECT_TRUE(logic().CanClose());
      EXPECT_DOUBLE_EQ(selection->GetAxis()->StartPosition.Get(), 0);
      EXPECT_DOUBLE_EQ(selection->GetAxis()->EndPosition.Get(), 100);

      // A drag to the upper left now has nothing to give back.
      std::int64_t const now = axis->GetQelGraphInterval();
      // The first undo has used up the saved state, so a second one must change nothing.
      logic().UndoZoomButtonClick();
      EXPECT_EQ(axis->GetQelGraphInterval(), now);
   }

   TEST_F(GraphForm, AnUndoAfterTheSeriesWereRebuiltLeavesTheGoneAxesAlone)
   {
      Add(file, 2, 1, 5000);
      logic().CommonAxisButtonClick();
      Zoom(200, 150, 500, 400);
      // A rebuild makes every selection's own axis anew.
      window.logic.ResetGraph();
      // The zoom noted value axes that the rebuild has since replaced. Undo must pass over those
      // and still leave the zoomed state.
      logic().UndoZoomButtonClick();
      EXPECT_FALSE(logic().Zoomed());
   }

   // A right drag pans and a right click opens the menu, so the release point decides. One pixel
   // of movement in either direction still counts as a click, as (101, 199) shows; two pixels in x
   // or in y do not.
   TEST(ChartPress, ARightClickOpensTheMenuOnlyWhereItWasPressed)
   {
      TChartPress press;
      press.Down(100, 200);
      EXPECT_TRUE(press.NearPress(100, 200));
      EXPECT_TRUE(press.NearPress(101, 199));
      EXPECT_FALSE(press.NearPress(102, 200));
      EXPECT_FALSE(press.NearPress(100, 198));
   }

   TEST_F(GraphForm, AClickInABandMakesItsAxisTheScrollingOne)
   {
      iViewSelection *const top = Add(file, 2, 1, 5000);
      iViewSelection *const bottom = Add(other, 2, 1, 3000);
      // The click's height picks the band: the middle of the top one gives index 0 in the axis
      // list, the middle of the lower one index 1.
      logic().ChartClick(300, MiddleOf(top));
      EXPECT_EQ(model->GetScrollbarScrolls(), top->GetAxisModel());
      EXPECT_EQ(logic().AxisItemIndex(), 0);
      logic().ChartClick(300, MiddleOf(bottom));
      EXPECT_EQ(model->GetScrollbarScrolls(), bottom->GetAxisModel());
      EXPECT_EQ(logic().AxisItemIndex(), 1);
      // The second file has 3000 rows, so its last window of 1000 starts at row 3000 - 1000 + 1 =
      // 2001.
      EXPECT_EQ(logic().ScrollBar().Max, 2001) << "the bar spans that band's file up to its last 1000 rows";
      EXPECT_EQ(window.scroll_bar_focused, 2);
      EXPECT_TRUE(logic().AxisListVisible());
   }

   // ---- cursor and readout

   TEST_F(GraphForm, TwoSeriesOfOneFileShowOneRecord)
   {
      // Column 2 holds the row number and column 3 ten times that, so a value read at the cursor
      // tells its row: row 151 reads 151 in one and 1510 in the other.
      file.cell = [](std::uint32_t row, std::int32_t column) { return std::to_string(row * (column == 3 ? 10 : 1)); };
      iViewSelection *const first = Add(file, 2, 1, 5000);
      iViewSelection *const second = Add(file, 3, 1, 5000);
      Chart::Series *const series = first->GetSeries();
      ASSERT_GT(series->Count(), 200u);
      // The cursor is reported on the first series alone; the second selection gets its row from
      // the logic, as it belongs to the same file.
      logic().CursorChange(0, 0, series->XValue(150), 0, series, 150);
      std::int32_t const row = first->GetCursorRow();
      EXPECT_EQ(row, static_cast<std::int32_t>(file.GetRowIndex(series->XValue(150))));
      EXPECT_EQ(second->GetCursorRow(), row);
      EXPECT_DOUBLE_EQ(first->GetCursorValue(), row);
      EXPECT_DOUBLE_EQ(second->GetCursorValue(), 10.0 * row);
   }

   // Between files of different intervals the cursor's place within the band is carried over, not
   // its time: halfway across one band is halfway across the other.
   TEST_F(GraphForm, FilesOfOtherIntervalsLineUpByTheirPlaceInTheirBands)
   {
      iViewSelection *const seconds = Add(file, 2, 1, 5000);
      iViewSelection *const pairs = Add(other, 2, 1, 3000);
      Chart::Axis const &band1 = seconds->GetSeries()->HorizAxis();
      Chart::Axis const &band2 = pairs->GetSeries()->HorizAxis();
      ASSERT_NE(&band1, &band2);
      double const middle1 = (band1.Minimum() + band1.Maximum()) / 2;
      double const middle2 = (band2.Minimum() + band2.Maximum()) / 2;
      logic().CursorChange(0, 0, middle1, 0, seconds->GetSeries(), 10);
      // One row of tolerance covers rounding when the place is turned into a row.
      EXPECT_NEAR(pairs->GetCursorRow(), other.GetRowIndex(middle2), 1);
      EXPECT_EQ(seconds->GetCursorRow(), static_cast<std::int32_t>(file.GetRowIndex(middle1)));
      EXPECT_NE(pairs->GetCursorRow(), static_cast<std::int32_t>(other.GetRowIndex(middle1))) << "not matched by time";
   }

   TEST_F(GraphForm, RowsOutsideASelectionFallBackOnlyStrictlyInside)
   {
      iViewSelection *const reference = Add(file, 2, 1, 5000);
      iViewSelection *const own_file = Add(file, 3, 10, 20);
      iViewSelection *const other_file = Add(other, 2, 10, 20);
      Chart::Series *const series = reference->GetSeries();

      // On the reference's own file the row itself counts, its ends included.
      struct Own
      {
         std::uint32_t row;
         std::int32_t expected;
      };
      window.mouse.X = 0;   // left of every row but the first
      // Selection rows 10 to 20 include both ends here, so 10 and 20 are found. Rows 9 and 25 lie
      // outside and give -1, with an infinite value to mark that there is none.
      for(Own const c: {Own{10, 10}, Own{20, 20}, Own{15, 15}, Own{25, -1}, Own{9, -1}})
      {
         logic().CursorChange(0, 0, file.GetTimeStamp(c.row), 0, series, 0);
         EXPECT_EQ(own_file->GetCursorRow(), c.expected) << c.row;
         EXPECT_EQ(std::isinf(own_file->GetCursorValue()), c.expected == -1) << c.row;
      }

      // The other file's window spans 100 rows: the reference's last point
      // lies right of its rows 10 to 20, and the row falls back to the one
      // the mouse names there.
      iAxisModel *const other_axis = other_file->GetAxisModel();
      // A hundred rows across a chart 800 pixels wide leave several pixels to a row, so a pixel
      // can be found for each row tried. The series must be refreshed for the new width to take
      // effect.
      other_axis->SetGraphNumberOfRecords(100);
      other_axis->RefreshSeries();
      Chart::Axis const &other_band = *other_axis->GetAxis();
      // Tries the pixels from left to right and returns the first that falls on the wanted row. If
      // none does, the test is marked as failed and goes on with 0.
      auto mouse_at = [&](std::uint32_t row) {
         for(int x = 0; x < window.chart.Width(); ++x)
            if(other_axis->PositionToRow(other_file, other_band.PixelToValue(x)) == row)
               return x;
         ADD_FAILURE() << "no pixel names row " << row;
         return 0;
      };
      struct Fallback
      {
         std::uint32_t row;
         std::int32_t expected;
      };
      double const far_right = series->XValue(series->Count() - 1);
      // For another file the fallback to the mouse leaves out the ends: 11 and 19 are taken, 10
      // and 20 are not, though the same two rows count on the reference's own file.
      for(Fallback const c: {Fallback{10, -1}, Fallback{20, -1}, Fallback{11, 11}, Fallback{19, 19}})
      {
         window.mouse.X = mouse_at(c.row);
         logic().CursorChange(window.mouse.X, 0, far_right, 0, series, 0);
         EXPECT_EQ(other_file->GetCursorRow(), c.expected) << c.row;
         // A row found by the fallback comes without a value, so a valid row does not imply a
         // finite one.
         EXPECT_TRUE(std::isinf(other_file->GetCursorValue())) << c.row;
      }
   }

   TEST_F(GraphForm, ACursorRowOfNoneLeavesTheStatusPanel)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      ASSERT_EQ(logic().StatusTexts().size(), 1u) << "one panel per band";
      Chart::Series *const series = selection->GetSeries();
      logic().CursorChange(0, 0, series->XValue(99), 0, series, 99);
      ASSERT_EQ(file.GetSelectedSelection(), selection);
      EXPECT_EQ(logic().StatusTexts()[0], std::to_string(selection->GetCursorRow()));
      std::string const shown = logic().StatusTexts()[0];
      // Rows run from 1 to 5000, so these are just below, the mark for no row, and just above. The
      // panel keeps its last text for them.
      for(std::int32_t row: {0, -1, 5001})
      {
         selection->SetCursorRow(row);
         logic().UpdateStatusPanel();
         EXPECT_EQ(logic().StatusTexts()[0], shown) << row;
      }
   }

   // Among selections that have a row at the cursor, the one whose file has the shortest record
   // interval gets it, as its rows place the cursor most finely.
   TEST_F(GraphForm, TheCursorGoesToTheFinestFileThatHasTheRow)
   {
      iViewSelection *const coarse = Add(other, 2, 1, 3000);
      iViewSelection *const fine = Add(file, 2, 1, 5000);
      // The intervals are in nanoseconds: one second for the first file and two for the second.
      file.SetRecordInterval(1000000000);
      other.SetRecordInterval(2000000000);
      window.cursor.SetSeries(coarse->GetSeries());
      Chart::Series *const series = coarse->GetSeries();
      // This gives both selections a cursor row, without which the choice below would pass them
      // over.
      logic().CursorChange(0, 0, series->XValue(20), 0, series, 20);
      ASSERT_NE(fine->GetCursorRow(), -1);
      EXPECT_EQ(logic().SelectCursorSeries(nullptr), fine);
      EXPECT_EQ(window.cursor.GetSeries(), fine->GetSeries());
      // A selection without a row at the cursor is passed over.
      fine->SetCursorRow(-1);
      window.cursor.SetSeries(coarse->GetSeries());
      // The coarse selection is the one left, and the cursor is on its series already, so no
      // selection is returned and nothing moves.
      EXPECT_EQ(logic().SelectCursorSeries(nullptr), nullptr);
      EXPECT_EQ(window.cursor.GetSeries(), coarse->GetSeries()) << "the cursor keeps its series";
   }

   TEST_F(GraphForm, ShowingTheCursorPutsItInTheMiddleAndTellsTheModel)
   {
      EXPECT_EQ(logic().Image(TGraphCommand::Cursor), GraphImage::CursorHidden);
      // Without a column selection there is no series to put a cursor on, so the button has no
      // effect.
      logic().CursorButtonClick();
      EXPECT_FALSE(window.cursor.Active.Get()) << "no column selection: nothing";

      iViewSelection *const selection = Add(file, 2, 1, 5000);
      Recorder heard({ViewMessage::CursorMoved});
      model->Subscribe(&heard);
      logic().CursorButtonClick();
      EXPECT_TRUE(window.cursor.Active.Get());
      EXPECT_EQ(logic().Image(TGraphCommand::Cursor), GraphImage::CursorShown);
      iAxisModel *const axis = selection->GetAxisModel();
      // The middle is the window's left edge plus half its width. Positions are in days, so 1.0 /
      // 86400 allows one second, which is one record of this file.
      EXPECT_NEAR(window.cursor.XValue(), axis->GetFloatPosition() + 0.5 * axis->GetGraphInterval(), 1.0 / 86400);
      EXPECT_FALSE(heard.heard.empty());

      // Right steps one record of the scrolling axis' file.
      file.SetRecordInterval(1000000000);
      int const row = selection->GetCursorRow();
      // On a time axis a step is one record interval, so the interval set just before is what
      // makes Right move by exactly one row.
      EXPECT_TRUE(logic().KeyDown(TGraphKey::Right));
      EXPECT_EQ(selection->GetCursorRow(), row + 1);
      // While the interval picker has the focus, the arrow keys belong to it and the cursor must
      // stay.
      window.picker_focused = true;
      EXPECT_FALSE(logic().KeyDown(TGraphKey::Left)) << "the picker keeps its keys";
      window.picker_focused = false;
      EXPECT_TRUE(logic().KeyDown(TGraphKey::Left));
      EXPECT_EQ(selection->GetCursorRow(), row);

      logic().CursorButtonClick();
      EXPECT_FALSE(window.cursor.Active.Get());
      EXPECT_EQ(logic().Image(TGraphCommand::Cursor), GraphImage::CursorHidden);
      model->UnSubscribe(&heard);
   }

   // Here no record interval is set, in contrast to the time axis in the test before: a step is
   // one row whatever the time between records.
   TEST_F(GraphForm, OnARecordAxisTheCursorStepsOneRow)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      selection->GetAxisModel()->SetAxisType(atRecordNumberAxis);
      // The series were built for a time axis, so the graph is rebuilt before the cursor is placed
      // on it.
      window.logic.ResetGraph();
      logic().CursorButtonClick();
      int const row = selection->GetCursorRow();
      EXPECT_TRUE(logic().KeyDown(TGraphKey::Right));
      EXPECT_EQ(selection->GetCursorRow(), row + 1);
   }

   // ---- the model's news

   TEST_F(GraphForm, SelectionsOfTextOrTimeColumnsGetNoSeriesButTheCommandsFollow)
   {
      EXPECT_FALSE(logic().Enabled(TGraphCommand::Apply)) << "no selection yet";
      iViewSelection *const text = model->NewSelection(&file, 4, 1, 100);
      model->AddSelection(text);
      // The model holds this selection, yet it has no series. The commands depend on something
      // being plotted, so they stay off until the numeric column is added.
      EXPECT_EQ(text->GetSeries(), nullptr);
      EXPECT_FALSE(logic().Enabled(TGraphCommand::Apply));
      Add(file, 2, 1, 5000);
      EXPECT_TRUE(logic().Enabled(TGraphCommand::Apply));
      EXPECT_TRUE(logic().Enabled(TGraphCommand::SaveData));
      EXPECT_TRUE(logic().Enabled(TGraphCommand::Options));
      EXPECT_FALSE(logic().Enabled(TGraphCommand::Synchronize)) << "one band";
   }

   TEST_F(GraphForm, TheAxisListShowsTheBandsAndTheGraphWidth)
   {
      Add(file, 2, 1, 5000);
      EXPECT_FALSE(logic().AxisListVisible());
      EXPECT_EQ(logic().AxisItemNames(), std::vector<std::string>{"a.dat"});
      iViewSelection *const second = Add(other, 2, 1, 3000);
      EXPECT_TRUE(logic().AxisListVisible());
      EXPECT_EQ(logic().AxisItemNames(), (std::vector<std::string>{"a.dat", "b.dat"}));
      iAxisModel *const axis = second->GetAxisModel();
      // Choosing an entry makes that band's axis the scrolling one, and the width fields then show
      // its values and not those of the first band.
      logic().AxisComboBoxChange(1);
      EXPECT_EQ(model->GetScrollbarScrolls(), axis);
      EXPECT_EQ(logic().RecordText(), std::to_string(axis->GetGraphNumberOfRecords()));
      // The axis keeps its interval in nanoseconds and the picker in milliseconds, hence the
      // division by a million.
      EXPECT_EQ(logic().PickerInterval(), axis->GetQelGraphInterval() / 1000000);

      TGraphWidthTops const one = GraphWidthTops(false);
      EXPECT_EQ(one.TimeLabel, 21);
      EXPECT_EQ(one.Interval, 36);
      EXPECT_EQ(one.RecordsLabel, 61);
      EXPECT_EQ(one.Records, 77);
      EXPECT_EQ(one.Apply, one.Records);
      // With true, the fields move down by 27: the time label goes from 21 to 48. The second
      // argument scales the sum, so the records field at 77 ends up at (77 + 27) * 2 = 208.
      EXPECT_EQ(GraphWidthTops(true).TimeLabel, 48);
      EXPECT_EQ(GraphWidthTops(true, 2).Records, 208);
   }

   TEST_F(GraphForm, TheLockFollowsTheScrollingAxis)
   {
      Add(file, 2, 1, 5000);
      // The button toggles the lock on the scrolling axis itself, and the image is read back from
      // there.
      logic().ScrollLockButtonClick();
      EXPECT_TRUE(model->GetScrollbarScrolls()->GetScrollLock());
      EXPECT_EQ(logic().Image(TGraphCommand::ScrollLock), GraphImage::Locked);
      logic().ScrollLockButtonClick();
      EXPECT_EQ(logic().Image(TGraphCommand::ScrollLock), GraphImage::Unlocked);
   }

   TEST_F(GraphForm, HideShowAndCloseComeFromTheModel)
   {
      // The messages go through the model's subscribers, so this also covers the window's
      // subscription and not just the logic's handling.
      model->NotifySubscribers(nullptr, ViewMessage::HideGraphs, 0);
      model->NotifySubscribers(nullptr, ViewMessage::ShowGraphs, 0);
      EXPECT_EQ(window.hidden, 1);
      EXPECT_EQ(window.shown, 1);
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      model->RemoveSelection(selection);
      selection->Release();
      // The selection's series is gone with it, so a cursor that kept the pointer would use a dead
      // object.
      EXPECT_EQ(window.cursor.GetSeries(), nullptr) << "the cursor lets the series go";
      // Taking away the last selection leaves an empty window open; it closes when the message
      // below tells it to.
      EXPECT_EQ(window.closed, 0);
      model->NotifySubscribers(nullptr, ViewMessage::CloseGraphs, NoFile);
      EXPECT_EQ(window.closed, 1);
   }
}

namespace
{
   // Keeps the values passed to SetStayOnTop in order, so a test can tell a drop followed by a
   // return from no call at all.
   struct StayOnTopForm: linegraph::GraphWindow
   {
      void SetStayOnTop(bool value) override { calls.push_back(value); }
      std::vector<bool> calls;
   };

   // The lift works by scope: its constructor takes the graph off the top and its destructor puts
   // it back, so the graph returns however the dialog ends.
   TEST(StayOnTopLift, AGraphOnTopDropsForTheDialogAndComesBack)
   {
      // The lift is handed nothing but the form, so the setting reaches it through this
      // controller, which has to exist before the lift is made.
      linegraph::ControllerStandIn controller;
      StayOnTopForm form;
      {
         TStayOnTopLift lift(&form);
         EXPECT_TRUE(form.calls.empty()) << "graphs are not kept on top";
      }
      EXPECT_TRUE(form.calls.empty());
      controller.stay_on_top = true;
      try
      {
         // The exception leaves the scope without reaching its end, so the return to the top can
         // come from the destructor alone.
         TStayOnTopLift lift(&form);
         EXPECT_EQ(form.calls, std::vector<bool>{false});
         throw std::runtime_error("the dialog failed");
      }
      catch(std::runtime_error const &)
      {
      }
      EXPECT_EQ(form.calls, (std::vector<bool>{false, true}));
      // A null form is accepted: both constructor and destructor must do nothing with it, even
      // though the setting is still on here.
      TStayOnTopLift nothing(nullptr);
   }
}
