/*
 * Drives a line graph model through the calls a user's actions lead to and checks its selections,
 * time axes, chart series and file grids after each. Most tests put rows of two files, `file` and
 * `other`, on the graph with `Add`, which gives back the selection, and then follow its series and
 * axis. Axis options are mostly set before the first `Add`, since they decide where a selection
 * lands. A selection the model has let go of is still readable, and the test that holds it
 * releases it.
 */
#include "LineGraphFixture.h"

#include "plotwell/runtime/TFormatSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace linegraph;

namespace
{
   // As a stop row this makes a selection follow the end of its file, so it grows when the file
   // does.
   constexpr std::uint32_t ToEnd = TViewSelection::ToEndOfFile;

   // One selection the model has to turn down, with `why` printed when an expectation fails. The
   // rows are passed on in the order given, so start may be larger than stop.
   struct RefusedCase
   {
      char const *why;
      std::int32_t column;
      std::uint32_t start, stop;
      TSelectionType type;
      bool time_stamps;
   };

   // Googletest builds a new fixture for each case, so a time stamp flag switched off in one
   // cannot reach the next.
   class Refused: public LineGraph, public testing::WithParamInterface<RefusedCase>
   {
   };

   TEST_P(Refused, SelectionIsNotPlotted)
   {
      RefusedCase const &c = GetParam();
      // Set before the selection is added, so that the model's first decision already sees it.
      file.SetHasTimeStamp(c.time_stamps);
      iViewSelection *const selection = Add(file, c.column, c.start, c.stop, c.type);
      EXPECT_FALSE(model->SelectionAllowed(selection)) << c.why;
      EXPECT_EQ(selection->GetSeries(), nullptr) << c.why;
      // A refusal must leave nothing behind: no series on the chart here, and no entry among the
      // model's column selections below.
      EXPECT_EQ(window.chart.SeriesCount(), 0u) << c.why;
      EXPECT_TRUE(model->GetColumnSelections().empty()) << c.why;
   }

   // Rows 1 to 100 of column 2 as a column segment, in a file with time stamps, would be accepted;
   // the cases depart from that. Rows 10 to 11, in either direction, are two rows, one short of
   // the three that are enough to plot.
   INSTANTIATE_TEST_SUITE_P(Cases, Refused,
      testing::Values(RefusedCase{"column 0", 0, 1, 100, stColumnSegment, true},
         RefusedCase{"text column", 4, 1, 100, stColumnSegment, true},
         RefusedCase{"date-time column", 5, 1, 100, stColumnSegment, true},
         RefusedCase{"two rows", 2, 10, 11, stColumnSegment, true},
         RefusedCase{"two rows backwards", 2, 11, 10, stColumnSegment, true},
         RefusedCase{"no time stamps", 2, 1, 100, stColumnSegment, false},
         RefusedCase{"a row", 2, 5, 5, stRow, true}, RefusedCase{"a block", 2, 1, 100, stBlock, true}));

   // Both ends count, so rows 10 to 12 are three rows, the smallest selection that gets a series.
   TEST_F(LineGraph, ThreeRowsOfANumberColumnArePlotted)
   {
      iViewSelection *const selection = Add(file, 2, 10, 12);
      EXPECT_TRUE(model->SelectionAllowed(selection));
      ASSERT_NE(selection->GetSeries(), nullptr);
      // The window starts at the file's start until the jump to the extents.
      EXPECT_EQ(selection->GetSeries()->Count(), 0u);
      // Having a series does not mean having points: they are filled in for the axis window, so
      // the count goes from 0 to 3 only once the window lies over the selected rows.
      selection->GetAxisModel()->MoveToSelectionExtents();
      EXPECT_EQ(selection->GetSeries()->Count(), 3u);
      EXPECT_EQ(model->GetSelectedSelection(), selection);
      EXPECT_TRUE(model->ViewFileAssociated(&file));
      EXPECT_FALSE(model->ViewFileAssociated(&other));
   }

   // The format settings are shared by the whole process, so the changed time format outlasts this
   // model and is seen by other code that reads it.
   TEST_F(LineGraph, AddingAnAxisNamesItAndSetsTheShortTimeFormatForTheProcess)
   {
      Chart::Axis &chart_axis = window.chart.AddCustomAxis(true);
      iAxisModel *const axis = model->AddAxis(&chart_axis);
      EXPECT_EQ(axis->GetName(), "Axis_1");
      EXPECT_EQ(axis->GetAxis(), &chart_axis);
      // The first axis added takes both roles at once, the one the scrollbar moves and the default
      // one.
      EXPECT_EQ(model->GetScrollbarScrolls(), axis);
      EXPECT_EQ(model->GetDefaultAxis(), axis);
      // An index past the last axis gives null, so callers can probe without checking the count.
      EXPECT_EQ(model->GetAxis(1), nullptr);
      EXPECT_EQ(FormatSettings().ShortTimeFormat, "hh:mm:ss.zzz");
   }

   // Time axes go by file, not by selection: the third selection joins the first one's axis
   // although the other file's axis was made in between. The value axes of the two files share the
   // height as bands, the first ending at 50 and the second starting at 54, which leaves a gap of
   // 4.
   TEST_F(LineGraph, TwoFilesGetTwoAxesInBands)
   {
      model->SetCommonAxes(false);   // each selection on a value axis of its own
      iViewSelection *const first = Add(file, 2, 1, 1000);
      iViewSelection *const second = Add(other, 2, 1, 1000);
      iViewSelection *const third = Add(file, 3, 1, 1000);
      ASSERT_EQ(model->GetAxisCount(), 2);
      EXPECT_EQ(first->GetAxisModel(), model->GetAxis(0));
      EXPECT_EQ(third->GetAxisModel(), model->GetAxis(0));
      EXPECT_EQ(second->GetAxisModel(), model->GetAxis(1));
      EXPECT_EQ(model->GetAxis(0)->GetAxis()->PositionPercent.Get(), 50);
      EXPECT_EQ(model->GetAxis(1)->GetAxis()->PositionPercent.Get(), 0);
      EXPECT_EQ(first->GetAxis()->StartPosition.Get(), 0);
      EXPECT_EQ(first->GetAxis()->EndPosition.Get(), 50);
      EXPECT_EQ(second->GetAxis()->StartPosition.Get(), 54);
      EXPECT_EQ(second->GetAxis()->EndPosition.Get(), 100);
      EXPECT_EQ(third->GetAxis()->StartPosition.Get(), 4);
      EXPECT_EQ(third->GetAxis()->EndPosition.Get(), 50);
      // The axis a selection of the first file never reached is another's.
      EXPECT_EQ(second->GetSeries()->CustomHorizAxis(), model->GetAxis(1)->GetAxis());
      EXPECT_EQ(third->GetSeries()->CustomHorizAxis(), model->GetAxis(0)->GetAxis());
   }

   TEST_F(LineGraph, OneAxisForEverythingIsMadeWhenThereIsNone)
   {
      // With no axis yet, the first selection has to create the shared one and the second has to
      // find it, even though it comes from another file.
      model->SetMultipleAxes(false);
      iViewSelection *const first = Add(file, 2, 1, 1000);
      iViewSelection *const second = Add(other, 2, 1, 1000);
      ASSERT_EQ(model->GetAxisCount(), 1);
      EXPECT_EQ(first->GetAxisModel(), second->GetAxisModel());
      EXPECT_NE(second->GetSeries(), nullptr);
   }

   // The axis made last is the one that scrolls, here axis 1. When its only selection goes, the
   // axis goes too, and the scrolling role must pass to one that still exists.
   TEST_F(LineGraph, RemovingTheLastSelectionOfTheScrollingAxisMakesAxisZeroScroll)
   {
      Add(file, 2, 1, 1000);
      iViewSelection *const second = Add(other, 2, 1, 1000);
      iAxisModel *const first_axis = model->GetAxis(0);
      EXPECT_EQ(model->GetScrollbarScrolls(), model->GetAxis(1));
      model->RemoveSelection(second);
      EXPECT_EQ(model->GetAxisCount(), 1);
      EXPECT_EQ(model->GetScrollbarScrolls(), first_axis);
      EXPECT_EQ(second->GetSeries(), nullptr);
      EXPECT_EQ(second->GetAxisModel(), nullptr);
      EXPECT_EQ(window.chart.SeriesCount(), 1u);
      // RemoveSelection hands the selection back instead of freeing it, which is why it could be
      // read above and must be released here.
      second->Release();

      // A non-scrolling axis going leaves no scrolling axis.
      iViewSelection *const third = Add(other, 2, 1, 1000);
      // Makes sure the axis about to disappear is not the scrolling one. The result is null
      // although `first_axis` is still there, so users of GetScrollbarScrolls must allow for null.
      model->SetScrollbarScrolls(first_axis);
      model->RemoveSelection(third);
      EXPECT_EQ(model->GetScrollbarScrolls(), nullptr);
      third->Release();
   }

   TEST_F(LineGraph, RemovingTheLastSelectionClearsTheChart)
   {
      iViewSelection *const selection = Add(file, 2, 1, 1000);
      ASSERT_GT(window.chart.CustomAxisCount(), 0u);
      Recorder heard;
      model->Subscribe(&heard);
      model->RemoveSelection(selection);
      EXPECT_EQ(window.chart.SeriesCount(), 0u);
      // Custom axes may stay on the chart, but only horizontal ones; a vertical one left over
      // would be the value axis of a selection that is gone.
      for(std::size_t i = 0; i < window.chart.CustomAxisCount(); ++i)
         EXPECT_TRUE(window.chart.CustomAxis(i).Horizontal.Get());
      EXPECT_EQ(heard.Messages().back(), ViewMessage::SelectionRemoved);
      EXPECT_EQ(model->GetAxisCount(), 0);
      // The recorder is a local and dies before the fixture's model, so it has to be unsubscribed
      // first or the model would notify a dead object.
      model->UnSubscribe(&heard);
      selection->Release();
   }

   TEST_F(LineGraph, SynchronisationNeedsTimeAxesOfSeveralOverlappingFiles)
   {
      Add(file, 2, 1, 1000);
      EXPECT_FALSE(model->Synchronizable());   // one file
      Add(other, 2, 1, 1000);
      EXPECT_TRUE(model->Synchronizable());
      model->SetAxisType(atRecordNumberAxis);
      EXPECT_FALSE(model->Synchronizable());
      // Puts the time axes back first, so that the missing overlap alone decides the next answer.
      // The start time is changed with both selections in place, so the answer has to come from
      // the files' current times.
      model->SetAxisType(atDateTimeAxis);
      other.first_time = 50000;   // after the first file ends
      EXPECT_FALSE(model->Synchronizable());
   }

   TEST_F(LineGraph, SynchronisingMovesTheOtherAxesToTheScrollingOne)
   {
      Add(file, 2, 1, 3000);
      iViewSelection *const second = Add(other, 2, 1, 3000);
      iAxisModel *const scrolling = model->GetScrollbarScrolls();
      iAxisModel *const follower = model->GetAxis(0);
      ASSERT_EQ(scrolling, second->GetAxisModel());
      // Scrolled while synchronisation is still off, so switching it on must itself bring the
      // follower over.
      scrolling->Scroll(other.GetTimeStamp(700));
      model->SetSynchronize(true);
      EXPECT_DOUBLE_EQ(follower->GetFloatPosition(), scrolling->GetFloatPosition());
      EXPECT_TRUE(follower->GetRestoreGraphWidthOnScroll());
      // The follower's file grid moves with its axis: the time of row 700 in the other file is
      // found at row 700 here.
      EXPECT_EQ(file.GetTopRow(), 700u);
      model->Scroll(other.GetTimeStamp(900));
      EXPECT_DOUBLE_EQ(follower->GetFloatPosition(), other.GetTimeStamp(900));
   }

   TEST_F(LineGraph, ScrollAllToTheCommonPositionMovesNothing)
   {
      Add(file, 2, 1, 3000);
      Add(other, 2, 1, 3000);
      // Moves the second file half a day or so away, so the axes stand at clearly different times
      // and a common scroll has to keep their distance.
      other.first_time = 40000.5;
      model->GetAxis(0)->Scroll(file.GetTimeStamp(100));
      model->GetAxis(1)->Scroll(other.GetTimeStamp(300));
      model->SetScrollAll(true);
      // The cast to a reference throws if the model is of another class, so the test fails there
      // instead of going on with a null pointer.
      EXPECT_DOUBLE_EQ(dynamic_cast<TGraphModel &>(*model).GetEarliestStartPosition(), file.GetTimeStamp(1));
      // Times are in days, so 1.0 / 86400 is one second.
      EXPECT_NEAR(model->GetScrollAllIncrement(), 1.0 / 86400, 1e-9);
      // Despite its name this is a length, the time from row 1 to row 5000, and not a point in
      // time.
      EXPECT_DOUBLE_EQ(model->GetLatestStopPosition(), file.GetTimeStamp(5000) - file.GetTimeStamp(1));
      double const before[] = {model->GetAxis(0)->GetFloatPosition(), model->GetAxis(1)->GetFloatPosition()};
      model->ScrollAllTo(model->GetScrollAllPosition());
      EXPECT_DOUBLE_EQ(model->GetAxis(0)->GetFloatPosition(), before[0]);
      EXPECT_DOUBLE_EQ(model->GetAxis(1)->GetFloatPosition(), before[1]);
      // The common position acts as an offset: 0.001 of a day, or 86.4 seconds, is added to where
      // the axis stood.
      model->ScrollAllTo(model->GetScrollAllPosition() + 0.001);
      EXPECT_DOUBLE_EQ(model->GetAxis(1)->GetFloatPosition(), before[1] + 0.001);
   }

   // Only the selection that runs to the end follows the file, from 5000 to 5100 rows; the segment
   // keeps its fixed stop row 2000.
   TEST_F(LineGraph, GrowingFileGivesWholeColumnsTheNewCount)
   {
      iViewSelection *const whole = Add(file, 2, 1, ToEnd, stColumn);
      iViewSelection *const segment = Add(file, 3, 1, 2000);
      Recorder heard;
      model->Subscribe(&heard);
      file.grow(100);
      EXPECT_EQ(whole->GetStopRow(), 5100u);
      EXPECT_EQ(segment->GetStopRow(), 2000u);
      // Stops the test here when nothing was heard, since back() on an empty container is
      // undefined.
      ASSERT_FALSE(heard.heard.empty());
      EXPECT_EQ(heard.heard.back().message, ViewMessage::RebuildSeries);
      EXPECT_EQ(heard.heard.back().tag, InterfaceTag(whole));
      EXPECT_TRUE(whole->GetDrawAllPointsNextTime());
      model->UnSubscribe(&heard);
   }

   TEST_F(LineGraph, ActivatingTheGraphMovesTheGridsToIt)
   {
      iViewSelection *const selection = Add(file, 2, 1, 3000);
      // Puts the grid somewhere else first, so that row 1500 below can only come from scrolling
      // and activating the graph.
      file.SetTopRow(10);
      selection->GetAxisModel()->Scroll(file.GetTimeStamp(1500));
      // A pointer to a base class can differ in value from one to the derived class, so the model
      // is cast to the interface the tag stands for before the tag is made.
      model->ObserverNotify(&controller, ViewMessage::GraphActivated, InterfaceTag(static_cast<iBaseGraphModel *>(model)));
      EXPECT_EQ(file.GetTopRow(), 1500u);
   }

   TEST_F(LineGraph, ClosingAFileTakesItsSelectionsAndAxis)
   {
      Add(file, 2, 1, 1000);
      Add(other, 2, 1, 1000);
      other.Subscribe(model->GetObserver());   // as the controller has it hear every open file
      // The closing is announced by hand and the file object itself lives on, so the test can
      // still ask the model about it.
      other.NotifySubscribers(&other, ViewMessage::FileClosing, InterfaceTag(static_cast<iViewFile *>(&other)));
      EXPECT_EQ(model->GetAxisCount(), 1);
      EXPECT_EQ(model->GetSelections().size(), 1u);
      EXPECT_FALSE(model->ViewFileAssociated(&other));
   }

   // A selection is judged again after each change, by the same rules as a new one: column 4 is
   // text and column 0 is refused as well. The first change is reported by a direct call, the
   // second by a message.
   TEST_F(LineGraph, ChangedSelectionThatIsNoLongerAllowedLeaves)
   {
      Add(file, 2, 1, 1000);
      iViewSelection *const second = Add(file, 3, 1, 1000);
      second->SetColumnIndex(4);   // text
      model->SelectionChanged(second);
      EXPECT_FALSE(model->ContainsSelection(second));
      EXPECT_EQ(second->GetSeries(), nullptr);
      second->Release();

      // The first in the holder leaves as the others do.
      iViewSelection *const head = model->GetSelections().front().get();
      head->SetColumnIndex(0);
      model->ObserverNotify(&controller, ViewMessage::SelectionDefined, InterfaceTag(head));
      EXPECT_TRUE(model->GetSelections().empty());
      head->Release();
   }

   TEST_F(LineGraph, DuplicateCarriesTheDrawingSettings)
   {
      model->SetIgnoreNulls(true);
      model->SetLineOption(soPointAndLine);
      model->SetDrawAllPoints(false);
      window.chart.SetMargin(0, 9);
      window.chart.ChartLegend.Visible = false;
      window.chart.ChartLegend.Alignment = Chart::LegendAlignment::Top;
      window.chart.BackWall.Color = 0x123456;
      window.chart.BackWall.WallGradient.Visible = true;
      // Declared before the copy and released after it, because the copy keeps a pointer to this
      // window.
      GraphWindow copy_window;
      iGraphModel *const copy = model->DuplicateLineGraph("Zoom", &copy_window);
      EXPECT_EQ(copy->GetName(), "Zoom");
      EXPECT_TRUE(copy->GetIgnoreNulls());
      EXPECT_EQ(copy->GetLineOption(), soPointAndLine);
      EXPECT_FALSE(copy->GetDrawAllPoints());
      EXPECT_EQ(copy_window.chart.Margin(0), 9);
      EXPECT_FALSE(copy_window.chart.ChartLegend.Visible.Get());
      EXPECT_EQ(copy_window.chart.ChartLegend.Alignment.Get(), Chart::LegendAlignment::Top);
      EXPECT_EQ(copy_window.chart.BackWall.Color.Get(), 0x123456u);
      EXPECT_TRUE(copy_window.chart.BackWall.WallGradient.Visible.Get());
      EXPECT_EQ(copy->GetGraphForm(), &copy_window);
      copy->Release();
   }

   TEST_F(LineGraph, ResizedLoneSegmentIsShownWhole)
   {
      iViewSelection *const selection = Add(file, 2, 100, 400);
      selection->SetStopRow(600);
      Recorder heard;
      model->Subscribe(&heard);
      model->SelectionResized(selection);
      // With a single selection on the graph, the window goes to its first row and takes in all of
      // it: rows 100 to 600 are 501 points.
      EXPECT_DOUBLE_EQ(selection->GetAxisModel()->GetFloatPosition(), file.GetTimeStamp(100));
      EXPECT_EQ(selection->GetSeries()->Count(), 501u);
      std::vector<std::uint32_t> const messages = heard.Messages();
      // Searched for anywhere in the list, as other messages may come before or after it.
      EXPECT_NE(std::find(messages.begin(), messages.end(), ViewMessage::SelectionResized), messages.end());
      model->UnSubscribe(&heard);
   }

   TEST_F(LineGraph, CopiesOnlyWhatItMayPlot)
   {
      iBaseGraphModel *const none = GraphModelCreate("None", nullptr, nullptr);
      // A graph of this type can hold the text column, which gives the test a source with one
      // selection the line graph refuses and one it accepts.
      none->SetGraphType(ptNonGraph);
      iViewSelection *const text = none->NewSelection(&file, 4, 1, 100);
      iViewSelection *const numbers = none->NewSelection(&file, 2, 1, 100);
      none->AddSelection(text);
      none->AddSelection(numbers);
      EXPECT_EQ(model->CopySelection(text, true, true), nullptr);
      iViewSelection *const copy = model->CopySelection(numbers, true, true);
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(model->ContainsSelection(copy));
      EXPECT_NE(copy->GetSeries(), nullptr);
      EXPECT_FALSE(copy->GetAxisModel()->GetIgnoreGridScroll());
      // Releasing the source leaves the copy alone, as that is a selection of its own held by the
      // line graph.
      none->Release();
   }

   // Unlike RemoveSelection, this frees the selections, so the pointers from Add are not kept
   // here.
   TEST_F(LineGraph, ClearingTheGraphFreesEverySelection)
   {
      Add(file, 2, 1, 1000);
      Add(other, 2, 1, 1000);
      Add(file, 3, 1, 1000);
      model->ClearGraphSelections();
      EXPECT_TRUE(model->GetSelections().empty());
      EXPECT_EQ(model->GetAxisCount(), 0);
      EXPECT_EQ(window.chart.SeriesCount(), 0u);
      // The files must forget their selected selection too, or they would go on pointing to freed
      // objects.
      EXPECT_EQ(file.GetSelectedSelection(), nullptr);
      EXPECT_EQ(other.GetSelectedSelection(), nullptr);
      Add(file, 2, 1, 1000);   // and a new graph starts cleanly
      EXPECT_EQ(model->GetAxisCount(), 1);
      EXPECT_EQ(window.chart.SeriesCount(), 1u);
   }

   TEST_F(LineGraph, ClosingOneOfTwoFilesOnASingleAxisKeepsTheAxisForTheOther)
   {
      model->SetMultipleAxes(false);
      iViewSelection *const first = Add(file, 2, 1, 1000);
      Add(other, 2, 1, 1000);
      iAxisModel *const axis = first->GetAxisModel();
      // Confirms that both files really share the axis; otherwise closing one would say nothing
      // about the axis the other needs.
      ASSERT_TRUE(axis->ViewFileRepresented(&other));
      other.Subscribe(model->GetObserver());
      other.NotifySubscribers(&other, ViewMessage::FileClosing, InterfaceTag(static_cast<iViewFile *>(&other)));
      ASSERT_EQ(model->GetAxisCount(), 1);
      EXPECT_EQ(model->GetAxis(0), axis);
      EXPECT_EQ(first->GetAxisModel(), axis);
      EXPECT_FALSE(axis->ViewFileRepresented(&other));
      // The axis must be led by a file that is still open, whichever led it before.
      EXPECT_EQ(axis->GetControllingViewFile(), &file);
      axis->Scroll(file.GetTimeStamp(500));
      // Scrolling after the closing fills the series again, and this catches rows that were added
      // a second time.
      EXPECT_TRUE(NoRowTwice(*first->GetSeries()));
   }

   TEST_F(LineGraph, SingleAxisAfterTwoGivesANewSelectionOneSeries)
   {
      Add(file, 2, 1, 1000);
      Add(other, 2, 1, 1000);
      model->SetMultipleAxes(false);
      // The other file already has axis 1, but in single axis mode a new selection goes to axis 0.
      // It must get one series there, making three in all, and not one for each axis.
      iViewSelection *const third = Add(other, 3, 1, 1000);
      EXPECT_EQ(third->GetAxisModel(), model->GetAxis(0));
      EXPECT_EQ(window.chart.SeriesCount(), 3u);
      model->RemoveSelection(third);
      third->Release();
      EXPECT_EQ(window.chart.SeriesCount(), 2u);
      // Each series points back to its selection through Tag, so one left over from the released
      // selection would show up here as unknown to the model.
      for(std::size_t i = 0; i < window.chart.SeriesCount(); ++i)
         EXPECT_TRUE(model->ContainsSelection(static_cast<iViewSelection *>(window.chart.SeriesAt(i).Tag)));
   }
}
