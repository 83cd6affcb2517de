/*
 * Draws a rainflow output, a grid of cycle counts by amplitude and mean bin, as a tower series in
 * a shared chart. AddSelection makes the series, sizes its grid, gives it the plot's own axes,
 * fills it from the selection's row and shows it; SelectionChanged later refills that same series.
 * The series' Tag leads back to its selection, which removal and the depth axis rely on. FillCells
 * places nothing unless the whole grid lies within the file's columns.
 */
#include "plotwell/graphs/TRainflowAxis.h"

#include "plotwell/datafiles/TRainflowInfo.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/StringLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "RainflowUnit";

      // Checks both the process type and the interface, so a result that is not null can be read
      // as a rainflow output; null otherwise.
      iRainflowInfo const *RainflowOf(iViewSelection &selection)
      {
         iProcessFieldInfo *const info = selection.GetProcessInfo();
         if(info == nullptr || info->GetProcessType() != ptRainflowHistogram)
            return nullptr;
         return dynamic_cast<iRainflowInfo const *>(info);
      }

      // The gate for drawing: AddSelection and SelectionChanged dereference or use the rainflow
      // info only after this has answered true.
      bool Plotted(iViewSelection &selection)
      {
         return selection.GetSelectionType() == stRow && RainflowOf(selection) != nullptr;
      }
   }

   // Amplitude bins run fastest: with start column 5 and 4 amplitude bins, mean 2 and amplitude 3
   // lie in column 5 + 1 * 4 + 2 = 11. The 64-bit arithmetic keeps large bin counts from
   // overflowing before the bounds check.
   std::int64_t RainflowCellColumn(std::uint32_t start_column, std::int32_t amp_bins, std::int32_t mean, std::int32_t amp)
   {
      return std::int64_t{start_column} + (std::int64_t{mean} - 1) * amp_bins + (std::int64_t{amp} - 1);
   }

   // The last cell has the highest column, so testing it covers the grid: 3 mean by 4 amplitude
   // bins from column 5 end at 5 + 8 + 3 = 16. Counts below 1 are refused first, as they would
   // give a last cell before the start.
   bool RainflowCellsInFile(iViewFile &file, std::uint32_t start_column, iRainflowInfo const &info)
   {
      std::int32_t const means = info.GetMeanBins(), amps = info.GetAmpBins();
      if(means < 1 || amps < 1)
         return false;
      return RainflowCellColumn(start_column, amps, means, amps) <= std::int64_t{file.GetMaxColumns()};
   }

   TRainflowAxis::TRainflowAxis(iViewFile *file, Chart::Chart &chart): FChart(chart), FViewFile(file) {}

   TRainflowAxis::~TRainflowAxis()
   {
      // The selection must not keep an axis that goes with the plot.
      if(FSelection != nullptr && FVerticalAxis != nullptr && FSelection->GetAxis() == FVerticalAxis)
         FSelection->SetAxis(nullptr);
      // Either axis can still be null when no rainflow selection was ever drawn.
      for(Chart::Axis *axis: {FHorizontalAxis, FVerticalAxis})
         if(axis != nullptr && FChart.OwnsAxis(*axis))
            FChart.RemoveCustomAxis(*axis);
      FViewFile = nullptr;
   }

   void TRainflowAxis::AddSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      FSelection = selection;
      // Set before the test for a drawable output, so a selection that gets no series still has
      // its displayed rows.
      selection->SetFirstRowDisplayed(selection->GetStartRow());
      selection->SetLastRowDisplayed(selection->GetStopRow());
      if(!Plotted(*selection))
         return;
      // Added again: the plot takes a new series, the old one leaves.
      if(Chart::Series *const old = selection->GetSeries(); old != nullptr && &old->ParentChart() == &FChart)
         RemoveSelection(selection);
      iRainflowInfo const &info = *RainflowOf(*selection);
      Chart::Chart::UpdateScope const once(FChart);
      Chart::Series &series = FChart.AddSeries(Chart::SeriesKind::Tower);
      selection->SetSeries(&series);
      ShowDepthAxis(*selection);
      FChart.DepthAxis().Title.Text = "   " + getStr("RainFlowMeanBins", Context, "Mean Bins");
      // RemoveSelection finds the series by this pointer, and SetVisible casts it back to the
      // selection, so it must stay an iViewSelection.
      series.Tag = selection;
      series.Marks.Visible = false;
      series.Color = selection->GetSeriesColor();
      series.PaletteStartColor = selection->GetSeriesColor();
      // GetFieldName is called with a signed column, so a start column above the 32-bit signed
      // maximum leaves the title unset rather than turning negative.
      if(iViewFile *const file = selection->GetViewFile();
         file != nullptr && selection->GetStartColumn() <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
         series.Title = file->GetFieldName(static_cast<std::int32_t>(selection->GetStartColumn()));
      // X counts amplitude bins and Z mean bins, the order SetGridValue is given in FillCells. A
      // grid that does not fit the file shrinks to 1 by 1 and stays empty, because FillCells makes
      // the same test.
      if(iViewFile *const file = selection->GetViewFile(); file != nullptr && RainflowCellsInFile(*file, selection->GetStartColumn(), info))
      {
         series.NumXValues = info.GetAmpBins();
         series.NumZValues = info.GetMeanBins();
      }
      else
      {
         series.NumXValues = 1;
         series.NumZValues = 1;
      }
      CreateCustomAxes(*selection, series);
      FillCells(*selection, series);
      // Must come before SetVisible, which reaches the series through this list and then fits the
      // axes to the points just filled in.
      if(TSeriesList *const list = selection->GetSeriesList())
         list->push_back(&series);
      SetVisible(true);
   }

   // The depth axis is the chart's own and is there from the start, while the two custom axes may
   // not have been made yet.
   void TRainflowAxis::AdjustAxes()
   {
      for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
         if(axis != nullptr)
            axis->AdjustMaxMin();
      FChart.DepthAxis().AdjustMaxMin();
   }

   // A single mean bin leaves nothing to tell apart in depth: 8 by 1 bins hide the axis, 8 by 2
   // show it.
   void TRainflowAxis::ShowDepthAxis(iViewSelection &selection)
   {
      iRainflowInfo const *const info = RainflowOf(selection);
      FChart.DepthAxis().Visible = info != nullptr && info->GetMeanBins() > 1;
   }

   // Makes each axis on first need and reuses it for later series, so adding a selection again
   // does not pile up axes in the chart. The selection gets the vertical one, which the destructor
   // compares before clearing it.
   void TRainflowAxis::CreateCustomAxes(iViewSelection &selection, Chart::Series &series)
   {
      if(FVerticalAxis == nullptr)
      {
         FVerticalAxis = &FChart.AddCustomAxis(false);
         FVerticalAxis->OtherSide = false;
         FVerticalAxis->Visible = true;
         FVerticalAxis->Title.Angle = 90;
         FVerticalAxis->Title.Text = getStr("RainFlowCycleCount", Context, "Cycle Count");
      }
      if(FHorizontalAxis == nullptr)
      {
         FHorizontalAxis = &FChart.AddCustomAxis(true);
         FHorizontalAxis->Automatic = true;
         FHorizontalAxis->AutomaticMinimum = true;
         FHorizontalAxis->Title.Text = getStr("RainFlowAmpBins", Context, "Amp Bins");
      }
      selection.SetAxis(FVerticalAxis);
      series.SetCustomVertAxis(FVerticalAxis);
      series.SetCustomHorizAxis(FHorizontalAxis);
   }

   // Adds points without clearing old ones: AddSelection passes a new series and SelectionChanged
   // clears first. Returns with the series untouched if the info, file, grid or row cannot be
   // used.
   void TRainflowAxis::FillCells(iViewSelection &selection, Chart::Series &series)
   {
      iRainflowInfo const *const info = RainflowOf(selection);
      iViewFile *const file = selection.GetViewFile();
      if(info == nullptr || file == nullptr || !RainflowCellsInFile(*file, selection.GetStartColumn(), *info))
         return;
      std::int32_t const row = selection.GetRowIndex();
      // Rows count from 1. The sign is tested before the cast, since -1 would become 4294967295.
      if(row < 1 || !InFile(file, static_cast<std::uint32_t>(row)))
         return;
      std::int32_t const means = info->GetMeanBins(), amps = info->GetAmpBins();
      for(std::int32_t m = 1; m <= means; ++m)
         for(std::int32_t a = 1; a <= amps; ++a)
         {
            auto const column = static_cast<std::int32_t>(RainflowCellColumn(selection.GetStartColumn(), amps, m, a));
            double const count = file->GetElementDouble(static_cast<std::uint32_t>(row), column);
            // A cell that holds no number stands empty.
            if(!std::isnan(count))
               series.SetGridValue(a, m, count);
         }
   }

   // Refills the points alone; title, colours and grid size stay as AddSelection set them.
   void TRainflowAxis::SelectionChanged(iViewSelection *selection)
   {
      if(selection == nullptr || !Plotted(*selection))
         return;
      Chart::Series *const series = selection->GetSeries();
      // A series in another chart belongs to another plot and must not be cleared here.
      if(series == nullptr || &series->ParentChart() != &FChart)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      series->Clear();
      series->Active = true;
      FillCells(*selection, *series);
      AdjustAxes();
   }

   // The selection lets go of the series before the chart removes it, so neither its series
   // pointer nor its list is left pointing at a removed one. The custom axes stay for the next
   // AddSelection.
   void TRainflowAxis::RemoveSelection(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      selection->SetSeries(nullptr);
      if(TSeriesList *const list = selection->GetSeriesList())
         list->clear();
      for(std::size_t i = 0; i < FChart.SeriesCount(); ++i)
         if(Chart::Series &series = FChart.SeriesAt(i); series.Tag == selection)
         {
            FChart.RemoveSeries(series);
            // Removal changes the indexes the loop walks, so it stops at the first match.
            break;
         }
   }

   bool TRainflowAxis::ContainsSelection(iViewSelection *selection) const noexcept
   {
      return selection != nullptr && selection == FSelection;
   }

   // The flag is stored even without a selection or list. With an empty list the axes are refitted
   // but keep their visibility, as that is set per series.
   void TRainflowAxis::SetVisible(bool value)
   {
      FVisible = value;
      if(FSelection == nullptr)
         return;
      TSeriesList *const list = FSelection->GetSeriesList();
      if(list == nullptr)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      for(Chart::Series *series: *list)
      {
         series->Active = value;
         for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
            if(axis != nullptr)
               axis->Visible = value;
         if(auto *const owner = static_cast<iViewSelection *>(series->Tag))
            ShowDepthAxis(*owner);
      }
      AdjustAxes();
   }
}
