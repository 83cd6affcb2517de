#ifndef PLOTWELL_GRAPHS_CHART_ZOOMPANTOOL_H
#define PLOTWELL_GRAPHS_CHART_ZOOMPANTOOL_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/Painter.h"

#include <functional>
#include <optional>
#include <vector>

namespace Plotwell::Chart
{
   // Zoom by a left drag and panning by a right drag, in chart pixels. A
   // drag towards the lower right zooms: the zoom event fires with the
   // rectangle in the chart's Zoom.X0 .. Y1 while the axes still have their
   // old ranges, then every axis takes the values under the rectangle
   // (unless ZoomAxes is off; in 3-D view the values of the front face). A drag towards the upper left undoes, as
   // UndoZoom does: every axis gets the range it had before the first zoom
   // or pan, and the undo-zoom event fires; an axis the chart no longer has
   // is passed over. Zoom applies at once. GUI thread only.
   class ZoomPanTool
   {
   public:
      explicit ZoomPanTool(Chart &chart_): chart(chart_) {}

      // Off: the zoom event fires and the owner sets the ranges itself.
      bool ZoomAxes = true;
      // A left drag shorter than this both ways is a click.
      int MinimumZoomPixels = 3;
      // A right press and release within this both ways does not pan (the
      // owner's pop-up menu).
      int PanTolerance = 1;

      std::function<void()> OnZoom;
      std::function<void()> OnUndoZoom;
      std::function<void()> OnScroll;

      void LeftDown(int x, int y);
      void LeftMove(int x, int y);
      // True when the drag zoomed or undid, false for a click.
      bool LeftUp(int x, int y);

      void RightDown(int x, int y);
      void RightMove(int x, int y);
      // True when the drag panned.
      bool RightUp(int x, int y);

      // Drops a drag under way without zooming (the window lost the mouse);
      // a pan already made stays.
      void CancelDrag() noexcept;

      void UndoZoom();
      bool Zoomed() const noexcept { return !saved.empty(); }

      // The rectangle while a left drag is under way, for drawing.
      std::optional<RectI> DragBox() const;

   private:
      struct AxisState
      {
         Axis *axis;
         double minimum, maximum;
         bool automatic, automatic_minimum, automatic_maximum;
      };
      std::vector<AxisState> states() const;
      std::vector<Axis *> axes() const;
      void save_once();
      void zoom_to(int x0, int y0, int x1, int y1);

      Chart &chart;
      std::vector<AxisState> saved;
      bool left_down = false;
      int left_x = 0, left_y = 0, left_to_x = 0, left_to_y = 0;
      bool right_down = false;
      bool panning = false;
      int right_x = 0, right_y = 0;
      int panned_x = 0, panned_y = 0;   // the shift last applied
      std::vector<AxisState> pan_start;
   };
}

#endif
