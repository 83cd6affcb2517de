/*
 * Draws several histogram row selections as bar series that share one value axis and one bin axis.
 * AddSelection makes both axes for the first row selection and reuses them for later ones; the
 * series' Tag leads back from a series to its selection. A selection is given the shared value
 * axis along with its series and loses it when it is removed or this object is destroyed. The axes
 * themselves stay until the destructor, even when no series is left.
 */
#include "plotwell/graphs/TCombinedAxis.h"

#include "plotwell/datafiles/THistogramInfo.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/THistogramAxis.h"
#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>

namespace Plotwell
{
   TCombinedAxis::TCombinedAxis(Chart::Chart &chart): FChart(chart)
   {
      TMethodTrace const traced(this, "constructor tcombinedaxis.create(chart: tchart)");
   }

   TCombinedAxis::~TCombinedAxis()
   {
      TMethodTrace const traced(this, "destructor tcombinedaxis.destroy");
      Chart::Chart::UpdateScope const once(FChart);
      // A selection may have been given another axis since, so only those still on this one are
      // reset, before that axis is removed.
      for(IntfPtr<iViewSelection> const &selection: FSelectionList)
         if(FVerticalAxis != nullptr && selection->GetAxis() == FVerticalAxis)
            selection->SetAxis(nullptr);
      // The series are set to both axes, so they leave the chart first.
      for(Chart::Series *series: FSeriesList)
         FChart.RemoveSeries(*series);
      for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
         if(axis != nullptr)
            FChart.RemoveCustomAxis(*axis);
   }

   bool TCombinedAxis::ContainsSelection(iViewSelection *selection) const
   {
      return std::any_of(FSelectionList.begin(), FSelectionList.end(),
         [selection](IntfPtr<iViewSelection> const &held) { return held.get() == selection; });
   }

   Chart::Series *TCombinedAxis::GetSeriesFor(iViewSelection *selection) const
   {
      for(Chart::Series *series: FSeriesList)
         if(series->Tag == selection)
            return series;
      return nullptr;
   }

   void TCombinedAxis::AddSelection(iViewSelection *selection, bool)
   {
      TMethodTrace const traced(this, "procedure tcombinedaxis.addselection(aselection: iviewselection; fftphase: boolean)");
      if(selection == nullptr || ContainsSelection(selection))
         return;
      selection->SetFirstRowDisplayed(selection->GetStartRow());
      selection->SetLastRowDisplayed(selection->GetStopRow());
      iProcessFieldInfo *const info = selection->GetProcessInfo();
      auto *const histogram = dynamic_cast<iHistogramInfo *>(info);
      // A null info gives a null cast and ends here, before info is read; an info with the
      // interface but another process type is refused too.
      if(histogram == nullptr || info->GetProcessType() != ptHistogram)
         return;
      // Held from here on: a selection that is not a row is contained but has no series, and
      // GetSeriesFor returns null for it.
      FSelectionList.emplace_back(selection);
      if(selection->GetSelectionType() != stRow)
         return;
      Chart::Chart::UpdateScope const once(FChart);
      iViewFile *const file = selection->GetViewFile();
      Chart::Series &series = FChart.AddSeries(Chart::SeriesKind::Bar);
      series.Title = OutputTitle(file, *info);
      series.Tag = selection;
      series.Marks.Visible = false;
      series.BarPen.Visible = false;
      // A series added while the axes are hidden starts hidden too; SetVisible later switches it
      // together with the rest.
      series.Active = FVisible;
      TColor const color = selection->GetSeriesColor();
      series.Color = color;
      if(FVerticalAxis == nullptr)
      {
         FVerticalAxis = &FChart.AddCustomAxis(false);
         FVerticalAxis->OtherSide = false;
         FVerticalAxis->LabelsExponent = false;
         FVerticalAxis->Visible = FVisible;
         FVerticalAxis->Title.Angle = 90;
      }
      selection->SetAxis(FVerticalAxis);
      if(FHorizontalAxis == nullptr)
      {
         FHorizontalAxis = &FChart.AddCustomAxis(true);
         FHorizontalAxis->Automatic = true;
         FHorizontalAxis->AutomaticMinimum = true;
         FHorizontalAxis->LabelsMultiLine = true;
         // A range label's "E+001" raised without its base would read as a
      // power of the mantissa: the labels stand as written.
      FHorizontalAxis->LabelsExponent = false;
         FHorizontalAxis->Visible = FVisible;
      }
      series.SetCustomVertAxis(FVerticalAxis);
      series.SetCustomHorizAxis(FHorizontalAxis);
      series.StackGroup = 0;
      // A negative row index becomes row 0; cast without the clamp, -1 would turn into 4294967295.
      std::uint32_t const row = static_cast<std::uint32_t>(std::max(0, selection->GetRowIndex()));
      AddHistogramBins(series, file, row, selection->GetStartColumn(), *histogram, FGraphModel, color, FVerticalAxis);
      series.ColorEachPoint = true;
      FSeriesList.push_back(&series);
      // Adjusted only once the bins are in the series, so that the ranges can take in the new
      // bars.
      FVerticalAxis->AdjustMaxMin();
      FHorizontalAxis->AdjustMaxMin();
   }

   void TCombinedAxis::RemoveSelection(iViewSelection *selection)
   {
      TMethodTrace const traced(this, "procedure tcombinedaxis.removeselection(aselection: iviewselection)");
      if(selection == nullptr || !ContainsSelection(selection))
         return;
      std::erase_if(FSelectionList, [selection](IntfPtr<iViewSelection> const &held) { return held.get() == selection; });
      if(Chart::Series *const series = GetSeriesFor(selection))
      {
         std::erase(FSeriesList, series);
         FChart.RemoveSeries(*series);
      }
      if(FVerticalAxis != nullptr && selection->GetAxis() == FVerticalAxis)
         selection->SetAxis(nullptr);
   }

   void TCombinedAxis::SetVisible(bool value)
   {
      TMethodTrace const traced(this, "procedure tcombinedaxis.setvisible(value: boolean)");
      Chart::Chart::UpdateScope const once(FChart);
      // Kept for the series and axes that AddSelection makes later; the existing ones are switched
      // below.
      FVisible = value;
      for(Chart::Series *series: FSeriesList)
         series->Active = value;
      for(Chart::Axis *axis: {FVerticalAxis, FHorizontalAxis})
         if(axis != nullptr)
         {
            axis->Visible = value;
            axis->AdjustMaxMin();
         }
   }
}
