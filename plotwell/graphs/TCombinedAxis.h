#ifndef PLOTWELL_GRAPHS_TCOMBINEDAXIS_H
#define PLOTWELL_GRAPHS_TCOMBINEDAXIS_H

#include "plotwell/interfaces/iSelectionHolder.h"

#include <vector>

namespace Plotwell
{
   namespace Chart
   {
      class Axis;
      class Chart;
      class Series;
   }
   class iBaseGraphModel;

   // The histogram window's one pair of axes for several histogram outputs
   // together: each histogram row selection a bar series of its own colour
   // on the shared value and bin axes, its bars beside the others' bars.
   // Bins and labels as THistogramAxis reads them. Hidden when made; the
   // window shows it when the user combines. Traces its methods as
   // THistogramAxis does. GUI thread only.
   class TCombinedAxis
   {
   public:
      explicit TCombinedAxis(Chart::Chart &chart);
      // Frees its series and its two axes.
      ~TCombinedAxis();
      TCombinedAxis(TCombinedAxis const &) = delete;
      TCombinedAxis &operator=(TCombinedAxis const &) = delete;

      void SetGraphModel(iBaseGraphModel *model) noexcept { FGraphModel = model; }
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }

      // Once per selection; fft_phase is not used.
      void AddSelection(iViewSelection *selection, bool fft_phase = false);
      void RemoveSelection(iViewSelection *selection);
      bool ContainsSelection(iViewSelection *selection) const;
      // The series whose Tag is the selection, or none.
      Chart::Series *GetSeriesFor(iViewSelection *selection) const;

      bool GetVisible() const noexcept { return FVisible; }
      void SetVisible(bool value);

      Chart::Axis *HorizontalAxis() const noexcept { return FHorizontalAxis; }
      Chart::Axis *VerticalAxis() const noexcept { return FVerticalAxis; }
      TSelectionList const &Selections() const noexcept { return FSelectionList; }

   private:
      iBaseGraphModel *FGraphModel = nullptr;
      Chart::Chart &FChart;
      TSelectionList FSelectionList;
      std::vector<Chart::Series *> FSeriesList;
      Chart::Axis *FHorizontalAxis = nullptr;
      Chart::Axis *FVerticalAxis = nullptr;
      bool FVisible = false;
   };
}

#endif
