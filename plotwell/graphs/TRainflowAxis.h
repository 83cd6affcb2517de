#ifndef PLOTWELL_GRAPHS_TRAINFLOWAXIS_H
#define PLOTWELL_GRAPHS_TRAINFLOWAXIS_H

#include <cstdint>

namespace Plotwell
{
   namespace Chart
   {
      class Axis;
      class Chart;
      class Series;
   }
   class iBaseGraphModel;
   class iRainflowInfo;
   class iViewFile;
   class iViewSelection;

   // Where the cycle count of mean bin m and amplitude bin a (both from 1)
   // of a rainflow output stands: the amplitude bins of one mean bin side
   // by side, mean bin after mean bin, from the start column.
   std::int64_t RainflowCellColumn(std::uint32_t start_column, std::int32_t amp_bins, std::int32_t mean, std::int32_t amp);

   // Whether the file holds every cell of the output from the start
   // column; a plot whose header claims more cells than that is not drawn.
   bool RainflowCellsInFile(iViewFile &file, std::uint32_t start_column, iRainflowInfo const &info);

   // One rainflow plot of the rainflow window: a tower series of the
   // selection's record, the amplitude bins across ("Amp Bins"), the mean
   // bins in depth (the chart's depth axis "   Mean Bins", shown for more
   // than one) and the cycle count up ("Cycle Count"), on two custom axes
   // of its own that it frees when it goes. The chart owns the series.
   // GUI thread only.
   class TRainflowAxis
   {
   public:
      TRainflowAxis(iViewFile *file, Chart::Chart &chart);
      ~TRainflowAxis();
      TRainflowAxis(TRainflowAxis const &) = delete;
      TRainflowAxis &operator=(TRainflowAxis const &) = delete;

      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      // Plots a rainflow row selection (any other is only kept).
      void AddSelection(iViewSelection *selection);
      // Reads the cells again from the selection's record.
      void SelectionChanged(iViewSelection *selection);
      // The selection's series leaves the chart.
      void RemoveSelection(iViewSelection *selection);
      bool ContainsSelection(iViewSelection *selection) const noexcept;

      bool GetVisible() const noexcept { return FVisible; }
      void SetVisible(bool value);

      Chart::Axis *HorizontalAxis() const noexcept { return FHorizontalAxis; }
      Chart::Axis *VerticalAxis() const noexcept { return FVerticalAxis; }
      iViewSelection *Selection() const noexcept { return FSelection; }

   private:
      void CreateCustomAxes(iViewSelection &selection, Chart::Series &series);
      void FillCells(iViewSelection &selection, Chart::Series &series);
      void ShowDepthAxis(iViewSelection &selection);
      // The ranges the shown towers take: the owner of the axes sets them.
      void AdjustAxes();

      iBaseGraphModel *FGraphModel = nullptr;
      Chart::Chart &FChart;
      iViewFile *FViewFile;
      Chart::Axis *FHorizontalAxis = nullptr;
      Chart::Axis *FVerticalAxis = nullptr;
      bool FVisible = true;
      iViewSelection *FSelection = nullptr;
   };
}

#endif
