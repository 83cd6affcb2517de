#ifndef PLOTWELL_GRAPHS_TXYSERIESHOLDER_H
#define PLOTWELL_GRAPHS_TXYSERIESHOLDER_H

#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/graphs/chart/Series.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Plotwell
{
   class iBaseGraphModel;
   class iViewSelection;

   namespace Chart
   {
      class Chart;
   }

   // One X-Y pair of an XY graph: the selection giving the X values, the one
   // giving the Y values, and the point series that plots them. The holder
   // owns its series: freeing it takes the series off its chart. The chart
   // must outlive the holder. GUI thread only.
   class TXYSeriesHolder
   {
   public:
      TXYSeriesHolder() = default;
      ~TXYSeriesHolder();
      TXYSeriesHolder(TXYSeriesHolder const &) = delete;
      TXYSeriesHolder &operator=(TXYSeriesHolder const &) = delete;

      iViewSelection *XSelection() const noexcept { return FXSelection; }
      void SetXSelection(iViewSelection *value) noexcept { FXSelection = value; }
      iViewSelection *YSelection() const noexcept { return FYSelection; }
      void SetYSelection(iViewSelection *value) noexcept { FYSelection = value; }

      Chart::Series *Series() const noexcept { return FSeries; }
      // Takes the series over; one it had before leaves its chart.
      void SetSeries(Chart::Series *series);
      // Takes the series off its chart.
      void FreeSeries();

      bool Selected = false;
      bool Visible = true;

   private:
      iViewSelection *FXSelection = nullptr;
      iViewSelection *FYSelection = nullptr;
      Chart::Series *FSeries = nullptr;
   };

   // The pairs of an XY window in display order; the window owns them, its
   // series panel adds and deletes them.
   using TXYSeriesList = std::vector<std::unique_ptr<TXYSeriesHolder>>;

   // A uniform draw from 0 to count - 1; the panel's New takes one for the
   // colour and one for the symbol.
   using TXYRandom = std::function<std::size_t(std::size_t count)>;

   namespace XYSeries
   {
      // The colours a new pair draws from, and its symbols.
      extern std::array<Chart::TColor, 18> const NewColors;
      extern std::array<Chart::PointerStyle, 12> const NewPointerStyles;
      constexpr int PointerSize = 3;

      // A point series of an XY pair on the chart: points not joined,
      // hidden clipped marks (value marks when value_marks), a visible
      // pointer of size 3 inflating the margins, X values named "X" and Y
      // values "Y", both unsorted; active.
      Chart::Series &Create(Chart::Chart &chart, Chart::TColor color, Chart::PointerStyle style, bool value_marks);

      // The first selected holder, or none.
      TXYSeriesHolder *Selected(TXYSeriesList const &list) noexcept;
      // Clears Selected on every holder and sets it on holder (none: all cleared).
      void Select(TXYSeriesList const &list, TXYSeriesHolder *holder) noexcept;
      bool Contains(TXYSeriesList const &list, TXYSeriesHolder const *holder) noexcept;

      // Takes the holder out of the list and frees it with its series; the
      // one before its place (the first when none is before it, or when it
      // was not listed) becomes selected. Returns the holder now selected,
      // or none when the list is empty. None for holder: nothing happens.
      TXYSeriesHolder *Remove(TXYSeriesList &list, TXYSeriesHolder *holder);

      // A new pair of the model's selected selection (X) and its last
      // selection (Y), with a colour and a symbol drawn at random, appended
      // and selected. None when the model has no selected selection.
      TXYSeriesHolder *New(TXYSeriesList &list, iBaseGraphModel &model, Chart::Chart &chart, TXYRandom const &random);
   }
}

#endif
