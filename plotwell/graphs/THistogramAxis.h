#ifndef PLOTWELL_GRAPHS_THISTOGRAMAXIS_H
#define PLOTWELL_GRAPHS_THISTOGRAMAXIS_H

#include "plotwell/datafiles/TFFTInfo.h"
#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/interfaces/iSelectionHolder.h"

#include <cstdint>
#include <map>
#include <string>

namespace Plotwell
{
   namespace Chart
   {
      class Axis;
      class Chart;
      class Series;
   }
   class iBaseGraphModel;
   class iViewFile;

   // The texts and bounds of the bins of a histogram or FFT output.

   // "%8.3e \rto %8.3e" of the bounds ("1.00E+001 \rto 2.00E+001"): a bin
   // axis shows it on two lines.
   std::string BinRangeLabel(double lower, double upper);

   // Bin k (from 1) of a histogram: LowLimit + (k - 1) w to LowLimit + k w,
   // w = (HighLimit - LowLimit) / NumberOfBins; false for bounds that are not
   // finite.
   bool HistogramBinBounds(iHistogramInfo const &info, std::uint32_t bin, double &lower, double &upper);

   // The frequencies bin (from 1) of an FFT output spans, by its type, N x
   // SI, iLow, FRef and SBin; false, changing nothing, where those give no
   // bounds (N x SI of 0 or not finite, an FTS output with FRef 0 and SBin 2
   // or below 0, FRef set with SBin outside 1 to 12, another type) or
   // bounds that are not finite. The width is not used.
   bool GetFFTBoundaries(iFFTInfo const &info, std::int32_t bin, double width, double &lower, double &upper);

   // Exactly the options 0 and 2 (of the whole option byte) come in pairs.
   bool IsPairedFFTOption(TFFTOption option) noexcept;

   // The value axis's title of an option, from the string loader; empty
   // for an option without one.
   std::string FFTOptionTitle(TFFTOption option, bool phase);

   // Of an output from start column S with a header's bin count: how many
   // columns the file holds from S (at most bins), so that a header that
   // claims more reads nothing past the record.
   std::uint32_t ColumnsShown(iViewFile *file, std::uint32_t start, std::uint32_t bins);

   // Whether the row is one of the file's: a record outside it has no bins.
   bool InFile(iViewFile *file, std::uint32_t row);

   // The label of bin (or pair) k: its range with the model's show-values
   // flag where the output gives one, else the number.
   std::string BinLabel(iBaseGraphModel *model, iProcessFieldInfo *info, std::uint32_t bin);

   // The series title of an output: its start column's field name before
   // any "(".
   std::string OutputTitle(iViewFile *file, iProcessFieldInfo const &info);

   // A bin's point with its label: a missing value (NaN) is a null point;
   // watch, when given, takes small values (WatchSmallValue).
   void AddBinPoint(Chart::Series &series, double value, std::string const &label, TColor color, Chart::Axis *watch);
   // The bins of a histogram output from the file's row, as many as the
   // file has columns from start.
   void AddHistogramBins(Chart::Series &series, iViewFile *file, std::uint32_t row, std::uint32_t start,
      iHistogramInfo &info, iBaseGraphModel *model, TColor color, Chart::Axis *watch);

   // The exponent labels a value axis takes once it shows a value between
   // 1e-16 and 0.001.
   constexpr char const *SmallValueFormat = "0.0## \"x10\" E+0";
   void WatchSmallValue(Chart::Axis &axis, double value);

   // The colours of the records of a 3-D view that colours each record.
   constexpr TColor RowColors[8] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00CCFF, 0x404040, 0x00FFFF, 0xC000FF, 0xFFFFFF};

   // One band of the FFT and histogram window: a vertical value axis and a
   // horizontal bin axis of its own in the window's chart, and the series
   // that draw, from one record (the selection's row), a histogram output
   // (bin k in column S + k - 1) or an FFT output (pairs of options 0 and 2
   // in columns S + 2k - 2 and, on a phase axis, S + 2k - 1). In 3-D view it
   // draws instead one series per record for the last ThreeDCount records up
   // to the selection's start row. A missing value (NaN) is a null point.
   // Once it filled or showed its series, its automatic axes take them in.
   // The file and the selections are references it does not hold: the
   // window drops the axis before them. Every method traces its entry and
   // exit (TMethodTrace). GUI thread only.
   class THistogramAxis
   {
   public:
      THistogramAxis(iViewFile *file, Chart::Chart &chart);
      // Frees the two axes, the 3-D series and the series it made for
      // selections still listed (which then point at none of them).
      ~THistogramAxis();
      THistogramAxis(THistogramAxis const &) = delete;
      THistogramAxis &operator=(THistogramAxis const &) = delete;

      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }
      iViewFile *GetViewFile() const noexcept { return FViewFile; }

      void AddSelection(iViewSelection *selection, bool fft_phase);
      // Its series (secondary on a phase axis) leaves the chart; the last
      // selection to leave lets go of the file.
      void RemoveSelection(iViewSelection *selection);
      bool ContainsSelection(iViewSelection *selection) const;
      // Refills the selection's series from its row (in 3-D view the
      // records' series); active when visible and not in 3-D view.
      void SelectionChanged(iViewSelection *selection, bool visible);

      // The series of the records StartRow - ThreeDCount + 1 to StartRow of
      // the first selection that lie in the file.
      void Add3DBars();
      void Clear3DBars();

      bool GetVisible() const noexcept { return FVisible; }
      void SetVisible(bool value);
      bool GetThreeDView() const noexcept { return F3DView; }
      void SetThreeDView(bool value);
      std::uint32_t GetThreeDCount() const noexcept { return F3DCount; }
      void SetThreeDCount(std::uint32_t value);
      // Applies to the series made from now on.
      TSeriesType GetSeriesType() const noexcept { return FSeriesType; }
      void SetSeriesType(TSeriesType value);

      bool GetFFTPhaseAxis() const noexcept { return FFTPhaseAxis; }
      Chart::Axis *HorizontalAxis() const noexcept { return FHorizontalAxis; }
      Chart::Axis *VerticalAxis() const noexcept { return FVerticalAxis; }
      Chart::Series *GetSeries() const noexcept { return FSeries; }
      Chart::Series *GetPhaseSeries() const noexcept { return FPhaseSeries; }
      TSelectionList const &Selections() const noexcept { return FSelectionList; }
      // The 3-D series by their row.
      std::map<std::uint32_t, Chart::Series *> const &ThreeDSeries() const noexcept { return F3DSeriesList; }

      // The value axis's range as it stood before the window's first zoom step.
      double FStoredMinimum = 0, FStoredMaximum = 0;
      double FSecondaryStoredMinimum = 0, FSecondaryStoredMaximum = 0;

      static constexpr std::uint32_t DefaultThreeDCount = 5;

   private:
      std::string SeriesTitle(iViewSelection &selection) const;
      Chart::Series &NewSeries(iViewSelection &selection);
      void MakeVerticalAxis();
      void MakeHorizontalAxis();
      // The points of the row in the colour; watch: small values switch
      // the value axis to exponent labels.
      void FillHistogram(Chart::Series &series, iViewSelection &selection, std::uint32_t row, TColor color, bool watch);
      void FillFFT(Chart::Series &series, iViewSelection &selection, std::uint32_t row, bool phase, TColor color, bool watch);
      void Fill(Chart::Series &series, iViewSelection &selection, std::uint32_t row, TColor color, bool watch);
      TColor PointColor(iViewSelection &selection) const;
      void DropSeries(iViewSelection &selection, Chart::Series *series);
      void ActivateOwnSeries(bool active);
      // The automatic ends of both axes take the series shown now.
      void Adjust();

      iBaseGraphModel *FGraphModel = nullptr;
      Chart::Chart &FChart;
      iViewFile *FViewFile;
      bool FFTPhaseAxis = false;
      Chart::Series *FPhaseSeries = nullptr;
      TSelectionList FSelectionList;
      Chart::Axis *FHorizontalAxis = nullptr;
      Chart::Axis *FVerticalAxis = nullptr;
      bool FVisible = true;
      Chart::Series *FSeries = nullptr;
      bool F3DView = false;
      std::map<std::uint32_t, Chart::Series *> F3DSeriesList;
      std::uint32_t F3DCount = DefaultThreeDCount;
      TSeriesType FSeriesType = stBar;
   };
}

#endif
