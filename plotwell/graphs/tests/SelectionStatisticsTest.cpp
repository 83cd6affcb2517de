/*
 * Drives the statistics of a plotted selection through the line graph fixture: a selection is
 * added to the model, its axis sets which rows are visible, and the statistics object measures
 * those rows. The figures are renewed by a SelectionEdited message tagged with their own selection
 * or by a direct CalculateStats call; moving the axis alone leaves them as they were. Further
 * tests cover the bit check for NaN and infinity, the end of a selection's life, and the progress
 * and trace output of a calculation.
 */
#include "LineGraphFixture.h"

#include "plotwell/graphs/TSelectionStatistics.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace linegraph;

namespace
{
   struct BitsCase
   {
      double value;
      bool nan_or_inf;
   };

   class NanOrInf: public testing::TestWithParam<BitsCase>
   {
   };

   TEST_P(NanOrInf, LooksAtTheExponentBitsOnly)
   {
      EXPECT_EQ(IsNanOrInf(GetParam().value), GetParam().nan_or_inf) << GetParam().value;
   }

   // The finite values sit at the edges of the exponent field: max has the largest exponent that
   // is not all ones, denorm_min an exponent of zero with a mantissa that is not. The negative NaN
   // and infinity show that the sign bit plays no part.
   INSTANTIATE_TEST_SUITE_P(Values, NanOrInf,
      testing::Values(BitsCase{std::numeric_limits<double>::quiet_NaN(), true},
         BitsCase{-std::numeric_limits<double>::quiet_NaN(), true},
         BitsCase{std::numeric_limits<double>::signaling_NaN(), true},
         BitsCase{std::numeric_limits<double>::infinity(), true}, BitsCase{-std::numeric_limits<double>::infinity(), true},
         BitsCase{0.0, false}, BitsCase{-1.0, false}, BitsCase{std::numeric_limits<double>::max(), false},
         BitsCase{std::numeric_limits<double>::denorm_min(), false}));

   struct FiguresCase
   {
      std::vector<char const *> cells;
      double mean, deviation, minimum, maximum;   // NaN: expected NaN
      bool nan_detected;
   };

   // Takes WithParamInterface rather than TestWithParam because LineGraph already brings
   // testing::Test, and a second copy of that base would be ambiguous.
   class Figures: public LineGraph, public testing::WithParamInterface<FiguresCase>
   {
   };

   // NaN compares unequal even to itself, so an expected NaN needs its own branch. When a number
   // is expected and NaN arrives, the difference is NaN, the comparison with 1e-6 is false and the
   // check fails as it should.
   bool SameFigure(double expected, double actual)
   {
      return std::isnan(expected) ? std::isnan(actual) : std::fabs(expected - actual) < 1e-6;
   }

   TEST_P(Figures, OfTheVisibleValues)
   {
      FiguresCase const &c = GetParam();
      std::vector<std::string> const cells(c.cells.begin(), c.cells.end());
      file.SetLines(static_cast<std::uint32_t>(cells.size()));
      // Rows count from 1, so row 1 reads cells[0]. The lambda holds its own copy of the texts and
      // does not depend on the local vector.
      file.cell = [cells](std::uint32_t row, std::int32_t) { return cells[row - 1]; };
      iViewSelection *const selection = Add(file, 2, 1, file.Lines());
      // Must come before the statistics are fetched: they cover the visible rows, and the checks
      // below expect row 1 to the last line.
      selection->GetAxisModel()->MoveToSelectionExtents();
      IntfPtr<iSelectionStatistics> const statistics = selection->GetSelectionStatistics();
      ASSERT_TRUE(statistics);
      EXPECT_EQ(statistics->GetStartRow(), 1u);
      EXPECT_EQ(statistics->GetStopRow(), file.Lines());
      EXPECT_TRUE(SameFigure(c.mean, static_cast<double>(statistics->GetAverage())));
      EXPECT_TRUE(SameFigure(c.deviation, static_cast<double>(statistics->GetStandardDeviation())))
         << static_cast<double>(statistics->GetStandardDeviation());
      EXPECT_TRUE(SameFigure(c.minimum, statistics->GetMinimum()));
      EXPECT_TRUE(SameFigure(c.maximum, statistics->GetMaximum()));
      EXPECT_EQ(statistics->GetNanDetected(), c.nan_detected);
      // SameFigure accepts any NaN, so the exact pattern is checked here: sign bit set, exponent
      // all ones and the top mantissa bit set.
      if(std::isnan(c.minimum))
      {
         EXPECT_EQ(std::bit_cast<std::uint64_t>(statistics->GetMinimum()), 0xFFF8000000000000ull);
      }
   }

   double const NaN = std::numeric_limits<double>::quiet_NaN();

   // The deviation divides by the number of values, not by one less: for 1, 2, 3, 4 the squared
   // distances from 2.5 add up to 5, and 5 / 4 = 1.25 under the root. Cells that are not numbers
   // are left out of that count but set the NaN flag: 5 and 7 give mean 6 and deviation 1.
   INSTANTIATE_TEST_SUITE_P(Cases, Figures,
      testing::Values(FiguresCase{{"1", "2", "3", "4"}, 2.5, std::sqrt(1.25), 1, 4, false},
         FiguresCase{{"5", "x", "7"}, 6, 1, 5, 7, true},
         // One value: its deviation is none.
         FiguresCase{{"x", "8", "x"}, 8, 0, 8, 8, true},
         // Nothing to measure: mean and deviation keep what they had.
         FiguresCase{{"x", "x", "x"}, 0, 0, NaN, NaN, true}));

   TEST_F(LineGraph, MeasuresTheVisibleRowsAgainOnItsOwnSelectionsChange)
   {
      file.SetLines(1000);
      iViewSelection *const selection = Add(file, 2, 1, 1000);
      iViewSelection *const other_selection = Add(file, 3, 1, 1000);
      TAxisModel &axis = AxisOf(selection);
      axis.SetAxisType(atRecordNumberAxis);
      axis.SetGraphNumberOfRecords(100);
      axis.Scroll(100.0);
      axis.SetAxisMinMax(100, 199);   // the graph shows rows 100 to 199
      IntfPtr<iSelectionStatistics> const statistics = selection->GetSelectionStatistics();
      ASSERT_TRUE(statistics);
      // A second request hands out the same object, not a new calculation object.
      EXPECT_EQ(statistics.get(), selection->GetSelectionStatistics().get());

      // The tag names the selection that changed. Rows 100 to 199 then average (100 + 199) / 2 =
      // 149.5, as the value in each row of this column is its row number.
      model->NotifySubscribers(nullptr, ViewMessage::SelectionEdited, InterfaceTag(selection));
      EXPECT_EQ(statistics->GetStartRow(), 100u);
      EXPECT_EQ(statistics->GetStopRow(), 199u);
      EXPECT_FLOAT_EQ(static_cast<float>(statistics->GetAverage()), 149.5f);

      axis.SetAxisMinMax(150, 199);
      // Neither the moved axis nor a message tagged with another selection starts a calculation,
      // so the start row is still 100 until CalculateStats is called directly.
      model->NotifySubscribers(nullptr, ViewMessage::SelectionEdited, InterfaceTag(other_selection));
      EXPECT_EQ(statistics->GetStartRow(), 100u);
      statistics->CalculateStats();
      EXPECT_EQ(statistics->GetStartRow(), 150u);
      EXPECT_FLOAT_EQ(static_cast<float>(statistics->GetAverage()), 174.5f);

      // A single row shown is not measured: the last figures stay.
      axis.SetAxisMinMax(160, 160.5);
      statistics->CalculateStats();
      EXPECT_EQ(statistics->GetStartRow(), 150u);
      EXPECT_EQ(statistics->GetStopRow(), 199u);
      EXPECT_FLOAT_EQ(static_cast<float>(statistics->GetAverage()), 174.5f);
   }

   TEST_F(LineGraph, StatisticsLeaveTheModelWithTheirSelection)
   {
      iViewSelection *const selection = Add(file, 2, 1, 1000);
      IntfPtr<iSelectionStatistics> statistics = selection->GetSelectionStatistics();
      ASSERT_TRUE(statistics);
      model->RemoveSelection(selection);
      selection->Release();
      // Still held here, but deaf now: a change of a new selection reaches it not.
      iViewSelection *const next = Add(file, 2, 1, 1000);
      // Read after the new selection is added, so the comparison below covers just the message and
      // the direct CalculateStats call, neither of which may move the figures now.
      std::uint32_t const start = statistics->GetStartRow();
      model->NotifySubscribers(nullptr, ViewMessage::SelectionEdited, InterfaceTag(next));
      statistics->CalculateStats();
      EXPECT_EQ(statistics->GetStartRow(), start);
      statistics.reset();

      // A selection that is not plotted has none.
      iViewSelection *const loose = model->NewSelection(&file, 2, 1, 100);
      EXPECT_FALSE(loose->GetSelectionStatistics());
      loose->Release();
   }

   TEST_F(LineGraph, LongPassesShowTheirProgress)
   {
      BusyLog busy;
      file.SetLines(50000);
      controller.default_records = 50000;
      iViewSelection *const selection = Add(file, 2, 1, 50000);
      selection->GetAxisModel()->SetAxisType(atRecordNumberAxis);
      // Adding the selection may already have logged busy passes, so the count is taken here and
      // the first request for statistics must add exactly one.
      int const before = busy.begun;
      IntfPtr<iSelectionStatistics> const statistics = selection->GetSelectionStatistics();
      ASSERT_TRUE(statistics);
      EXPECT_EQ(busy.begun, before + 1);
      EXPECT_EQ(busy.ended, busy.begun);
      // The log also spans the work before this pass, so order is checked on the last three steps
      // alone. The final step equals the number of rows measured, both ends included: rows 1 to
      // 100 would give 100.
      EXPECT_TRUE(std::is_sorted(busy.steps.end() - 3, busy.steps.end()));
      EXPECT_EQ(busy.steps.back(), static_cast<std::int64_t>(statistics->GetStopRow() - statistics->GetStartRow() + 1));
   }

   TEST_F(LineGraph, CalculationAndExponentsAreTracedWhileSomeoneListens)
   {
      file.SetLines(1000);
      iViewSelection *const selection = Add(file, 2, 1, 1000);
      AxisOf(selection).SetAxisType(atRecordNumberAxis);
      AxisOf(selection).SetGraphNumberOfRecords(100);
      IntfPtr<iSelectionStatistics> const statistics = selection->GetSelectionStatistics();
      ASSERT_TRUE(statistics);

      testsupport::plotwell::TraceChannels channels;
      // Created after the statistics, whose first calculation therefore leaves no lines here. The
      // one CalculateStats call below accounts for the two row messages, and the narrow axis range
      // up to 0.00001 for "Exponential".
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      statistics->CalculateStats();
      Chart::Chart chart;
      Chart::Axis &tiny = chart.AddCustomAxis(false);
      tiny.Automatic = false;
      tiny.SetMinMax(0, 0.00001);
      TAxisModel::SetValueLabelFormat(tiny);
      std::vector<std::string> const expected = {"Stats starting row = 1", "Stats ending row = 100", "Exponential"};
      std::vector<std::string> got;
      // Messages are awaited one at a time, each for up to five seconds, so a missing one fails
      // the test instead of blocking it.
      while(got.size() < expected.size())
      {
         std::optional<std::string> const text = listener.Receive(std::chrono::seconds(5));
         ASSERT_TRUE(text.has_value());
         got.push_back(*text);
      }
      EXPECT_EQ(got, expected);
   }
}
