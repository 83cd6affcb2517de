#ifndef PLOTWELL_GRAPHS_CHART_CURSORTOOL_H
#define PLOTWELL_GRAPHS_CHART_CURSORTOOL_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Painter.h"

#include <cstddef>
#include <functional>

namespace Plotwell::Chart
{
   // What the cursor reports when the user drags it.
   struct CursorChange
   {
      int X = 0, Y = 0;   // the mouse, in chart pixels
      double XValue = 0, YValue = 0;
      Series *CursorSeries = nullptr;
      std::ptrdiff_t ValueIndex = -1;
   };

   // A vertical cursor line placed by its value along the horizontal axis of
   // its series (the chart's bottom axis without one). With Snap it sits on
   // the point nearest by X. A part of its chart: its changes repaint it.
   // GUI thread only.
   class CursorTool: public ChartPart
   {
   public:
      explicit CursorTool(Chart &chart_);
      ~CursorTool() override;

      Property<bool> Active{*this, false};
      Property<bool> Snap{*this, true};
      // The line spans the whole chart instead of the series' band.
      Property<bool> UseChartRect{*this, false};
      Pen CursorPen{*this, clGreen};

      Series *GetSeries() const noexcept { return series; }
      void SetSeries(Series *next);

      double XValue() const noexcept { return x_value; }
      // With Snap, moves on to the nearest point.
      void SetXValue(double value);
      // The point under the cursor (-1 without series or points) and its Y.
      std::ptrdiff_t ValueIndex() const noexcept { return value_index; }
      double YValue() const;
      void SnapToNearest();

      // The cursor's pixel column and the rows it spans.
      int Pixel() const;
      RectI Span() const;

      std::function<void(CursorChange const &)> OnChange;

      // Dragging with the mouse: a press within Grip pixels of the line
      // takes it (true), moves follow it and report each change.
      static constexpr int Grip = 3;
      bool MouseDown(int x, int y);
      void MouseMove(int x, int y);
      void MouseUp();
      bool Dragging() const noexcept { return dragging; }

   private:
      Axis &horizontal() const;

      Chart &chart;
      Series *series = nullptr;
      double x_value = 0;
      std::ptrdiff_t value_index = -1;
      bool dragging = false;
   };
}

#endif
