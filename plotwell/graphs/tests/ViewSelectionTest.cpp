/*
 * Pins how a TViewSelection keeps its settings and passes them to the file, series, axes and
 * clipboard it works with. The Plotted fixture joins one selection to a memory file and a chart.
 * Its tests set values on the selection and read them back from the series or axis, which shows
 * what is passed on at once, what waits for SetSeries and what is only stored. Selections are
 * given up through Release, and in the fixture this happens while the file and chart still exist.
 * A last test maps stored marks and pen styles to their chart forms.
 */
#include "plotwell/graphs/TViewSelection.h"

#include "plotwell/graphs/ChartStyles.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/chart/Chart.h"

#include "testsupport/plotwell/MemoryViewFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Plotwell;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   // What the selections put on the clipboard, while it is installed.
   struct RecordingClipboard: iTextClipboard
   {
      // SetTextClipboard returns the clipboard it replaces, which the destructor puts back, so
      // later tests do not write to a dead object. The texts are declared before this pointer and
      // so are ready when the recorder is installed.
      RecordingClipboard(): before(SetTextClipboard(this)) {}
      ~RecordingClipboard() override { SetTextClipboard(before); }
      // An empty text is recorded too, which lets a test tell copying nothing from not touching
      // the clipboard.
      void SetText(std::string const &text) override { texts.push_back(text); }
      std::vector<std::string> texts;
      iTextClipboard *before;
   };

   // A selection on a file of named columns, and a chart with one series.
   struct Plotted: testing::Test
   {
      MemoryViewFile file;
      Chart::Chart chart;
      // A reference into the chart, so it needs the chart declared above it, and tests go on using
      // it after adding further series.
      Chart::Series &series = chart.AddSeries(Chart::SeriesKind::Line);
      TViewSelection *selection = new TViewSelection;

      Plotted()
      {
         // Five columns, so index 4 is the last the file has and 5 is the first one beyond it.
         file.SetFields({"TIMESTAMP", "RECORD", "Temp", "RH", "WS"});
         file.SetLines(500);
         selection->SetViewFile(&file);
         selection->SetChart(&chart);
      }
      ~Plotted() override
      {
         // This body runs before the members are destroyed. The order matters because a freed
         // selection takes its own axis off the chart, which must still be there, and the file
         // should hold no selection that is about to go.
         file.SetStoredSelectedSelection(nullptr);
         selection->Release();
      }
   };

   TEST(ViewSelection, StartsWithItsDefaults)
   {
      TViewSelection *selection = new TViewSelection;
      EXPECT_EQ(selection->GetSelectionType(), stColumnSegment);
      EXPECT_TRUE(selection->GetColorEachPoint());
      EXPECT_TRUE(selection->GetVisible());
      EXPECT_TRUE(selection->GetDrawAllPointsNextTime());
      EXPECT_TRUE(selection->GetAutomatic());
      EXPECT_TRUE(selection->GetRecycleColor());
      EXPECT_EQ(selection->GetMarksDrawEvery(), 5);
      EXPECT_EQ(selection->GetMarkColor(), 0xFF000018u);
      EXPECT_EQ(selection->GetMarksStyle(), smsValue);
      EXPECT_EQ(selection->GetLineWidth(), 1);
      EXPECT_EQ(selection->GetPenStyle(), psSolid);
      EXPECT_EQ(selection->GetSymbolStyle(), psRectangle);
      // The list exists from the start and is merely empty, so callers can go through it without a
      // null check. ASSERT stops the test here because the next line dereferences the pointer.
      ASSERT_NE(selection->GetSeriesList(), nullptr);
      EXPECT_TRUE(selection->GetSeriesList()->empty());
      EXPECT_FALSE(selection->GetSelectionStatistics());
      selection->Release();
   }

   TEST_F(Plotted, AStopRowPastTheEndIsLoweredForGood)
   {
      selection->SetStopRow(800);
      EXPECT_EQ(selection->GetStopRow(), 500u);
      // With 900 rows the first wish of 800 would fit, yet the stop stays 500: the lowered value
      // replaced the wish.
      file.SetLines(900);
      EXPECT_EQ(selection->GetStopRow(), 500u);
      // The marker is read against the file as it is now, so the stop becomes 900.
      selection->SetStopRow(TViewSelection::ToEndOfFile);
      EXPECT_EQ(selection->GetStopRow(), 900u);
      selection->SetStartRow(1000);   // a start is never clamped
      EXPECT_EQ(selection->GetStartRow(), 1000u);
   }

   TEST_F(Plotted, TheNameFollowsTheStartColumnWhileTheFileHasIt)
   {
      EXPECT_EQ(selection->GetName(), "TIMESTAMP");
      selection->SetStartColumn(3);
      EXPECT_EQ(selection->GetName(), "RH");
      // The column is stored although the file lacks it, but there is no name to take, so the last
      // one found stays.
      selection->SetStartColumn(5);   // beyond the last column
      EXPECT_EQ(selection->GetName(), "RH");
      EXPECT_EQ(selection->GetStartColumn(), 5u);
      selection->SetStartColumn(2);
      // Setting the file, even the same one, also looks up the name of the start column: index 2
      // gives Temp.
      selection->SetViewFile(&file);
      EXPECT_EQ(selection->GetName(), "Temp");
      selection->SetName("mine");
      EXPECT_EQ(selection->GetName(), "mine");
   }

   TEST_F(Plotted, AnAttachedSeriesTakesEveryDrawingSetting)
   {
      selection->SetShowMarks(true);
      selection->SetMarksRoundFrame(true);
      selection->SetMarksTransparent(true);
      selection->SetMarksDrawEvery(3);
      selection->SetMarkColor(Chart::clYellow);
      selection->SetLineWidth(4);
      selection->SetPenStyle(psDashDot);
      selection->SetMarksStyle(smsXValue);
      // The settings above were made without a series and have only been stored; attaching one
      // hands them over in a single step.
      selection->SetSeries(&series);
      EXPECT_TRUE(series.Marks.Visible.Get());
      EXPECT_EQ(series.Marks.Shape.Get(), Chart::MarksShape::RoundRectangle);
      EXPECT_TRUE(series.Marks.Transparent.Get());
      EXPECT_EQ(series.Marks.DrawEvery.Get(), 3);
      EXPECT_EQ(series.Marks.Color.Get(), Chart::clYellow);
      EXPECT_EQ(series.LinePen.Width.Get(), 4);
      EXPECT_EQ(series.LinePen.Style.Get(), Chart::PenStyle::DashDot);
      EXPECT_EQ(series.Marks.Style.Get(), Chart::MarksStyle::XValue);

      // The setters pass on at once, but the marks style waits for the next SetSeries.
      selection->SetShowMarks(false);
      selection->SetLineWidth(2);
      // A clear pen has no line style of its own on the chart; it is drawn by hiding the pen, as
      // the Visible check below shows.
      selection->SetPenStyle(psClear);
      selection->SetMarksStyle(smsXY);
      EXPECT_FALSE(series.Marks.Visible.Get());
      EXPECT_TRUE(series.Marks.Clip.Get());
      EXPECT_EQ(series.LinePen.Width.Get(), 2);
      EXPECT_FALSE(series.LinePen.Visible.Get());
      // The selection already holds smsXY here, while the series still shows the style of the last
      // SetSeries.
      EXPECT_EQ(series.Marks.Style.Get(), Chart::MarksStyle::XValue);
      selection->SetSeries(&series);
      EXPECT_EQ(series.Marks.Style.Get(), Chart::MarksStyle::XY);

      // The secondary series gets the marks, not the pen.
      Chart::Series &second = chart.AddSeries(Chart::SeriesKind::Bar);
      selection->SetSecondarySeries(&second);
      EXPECT_EQ(second.Marks.DrawEvery.Get(), 3);
      // The selection's pen is 2 wide by now, so a width of 1 shows that nothing of the pen was
      // passed on.
      EXPECT_EQ(second.LinePen.Width.Get(), 1);
      EXPECT_EQ(second.LinePen.Style.Get(), Chart::PenStyle::Solid);
   }

   TEST_F(Plotted, ColourEachPointReachesOnlyBarHistogramAndTowerSeries)
   {
      struct Case
      {
         Chart::SeriesKind kind;
         bool passed;
      } const cases[] = {
         {Chart::SeriesKind::Line, false}, {Chart::SeriesKind::FastLine, false}, {Chart::SeriesKind::Area, false},
         {Chart::SeriesKind::Point, false}, {Chart::SeriesKind::Bar, true}, {Chart::SeriesKind::Histogram, true},
         {Chart::SeriesKind::Tower, true},
      };
      for(Case const &c: cases)
      {
         series.SetKind(c.kind);
         // One series serves all the cases, so the flag is reset for each. Otherwise the true left
         // by Bar would let Histogram pass without being set.
         series.ColorEachPoint = false;
         selection->SetSeries(&series);
         selection->SetColorEachPoint(true);
         // The selection keeps the setting for each kind, even where the series does not receive
         // it.
         EXPECT_TRUE(selection->GetColorEachPoint());
         EXPECT_EQ(series.ColorEachPoint.Get(), c.passed) << static_cast<int>(c.kind);
      }
   }

   TEST_F(Plotted, AnOwnAxisComesAndGoesWithoutLeavingAnythingOnTheChart)
   {
      // Title and colour are set before the axis is made because the new axis copies them for its
      // title text and pen.
      series.Title = "Temp";
      series.Color = Chart::clRed;
      selection->SetSeries(&series);
      selection->SetCustomAxis(true);
      ASSERT_EQ(chart.CustomAxisCount(), 1u);
      Chart::Axis &own = chart.CustomAxis(0);
      EXPECT_FALSE(own.Horizontal.Get());
      EXPECT_FALSE(own.OtherSide.Get());
      // A new axis starts hidden although the selection counts as visible by default; SetVisible
      // is what shows it.
      EXPECT_FALSE(own.Visible.Get());
      EXPECT_EQ(own.Title.Text.Get(), "Temp");
      EXPECT_EQ(own.Title.Angle.Get(), 90);
      EXPECT_EQ(own.AxisPen.Color.Get(), Chart::clRed);
      EXPECT_EQ(series.CustomVertAxis(), &own);
      // GetAxis gives the axis in use and GetStoredAxis the selection's own. They agree here and
      // part once a shared axis is used.
      EXPECT_EQ(selection->GetAxis(), &own);
      EXPECT_EQ(selection->GetStoredAxis(), &own);
      selection->SetCustomAxis(true);   // still one
      EXPECT_EQ(chart.CustomAxisCount(), 1u);

      // The colour goes to the own axis.
      selection->SetSeriesColor(Chart::clGreen);
      EXPECT_EQ(own.Title.TitleFont.Color.Get(), Chart::clGreen);
      EXPECT_EQ(own.LabelsFont.Color.Get(), Chart::clGreen);
      EXPECT_EQ(own.AxisPen.Color.Get(), Chart::clGreen);
      EXPECT_EQ(series.Color.Get(), Chart::clRed);   // the models colour the line

      // A shared axis of the graph, then back to the own one.
      Chart::Axis &shared = chart.AddCustomAxis(false);
      selection->UseAxis(&shared);
      EXPECT_EQ(series.CustomVertAxis(), &shared);
      EXPECT_EQ(selection->GetAxis(), &shared);
      // Null does not mean "no axis" while the selection has its own: it means going back to that
      // one.
      selection->UseAxis(nullptr);
      EXPECT_EQ(series.CustomVertAxis(), &own);

      // This removes the own axis from the chart and also clears the series' pointer to it, which
      // would otherwise point at an axis that is gone. Of the two axes, own and shared, one is
      // left.
      selection->SetCustomAxis(false);
      EXPECT_FALSE(selection->GetCustomAxis());
      EXPECT_EQ(chart.CustomAxisCount(), 1u);   // the shared one only
      EXPECT_EQ(&chart.CustomAxis(0), &shared);
      EXPECT_EQ(series.CustomVertAxis(), nullptr);
      EXPECT_EQ(selection->GetAxis(), nullptr);
      EXPECT_EQ(selection->GetStoredAxis(), nullptr);
   }

   TEST_F(Plotted, AFreedSelectionTakesItsOwnAxisButNoSharedOne)
   {
      selection->SetSeries(&series);
      selection->SetCustomAxis(true);
      Chart::Axis &shared = chart.AddCustomAxis(false);
      selection->UseAxis(&shared);
      // At this point the series uses the shared axis while the own one still stands on the chart
      // unused, so the count must fall from 2 to 1.
      selection->Release();
      // The fixture's destructor releases whatever this member holds, so it needs a live selection
      // in place of the freed one.
      selection = new TViewSelection;
      ASSERT_EQ(chart.CustomAxisCount(), 1u);
      EXPECT_EQ(&chart.CustomAxis(0), &shared);
      EXPECT_EQ(series.CustomVertAxis(), &shared);
   }

   TEST_F(Plotted, VisibilitySwitchesTheSeriesAndTheOwnAxis)
   {
      selection->SetVisible(false);   // no series yet: stored only
      EXPECT_FALSE(selection->GetVisible());
      selection->SetSeries(&series);
      selection->SetCustomAxis(true);
      Chart::Axis &own = *selection->GetStoredAxis();
      // One call switches three things: the series, the axis and the axis title. The title has its
      // own flag, so it is checked apart from the axis.
      selection->SetVisible(true);
      EXPECT_TRUE(series.Active.Get());
      EXPECT_TRUE(own.Visible.Get());
      EXPECT_TRUE(own.Title.Visible.Get());
      selection->SetVisible(false);
      EXPECT_FALSE(series.Active.Get());
      EXPECT_FALSE(own.Visible.Get());
      EXPECT_FALSE(own.Title.Visible.Get());
   }

   TEST_F(Plotted, CopiedSettingsTakeTheClampedRangeAndKeepTheSourcesColour)
   {
      TViewSelection *source = new TViewSelection;
      source->SetViewFile(&file);
      source->SetSelectionType(stColumn);
      source->SetStartColumn(2);
      source->SetStopColumn(2);
      source->SetColumnIndex(2);
      source->SetStartRow(10);
      // With 500 rows in the file the copy must come out as stop row 500, not as the marker.
      source->SetStopRow(TViewSelection::ToEndOfFile);
      source->SetSeriesColor(Chart::clNavy);
      source->SetColorEachPoint(false);
      source->SetRowIndex(7);
      source->SetProcessInfo(new TProcessFieldInfo(ptHistogram));
      source->SetSeries(&chart.AddSeries(Chart::SeriesKind::Line));
      // Title and pen width are set on the source's series, not on the source itself, so the
      // checks on "from" and 3 show that copying reaches from one series to the other.
      source->GetSeries()->Title = "from";
      source->GetSeries()->LinePen.Width = 3;
      selection->SetSeries(&series);

      selection->CopySettingsFrom(source);
      EXPECT_EQ(selection->GetSelectionType(), stColumn);
      EXPECT_EQ(selection->GetStartRow(), 10u);
      EXPECT_EQ(selection->GetStopRow(), 500u);
      EXPECT_EQ(selection->GetStartColumn(), 2u);
      EXPECT_EQ(selection->GetColumnIndex(), 2);
      EXPECT_EQ(selection->GetRowIndex(), 7);
      EXPECT_FALSE(selection->GetColorEachPoint());
      EXPECT_EQ(selection->GetSeriesColor(), Chart::clNavy);
      EXPECT_EQ(selection->GetName(), "Temp");
      // ASSERT guards the next line, which reads through the pointer.
      ASSERT_NE(selection->GetProcessInfo(), nullptr);
      EXPECT_EQ(selection->GetProcessInfo()->GetProcessType(), ptHistogram);
      EXPECT_EQ(series.Title.Get(), "from");
      EXPECT_EQ(series.LinePen.Width.Get(), 3);
      // Both selections now hold navy, but copying turned the flag off on the source and left it
      // on in the target, so only one of the two has it set.
      EXPECT_FALSE(source->GetRecycleColor());
      EXPECT_TRUE(selection->GetRecycleColor());
      source->Release();
   }

   TEST_F(Plotted, TheClipboardGetsTabbedLinesEachEndedByCrLf)
   {
      RecordingClipboard clipboard;
      // Rows count from 1 and columns from 0: rows 2 to 3 and columns 1 to 3 pick b2 to d2 and b3
      // to d3, leaving out the a cells.
      file.rows = {{"a1", "b1", "c1", "d1"}, {"a2", "b2", "c2", "d2"}, {"a3", "b3", "c3", "d3"}};
      selection->SetSelectionType(stBlock);
      selection->SetStartColumn(1);
      selection->SetStopColumn(3);
      selection->SetStartRow(2);
      selection->SetStopRow(3);
      selection->CopyToClipboard();
      // Start 4 with stop 3 still sends a text, the empty one, so what was copied before does not
      // stay on the clipboard.
      selection->SetStartRow(4);   // after the stop row: nothing
      selection->CopyToClipboard();
      std::vector<std::string> const expected = {"b2\tc2\td2\r\nb3\tc3\td3\r\n", ""};
      EXPECT_EQ(clipboard.texts, expected);

      TViewSelection *fileless = new TViewSelection;
      // Without a file the clipboard is not called at all: the count of texts stays at 2.
      fileless->CopyToClipboard();
      fileless->Release();
      EXPECT_EQ(clipboard.texts.size(), 2u);
   }

   TEST(ViewSelectionWithoutChart, ChartWorkIsSkippedWithoutItsObjects)
   {
      TViewSelection *selection = new TViewSelection;
      // No chart, series or file was set, so these calls must return without reaching for one.
      // Only the setting itself can change.
      selection->SetCustomAxis(true);
      selection->UseAxis(nullptr);
      selection->SetVisible(false);
      selection->SetSeriesColor(Chart::clRed);
      selection->SetCustomAxis(false);
      EXPECT_EQ(selection->GetStoredAxis(), nullptr);
      // Without a file there are no rows, so the stop reads 0.
      EXPECT_EQ(selection->GetStopRow(), 0u);
      selection->Release();
   }
}

namespace
{
   TEST(ChartStyles, EveryStoredStyleHasAChartForm)
   {
      // Thirteen stored styles share eight chart styles, so the way back is not unique: smsLegend
      // and smsSeriesTitle both become Label, and the total and relative percentages fall back to
      // the plain percent forms.
      struct Marks
      {
         TSeriesMarksStyle stored;
         Chart::MarksStyle shown;
      } const marks[] = {
         {smsValue, Chart::MarksStyle::Value}, {smsPercent, Chart::MarksStyle::Percent},
         {smsLabel, Chart::MarksStyle::Label}, {smsLabelPercent, Chart::MarksStyle::LabelPercent},
         {smsLabelValue, Chart::MarksStyle::LabelValue}, {smsLegend, Chart::MarksStyle::Label},
         {smsPercentTotal, Chart::MarksStyle::Percent}, {smsLabelPercentTotal, Chart::MarksStyle::LabelPercent},
         {smsXValue, Chart::MarksStyle::XValue}, {smsXY, Chart::MarksStyle::XY},
         {smsSeriesTitle, Chart::MarksStyle::Label}, {smsPointIndex, Chart::MarksStyle::PointIndex},
         {smsPercentRelative, Chart::MarksStyle::Percent},
      };
      for(Marks const &m: marks)
         EXPECT_EQ(ChartMarksStyle(m.stored), m.shown) << int(m.stored);

      // Styles the chart lacks take a near one: psInsideFrame and psUserStyle become solid and
      // psAlternate becomes dotted.
      struct Pens
      {
         TPenStyle stored;
         Chart::PenStyle drawn;
         bool visible;
      } const pens[] = {
         {psSolid, Chart::PenStyle::Solid, true}, {psDash, Chart::PenStyle::Dash, true},
         {psDot, Chart::PenStyle::Dot, true}, {psDashDot, Chart::PenStyle::DashDot, true},
         {psDashDotDot, Chart::PenStyle::DashDotDot, true}, {psClear, Chart::PenStyle::Solid, false},
         {psInsideFrame, Chart::PenStyle::Solid, true}, {psUserStyle, Chart::PenStyle::Solid, true},
         {psAlternate, Chart::PenStyle::Dot, true},
      };
      Chart::Chart chart;
      // The same pen goes through the whole table, so psInsideFrame right after psClear also shows
      // that visibility is switched back on, not only off.
      Chart::Series &series = chart.AddSeries(Chart::SeriesKind::Line);
      for(Pens const &p: pens)
      {
         ApplyPenStyle(series.LinePen, p.stored);
         EXPECT_EQ(series.LinePen.Style.Get(), p.drawn) << int(p.stored);
         EXPECT_EQ(series.LinePen.Visible.Get(), p.visible) << int(p.stored);
      }
   }
}
