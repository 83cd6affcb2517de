/*
 * Checks how one row of a histogram or FFT output in a view file becomes chart series, bin labels
 * and axes, in flat, 3-D and combined views. The first tests call the free functions for bin
 * bounds, labels and titles directly. The rest share a fixture: a test builds a selection on a
 * fake file, adds it to an axis, then reads the resulting series back from the selection, the axis
 * and the chart. Changing a selection is not enough on its own there; a later call on the axis
 * makes it read the file again. Axes must go before the selections, file and chart they work on.
 */
#include "plotwell/graphs/THistogramAxis.h"

#include "plotwell/graphs/TCombinedAxis.h"
#include "plotwell/graphs/TViewSelection.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TTraceListener.h"

#include "testsupport/plotwell/GraphModelFake.h"
#include "testsupport/plotwell/MemoryViewFile.h"
#include "testsupport/plotwell/ProcessInfos.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using testsupport::plotwell::MemoryViewFile;

namespace
{
   // Stands for a gap in the lists the fixture returns. It compares unequal even to itself, so
   // tests look for gaps with IsNull and not by comparing whole lists.
   constexpr double nan = std::numeric_limits<double>::quiet_NaN();

   // A file of two leading columns and an output of 20 from column 2
   // ("Out(1)" ...); the cell of row r, column c holds 100 r + c unless a
   // test says otherwise.
   struct Outputs: testing::Test
   {
      // Chart, file, model and infos are declared ahead of the selections and axes. Members are
      // destroyed in reverse order, so these outlive the objects that were given pointers or
      // references to them.
      Chart::Chart chart;
      MemoryViewFile file;
      testsupport::plotwell::GraphModelFake model;
      testsupport::plotwell::ProcessInfos infos;
      // The deleter is a function pointer because a selection is given up through Release, not
      // delete; each entry therefore has to name its deleter when it is added.
      std::vector<std::unique_ptr<TViewSelection, void (*)(TViewSelection *)>> selections;
      // After the selections: it goes first.
      std::vector<std::unique_ptr<THistogramAxis>> axes;

      Outputs()
      {
         // Two leading names and twenty outputs make 22 columns, 0 to 21, so Out(1) is column 2
         // and Out(20) is column 21.
         std::vector<std::string> names{"TIMESTAMP", "RECORD"};
         for(int k = 1; k <= 20; ++k)
            names.push_back("Out(" + std::to_string(k) + ")");
         file.SetFields(names);
         // Rows count from 1, so the file holds rows 1 to 10; a test below uses 0 and 11 as the
         // nearest rows outside it.
         file.SetLines(10);
         // The cell text encodes its own position: row 3, column 2 gives "302". A wrong row or
         // column therefore shows directly in a failed comparison.
         file.cell = [](std::uint32_t row, std::int32_t column) { return IntToStr(100 * row + static_cast<std::uint32_t>(column)); };
      }
      // Frees the axes while every other member is still whole, whatever order the members are
      // declared in.
      ~Outputs() override { axes.clear(); }

      // The default start of 2 is the first column after the two leading ones, where the outputs
      // of the file begin.
      THistogramInfo *Histogram(std::int32_t bins, double low, double high, std::uint32_t start = 2)
      {
         return infos.Histogram(bins, low, high, start);
      }
      TFFTInfo *FFT(TFFTOption option, std::int32_t bins, std::int32_t points = 1024, double interval = 0.01)
      {
         return infos.FFT(option, bins, points, interval);
      }
      // A row selection of the output at a row.
      TViewSelection *Row(iProcessFieldInfo *info, std::uint32_t row = 3)
      {
         // The fixture keeps the selection until the test ends, so the plain pointer returned
         // stays valid even after an axis has dropped it.
         selections.emplace_back(new TViewSelection, [](TViewSelection *s) { s->Release(); });
         TViewSelection *selection = selections.back().get();
         selection->SetViewFile(&file);
         selection->SetChart(&chart);
         selection->SetProcessInfo(info);
         selection->SetSelectionType(stRow);
         // The column range comes from the info, that is from what the header claims, and may
         // reach past the columns the file has.
         selection->SetStartColumn(info->GetStartColumn());
         selection->SetStopColumn(info->GetStopColumn());
         // Row index, start row and stop row begin equal. Tests later move the row index alone to
         // refill a flat series, and the start row alone to shift the 3-D records.
         selection->SetRowIndex(static_cast<std::int32_t>(row));
         selection->SetStartRow(row);
         selection->SetStopRow(row);
         selection->SetSeriesColor(Chart::RGBColor(10, 20, 30));
         return selection;
      }
      THistogramAxis &NewAxis()
      {
         // Each axis has its own heap object, so references from earlier calls stay valid when the
         // vector grows; several tests hold two or more at once.
         axes.push_back(std::make_unique<THistogramAxis>(&file, chart));
         axes.back()->SetGraphModel(&model);
         return *axes.back();
      }

      // Keeps one entry per point, gaps included, so that an index in the list is also the bin's
      // offset in the series.
      static std::vector<double> Values(Chart::Series const &series)
      {
         std::vector<double> values;
         for(std::size_t i = 0; i < series.Count(); ++i)
            values.push_back(series.IsNull(i) ? nan : series.YValue(i));
         return values;
      }
      static std::vector<std::string> Labels(Chart::Series const &series)
      {
         std::vector<std::string> labels;
         for(std::size_t i = 0; i < series.Count(); ++i)
            labels.push_back(series.Label(i));
         return labels;
      }
   };
   using Texts = std::vector<std::string>;
   using Numbers = std::vector<double>;

   // The limits 10 to 110 over 10 bins give a width of 10: bin 1 runs from 10 to 20 and bin 10
   // from 100 to 110. Bins count from 1, and the "\r" splits the label over two lines.
   TEST(BinBounds, HistogramBinsWithRangesShownAreLabelledByTheirBounds)
   {
      testsupport::plotwell::GraphModelFake model;
      // The smart pointer holds the info for the whole test; the reference below is the same
      // object under its concrete type, needed for the setters.
      IntfPtr<iProcessFieldInfo> info = new THistogramInfo;
      auto &histogram = dynamic_cast<THistogramInfo &>(*info);
      histogram.SetNumberOfBins(10);
      histogram.SetLowLimit(10);
      histogram.SetHighLimit(110);
      EXPECT_EQ(BinLabel(&model, info.get(), 1), "1") << "bin numbers without ranges";
      model.show_values = true;
      EXPECT_EQ(BinLabel(&model, info.get(), 1), "1.00E+001 \rto 2.00E+001");
      EXPECT_EQ(BinLabel(&model, info.get(), 10), "1.00E+002 \rto 1.10E+002");
      // Limits that give no finite bound: the number.
      histogram.SetHighLimit(std::numeric_limits<double>::infinity());
      EXPECT_EQ(BinLabel(&model, info.get(), 2), "2");
      // A model is optional: without one the label is the plain bin number.
      EXPECT_EQ(BinLabel(nullptr, info.get(), 2), "2");
   }

   // Each case sets up one FFT description and asks for the bounds of one bin, either as a pair of
   // numbers or as a refusal.
   TEST(BinBounds, FFTBoundsFollowTypeReferenceAndBinsPerBand)
   {
      struct Case
      {
         TFFTType type;
         std::int32_t points;
         double interval;
         std::int32_t low, fref, sbin, bin;
         bool bounded;
         double lower, upper;
      };
      // The length of the sampled record, 1024 points 0.01 apart, is 10.24; neighbouring FFT lines
      // are 1 / 10.24, about 0.098, apart.
      double const d = 1024 * 0.01;
      // Half the relative width of a band at three bands per octave, about 0.1158. It is applied
      // evenly to both sides of the centre, so a centre of 2000 gives about 1768 to 2232.
      double const half = (std::pow(2.0, 1 / 6.0) - std::pow(2.0, -1 / 6.0)) / 2;
      Case const cases[] = {
         {ftFFT, 1024, 0.01, 0, 0, 0, 1, true, -0.5 / d, 0.5 / d},
         {ftFFT, 1024, 0.01, 2, 0, 0, 3, true, 3.5 / d, 4.5 / d},
         {ftFTS, 1024, 0.01, 0, 0, 0, 2, true, 0.5e6 / d, 1.5e6 / d},
         {ftFTS, 1024, 0.01, 0, 0, 1, 2, true, 0.5e6 / d, 1.5e6 / d},
         {ftFTS, 1024, 0.01, 0, 0, 4, 1, true, -500000 / d, 500000 / d},
         {ftFTS, 1024, 0.01, 1, 0, 4, 1, true, (0.5 * 4 - 1.5) * 1e6 / d, (1.5 * 4 - 1.5) * 1e6 / d},
         {ftFTS, 1024, 0.01, 0, 0, 2, 1, false, 0, 0},
         {ftFTS, 1024, 0.01, 0, 0, -1, 1, false, 0, 0},
         {ftFTS, 1024, 0.01, 0, 1000, 3, 4, true, 2000 * (1 - half), 2000 * (1 + half)},
         {ftFTS, 1024, 0.01, 0, 1000, 13, 1, false, 0, 0},
         {ftFTS, 1024, 0.01, 0, 1000, 0, 1, false, 0, 0},
         {static_cast<TFFTType>(2), 1024, 0.01, 0, 0, 0, 1, false, 0, 0},
         {ftFFT, 0, 0.01, 0, 0, 0, 1, false, 0, 0},
         {ftFFT, 1024, nan, 0, 0, 0, 1, false, 0, 0},
         {ftFTS, 1024, 0.01, 0, 1000, 1, 2000000000, false, 0, 0},   // 2^huge
      };
      for(Case const &c: cases)
      {
         TFFTInfo info;
         info.SetFFTType(c.type);
         info.SetNumberOfPoints(c.points);
         info.SetSampleInterval(c.interval);
         info.SetiLow(c.low);
         info.SetFRef(c.fref);
         info.SetSBin(c.sbin);
         // A marker that no expected bound equals, so a refusal that still wrote to its output
         // arguments would be noticed.
         double lower = -7, upper = -7;
         SCOPED_TRACE("type " + std::to_string(c.type) + " fref " + std::to_string(c.fref) + " sbin " + std::to_string(c.sbin));
         // Asserted, not just expected: after a wrong answer here the bounds say nothing, and the
         // remaining cases are given up.
         ASSERT_EQ(GetFFTBoundaries(info, c.bin, 0, lower, upper), c.bounded);
         if(c.bounded)
         {
            // The bounds in the table run from about 0.05 to over 400000 in size, so the tolerance
            // grows with the expected value.
            EXPECT_NEAR(lower, c.lower, 1e-9 * std::fabs(c.lower) + 1e-12);
            EXPECT_NEAR(upper, c.upper, 1e-9 * std::fabs(c.upper) + 1e-12);
         }
         else
         {
            EXPECT_EQ(lower, -7) << "nothing changed";
            EXPECT_EQ(upper, -7);
         }
      }
   }

   TEST(BinBounds, OptionsNameTheirValueAxesAndOnlyZeroAndTwoComeInPairs)
   {
      struct Case
      {
         // Held as a byte so that 128, with only the top bit set, can be passed as an option as
         // well.
         std::uint8_t option;
         bool paired;
         char const *primary, *phase;
      };
      Case const cases[] = {
         {0, true, "Real", "Imaginary"},
         {1, false, "Amplitude", "Amplitude"},
         {2, true, "Amplitude", "Phase"},
         {3, false, "Power", "Power"},
         {4, false, "Power Spectral Density", "Power Spectral Density"},
         {5, false, "Inv FFT", "Inv FFT"},
         {6, false, "RMS Amplitude", "RMS Amplitude"},
         {7, false, "Decibels (dB)", "Decibels (dB)"},
         {8, false, "", ""},
         {128, false, "Real", "Imaginary"},   // the title from the low 7 bits, the pairing from the whole byte
      };
      for(Case const &c: cases)
      {
         auto const option = static_cast<TFFTOption>(c.option);
         // The option is printed as int because a byte would be streamed as a character.
         EXPECT_EQ(IsPairedFFTOption(option), c.paired) << int(c.option);
         EXPECT_EQ(FFTOptionTitle(option, false), c.primary) << int(c.option);
         EXPECT_EQ(FFTOptionTitle(option, true), c.phase) << int(c.option);
      }
   }

   TEST_F(Outputs, AHistogramIsItsRowsBinsOnAnAxisPairOfItsOwnWithMissingValuesAsGaps)
   {
      // Column 4 is the third bin of an output that starts at column 2, so the gap belongs at
      // index 2. The cells are set before the selection is added, since adding it fills the
      // series.
      file.cell = [](std::uint32_t row, std::int32_t column) {
         return column == 4 ? std::string("NAN") : IntToStr(100 * row + static_cast<std::uint32_t>(column));
      };
      TViewSelection *selection = Row(Histogram(5, 0, 50));
      THistogramAxis &axis = NewAxis();
      // Chosen before the selection is added, because that call creates the series whose kind is
      // checked below.
      axis.SetSeriesType(stHistogram);
      axis.AddSelection(selection, false);
      Chart::Series *series = selection->GetSeries();
      ASSERT_NE(series, nullptr);
      EXPECT_EQ(series, axis.GetSeries());
      EXPECT_EQ(series->Kind(), Chart::SeriesKind::Histogram);
      EXPECT_EQ(series->Title.Get(), "Out");
      // The tag holds the address of the interface part. The cast goes through iViewSelection
      // first because that address may differ from the one of the whole object, and a void pointer
      // would not adjust it.
      EXPECT_EQ(series->Tag, static_cast<void *>(static_cast<iViewSelection *>(selection)));
      EXPECT_TRUE(series->ColorEachPoint.Get());
      EXPECT_FALSE(series->Marks.Visible.Get());
      EXPECT_EQ(Values(*series).size(), 5u);
      // Row 3, column 2 gives 302; the fifth bin, column 6, gives 306.
      EXPECT_EQ(Values(*series)[0], 302);
      EXPECT_TRUE(series->IsNull(2)) << "column 4 is missing";
      EXPECT_EQ(Values(*series)[4], 306);
      EXPECT_EQ(Labels(*series), (Texts{"1", "2", "3", "4", "5"}));
      ASSERT_NE(axis.VerticalAxis(), nullptr);
      ASSERT_NE(axis.HorizontalAxis(), nullptr);
      EXPECT_EQ(series->CustomVertAxis(), axis.VerticalAxis());
      EXPECT_EQ(series->CustomHorizAxis(), axis.HorizontalAxis());
      EXPECT_TRUE(axis.HorizontalAxis()->LabelsMultiLine.Get());
      EXPECT_FALSE(axis.HorizontalAxis()->LabelsExponent.Get()) << "\"1.00E+001\" stands as written";
      EXPECT_EQ(axis.VerticalAxis()->Title.Angle.Get(), 90);
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 3u);
      ASSERT_EQ(selection->GetSeriesList()->size(), 1u);
      EXPECT_EQ(selection->GetSeriesList()->front(), series);
      // Colouring each point, the points take the palette; else the selection's colour.
      EXPECT_EQ(series->PointColor(0), Chart::clDefault);
      EXPECT_EQ(series->DrawColor(1), Chart::PaletteColor(1));

      // Another record, a refill; the missing value stays a gap.
      selection->SetColorEachPoint(false);
      selection->SetRowIndex(7);
      model.show_values = true;
      // One call picks up all three changes above: the row, the colouring and the labels. The
      // limits 0 to 50 over 5 bins make the first range 0 to 10.
      axis.SelectionChanged(selection, true);
      EXPECT_EQ(Values(*series)[0], 702);
      EXPECT_TRUE(series->IsNull(2));
      EXPECT_EQ(series->DrawColor(1), Chart::RGBColor(10, 20, 30));
      EXPECT_EQ(series->Label(0), "0.00E+000 \rto 1.00E+001");
      EXPECT_TRUE(series->Active.Get());
      // The second argument decides whether the series shows; with false it stays on the chart but
      // inactive.
      axis.SelectionChanged(selection, false);
      EXPECT_FALSE(series->Active.Get()) << "hidden while the combined axis shows it";
   }

   // The output stores its two parts in alternate columns. Two axes share the one selection: the
   // first fills its main series from the even offsets, the other its secondary series from the
   // odd ones.
   TEST_F(Outputs, AComplexOutputPairsItsColumnsOnAPrimaryAndAPhaseAxis)
   {
      TViewSelection *selection = Row(FFT(FFTOption_FFT, 6));
      THistogramAxis &primary = NewAxis();
      THistogramAxis &phase = NewAxis();
      primary.AddSelection(selection, false);
      // The flag given here gives the axis its role, and the axis keeps it: the later refills pass
      // no such flag.
      phase.AddSelection(selection, true);
      ASSERT_NE(selection->GetSeries(), nullptr);
      ASSERT_NE(selection->GetSecondarySeries(), nullptr);
      EXPECT_FALSE(primary.GetFFTPhaseAxis());
      EXPECT_TRUE(phase.GetFFTPhaseAxis());
      EXPECT_EQ(phase.GetPhaseSeries(), selection->GetSecondarySeries());
      // Offsets 0, 2, 4 and 1, 3, 5 from the start column 2, each labelled by its pair.
      EXPECT_EQ(Values(*selection->GetSeries()), (Numbers{302, 304, 306}));
      EXPECT_EQ(Values(*selection->GetSecondarySeries()), (Numbers{303, 305, 307}));
      EXPECT_EQ(Labels(*selection->GetSeries()), (Texts{"1", "2", "3"}));
      EXPECT_EQ(Labels(*selection->GetSecondarySeries()), (Texts{"1", "2", "3"}));
      EXPECT_EQ(primary.VerticalAxis()->Title.Text.Get(), "Real");
      EXPECT_EQ(phase.VerticalAxis()->Title.Text.Get(), "Imaginary");
      EXPECT_EQ(selection->GetAxis(), primary.VerticalAxis());
      EXPECT_EQ(selection->GetSecondaryAxis(), phase.VerticalAxis());
      EXPECT_FALSE(primary.HorizontalAxis()->Labels.Get()) << "bin labels only under the lower band";
      EXPECT_TRUE(phase.HorizontalAxis()->Labels.Get());
      EXPECT_EQ(selection->GetSeries()->Color.Get(), Chart::RGBColor(10, 20, 30));
      EXPECT_EQ(selection->GetSeries()->MultiBar.Get(), Chart::MultiBarKind::None);

      // The refill of each reads its own columns again.
      selection->SetRowIndex(5);
      primary.SelectionChanged(selection, true);
      phase.SelectionChanged(selection, true);
      EXPECT_EQ(Values(*selection->GetSeries()), (Numbers{502, 504, 506}));
      EXPECT_EQ(Values(*selection->GetSecondarySeries()), (Numbers{503, 505, 507}));
   }

   TEST_F(Outputs, PairsNeedTwoColumnsAndAnOddColumnGoesToThePrimary)
   {
      struct Case
      {
         std::int32_t bins;
         std::size_t primary, phase;
      };
      // Seven columns split into offsets 0, 2, 4, 6 and 1, 3, 5, hence 4 and 3. A single column
      // forms no pair, so even the primary stays empty, just as with no columns at all.
      Case const cases[] = {{1, 0, 0}, {2, 1, 1}, {7, 4, 3}, {0, 0, 0}};
      for(Case const &c: cases)
      {
         TViewSelection *selection = Row(FFT(FFTOption_AmplitudePhase, c.bins));
         THistogramAxis &primary = NewAxis();
         THistogramAxis &phase = NewAxis();
         primary.AddSelection(selection, false);
         phase.AddSelection(selection, true);
         // Both series exist even when they hold no points, so reading their counts needs no check
         // for null.
         EXPECT_EQ(selection->GetSeries()->Count(), c.primary) << c.bins;
         EXPECT_EQ(selection->GetSecondarySeries()->Count(), c.phase) << c.bins;
         if(c.bins == 7)
         {
            // The odd column out is at offset 6, which is file column 8, so row 3 gives 308.
            EXPECT_EQ(Values(*selection->GetSeries()).back(), 308);
            EXPECT_EQ(phase.VerticalAxis()->Title.Text.Get(), "Phase");
         }
         // Frees both axes before the next round adds its own; the two references of this round
         // must not be used after it.
         axes.clear();
      }
   }

   // Column 3 is the second bin. It has to be a gap on the first fill and again after the refill,
   // as a drawn 0 would pass for a measured value.
   TEST_F(Outputs, AMissingValueOfASpectrumIsAGapFromTheStart)
   {
      file.cell = [](std::uint32_t row, std::int32_t column) {
         return column == 3 ? std::string("NAN") : IntToStr(100 * row + static_cast<std::uint32_t>(column));
      };
      TViewSelection *selection = Row(FFT(FFTOption_AmplitudeSpectrum, 4));
      THistogramAxis &axis = NewAxis();
      axis.AddSelection(selection, false);
      Chart::Series &series = *selection->GetSeries();
      ASSERT_EQ(series.Count(), 4u);
      EXPECT_TRUE(series.IsNull(1)) << "not a real 0";
      EXPECT_EQ(axis.VerticalAxis()->Title.Text.Get(), "Amplitude");
      axis.SelectionChanged(selection, true);
      EXPECT_TRUE(series.IsNull(1));
   }

   TEST_F(Outputs, AHeaderThatClaimsMoreBinsThanTheFileHasReadsOnlyItsColumns)
   {
      // 4 billion bins as the header's 32 bits hold them, on 20 columns.
      TViewSelection *histogram = Row(Histogram(static_cast<std::int32_t>(4000000000u), 0, 1));
      TViewSelection *spectrum = Row(FFT(FFTOption_PowerSpectrum, 1000));
      // An odd count above the file's width is cut to the 20 columns present before it is split,
      // which gives 10 and 10.
      TViewSelection *pairs = Row(FFT(FFTOption_FFT, 1001));
      THistogramAxis &a = NewAxis(), &b = NewAxis(), &c = NewAxis(), &d = NewAxis();
      a.AddSelection(histogram, false);
      b.AddSelection(spectrum, false);
      c.AddSelection(pairs, false);
      d.AddSelection(pairs, true);
      EXPECT_EQ(histogram->GetSeries()->Count(), 20u);
      EXPECT_EQ(spectrum->GetSeries()->Count(), 20u);
      EXPECT_EQ(pairs->GetSeries()->Count(), 10u);
      EXPECT_EQ(pairs->GetSecondarySeries()->Count(), 10u);
      // The four fills need 20 + 20 + 10 + 10 = 60 cells at most, however many bins the headers
      // claim.
      std::size_t const reads = file.double_reads;
      EXPECT_LE(reads, 60u);
      // An output that starts beyond the last column reads nothing.
      TViewSelection *beyond = Row(Histogram(5, 0, 1, 40));
      NewAxis().AddSelection(beyond, false);
      EXPECT_EQ(beyond->GetSeries()->Count(), 0u);
      // So does a record that is not in the file.
      for(std::uint32_t const row: {0u, 11u})
      {
         TViewSelection *outside = Row(Histogram(5, 0, 1), row);
         NewAxis().AddSelection(outside, false);
         EXPECT_EQ(outside->GetSeries()->Count(), 0u) << row;
      }
      // The count has not moved since the four fills, so the empty series above came about without
      // reading a single cell.
      EXPECT_EQ(file.double_reads, reads);
   }

   TEST_F(Outputs, ValuesBelowAThousandthSwitchTheValueAxisToExponentLabelsForGood)
   {
      // Only row 3 holds a small value, in its second bin; the other cells are 5, so moving to row
      // 4 removes the cause of the switch.
      file.cell = [](std::uint32_t row, std::int32_t column) { return row == 3 && column == 3 ? std::string("0.0004") : std::string("5"); };
      TViewSelection *selection = Row(Histogram(3, 0, 3));
      THistogramAxis &axis = NewAxis();
      axis.AddSelection(selection, false);
      EXPECT_TRUE(axis.VerticalAxis()->LabelsExponent.Get());
      EXPECT_EQ(axis.VerticalAxis()->ValueFormat.Get(), "0.0## \"x10\" E+0");
      selection->SetRowIndex(4);
      axis.SelectionChanged(selection, true);
      EXPECT_TRUE(axis.VerticalAxis()->LabelsExponent.Get()) << "the setting stays";

      // Zero, negative and tiny values leave it.
      file.cell = [](std::uint32_t, std::int32_t column) {
         return column == 2 ? std::string("0") : column == 3 ? std::string("-0.0001") : std::string("1e-17");
      };
      TViewSelection *other = Row(Histogram(3, 0, 3));
      // A new axis is needed because the first one keeps its exponent labels once they are set.
      THistogramAxis &plain = NewAxis();
      plain.AddSelection(other, false);
      EXPECT_FALSE(plain.VerticalAxis()->LabelsExponent.Get());
   }

   TEST_F(Outputs, ThreeDViewDrawsTheRecordsUpToTheStartRowThatTheFileHas)
   {
      // With the default count of 5 the records counted back from start row 3 would be -1 to 3.
      TViewSelection *selection = Row(Histogram(4, 0, 4), 3);
      THistogramAxis &axis = NewAxis();
      axis.AddSelection(selection, false);
      Chart::Series *own = selection->GetSeries();
      EXPECT_EQ(axis.GetThreeDCount(), 5u);
      // The record of the start row is drawn again among the 3-D records, so the flat series is
      // switched off but kept for the way back.
      axis.SetThreeDView(true);
      EXPECT_FALSE(own->Active.Get());
      // Rows -1 and 0 do not exist: rows 1 to 3.
      ASSERT_EQ(axis.ThreeDSeries().size(), 3u);
      std::vector<std::uint32_t> rows;
      for(auto const &[row, series]: axis.ThreeDSeries())
      {
         rows.push_back(row);
         EXPECT_EQ(series->Count(), 4u);
         // Row 1 gives 102 in its first bin, and its title is "Out 0": the rows count from 1, the
         // records in titles from 0.
         EXPECT_EQ(series->YValue(0), 100.0 * row + 2);
         EXPECT_EQ(series->CustomVertAxis(), axis.VerticalAxis());
         EXPECT_EQ(series->Title.Get(), "Out " + IntToStr(row - 1));
      }
      EXPECT_EQ(rows, (std::vector<std::uint32_t>{1, 2, 3}));
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 0u);
      // Three record series and the selection's own one.
      EXPECT_EQ(selection->GetSeriesList()->size(), 4u);

      // Colouring each record: the table by record index, 8 for histograms.
      selection->SetColorEachRow(true);
      // Setting the count rebuilds the records, which is also when the new colouring is applied.
      // Rows 2 and 3 remain; their record indexes are 1 and 2, one less than the row.
      axis.SetThreeDCount(2);
      ASSERT_EQ(axis.ThreeDSeries().size(), 2u);
      EXPECT_EQ(axis.ThreeDSeries().at(2)->Color.Get(), RowColors[1]);
      EXPECT_EQ(axis.ThreeDSeries().at(3)->DrawColor(0), RowColors[2]);
      EXPECT_EQ(selection->GetSeriesList()->size(), 3u) << "the records before are gone from the list";

      // A row far into a long count reads only the rows the file has.
      selection->SetStartRow(10);
      std::size_t const before = file.double_reads;
      // Counting back this far from row 10 must stop at row 1. Ten rows of four bins are 40 reads,
      // so the cost follows the file and not the count.
      axis.SetThreeDCount(2147483647);
      EXPECT_EQ(axis.ThreeDSeries().size(), 10u);
      EXPECT_EQ(file.double_reads - before, 40u);

      axis.SetThreeDView(false);
      EXPECT_TRUE(axis.ThreeDSeries().empty());
      EXPECT_TRUE(own->Active.Get());
      // Back in the flat view the first row shown follows the start row, which was moved to 10
      // above.
      EXPECT_EQ(selection->GetFirstRowDisplayed(), 10u);
      EXPECT_EQ(chart.SeriesCount(), 1u);
   }

   // Start row 9 and a count of 8 are chosen so that the record index passes 7, where the FFT
   // colours begin again; histograms go one further.
   TEST_F(Outputs, FFTRecordsColourEachRowFromTheTableBySeven)
   {
      TViewSelection *selection = Row(FFT(FFTOption_AmplitudeSpectrum, 3), 9);
      selection->SetColorEachRow(true);
      THistogramAxis &axis = NewAxis();
      axis.AddSelection(selection, false);
      // The count may be set while the 3-D view is still off; it takes effect when the view is
      // switched on.
      axis.SetThreeDCount(8);
      axis.SetThreeDView(true);
      // Rows 2 to 9 are records i = 1 to 8; i = 7 wraps to the first colour.
      ASSERT_EQ(axis.ThreeDSeries().size(), 8u);
      EXPECT_EQ(axis.ThreeDSeries().at(8)->Color.Get(), RowColors[0]);
      EXPECT_EQ(axis.ThreeDSeries().at(9)->Color.Get(), RowColors[1]);
   }

   TEST_F(Outputs, RemovingAndFreeingLeaveNoSeriesOrAxisBehind)
   {
      TViewSelection *first = Row(Histogram(4, 0, 4));
      TViewSelection *second = Row(Histogram(4, 0, 4));
      THistogramAxis &axis = NewAxis();
      axis.AddSelection(first, false);
      axis.AddSelection(second, false);
      // Adding a selection again replaces its series: the list stays at two selections and the
      // chart at two series.
      axis.AddSelection(second, false);
      EXPECT_EQ(axis.Selections().size(), 2u) << "listed once";
      EXPECT_EQ(chart.SeriesCount(), 2u) << "added again, a selection's old series goes";
      axis.RemoveSelection(first);
      EXPECT_FALSE(axis.ContainsSelection(first));
      EXPECT_EQ(first->GetSeries(), nullptr);
      EXPECT_TRUE(first->GetSeriesList()->empty());
      EXPECT_EQ(axis.GetViewFile(), &file);
      axis.RemoveSelection(second);
      EXPECT_EQ(axis.GetViewFile(), nullptr) << "the last to leave lets go of the file";
      // Removing a selection that is no longer listed has to be accepted, even though the axis has
      // already let go of its file.
      axis.RemoveSelection(second);

      TViewSelection *third = Row(FFT(FFTOption_FFT, 4));
      THistogramAxis &phase = NewAxis();
      phase.AddSelection(third, true);
      // With the 3-D view on, the axis has record series as well as its own one to take off the
      // chart when it is freed.
      phase.SetThreeDView(true);
      EXPECT_EQ(third->GetSecondaryAxis(), phase.VerticalAxis());
      // The first axis is empty but still alive with its own pair, so the loss of axes is measured
      // as a difference: one vertical and one horizontal.
      std::size_t const custom = chart.CustomAxisCount();
      // Destroys the axis made last, which is the phase axis; its reference must not be used from
      // here on. The selection survives, so its pointers to series and axis have to be cleared.
      axes.pop_back();
      EXPECT_EQ(chart.CustomAxisCount(), custom - 2);
      EXPECT_EQ(third->GetSecondarySeries(), nullptr);
      EXPECT_EQ(third->GetSecondaryAxis(), nullptr);
      EXPECT_TRUE(third->GetSeriesList()->empty());
      EXPECT_EQ(chart.SeriesCount(), 0u);
   }

   // Three ways to get no series: a column selection is listed all the same, an output of another
   // type is not listed, and a null selection is ignored.
   TEST_F(Outputs, OnlyRowSelectionsOfHistogramAndFFTOutputsGetASeries)
   {
      THistogramAxis &axis = NewAxis();
      TViewSelection *column = Row(Histogram(4, 0, 4));
      // Changed before the selection is added, since adding it is where the type decides whether a
      // series is made.
      column->SetSelectionType(stColumn);
      axis.AddSelection(column, false);
      EXPECT_TRUE(axis.ContainsSelection(column));
      EXPECT_EQ(column->GetSeries(), nullptr);
      IntfPtr<iProcessFieldInfo> rainflow = new TProcessFieldInfo(ptRainflowHistogram);
      TViewSelection *other = Row(rainflow.get());
      axis.AddSelection(other, false);
      EXPECT_FALSE(axis.ContainsSelection(other));
      axis.AddSelection(nullptr, false);
      EXPECT_EQ(chart.SeriesCount(), 0u);
   }

   TEST_F(Outputs, HiddenBandsShowNeitherTheirSeriesNorTheirAxes)
   {
      TViewSelection *selection = Row(Histogram(4, 0, 4));
      THistogramAxis &axis = NewAxis();
      axis.AddSelection(selection, false);
      axis.SetVisible(false);
      EXPECT_FALSE(axis.GetVisible());
      EXPECT_FALSE(selection->GetSeries()->Active.Get());
      EXPECT_FALSE(axis.VerticalAxis()->Visible.Get());
      EXPECT_FALSE(axis.HorizontalAxis()->Visible.Get());
      // Turning on the 3-D view of a hidden axis must not draw records. The setting is remembered,
      // so showing the axis again builds rows 1 to 3.
      axis.SetThreeDView(true);
      axis.SetVisible(false);
      EXPECT_TRUE(axis.ThreeDSeries().empty());
      axis.SetVisible(true);
      EXPECT_EQ(axis.ThreeDSeries().size(), 3u);
      EXPECT_FALSE(selection->GetSeries()->Active.Get()) << "in 3-D view the records' series show";
   }

   // The two histograms have 10 and 5 bins over the same limits, so their series differ in length
   // yet share one pair of axes. No THistogramAxis is made here, so the chart's series are the
   // combined axis's own.
   TEST_F(Outputs, TheCombinedAxisShowsEachHistogramOnceOnOnePairOfAxes)
   {
      TViewSelection *ten = Row(Histogram(10, 0, 10));
      TViewSelection *five = Row(Histogram(5, 0, 10));
      five->SetSeriesColor(Chart::RGBColor(200, 0, 0));
      TViewSelection *spectrum = Row(FFT(FFTOption_PowerSpectrum, 4));
      {
         // Lives in a block of its own so that what it leaves on the chart and in the selections
         // can be checked after it is destroyed.
         TCombinedAxis combined(chart);
         combined.SetGraphModel(&model);
         EXPECT_FALSE(combined.GetVisible());
         combined.AddSelection(ten);
         combined.AddSelection(ten);
         combined.AddSelection(five);
         // The spectrum is turned away, as only histograms are combined; together with the
         // repeated add above, two selections remain of four calls.
         combined.AddSelection(spectrum);
         EXPECT_EQ(combined.Selections().size(), 2u);
         ASSERT_EQ(chart.SeriesCount(), 2u);
         Chart::Series *a = combined.GetSeriesFor(ten), *b = combined.GetSeriesFor(five);
         ASSERT_NE(a, nullptr);
         ASSERT_NE(b, nullptr);
         EXPECT_EQ(combined.GetSeriesFor(spectrum), nullptr);
         EXPECT_EQ(a->Count(), 10u);
         EXPECT_EQ(b->Count(), 5u);
         EXPECT_EQ(a->CustomVertAxis(), b->CustomVertAxis());
         EXPECT_EQ(a->CustomHorizAxis(), b->CustomHorizAxis());
         EXPECT_EQ(a->CustomVertAxis(), combined.VerticalAxis());
         EXPECT_EQ(five->GetAxis(), combined.VerticalAxis());
         EXPECT_EQ(a->Kind(), Chart::SeriesKind::Bar);
         EXPECT_EQ(b->DrawColor(4), Chart::RGBColor(200, 0, 0)) << "every bar in its selection's colour";
         EXPECT_FALSE(a->Active.Get()) << "hidden until combined";
         EXPECT_FALSE(combined.VerticalAxis()->Visible.Get());
         combined.SetVisible(true);
         EXPECT_TRUE(a->Active.Get());
         EXPECT_TRUE(b->Active.Get());
         EXPECT_TRUE(combined.HorizontalAxis()->Visible.Get());
         // Removing one and hiding touches only the other.
         combined.RemoveSelection(ten);
         EXPECT_EQ(chart.SeriesCount(), 1u);
         EXPECT_EQ(combined.GetSeriesFor(ten), nullptr);
         combined.SetVisible(false);
         EXPECT_FALSE(b->Active.Get());
      }
      EXPECT_EQ(chart.SeriesCount(), 0u);
      EXPECT_EQ(chart.CustomAxisCount(), 0u);
      // The selection outlives the combined axis, so the axis pointer it was given must be cleared
      // with it.
      EXPECT_EQ(five->GetAxis(), nullptr);
   }

   // The axes tell their methods on the trace channel while a listener is there.
   TEST_F(Outputs, MethodsTraceTheirEntryAndExitToAListener)
   {
      using namespace std::chrono_literals;
      TViewSelection *selection = Row(Histogram(2, 0, 2));
      testsupport::plotwell::TraceChannels channels;
      // Declared outside the block so that the lines can still be compared after the listener has
      // closed.
      std::vector<std::string> lines;
      std::string address;
      {
         // Opened before the axis is made; otherwise the two lines of the constructor would have
         // no one to receive them.
         TTraceListener listener("trace");
         ASSERT_TRUE(listener.Listening());
         THistogramAxis &axis = NewAxis();
         // Each line starts with the address of the object as "$" and 16 hex digits, which tells
         // the lines of one axis from those of another.
         address = "$" + IntToHex(reinterpret_cast<std::uintptr_t>(&axis), 16);
         axis.AddSelection(selection, false);
         axis.Add3DBars();
         std::string const last = address + " procedure thistogramaxis.add3dbars Leaving";
         // Reads until the last expected line has arrived. If none comes within ten seconds the
         // loop ends, and the comparison below fails with the lines received so far instead of
         // hanging.
         while(std::find(lines.begin(), lines.end(), last) == lines.end())
         {
            auto line = listener.Receive(10s);
            if(!line)
               break;
            lines.push_back(*line);
         }
      }
      Texts const expected{address + " constructor thistogramaxis.create(aviewfile: iviewfile; chart: tchart) Entering",
         address + " constructor thistogramaxis.create(aviewfile: iviewfile; chart: tchart) Leaving",
         address + " procedure thistogramaxis.addselection(aselection: iviewselection; fftphase: boolean) Entering",
         address + " procedure thistogramaxis.addselection(aselection: iviewselection; fftphase: boolean) Leaving",
         address + " procedure thistogramaxis.add3dbars Entering", address + " procedure thistogramaxis.add3dbars Leaving"};
      // The whole list is compared, so the order counts and any further line would fail, for
      // instance one from setting the graph model.
      EXPECT_EQ(lines, expected);
   }
}
