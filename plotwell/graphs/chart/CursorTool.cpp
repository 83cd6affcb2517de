/*
 * Keeps a vertical cursor at a value on the horizontal axis and lets the mouse drag it. The value
 * is the state that counts: the pixel column is worked out from it on each call, so the line
 * follows the axis. MouseDown starts a drag, MouseMove turns the mouse's column into a value
 * through SetXValue, and MouseUp ends it. OnChange is called from MouseMove alone, not when code
 * sets the value.
 */
#include "plotwell/graphs/chart/CursorTool.h"

#include "plotwell/graphs/chart/ChartDrawer.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Plotwell::Chart
{
   CursorTool::CursorTool(Chart &chart_): ChartPart(&chart_), chart(chart_) {}

   CursorTool::~CursorTool() = default;

   void CursorTool::SetSeries(Series *next)
   {
      if(next == series)
         return;
      series = next;
      // The old index belongs to the previous series, so it goes before any snapping.
      value_index = -1;
      if(Snap)
         SnapToNearest();
      Changed();
   }

   Axis &CursorTool::horizontal() const
   {
      return series != nullptr ? series->HorizAxis() : chart.BottomAxis();
   }

   void CursorTool::SetXValue(double value)
   {
      x_value = value;
      value_index = -1;
      if(Snap)
         SnapToNearest();
      Changed();
   }

   // Moves the value without calling Changed, which is left to the caller. Without a usable point
   // the value stays as it was; of two points equally near, the earlier wins.
   void CursorTool::SnapToNearest()
   {
      if(series == nullptr || series->Count() == 0)
         return;
      std::vector<double> const &xs = series->XList();
      std::ptrdiff_t best = -1;
      double best_distance = std::numeric_limits<double>::infinity();
      for(std::size_t i = 0; i < xs.size(); ++i)
      {
         double const distance = std::fabs(xs[i] - x_value);
         // Not finite or null: not a place to stand on.
         if(series->NullList()[i] || !(distance < best_distance))
            continue;
         best_distance = distance;
         best = static_cast<std::ptrdiff_t>(i);
      }
      if(best < 0)
         return;
      value_index = best;
      x_value = xs[static_cast<std::size_t>(best)];
   }

   double CursorTool::YValue() const
   {
      // The series may have lost points since the index was taken, so it is checked against the
      // count again.
      if(series == nullptr || value_index < 0 || static_cast<std::size_t>(value_index) >= series->Count())
         return 0;
      return series->YValue(static_cast<std::size_t>(value_index));
   }

   int CursorTool::Pixel() const
   {
      return LinePathBuilder::ColumnOf(horizontal().ValueToPixel(x_value));
   }

   RectI CursorTool::Span() const
   {
      if(UseChartRect || series == nullptr)
         return {0, 0, chart.Width(), chart.Height()};
      return SeriesBand(*series);
   }

   bool CursorTool::MouseDown(int x, int y)
   {
      RectI const span = Span();
      // A press that misses also clears a drag left over from before.
      dragging = Active && std::abs(x - Pixel()) <= Grip && y >= span.Top && y < span.Bottom;
      return dragging;
   }

   void CursorTool::MouseMove(int x, int y)
   {
      if(!dragging)
         return;
      // The + 0.5 aims at the pixel's centre. With Snap the reported value is the point's X, not
      // the mouse's.
      SetXValue(horizontal().PixelToValue(x + 0.5));
      if(OnChange)
         OnChange({x, y, x_value, YValue(), series, value_index});
   }

   void CursorTool::MouseUp()
   {
      dragging = false;
   }
}
