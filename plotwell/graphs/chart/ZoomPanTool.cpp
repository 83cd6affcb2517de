/*
 * Turns left drags into zooming and right drags into panning of a chart's axes. A left drag is
 * recorded by LeftDown and LeftMove, shown through DragBox, and acted on only in LeftUp: down and
 * to the right zooms in, other directions undo. A right drag moves the axes at each RightMove,
 * measured from the ranges RightDown noted. The first zoom or pan keeps the ranges in saved until
 * UndoZoom puts them back, so one undo returns past all zooms and pans since.
 */
#include "plotwell/graphs/chart/ZoomPanTool.h"

#include <cstdlib>

namespace Plotwell::Chart
{
   // Built afresh at each call, as the number of custom axes may change. The axes stay the
   // chart's.
   std::vector<Axis *> ZoomPanTool::axes() const
   {
      std::vector<Axis *> list{&chart.BuiltInLeftAxis(), &chart.BuiltInBottomAxis(), &chart.RightAxis()};
      for(std::size_t i = 0; i < chart.CustomAxisCount(); ++i)
         list.push_back(&chart.CustomAxis(i));
      return list;
   }

   std::vector<ZoomPanTool::AxisState> ZoomPanTool::states() const
   {
      std::vector<AxisState> list;
      for(Axis *axis: axes())
         list.push_back({axis, axis->Minimum(), axis->Maximum(), axis->Automatic, axis->AutomaticMinimum, axis->AutomaticMaximum});
      return list;
   }

   void ZoomPanTool::save_once()
   {
      // Later calls do nothing until UndoZoom empties the list; otherwise the second zoom would
      // overwrite the ranges from before the first.
      if(saved.empty())
         saved = states();
   }

   void ZoomPanTool::LeftDown(int x, int y)
   {
      left_down = true;
      left_x = left_to_x = x;
      left_y = left_to_y = y;
   }

   void ZoomPanTool::LeftMove(int x, int y)
   {
      if(!left_down)
         return;
      left_to_x = x;
      left_to_y = y;
   }

   std::optional<RectI> ZoomPanTool::DragBox() const
   {
      // One side of sufficient length is enough for a box. Its corners are start and current
      // point, so left may exceed right.
      if(!left_down || (std::abs(left_to_x - left_x) < MinimumZoomPixels && std::abs(left_to_y - left_y) < MinimumZoomPixels))
         return std::nullopt;
      return RectI{left_x, left_y, left_to_x, left_to_y};
   }

   // True means that the drag was long enough to count, even where zooming is not allowed; false
   // means a mere click, or no button press before.
   bool ZoomPanTool::LeftUp(int x, int y)
   {
      if(!left_down)
         return false;
      left_down = false;
      if(std::abs(x - left_x) < MinimumZoomPixels && std::abs(y - left_y) < MinimumZoomPixels)
         return false;
      if(!chart.Zoom.Allow)
         return true;
      // A drag from (100, 100) to (200, 150) zooms; one to (40, 150) undoes.
      if(x > left_x && y > left_y)
         zoom_to(left_x, left_y, x, y);
      else
         UndoZoom();
      return true;
   }

   void ZoomPanTool::zoom_to(int x0, int y0, int x1, int y1)
   {
      {
         Chart::UpdateScope scope(chart);
         chart.Zoom.X0 = x0;
         chart.Zoom.Y0 = y0;
         chart.Zoom.X1 = x1;
         chart.Zoom.Y1 = y1;
      }
      // Comes before OnZoom and the ZoomAxes test, so that ranges set by the handler itself can be
      // undone as well.
      save_once();
      if(OnZoom)
         OnZoom();
      if(!ZoomAxes)
         return;
      Chart::UpdateScope scope(chart);
      // Every value first, from the ranges as they were: an axis's pixels
      // do not depend on the others, but keep it plain.
      std::vector<std::pair<double, double>> ranges;
      std::vector<Axis *> const list = axes();
      // Across the middle of the rectangle: in 3-D view the point seen
      // there on the front face.
      double const mid_x = (x0 + x1) / 2.0, mid_y = (y0 + y1) / 2.0;
      for(Axis *axis: list)
      {
         // Pixels count downwards, so for an upright axis the lower edge y1 gives the first bound.
         if(axis->Horizontal)
            ranges.emplace_back(axis->ScreenToValue(x0, mid_y), axis->ScreenToValue(x1, mid_y));
         else
            ranges.emplace_back(axis->ScreenToValue(mid_x, y1), axis->ScreenToValue(mid_x, y0));
      }
      for(std::size_t i = 0; i < list.size(); ++i)
         list[i]->SetMinMax(ranges[i].first, ranges[i].second);
   }

   // Axes already panned stay where they are, and saved is kept, so UndoZoom can still bring them
   // back.
   void ZoomPanTool::CancelDrag() noexcept
   {
      left_down = false;
      right_down = false;
      panning = false;
      pan_start.clear();
   }

   void ZoomPanTool::UndoZoom()
   {
      if(!saved.empty())
      {
         Chart::UpdateScope scope(chart);
         for(AxisState const &state: saved)
         {
            // An axis the chart let go of since (a rebuilt series') is gone.
            if(!chart.OwnsAxis(*state.axis))
               continue;
            state.axis->SetMinMax(state.minimum, state.maximum);
            // The flags follow the range, so SetMinMax has no last word on them.
            state.axis->Automatic = state.automatic;
            state.axis->AutomaticMinimum = state.automatic_minimum;
            state.axis->AutomaticMaximum = state.automatic_maximum;
         }
         saved.clear();
      }
      // Called even when there was nothing to restore.
      if(OnUndoZoom)
         OnUndoZoom();
   }

   void ZoomPanTool::RightDown(int x, int y)
   {
      right_down = true;
      panning = false;
      right_x = x;
      right_y = y;
      pan_start = states();
   }

   void ZoomPanTool::RightMove(int x, int y)
   {
      if(!right_down || chart.Panning == PanningMode::None)
         return;
      int const dx = x - right_x, dy = y - right_y;
      // The tolerance holds only until panning starts; after that, small offsets count too, so the
      // content can be brought back to where it began.
      if(!panning && std::abs(dx) <= PanTolerance && std::abs(dy) <= PanTolerance)
         return;
      // The same offset again would only call OnScroll for nothing, as when RightUp repeats the
      // last position.
      if(panning && dx == panned_x && dy == panned_y)
         return;
      panned_x = dx;
      panned_y = dy;
      if(!panning)
         save_once();
      panning = true;
      {
         Chart::UpdateScope scope(chart);
         for(AxisState const &start: pan_start)
         {
            Axis &axis = *start.axis;
            // Back to the starting range first, because the offset is counted from the button
            // press. Without this, moves to 10 and then 20 pixels would add up to 30.
            axis.SetMinMax(start.minimum, start.maximum);
            // On a linear axis showing 0 to 40 over pixels 100 to 500, a drag of 100 to the right
            // reads the values at pixels 0 and 400 and gives -10 to 30.
            int const shift = axis.Horizontal ? dx : dy;
            // The content follows the pointer: the range moves the other way.
            double const a = axis.PixelToValue(axis.IStartPos() - shift);
            double const b = axis.PixelToValue(axis.IEndPos() - shift);
            axis.SetMinMax(a, b);
         }
      }
      if(OnScroll)
         OnScroll();
   }

   bool ZoomPanTool::RightUp(int x, int y)
   {
      if(!right_down)
         return false;
      // Takes in the release position, which may itself start the pan, so panning is read only
      // afterwards.
      RightMove(x, y);
      right_down = false;
      bool const panned = panning;
      panning = false;
      pan_start.clear();
      return panned;
   }
}
