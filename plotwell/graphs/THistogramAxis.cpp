/*
 * Draws the bins of histogram and FFT results as chart series, one point per bin, on a pair of
 * custom axes made on first use and removed by the destructor. AddSelection makes a series for the
 * selection's row; Fill passes it to FillHistogram or FillFFT, which read a file column per point
 * and add it through AddBinPoint. SelectionChanged empties and refills that same series. In 3D
 * view this flat series is inactive, and Add3DBars draws one series per record for the first
 * selection in the list. Clear3DBars has to run before the records are drawn again, while their
 * selection is still listed.
 */
#include "plotwell/graphs/THistogramAxis.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/ChartStyles.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr char const *context = "FFTUnit";

      // Below it no value is drawn in exponent labels: it is taken for 0.
      constexpr double smallest_watched = 1e-16;
      // Both limits are exclusive: 0.0005 switches the axis to exponent labels, 0.001 does not.
      constexpr double largest_watched = 0.001;

      // Takes the series out of a selection's list without freeing it; a selection may have no
      // list.
      void remove_from(TSeriesList *list, Chart::Series const *series)
      {
         if(list != nullptr)
            std::erase(*list, series);
      }
   }

   // The carriage return puts the upper bound on a second line, which is why MakeHorizontalAxis
   // turns multi-line labels on.
   std::string BinRangeLabel(double lower, double upper)
   {
      return Format("%8.3e \rto %8.3e", {lower, upper});
   }

   // Bins count from 1 and split the limits evenly: with limits 0 and 10 and 5 bins the width is
   // 2, so bin 3 runs from 4 to 6. Returns false, with lower and upper untouched, when a bound is
   // not finite.
   bool HistogramBinBounds(iHistogramInfo const &info, std::uint32_t bin, double &lower, double &upper)
   {
      // A count of 0 makes the width infinite or NaN, which the finite test below turns into false
      // instead of a label.
      double const bins = static_cast<std::uint32_t>(info.GetNumberOfBins());
      double const low = info.GetLowLimit();
      double const width = (info.GetHighLimit() - low) / bins;
      double const from = low + (bin - 1.0) * width, to = low + bin * width;
      if(!std::isfinite(from) || !std::isfinite(to))
         return false;
      lower = from;
      upper = to;
      return true;
   }

   // Works out the edges of an FFT bin from the kind of transform and its settings. A combination
   // it has no formula for returns false and leaves lower and upper alone, and BinLabel then shows
   // the plain bin number. The width argument is not used.
   bool GetFFTBoundaries(iFFTInfo const &info, std::int32_t bin, double /*width*/, double &lower, double &upper)
   {
      // The sampled time span; neighbouring lines of the transform lie 1/d apart. Zero has to be
      // refused here because the formulas below divide by it.
      double const d = static_cast<double>(info.GetNumberOfPoints()) * info.GetSampleInterval();
      if(d == 0 || !std::isfinite(d))
         return false;
      // Bins count from 1 and iLow shifts them, so bin 1 with iLow 0 gives i = 1.
      double const i = static_cast<double>(info.GetiLow()) + bin;
      double const sbin = info.GetSBin();
      double from = 0, to = 0;
      if(info.GetFFTType() == ftFFT)
      {
         // Half a line either side of (i - 1) / d: with d = 2 and i = 3 the bin is centred on 1
         // and runs from 0.75 to 1.25.
         from = (i - 1.5) / d;
         to = (i - 0.5) / d;
      }
      else if(info.GetFFTType() != ftFTS)
         return false;
      else if(info.GetFRef() == 0)
      {
         if(info.GetSBin() == 0 || info.GetSBin() == 1)
         {
            // The same edges as for ftFFT, scaled by a million.
            from = (i - 1.5) * 1000000 / d;
            to = (i - 0.5) * 1000000 / d;
         }
         else if(info.GetSBin() > 2)
         {
            // The bin around zero is a single line wide, not sbin lines. With sbin = 4 and d =
            // 1000000 it runs from -0.5 to 0.5, and bin 2 then starts at 0.5, so the two meet.
            if(bin == 1 && info.GetiLow() == 0)
            {
               from = -500000 / d;
               to = 500000 / d;
            }
            else
            {
               // Each of these bins spans sbin lines. With sbin = 4, d = 1000000 and i = 2 the
               // edges are 0.5 * 4 - 1.5 = 0.5 and 1.5 * 4 - 1.5 = 4.5.
               from = ((i - 1.5) * sbin - (sbin - 1) / 2) * 1000000 / d;
               to = ((i - 0.5) * sbin - (sbin - 1) / 2) * 1000000 / d;
            }
         }
         else
            return false;
      }
      else if(info.GetSBin() >= 1 && info.GetSBin() <= 12)
      {
         // Centres rise by a factor of 2 every sbin bins from the reference: with FRef 1000 and
         // SBin 3, i = 1 gives 1000 and i = 4 gives 2000.
         double const centre = info.GetFRef() * std::pow(2.0, (i - 1) / sbin);
         // Half the distance between the points half a step above and below the centre. For centre
         // 2000 and SBin 3 it is about 231.6, so the bin runs from about 1768.4 to 2231.6.
         double const half = centre * (std::pow(2.0, 1 / (2 * sbin)) - std::pow(2.0, -1 / (2 * sbin))) / 2;
         from = centre - half;
         to = centre + half;
      }
      else
         return false;
      if(!std::isfinite(from) || !std::isfinite(to))
         return false;
      lower = from;
      upper = to;
      return true;
   }

   // These options store two values per bin in neighbouring columns; FillFFT reads one of the two,
   // and AddSelection may show each on an axis object of its own.
   bool IsPairedFFTOption(TFFTOption option) noexcept
   {
      return option == FFTOption_FFT || option == FFTOption_AmplitudePhase;
   }

   std::string FFTOptionTitle(TFFTOption option, bool phase)
   {
      // The top bit is masked off, so an option gets the same title with or without it. An option
      // not listed gets an empty title.
      switch(static_cast<std::uint8_t>(option) & 0x7F)
      {
      case FFTOption_FFT:
         return phase ? getStr("fftVerticalAxisImaginary", context, "Imaginary") : getStr("fftVerticalAxisReal", context, "Real");
      case FFTOption_AmplitudeSpectrum: return getStr("fftVerticalAxisAmplitude", context, "Amplitude");
      case FFTOption_AmplitudePhase:
         return phase ? getStr("fftVerticalAxisPhase", context, "Phase") : getStr("fftVerticalAxisAmplitude", context, "Amplitude");
      case FFTOption_PowerSpectrum: return getStr("fftVerticalAxisPower", context, "Power");
      case FFTOption_PowerSpectralDensity:
         return getStr("fftVerticalAxisPowerSpectralDensity", context, "Power Spectral Density");
      case FFTOption_InverseFFT: return getStr("fftVerticalInvFFT", context, "Inv FFT");
      case FFTOption_RMSAmplitude: return getStr("fftVerticalAxisRMSAmplitude", context, "RMS Amplitude");
      case FFTOption_Decibels: return getStr("fftVerticalAxisDecibels", context, "Decibels (dB)");
      default: return {};
      }
   }

   // How many of the wanted columns exist from start on: with start 5, 10 bins and 8 columns in
   // the file it is 4, columns 5 to 8.
   std::uint32_t ColumnsShown(iViewFile *file, std::uint32_t start, std::uint32_t bins)
   {
      if(file == nullptr)
         return 0;
      // Columns are read as signed 32-bit numbers.
      std::uint64_t const last = std::min<std::uint64_t>(file->GetMaxColumns(), std::numeric_limits<std::int32_t>::max());
      // Has to come before the subtraction below, which is unsigned and would wrap round to a huge
      // count.
      if(start > last)
         return 0;
      return static_cast<std::uint32_t>(std::min<std::uint64_t>(bins, last - start + 1));
   }

   // Rows count from 1, so row 0, which callers use for a negative row index, is outside the file
   // and draws nothing.
   bool InFile(iViewFile *file, std::uint32_t row)
   {
      return file != nullptr && row >= 1 && row <= file->GetTotalLines();
   }

   // Gives the value range of the bin when the model shows values and the bounds can be worked
   // out, otherwise the bin number.
   std::string BinLabel(iBaseGraphModel *model, iProcessFieldInfo *info, std::uint32_t bin)
   {
      if(model != nullptr && model->GetShowValues() && info != nullptr)
      {
         double lower = 0, upper = 0;
         bool bounded = false;
         // The bin is compared with the signed maximum before the cast, as GetFFTBoundaries takes
         // a signed number.
         if(auto *const histogram = dynamic_cast<iHistogramInfo *>(info))
            bounded = HistogramBinBounds(*histogram, bin, lower, upper);
         else if(auto *const fft = dynamic_cast<iFFTInfo *>(info))
            bounded = bin <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())
               && GetFFTBoundaries(*fft, static_cast<std::int32_t>(bin), 0, lower, upper);
         if(bounded)
            return BinRangeLabel(lower, upper);
      }
      return IntToStr(bin);
   }

   // A single small value is enough to switch the whole axis, and nothing here switches it back.
   // Zero, negative values and NaN fail the test and leave the axis as it is.
   void WatchSmallValue(Chart::Axis &axis, double value)
   {
      if(value > smallest_watched && value < largest_watched)
      {
         axis.LabelsExponent = true;
         axis.ValueFormat = SmallValueFormat;
      }
   }

   // Empty without a file, or when the start column does not fit the signed number that
   // GetFieldName is given.
   std::string OutputTitle(iViewFile *file, iProcessFieldInfo const &info)
   {
      std::uint32_t const start = info.GetStartColumn();
      if(file == nullptr || start > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
         return {};
      std::string name = file->GetFieldName(static_cast<std::int32_t>(start));
      return BreakString("(", name);
   }

   // A NaN becomes a null point that still carries its label, so a bin without a value is not left
   // out. With a null watch the axis format is left alone.
   void AddBinPoint(Chart::Series &series, double value, std::string const &label, TColor color, Chart::Axis *watch)
   {
      if(std::isnan(value))
      {
         series.AddNull(label);
         return;
      }
      series.AddBar(value, label, color);
      if(watch != nullptr)
         WatchSmallValue(*watch, value);
   }

   void AddHistogramBins(Chart::Series &series, iViewFile *file, std::uint32_t row, std::uint32_t start,
      iHistogramInfo &info, iBaseGraphModel *model, TColor color, Chart::Axis *watch)
   {
      if(!InFile(file, row))
         return;
      // The loop stops at the file's last column even when the result claims more bins. Bin k is
      // read from column start + k - 1, so with start 5 bin 3 comes from column 7.
      std::uint32_t const bins = ColumnsShown(file, start, static_cast<std::uint32_t>(info.GetNumberOfBins()));
      for(std::uint32_t k = 1; k <= bins; ++k)
         AddBinPoint(series, file->GetElementDouble(row, static_cast<std::int32_t>(start + k - 1)),
            BinLabel(model, &info, k), color, watch);
   }

   // Only a reference to the chart is kept, so the chart must outlive this object, whose
   // destructor still removes series and axes from it.
   THistogramAxis::THistogramAxis(iViewFile *file, Chart::Chart &chart): FChart(chart), FViewFile(file)
   {
      TMethodTrace const traced(this, "constructor thistogramaxis.create(aviewfile: iviewfile; chart: tchart)");
   }

   THistogramAxis::~THistogramAxis()
   {
      TMethodTrace const traced(this, "destructor thistogramaxis.destroy");
      // Comes first because it needs the selections still listed to take the record series out of
      // their lists.
      Clear3DBars();
      Chart::Chart::UpdateScope const once(FChart);
      for(IntfPtr<iViewSelection> const &selection: FSelectionList)
      {
         // Only pointers to this object's own series and axis are reset: the selection may also be
         // shown by another axis object, whose series must stay.
         if(FFTPhaseAxis && selection->GetSecondarySeries() == FPhaseSeries && FPhaseSeries != nullptr)
         {
            DropSeries(*selection, FPhaseSeries);
            selection->SetSecondarySeries(nullptr);
         }
         if(!FFTPhaseAxis && selection->GetSeries() == FSeries && FSeries != nullptr)
         {
            DropSeries(*selection, FSeries);
            selection->SetSeries(nullptr);
         }
         if(FVerticalAxis != nullptr && selection->GetAxis() == FVerticalAxis)
            selection->SetAxis(nullptr);
         if(FVerticalAxis != nullptr && selection->GetSecondaryAxis() == FVerticalAxis)
            selection->SetSecondaryAxis(nullptr);
      }
      // Series of ours that no selection points at any more.
      for(std::size_t i = FChart.SeriesCount(); i-- > 0;)
      {
         // Counting down keeps the indexes still to be visited right when a series is removed.
         Chart::Series &series = FChart.SeriesAt(i);
         if(FVerticalAxis != nullptr && series.CustomVertAxis() == FVerticalAxis)
            FChart.RemoveSeries(series);
      }
      // The axes go last, after the series that were drawn on them.
      for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
         if(axis != nullptr)
            FChart.RemoveCustomAxis(*axis);
   }

   bool THistogramAxis::ContainsSelection(iViewSelection *selection) const
   {
      return std::any_of(FSelectionList.begin(), FSelectionList.end(),
         [selection](IntfPtr<iViewSelection> const &held) { return held.get() == selection; });
   }

   // The default colour stands for "no single colour"; SelectionChanged tests for it before it
   // recolours a histogram series.
   TColor THistogramAxis::PointColor(iViewSelection &selection) const
   {
      return selection.GetColorEachPoint() ? Chart::clDefault : selection.GetSeriesColor();
   }

   std::string THistogramAxis::SeriesTitle(iViewSelection &selection) const
   {
      iViewFile *const file = selection.GetViewFile() != nullptr ? selection.GetViewFile() : FViewFile;
      return selection.GetProcessInfo() != nullptr ? OutputTitle(file, *selection.GetProcessInfo()) : std::string();
   }

   // Adds the series to the chart but not to the selection: callers still set its axes, fill it
   // and put it in the selection's series list. The tag is a plain pointer and keeps no reference.
   Chart::Series &THistogramAxis::NewSeries(iViewSelection &selection)
   {
      Chart::Series &series = FChart.AddSeries(SeriesKindOf(FSeriesType));
      series.Tag = &selection;
      series.Marks.Visible = false;
      series.BarPen.Visible = false;
      series.Title = SeriesTitle(selection);
      return series;
   }

   // Exponent labels start switched off; WatchSmallValue turns them on when a small value arrives.
   void THistogramAxis::MakeVerticalAxis()
   {
      FVerticalAxis = &FChart.AddCustomAxis(false);
      FVerticalAxis->OtherSide = false;
      FVerticalAxis->LabelsExponent = false;
      FVerticalAxis->Title.Angle = 90;
   }

   void THistogramAxis::MakeHorizontalAxis()
   {
      FHorizontalAxis = &FChart.AddCustomAxis(true);
      FHorizontalAxis->Automatic = true;
      FHorizontalAxis->AutomaticMinimum = true;
      FHorizontalAxis->LabelsMultiLine = true;
      // A range label's "E+001" raised without its base would read as a
      // power of the mantissa: the labels stand as written.
      FHorizontalAxis->LabelsExponent = false;
   }

   // With watch false the points leave the vertical axis format alone. Only AddSelection watches;
   // refills and 3D records do not.
   void THistogramAxis::FillHistogram(Chart::Series &series, iViewSelection &selection, std::uint32_t row, TColor color,
      bool watch)
   {
      auto *const histogram = dynamic_cast<iHistogramInfo *>(selection.GetProcessInfo());
      iViewFile *const file = selection.GetViewFile() != nullptr ? selection.GetViewFile() : FViewFile;
      if(histogram != nullptr)
         AddHistogramBins(series, file, row, selection.GetStartColumn(), *histogram, FGraphModel, color,
            watch ? FVerticalAxis : nullptr);
   }

   void THistogramAxis::FillFFT(Chart::Series &series, iViewSelection &selection, std::uint32_t row, bool phase, TColor color,
      bool watch)
   {
      iProcessFieldInfo *const info = selection.GetProcessInfo();
      auto *const fft = dynamic_cast<iFFTInfo *>(info);
      iViewFile *const file = selection.GetViewFile() != nullptr ? selection.GetViewFile() : FViewFile;
      if(fft == nullptr || !InFile(file, row))
         return;
      std::uint32_t const start = selection.GetStartColumn();
      // For paired options this counts columns, not pairs: 6 columns hold 3 pairs.
      std::uint64_t const columns = ColumnsShown(file, start, static_cast<std::uint32_t>(fft->GetNumberOfBins()));
      // Bin (or pair) k from column start + offset.
      auto add = [&](std::uint32_t k, std::uint64_t offset) {
         AddBinPoint(series, file->GetElementDouble(row, static_cast<std::int32_t>(start + offset)),
            BinLabel(FGraphModel, info, k), color, watch ? FVerticalAxis : nullptr);
      };
      if(!IsPairedFFTOption(fft->GetOption()))
      {
         for(std::uint32_t k = 1; k <= columns; ++k)
            add(k, k - 1);
         return;
      }
      // A pair needs both of its columns.
      if(columns < 2)
         return;
      // The first value of pair k is at offset 2k - 2 and the second at 2k - 1: pair 3 uses
      // offsets 4 and 5. The label is the pair number.
      for(std::uint64_t k = 1;; ++k)
      {
         add(static_cast<std::uint32_t>(k), phase ? 2 * k - 1 : 2 * k - 2);
         // Asks whether the next pair's wanted column is still there. With 5 columns the first
         // values give 3 points (offsets 0, 2 and 4), the second values only 2 (offsets 1 and 3).
         if(!((phase ? 2 * k : 2 * k - 1) + 2 <= columns))
            break;
      }
   }

   // Adds to whatever the series already holds, so callers pass a new or cleared one. FFTPhaseAxis
   // picks the half of each pair.
   void THistogramAxis::Fill(Chart::Series &series, iViewSelection &selection, std::uint32_t row, TColor color, bool watch)
   {
      iProcessFieldInfo *const info = selection.GetProcessInfo();
      if(info == nullptr)
         return;
      if(info->GetProcessType() == ptHistogram)
         FillHistogram(series, selection, row, color, watch);
      else if(info->GetProcessType() == ptFFT)
         FillFFT(series, selection, row, FFTPhaseAxis, color, watch);
   }

   // Lists the selection and, for a row selection, draws its series. It may be called again for
   // the same selection, for example after SetSeriesType, and then replaces the series without
   // listing the selection twice.
   void THistogramAxis::AddSelection(iViewSelection *selection, bool fft_phase)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.addselection(aselection: iviewselection; fftphase: boolean)");
      if(selection == nullptr)
         return;
      selection->SetFirstRowDisplayed(selection->GetStartRow());
      selection->SetLastRowDisplayed(selection->GetStopRow());
      iProcessFieldInfo *const info = selection->GetProcessInfo();
      if(info == nullptr)
         return;
      TProcessType const type = info->GetProcessType();
      auto *const fft = dynamic_cast<iFFTInfo *>(info);
      // The declared type and the interface must agree; anything else is neither listed nor drawn.
      bool const histogram = type == ptHistogram && dynamic_cast<iHistogramInfo *>(info) != nullptr;
      if(!histogram && !(type == ptFFT && fft != nullptr))
         return;
      if(!ContainsSelection(selection))
         FSelectionList.emplace_back(selection);
      if(F3DView)
      {
         Clear3DBars();
         Add3DBars();
      }
      // Selections of other types stay in the list but get no flat series.
      if(selection->GetSelectionType() != stRow)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      bool const phase = !histogram && IsPairedFFTOption(fft->GetOption()) && fft_phase;
      if(!histogram && IsPairedFFTOption(fft->GetOption()))
         FFTPhaseAxis = fft_phase;
      // Added again (a new series kind): its old series goes.
      Chart::Series *const old = phase ? selection->GetSecondarySeries() : selection->GetSeries();
      // The old series is dropped only if it is drawn on this object's axis; one that belongs to
      // another axis object is left alone.
      if(old != nullptr && FVerticalAxis != nullptr && old->CustomVertAxis() == FVerticalAxis)
         DropSeries(*selection, old);
      Chart::Series &series = NewSeries(*selection);
      if(FSeriesType == stBar)
         series.MultiBar = Chart::MultiBarKind::None;
      series.Color = selection->GetSeriesColor();
      series.Active = !F3DView;
      if(phase)
      {
         FPhaseSeries = &series;
         selection->SetSecondarySeries(&series);
      }
      else
      {
         FSeries = &series;
         selection->SetSeries(&series);
      }
      // The axis has to exist before the series is attached to it and before Fill, which watches
      // it for small values.
      if(FVerticalAxis == nullptr)
         MakeVerticalAxis();
      FVerticalAxis->Visible = true;
      if(!histogram)
      {
         FVerticalAxis->Title.Text = FFTOptionTitle(fft->GetOption(), phase);
         if(phase)
            selection->SetSecondaryAxis(FVerticalAxis);
         else
            selection->SetAxis(FVerticalAxis);
      }
      if(FHorizontalAxis == nullptr)
         MakeHorizontalAxis();
      // Of the two axis objects that show a pair, only the phase one carries the bin labels.
      if(!histogram && IsPairedFFTOption(fft->GetOption()))
         FHorizontalAxis->Labels = phase;
      series.SetCustomVertAxis(FVerticalAxis);
      series.SetCustomHorizAxis(FHorizontalAxis);
      // A negative row index becomes 0, which InFile refuses, so the series stays empty.
      std::uint32_t const row = static_cast<std::uint32_t>(std::max(0, selection->GetRowIndex()));
      Fill(series, *selection, row, PointColor(*selection), true);
      series.ColorEachPoint = true;
      if(TSeriesList *const list = selection->GetSeriesList())
         list->push_back(&series);
      Adjust();
   }

   // Removes the series from the selection's list, the chart and this object's own pointers. The
   // selection's own pointer is not reset here; callers clear or replace it afterwards.
   void THistogramAxis::DropSeries(iViewSelection &selection, Chart::Series *series)
   {
      if(series == nullptr)
         return;
      remove_from(selection.GetSeriesList(), series);
      if(FChart.IndexOfSeries(*series) >= 0)
         FChart.RemoveSeries(*series);
      if(FSeries == series)
         FSeries = nullptr;
      if(FPhaseSeries == series)
         FPhaseSeries = nullptr;
   }

   void THistogramAxis::RemoveSelection(iViewSelection *selection)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.removeselection(aselection: iviewselection)");
      if(selection == nullptr || !ContainsSelection(selection))
         return;
      Chart::Chart::UpdateScope const once(FChart);
      // Noted before the selection is erased, because the 3D records have to be cleared while it
      // is still listed and redrawn for its successor afterwards.
      bool const first = FSelectionList.front().get() == selection;
      if(FFTPhaseAxis)
      {
         DropSeries(*selection, selection->GetSecondarySeries());
         selection->SetSecondarySeries(nullptr);
      }
      else
      {
         DropSeries(*selection, selection->GetSeries());
         selection->SetSeries(nullptr);
      }
      // The records' series are the first selection's.
      if(first)
         Clear3DBars();
      std::erase_if(FSelectionList, [selection](IntfPtr<iViewSelection> const &held) { return held.get() == selection; });
      if(FSelectionList.empty())
         FViewFile = nullptr;
      else if(first && F3DView)
         Add3DBars();
   }

   // Refills the existing series for the selection's present row; it makes no flat series, so a
   // selection without one is left as it is.
   void THistogramAxis::SelectionChanged(iViewSelection *selection, bool visible)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.selectionchanged(aselection: iviewselection; visible: boolean)");
      if(selection == nullptr || !ContainsSelection(selection))
         return;
      TSeriesList const *const list = selection->GetSeriesList();
      iProcessFieldInfo *const info = selection->GetProcessInfo();
      if(list == nullptr || list->empty() || info == nullptr || selection->GetSelectionType() != stRow)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      Chart::Series *const series = FFTPhaseAxis ? selection->GetSecondarySeries() : selection->GetSeries();
      if(series != nullptr)
         series->Active = visible && !F3DView;
      // The records are rebuilt from scratch and the inactive flat series is not refilled.
      if(F3DView)
      {
         Clear3DBars();
         Add3DBars();
         return;
      }
      if(series == nullptr)
         return;
      // Without this the new bins would be added behind the old ones.
      series->Clear();
      std::uint32_t const row = static_cast<std::uint32_t>(std::max(0, selection->GetRowIndex()));
      if(info->GetProcessType() == ptHistogram)
      {
         TColor const color = PointColor(*selection);
         if(color != Chart::clDefault)
            series->Color = color;
      }
      else if(auto *const fft = dynamic_cast<iFFTInfo *>(info); fft != nullptr && IsPairedFFTOption(fft->GetOption())
              && FHorizontalAxis != nullptr)
         FHorizontalAxis->Labels = FFTPhaseAxis;
      Fill(*series, *selection, row, PointColor(*selection), false);
      Adjust();
   }

   // Draws up to F3DCount records that end at the first selection's start row. Expects
   // F3DSeriesList to be empty: entries for the same rows would be overwritten, and Clear3DBars
   // could no longer find the old series.
   void THistogramAxis::Add3DBars()
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.add3dbars");
      if(FSelectionList.empty())
         return;
      iViewSelection &selection = *FSelectionList.front();
      iProcessFieldInfo *const info = selection.GetProcessInfo();
      iViewFile *const file = selection.GetViewFile() != nullptr ? selection.GetViewFile() : FViewFile;
      if(info == nullptr || file == nullptr || (info->GetProcessType() != ptHistogram && info->GetProcessType() != ptFFT))
         return;
      Chart::Chart::UpdateScope const once(FChart);
      if(FVerticalAxis == nullptr)
         MakeVerticalAxis();
      if(FHorizontalAxis == nullptr)
         MakeHorizontalAxis();
      // Records StartRow - count + i for i = 1 to count, those in the file.
      std::int64_t const start = selection.GetStartRow();
      // Signed 64-bit, as start - count may be negative. Start row 10 with count 3 gives rows 8 to
      // 10; start row 2 with count 5 gives only rows 1 and 2.
      std::int64_t const count = F3DCount;
      std::int64_t const first = std::max<std::int64_t>(1, start - count + 1);
      std::int64_t const last = std::min<std::int64_t>(start, file->GetTotalLines());
      bool const histogram = info->GetProcessType() == ptHistogram;
      std::string const name = SeriesTitle(selection);
      for(std::int64_t row = first; row <= last; ++row)
      {
         // Position in the full window, counting records that lie before the file: with start row
         // 2 and count 5, row 1 has i = 4.
         std::int64_t const i = row - (start - count);
         auto const at = static_cast<std::uint32_t>(row);
         Chart::Series &series = NewSeries(selection);
         series.Marks.Visible = selection.GetShowMarks();
         series.Marks.Shape = selection.GetMarksRoundFrame() ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
         series.Marks.Transparent = selection.GetMarksTransparent();
         series.Marks.Color = selection.GetMarkColor();
         series.Marks.DrawEvery = selection.GetMarksDrawEvery();
         series.Marks.Style = ChartMarksStyle(selection.GetMarksStyle());
         series.Title = name + " " + IntToStr(file->GetRecordNumber(at));
         series.SetCustomVertAxis(FVerticalAxis);
         series.SetCustomHorizAxis(FHorizontalAxis);
         TColor color = PointColor(selection);
         series.Color = selection.GetSeriesColor();
         if(selection.GetColorEachRow())
         {
            // The colours repeat after 8 records for histograms and after 7 for FFTs, so i = 8 or
            // i = 7 takes entry 0.
            color = RowColors[static_cast<std::size_t>(i % (histogram ? 8 : 7))];
            series.Color = color;
         }
         Fill(series, selection, at, color, false);
         series.ColorEachPoint = true;
         F3DSeriesList[at] = &series;
         if(TSeriesList *const list = selection.GetSeriesList())
            list->push_back(&series);
      }
      Adjust();
   }

   // Each record series leaves the selections' lists before the chart drops it, so no list keeps a
   // pointer to a removed series.
   void THistogramAxis::Clear3DBars()
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.clear3dbars");
      if(F3DSeriesList.empty())
         return;
      Chart::Chart::UpdateScope const once(FChart);
      for(auto const &[row, series]: F3DSeriesList)
      {
         for(IntfPtr<iViewSelection> const &selection: FSelectionList)
            remove_from(selection->GetSeriesList(), series);
         if(FChart.IndexOfSeries(*series) >= 0)
            FChart.RemoveSeries(*series);
      }
      F3DSeriesList.clear();
   }

   void THistogramAxis::Adjust()
   {
      for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
         if(axis != nullptr)
            axis->AdjustMaxMin();
   }

   void THistogramAxis::ActivateOwnSeries(bool active)
   {
      Chart::Series *own = FSeries;
      // An object that shows only phase values has no FSeries, so the first selection's secondary
      // series is used.
      if(own == nullptr && !FSelectionList.empty())
         own = FSelectionList.front()->GetSecondarySeries();
      if(own != nullptr)
         own->Active = active;
   }

   void THistogramAxis::SetThreeDView(bool value)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.setthreedview(value: boolean)");
      Chart::Chart::UpdateScope const once(FChart);
      F3DView = value;
      ActivateOwnSeries(!value);
      // Done in both directions, so setting 3D view twice does not draw the records twice.
      Clear3DBars();
      if(FSelectionList.empty())
         return;
      iViewSelection &selection = *FSelectionList.front();
      if(value)
      {
         Add3DBars();
         // Taken in 64 bits so that a count above the start row goes negative and is then held at
         // 0.
         std::int64_t const from = static_cast<std::int64_t>(selection.GetStartRow()) - F3DCount;
         selection.SetFirstRowDisplayed(static_cast<std::uint32_t>(std::max<std::int64_t>(0, from)));
         selection.SetLastRowDisplayed(selection.GetStopRow());
      }
      else
         selection.SetFirstRowDisplayed(selection.GetStartRow());
      Adjust();
   }

   // Outside 3D view the count is only stored for the next Add3DBars. A count of 0 draws no
   // records.
   void THistogramAxis::SetThreeDCount(std::uint32_t value)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.setthreedcount(value: cardinal)");
      F3DCount = value;
      if(F3DView)
      {
         Chart::Chart::UpdateScope const once(FChart);
         Clear3DBars();
         Add3DBars();
      }
   }

   // Applies to series made from now on; existing ones keep their kind until their selection is
   // added again.
   void THistogramAxis::SetSeriesType(TSeriesType value)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.setseriestype(value: tseriestype)");
      FSeriesType = value;
   }

   void THistogramAxis::SetVisible(bool value)
   {
      TMethodTrace const traced(this, "procedure thistogramaxis.setvisible(value: boolean)");
      Chart::Chart::UpdateScope const once(FChart);
      FVisible = value;
      // In 3D view the flat series stay inactive even when the band is shown.
      for(Chart::Series *series: {FSeries, FPhaseSeries})
         if(series != nullptr)
            series->Active = value && !F3DView;
      // A hidden band shows none of its axes either.
      for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
         if(axis != nullptr)
            axis->Visible = value;
      // The record series are not switched on and off but removed when hiding and drawn anew when
      // showing.
      if(F3DView)
      {
         Clear3DBars();
         if(value)
            Add3DBars();
      }
      if(value)
         Adjust();
   }
}
