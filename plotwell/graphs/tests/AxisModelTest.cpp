/*
 * Checks the axis model of a line graph: how it sizes its window, converts between rows and
 * positions, labels a chart axis, pages, scrolls and lets go of its selections. Some tests build a
 * bare axis model, with a real chart axis where its output matters; the others go through the
 * graph model and in-memory files of the LineGraph fixture. On a time axis positions are days held
 * in a double, while the window's width is also kept as whole nanoseconds, so the tests convert
 * between the two. Where messages matter, a recorder subscribes after the setup, so that it hears
 * just the step under test.
 */
#include "LineGraphFixture.h"

#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/graphs/TScrollBar.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace linegraph;
using testsupport::plotwell::SelectionStandIn;

namespace
{
   // 24 x 3600 x 1e9: the nanoseconds of one day, as time stamps count in days.
   constexpr double NsPerDay = 8.64e13;

   // Rounds instead of cutting off, since a product a hair below a whole number would otherwise
   // lose a nanosecond and fail the exact comparisons. Ns(0.25) is 21600000000000, six hours.
   std::int64_t Ns(double days) { return static_cast<std::int64_t>(std::nearbyint(days * NsPerDay)); }

   // An array file: type 9 with the array it shows.
   struct ArrayFile: MemoryViewFile, iCDFFile
   {
      // The last part of this path and the array number 7 make up the axis name expected below.
      explicit ArrayFile(TViewFileType type): MemoryViewFile("/data/arrays.dat", type) {}
      std::uint32_t GetArrayID() override { return 7; }
      void SetArrayID(std::uint32_t) override {}
      std::string GetFSLFilename() override { return {}; }
      void SetFSLFilename(std::string const &) override {}
      void ArrayTimeOptionsChange() override {}
      void InvalidateDateTimeStrings() override {}
   };

   TEST(AxisModel, StartsWithAShortTimeWindowOfAThousandRecords)
   {
      TAxisModel axis;
      // In nanoseconds, so 3.6 milliseconds.
      EXPECT_EQ(axis.GetQelGraphInterval(), 3600000);
      EXPECT_EQ(axis.GetGraphNumberOfRecords(), 1000u);
      EXPECT_EQ(axis.GetAxisType(), atDateTimeAxis);
      EXPECT_EQ(axis.GetIndexType(), itDateTime);
      EXPECT_EQ(axis.GetSeriesType(), stLine);
      EXPECT_EQ(axis.GetFloatPosition(), 0);
      EXPECT_EQ(axis.GetStoredPosition(), 0.0L);
      // With no file added even index 0 is out of range, and the model throws instead of handing
      // back null.
      EXPECT_THROW(axis.GetViewFile(0), EListError);
   }

   struct FirstFileCase
   {
      std::uint32_t lines;
      std::uint32_t records;
   };

   class FirstFile: public LineGraph, public testing::WithParamInterface<FirstFileCase>
   {
   };

   // The count is the file's lines less one, but no more than the 1000 an axis starts with.
   TEST_P(FirstFile, SetsTheRecordCountFromTheLinesWhenNoSelectionIsThere)
   {
      // The length must be known before the file is added, because adding it is what sets the
      // record count.
      file.SetLines(GetParam().lines);
      iAxisModel *const axis = model->AddAxis(nullptr);
      axis->AddViewFile(&file);
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), GetParam().records);
      EXPECT_EQ(axis->GetName(), "a.dat");
      EXPECT_EQ(axis->GetControllingViewFile(), &file);
      // Adding the same file again is ignored, so the count of files stays at 1.
      axis->AddViewFile(&file);
      EXPECT_EQ(axis->GetViewfileCount(), 1);
   }

   // 600 lines give 599 records; 5000 would give 4999 and are held at 1000.
   INSTANTIATE_TEST_SUITE_P(Lines, FirstFile, testing::Values(FirstFileCase{600, 599}, FirstFileCase{5000, 1000}));

   TEST(AxisModel, ArrayFilesNameTheAxisWithTheirArray)
   {
      ArrayFile arrays(ftFSF);
      ShapeFile(arrays, 50);
      TAxisModel axis;
      axis.AddViewFile(&arrays);
      // An array file's name is followed by "_Array " and its number, unlike the plain "a.dat" of
      // an ordinary file.
      EXPECT_EQ(axis.GetName(), "arrays.dat_Array 7");
      EXPECT_EQ(axis.GetGraphNumberOfRecords(), 49u);
   }

   struct LabelCase
   {
      // Width of the window in days: 0.25 is six hours.
      double days;
      bool multi_line;
      char const *format;   // empty: the short time format
   };

   class IntervalLabels: public testing::TestWithParam<LabelCase>
   {
   };

   TEST_P(IntervalLabels, FollowTheWidthOfTheWindow)
   {
      // The expected text comes from format settings shared with other tests, so they go back to
      // their defaults first.
      ResetFormatSettings();
      Chart::Chart chart;
      TAxisModel axis;
      // The chart axis is attached before the width is set, as the label settings are read back
      // from it.
      axis.SetAxis(&chart.BottomAxis());
      axis.SetGraphInterval(GetParam().days);
      EXPECT_EQ(axis.GetQelGraphInterval(), Ns(GetParam().days));
      EXPECT_EQ(chart.BottomAxis().LabelsMultiLine.Get(), GetParam().multi_line);
      // An empty string in the case stands for whatever the short time format is at the moment.
      std::string const expected = *GetParam().format != 0 ? GetParam().format : FormatSettings().ShortTimeFormat;
      EXPECT_EQ(chart.BottomAxis().DateTimeFormat.Get(), expected);
   }

   // Above six hours the labels carry the date and may take two lines. From 0.25 down to 0.125
   // days, both included, they show seconds; 0.1 days, 2.4 hours, falls back to the short time
   // format.
   INSTANTIATE_TEST_SUITE_P(Days, IntervalLabels,
      testing::Values(LabelCase{0.3, true, "M/d/yyyy hh:mm"}, LabelCase{0.25, false, "hh:mm:ss"},
         LabelCase{0.2, false, "hh:mm:ss"}, LabelCase{0.125, false, "hh:mm:ss"}, LabelCase{0.1, false, ""}));

   // The time fields are cut off the short date format and one "hh:mm" is added, whatever their
   // case or precision. A format that holds nothing else, such as "c" or an empty one, leaves the
   // time alone.
   TEST(AxisModel, LongWindowsLabelTheDateOfTheShortDateFormatAndOneTime)
   {
      struct Case
      {
         char const *short_date, *labels;
      };
      // The readers leave whole stamps in the short date format.
      Case const cases[] = {
         {"yyyy-mm-dd hh:nn:ss.zzz", "yyyy-mm-dd hh:mm"},
         {"yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:mm"},
         {"yyyy-mm-dd", "yyyy-mm-dd hh:mm"},
         {"M/d/yyyy", "M/d/yyyy hh:mm"},
         {"mm-dd", "mm-dd hh:mm"},
         {"", "hh:mm"},
         {"dd/mm/yyyy t", "dd/mm/yyyy hh:mm"},
         {"yyyy-mm-dd HH:NN", "yyyy-mm-dd hh:mm"},
         {"yyyy-mm-dd am/pm", "yyyy-mm-dd hh:mm"},
         {"c", "hh:mm"},
         {"d mmmm yyyy 'at' hh:nn", "d mmmm yyyy 'at' hh:mm"},   // quoted letters are text
         {"dddd d mmm", "dddd d mmm hh:mm"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(TAxisModel::DateLabelFormat(c.short_date), c.labels) << c.short_date;

      // As an array file leaves the formats: its label of midnight shows one time.
      ResetFormatSettings();
      // This setting is shared by the whole process, so the test puts the defaults back at its
      // end.
      SetShortDateFormat("yyyy-mm-dd hh:nn:ss.zzz");
      Chart::Chart chart;
      TAxisModel axis;
      axis.SetAxis(&chart.BottomAxis());
      // Eight days is well above the quarter day where dates begin to show.
      axis.SetGraphInterval(8);
      TDateTime midnight = 0;
      ASSERT_TRUE(TryEncodeDate(2024, 12, 14, midnight));
      std::string const format = chart.BottomAxis().DateTimeFormat.Get();
      // The "mm" after "hh" has to mean minutes: read as the month it would give "00:12" here.
      EXPECT_EQ(FormatDateTime(format, midnight), "2024-12-14 00:00");
      // 0.75 of a day is 18 hours.
      EXPECT_EQ(FormatDateTime(format, midnight + 0.75), "2024-12-14 18:00");
      ResetFormatSettings();
   }

   TEST_F(LineGraph, RecordCountAndIntervalFollowEachOtherOnATimeAxis)
   {
      file.SetLines(5);
      iAxisModel *const axis = model->AddAxis(nullptr);
      axis->AddViewFile(&file);
      // The window is measured from the current position, so it starts at row 1 to keep the sums
      // simple.
      axis->SetFloatPosition(file.GetTimeStamp(1));

      // Past the end: the file's average spacing times the count.
      axis->SetGraphNumberOfRecords(10);
      double const span = file.GetTimeStamp(5) - file.GetTimeStamp(1);
      // Rows stand a second apart, so five lines span 4 s and ten records come to 10 / 5 x 4 = 8
      // s.
      EXPECT_EQ(axis->GetQelGraphInterval(), static_cast<std::int64_t>(std::nearbyint(10.0 / 5 * span * NsPerDay)));

      // Within the file: the stamps of the rows it covers, and 1000 ns more.
      axis->SetGraphNumberOfRecords(3);
      // Both stamps are converted before they are subtracted; subtracting the doubles first could
      // round to another number of nanoseconds. Rows 1 to 3 give 2 s and the extra 1000 ns.
      EXPECT_EQ(axis->GetQelGraphInterval(), Ns(file.GetTimeStamp(3)) - Ns(file.GetTimeStamp(1)) + 1000);

      // An interval snaps to the rows it covers.
      Recorder heard;
      model->Subscribe(&heard);
      axis->SetQelGraphInterval(Ns(2.5 / 86400));
      EXPECT_EQ(axis->GetGraphNumberOfRecords(), 4u);   // rows 1 to 4, 3 s nearest to 2.5 s
      EXPECT_EQ(axis->GetQelGraphInterval(), Ns(file.GetTimeStamp(4)) - Ns(file.GetTimeStamp(1)) + 1000);
      // Count and interval both change, yet subscribers hear a single message.
      EXPECT_EQ(heard.Messages(), std::vector<std::uint32_t>{ViewMessage::GraphWidthChanged});
      // The recorder is a local that dies before the fixture's model, so it must be taken off the
      // list.
      model->UnSubscribe(&heard);
   }

   // The conversions come in two forms, one for a selection and one for a file, and they differ at
   // the edges. Callers can't swap one for the other.
   TEST_F(LineGraph, RowsAndPositionsConvertPerSelectionAndPerFile)
   {
      file.SetLines(10);
      iAxisModel *const axis = model->AddAxis(nullptr);
      axis->AddViewFile(&file);
      SelectionStandIn selection(&file);

      // Past the end: the last row for a selection, the row before it for a file.
      EXPECT_EQ(axis->RowToPosition(&selection, 50), file.GetTimeStamp(10));
      EXPECT_EQ(axis->RowToPosition(&file, 50), file.GetTimeStamp(9));
      EXPECT_EQ(axis->PositionToRow(&selection, file.GetTimeStamp(4)), 4u);

      // From here a position is the row number itself, so the conversions only round and clip.
      axis->SetAxisType(atRecordNumberAxis);
      // 0.4 rounds to 0. A selection's rows start at 1, so it is raised to 1, while the file form
      // returns the 0.
      EXPECT_EQ(axis->PositionToRow(&selection, 0.4), 1u);
      EXPECT_EQ(axis->PositionToRow(&file, 0.4), 0);
      EXPECT_EQ(axis->PositionToRow(&selection, 2.5), 2u);   // halves to even
      EXPECT_EQ(axis->PositionToRow(&file, 3.5), 4);
      // Row 50 is clipped to the tenth and last row, which is also its position.
      EXPECT_EQ(axis->RowToPosition(&selection, 50), 10);
      axis->SetRowPosition(7);
      EXPECT_EQ(axis->GetRowPosition(), 7);
   }

   TEST(AxisModel, MinMaxIgnoresAnEmptyRangeAndNeverInvertsTheAxis)
   {
      Chart::Chart chart;
      Chart::Axis &chart_axis = chart.AddCustomAxis(true);
      chart_axis.Automatic = false;
      chart_axis.SetMinMax(0, 10);
      TAxisModel axis;
      axis.SetAxis(&chart_axis);
      // A range without width and a reversed one are both dropped silently, leaving 0 to 10 in
      // place.
      axis.SetAxisMinMax(5, 5);
      axis.SetAxisMinMax(7, 3);
      EXPECT_EQ(chart_axis.Minimum(), 0);
      EXPECT_EQ(chart_axis.Maximum(), 10);
      // The maximum has to move first: a minimum of 20 would for a moment stand above the old
      // maximum of 10.
      axis.SetAxisMinMax(20, 30);   // wholly right of the old range
      EXPECT_EQ(chart_axis.Minimum(), 20);
      EXPECT_EQ(chart_axis.Maximum(), 30);
      // The opposite case: 1 lies below the old minimum of 20, so here the minimum goes first.
      axis.SetAxisMinMax(-5, 1);
      EXPECT_EQ(chart_axis.Minimum(), -5);
      EXPECT_EQ(chart_axis.Maximum(), 1);
   }

   struct FormatCase
   {
      double low, high;
      bool exponent;
   };

   class ValueLabels: public testing::TestWithParam<FormatCase>
   {
   };

   TEST_P(ValueLabels, TakeExponentsOnlyBeyondTheBounds)
   {
      Chart::Chart chart;
      Chart::Axis &axis = chart.AddCustomAxis(false);
      axis.Automatic = false;
      axis.SetMinMax(GetParam().low, GetParam().high);
      TAxisModel::SetValueLabelFormat(axis);
      EXPECT_EQ(axis.LabelsExponent.Get(), GetParam().exponent);
      // The quoted x10 is literal text in the format; "E+0" writes the exponent after it.
      EXPECT_EQ(axis.ValueFormat.Get(), GetParam().exponent ? "#.0# \"x10\" E+0" : "0.0####");
   }

   // The size of the ends counts, not the width: -0.00005 to 0.00005 is as wide as 0 to 0.0001,
   // yet only the first takes exponents. 0.0001 and 999999999 still count as ordinary numbers.
   INSTANTIATE_TEST_SUITE_P(Ranges, ValueLabels,
      testing::Values(FormatCase{-0.00005, 0.00005, true}, FormatCase{0, 2e9, true}, FormatCase{0, 1000, false},
         FormatCase{0, 0.0001, false}, FormatCase{-999999999, 0, false}, FormatCase{0, 0.00009, true}));

   TEST_F(LineGraph, ScrollingTheGridWhileSynchronisedSwitchesSynchronisationOffFirst)
   {
      // The last two arguments are the first and last row of the selection.
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      ASSERT_NE(axis, nullptr);
      model->SetSynchronize(true);
      // Subscribed after synchronisation was switched on, so the first message heard belongs to
      // the scroll.
      Recorder heard;
      model->Subscribe(&heard);
      // Stands for the user scrolling the grid: the file's top row changes without the axis having
      // asked for it.
      file.SetTopRow(200);
      EXPECT_FALSE(model->GetSynchronize());
      ASSERT_FALSE(heard.heard.empty());
      // Switching off comes before the axis moves, and the news that it followed the grid comes
      // last.
      EXPECT_EQ(heard.heard.front().message, ViewMessage::SynchronizeOff);
      EXPECT_EQ(heard.Messages().back(), ViewMessage::AxisFollowedGrid);
      EXPECT_DOUBLE_EQ(axis->GetFloatPosition(), file.GetTimeStamp(200));

      // The axis's own grid move is not taken for the user's.
      model->SetSynchronize(true);
      // The cast picks the overload for whole numbers; the paging test calls the one that takes a
      // position.
      axis->AxisScroll(std::int32_t(300));
      EXPECT_TRUE(model->GetSynchronize());
      model->UnSubscribe(&heard);
   }

   TEST_F(LineGraph, ScrollingRangeKeepsARowOfMarginWithinTheSelection)
   {
      iViewSelection *const selection = Add(file, 2, 100, 900);
      iAxisModel *const axis = selection->GetAxisModel();
      // The window is now measured as 50 rows, although positions are still time stamps.
      axis->SetIndexType(itRecordNumber);
      axis->SetGraphNumberOfRecords(50);
      std::uint32_t start_row = 0, stop_row = 0;
      // The start is read and may be corrected by the call; the stop is only filled in.
      double start = file.GetTimeStamp(300), stop = 0;
      axis->CalculateScrollingRange(selection, start_row, stop_row, start, stop);
      // One row of margin on either side: 300 - 1 = 299 and 300 + 50 + 1 = 351, while the stop
      // position itself stays at row 350.
      EXPECT_EQ(start_row, 299u);
      EXPECT_EQ(stop_row, 351u);
      EXPECT_DOUBLE_EQ(stop, file.GetTimeStamp(350));

      // Before the selection's extent: raised to it, then clipped.
      start = file.GetTimeStamp(1);
      axis->CalculateScrollingRange(selection, start_row, stop_row, start, stop);
      EXPECT_DOUBLE_EQ(start, file.GetTimeStamp(100));
      // The margin would give row 99, which lies outside the selection, so it is cut to 100.
      EXPECT_EQ(start_row, 100u);
      start = file.GetTimeStamp(890);
      axis->CalculateScrollingRange(selection, start_row, stop_row, start, stop);
      // 890 + 50 + 1 = 941 is cut to the last selected row.
      EXPECT_EQ(stop_row, 900u);
   }

   TEST_F(LineGraph, PagingOnStopsAtTheLastWindowAndBackOnlyOnATimeAxis)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      axis->SetGraphNumberOfRecords(1000);
      axis->AxisScroll(file.GetTimeStamp(4500));
      axis->NextPage();
      // The last page ends with the last record: no empty stretch after it.
      EXPECT_LE(axis->GetFloatPosition(), file.GetTimeStamp(4001));
      // The tolerance of 1e-9 days is about 86 microseconds, wide enough for the 1000 ns added to
      // a window.
      EXPECT_NEAR(axis->GetFloatPosition() + axis->GetGraphInterval(), file.GetTimeStamp(5000), 1e-9);
      EXPECT_NEAR(axis->GetAxis()->Maximum(), file.GetTimeStamp(5000), 1e-9);

      axis->SetAxisType(atRecordNumberAxis);
      axis->SetGraphNumberOfRecords(1000);
      axis->AxisScroll(3500.0);
      axis->NextPage();
      // A full page on from 3500 would be 4500, so the axis stops where 1000 rows still fit.
      EXPECT_EQ(axis->GetFloatPosition(), 4001) << "rows 4001 to 5000";
      axis->AxisScroll(500.0);
      axis->LastPage();
      // LastPage goes one window back and does not jump to the end: 500 - 1000 = -500. On a record
      // number axis nothing holds it at row 1.
      EXPECT_EQ(axis->GetFloatPosition(), -500);
   }

   // The bar counts in tens of rows, so 5000 rows become a maximum of 500 and a bar position of 30
   // becomes row 300.
   TEST_F(LineGraph, ScrollBarMovesTheAxisByTensOfUnits)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      axis->SetAxisType(atRecordNumberAxis);
      TScrollBar bar;
      axis->SetScrollbar(&bar);
      EXPECT_EQ(bar.Min, 0);   // 1 / 10, to even
      EXPECT_EQ(bar.Max, 500);
      bar.Scrolled(30);
      EXPECT_EQ(axis->GetFloatPosition(), 300);
      axis->SetScrollbar(nullptr);
      // Detaching clears the callback, so a later scroll of the bar can't reach the axis.
      EXPECT_FALSE(bar.OnScroll);
   }

   TEST_F(LineGraph, AxisTypeChangeKeepsTheRowInView)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      axis->Scroll(file.GetTimeStamp(1200));
      Recorder heard;
      model->Subscribe(&heard);
      // The position is converted through the row in view: the stamp of row 1200 becomes 1200, and
      // back again below.
      axis->SetAxisType(atRecordNumberAxis);
      EXPECT_EQ(axis->GetIndexType(), itRecordNumber);
      EXPECT_EQ(axis->GetFloatPosition(), 1200);
      EXPECT_EQ(heard.Messages().back(), ViewMessage::AxisTypeChanged);
      axis->SetAxisType(atDateTimeAxis);
      EXPECT_DOUBLE_EQ(axis->GetFloatPosition(), file.GetTimeStamp(1200));
      model->UnSubscribe(&heard);
   }

   TEST_F(LineGraph, ExtentsAndTheScrollMultiplierCoverTheSelections)
   {
      iViewSelection *const first = Add(file, 2, 100, 400);
      // This selection joins the first one's axis, whose extent then runs from the lower start,
      // 50, to the higher end, 400.
      Add(file, 3, 50, 300);
      iAxisModel *const axis = first->GetAxisModel();
      axis->ResizeAxis(false);
      EXPECT_DOUBLE_EQ(axis->GetFloatMinimum(), file.GetTimeStamp(50));
      EXPECT_DOUBLE_EQ(axis->GetFloatMaximum(), file.GetTimeStamp(400));
      // One scrolling step is a ten-thousandth of the extent: 350 s / 10000 = 0.035 s, held in
      // days.
      EXPECT_DOUBLE_EQ(axis->GetScrollingMultiplier(), (file.GetTimeStamp(400) - file.GetTimeStamp(50)) / 10000);
      file.SetLines(0);
      axis->SetFloatMaximum(1);
      // A file without lines leaves nothing to scroll, so the multiplier is 0 whatever maximum is
      // set.
      EXPECT_EQ(axis->GetScrollingMultiplier(), 0);
   }

   TEST_F(LineGraph, RecordsInAnIntervalCountFromThePosition)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      axis->Scroll(file.GetTimeStamp(100));
      // Both ends count: 9 s from row 100 reach row 109, which makes ten rows.
      EXPECT_EQ(axis->NumberOfRecordsInInterval(9.0 / 86400), 10);
      axis->SetAxisType(atRecordNumberAxis);
      // The interval is still given in days on a record number axis: 19 s cover 20 rows.
      EXPECT_EQ(axis->NumberOfRecordsInInterval(19.0 / 86400), 20);
      TAxisModel empty;
      EXPECT_EQ(empty.NumberOfRecordsInInterval(1), 0);
   }

   TEST_F(LineGraph, ResetKeepsOnlyTheFirstFile)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      iAxisModel *const axis = selection->GetAxisModel();
      axis->AddViewFile(&other);
      // The file added last takes control, which is why the reset has to hand it back to the
      // first.
      EXPECT_EQ(axis->GetControllingViewFile(), &other);
      axis->Reset();
      EXPECT_EQ(axis->GetViewfileCount(), 1);
      EXPECT_EQ(axis->GetViewFile(0), &file);
      EXPECT_EQ(axis->GetControllingViewFile(), &file);
      EXPECT_FALSE(axis->ViewFileRepresented(&other));
   }

   TEST_F(LineGraph, ClosingWindowLetsTheAxisGoOfItsSelections)
   {
      iViewSelection *const selection = Add(file, 2, 1, 5000);
      // Fetched before the notice, since the selection no longer gives out its axis afterwards.
      iAxisModel *const axis = selection->GetAxisModel();
      // An object can have a different address for each of its bases, so the cast settles which
      // interface the tag is made from.
      model->NotifySubscribers(nullptr, ViewMessage::GraphWindowClosing, InterfaceTag(static_cast<iBaseGraphModel *>(model)));
      EXPECT_EQ(selection->GetAxisModel(), nullptr);
      EXPECT_EQ(axis->GetGraphModel(), nullptr);
      EXPECT_EQ(axis->GetControllingViewFile(), nullptr);
      // Its grid no longer moves it.
      double const position = axis->GetFloatPosition();
      // On an attached axis this call would move the position, as in the synchronisation test.
      file.SetTopRow(900);
      EXPECT_EQ(axis->GetFloatPosition(), position);
   }
}
