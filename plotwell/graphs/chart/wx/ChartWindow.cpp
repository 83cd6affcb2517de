/*
 * Shows a chart in a window and turns mouse input into zooming, panning, cursor drags and
 * callbacks. A change of the chart only marks the buffer stale and asks for a repaint; on_paint
 * then takes the picture from Buffer, which draws it anew if needed, and lays the zoom box over
 * it. on_mouse offers a left press to the cursor first and to the zoom tool second. left_down and
 * right_down record the presses that began here and decide when the mouse capture may end.
 */
#include "plotwell/graphs/chart/wx/ChartWindow.h"

#include "plotwell/graphs/chart/wx/WxPainter.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace Plotwell::Chart
{
   ChartWindow::ChartWindow(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size):
      wxWindow(parent, id, pos, size, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS)
   {
      // on_paint covers the whole client area, so the toolkit need not erase it first, which would
      // flicker.
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      drawer.Cursors.push_back(&cursor);
      // The connection is declared after the chart in the class and so is destroyed before it.
      changes = chart.OnChange([this] { chart_changed(); });
      Bind(wxEVT_PAINT, &ChartWindow::on_paint, this);
      Bind(wxEVT_SIZE, &ChartWindow::on_size, this);
      // The second press of a quick pair arrives as a double click instead of a button-down, so it
      // is bound too and handled as a press.
      for(wxEventTypeTag<wxMouseEvent> const &type: {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP,
             wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
         Bind(type, &ChartWindow::on_mouse, this);
      Bind(wxEVT_MOUSE_CAPTURE_LOST, &ChartWindow::on_capture_lost, this);
      wxSize const client = GetClientSize();
      chart.SetSize(client.GetWidth(), client.GetHeight());
   }

   ChartWindow::~ChartWindow()
   {
      // The toolkit requires a window to give up the capture before it is destroyed.
      release_capture();
   }

   wxSize ChartWindow::DoGetBestClientSize() const
   {
      return FromDIP(wxSize(400, 300));
   }

   void ChartWindow::chart_changed()
   {
      // Several changes before the next paint cost a single drawing, because they only set the
      // same flag.
      stale = true;
      Refresh(false);
   }

   void ChartWindow::render()
   {
      wxSize const size = GetClientSize();
      // A bitmap needs at least one pixel each way, while a client area can shrink to 0. The chart
      // itself is given the true size.
      int const width = std::max(1, size.GetWidth()), height = std::max(1, size.GetHeight());
      if(chart.Width() != size.GetWidth() || chart.Height() != size.GetHeight())
         chart.SetSize(size.GetWidth(), size.GetHeight());
      if(!buffer.IsOk() || buffer.GetWidth() != width || buffer.GetHeight() != height)
         buffer.Create(width, height, 24);
      {
         // The block makes the memory DC let go of the bitmap before on_paint draws from it.
         wxMemoryDC memory(buffer);
         wxGCDC dc(memory);
         WxPainter painter(dc);
         drawer.Draw(painter);
      }
      ++draws;
      // Cleared last, so that a change signalled by SetSize above does not leave the fresh buffer
      // marked stale.
      stale = false;
   }

   wxBitmap const &ChartWindow::Buffer()
   {
      if(stale || !buffer.IsOk())
         render();
      return buffer;
   }

   void ChartWindow::on_paint(wxPaintEvent &)
   {
      wxPaintDC dc(this);
      wxBitmap const &picture = Buffer();
      dc.DrawBitmap(picture, 0, 0);
      // The box goes on the window, not into the buffer, so following a drag needs only a repaint
      // and not a new drawing of the chart.
      if(std::optional<RectI> const box = zoom.DragBox())
      {
         wxGCDC overlay(dc);
         WxPainter painter(overlay);
         drawer.DrawZoomBox(painter, *box);
      }
      ++paints;
   }

   void ChartWindow::on_size(wxSizeEvent &event)
   {
      wxSize const size = GetClientSize();
      chart.SetSize(size.GetWidth(), size.GetHeight());
      event.Skip();
   }

   ChartMouse ChartWindow::mouse_of(wxMouseEvent const &event) const
   {
      ChartMouse mouse;
      mouse.X = event.GetX();
      mouse.Y = event.GetY();
      // On a release the button no longer counts as down, hence the separate test for the up
      // event. Left wins when both are held, so a right release during a left drag reports Left.
      if(event.LeftIsDown() || event.LeftDown() || event.LeftUp())
         mouse.Pressed = ChartMouse::Button::Left;
      else if(event.RightIsDown() || event.RightDown() || event.RightUp())
         mouse.Pressed = ChartMouse::Button::Right;
      else if(event.MiddleIsDown())
         mouse.Pressed = ChartMouse::Button::Middle;
      mouse.Shift = event.ShiftDown();
      mouse.Control = event.ControlDown();
      return mouse;
   }

   void ChartWindow::release_capture()
   {
      // Releasing a capture that the window does not hold is an error in the toolkit.
      if(HasCapture())
         ReleaseMouse();
   }

   void ChartWindow::on_capture_lost(wxMouseCaptureLostEvent &)
   {
      // The releases may never arrive now, so both presses are forgotten and the tools drop their
      // drags. The capture is already gone and must not be released again.
      left_down = right_down = false;
      cursor.MouseUp();
      zoom.CancelDrag();
      Refresh(false);
   }

   void ChartWindow::on_mouse(wxMouseEvent &event)
   {
      ChartMouse const mouse = mouse_of(event);
      int const x = mouse.X, y = mouse.Y;
      wxEventType const type = event.GetEventType();
      if(type == wxEVT_MOUSEWHEEL)
      {
         if(OnMouseWheel)
            OnMouseWheel(mouse, event.GetWheelRotation());
         return;
      }
      if(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DOWN)
      {
         SetFocus();
         if(OnMouseDown)
            OnMouseDown(mouse);
         if(type == wxEVT_RIGHT_DOWN)
         {
            right_down = true;
            zoom.RightDown(x, y);
         }
         else
         {
            left_down = true;
            // A press that the cursor takes does not reach the zoom tool, so one drag cannot do
            // both.
            if(!cursor.MouseDown(x, y))
               zoom.LeftDown(x, y);
         }
         // The capture brings moves and the release here even from outside the window. Both
         // buttons share it, so the second press must not take it again.
         if(!HasCapture())
            CaptureMouse();
         return;
      }
      if(type == wxEVT_MOTION)
      {
         if(OnMouseMove)
            OnMouseMove(mouse);
         if(cursor.Dragging())
            cursor.MouseMove(x, y);
         else if(left_down)
         {
            zoom.LeftMove(x, y);
            // The moving box is no change of the chart, so no signal asks for this repaint.
            Refresh(false);
         }
         if(right_down)
            zoom.RightMove(x, y);
         return;
      }
      if(OnMouseUp)
         OnMouseUp(mouse);
      if(type == wxEVT_RIGHT_UP)
      {
         // A release whose press began elsewhere, or whose capture was lost, still reaches
         // OnMouseUp but does nothing more.
         if(!right_down)
            return;
         right_down = false;
         // Kept while the left button is held, since its drag still needs the mouse.
         if(!left_down)
            release_capture();
         if(!zoom.RightUp(x, y) && OnContextMenu)
            OnContextMenu(mouse);
         return;
      }
      // The left button came up.
      if(!left_down)
         return;
      left_down = false;
      if(!right_down)
         release_capture();
      // The end of a cursor drag is not a click, so the click callbacks are passed over.
      if(cursor.Dragging())
      {
         cursor.MouseUp();
         return;
      }
      bool const dragged = zoom.LeftUp(x, y);
      // Takes the box off the window, also when the drag was too short to zoom.
      Refresh(false);
      if(dragged)
         return;
      if(OnClick)
         OnClick(mouse);
      // OnClick comes first for each click, then the series or the background one. A hit on a
      // point without an OnClickSeries does not fall back to the background.
      if(std::optional<PointHit> const hit = PointAt(chart, x, y, ClickTolerance))
      {
         if(OnClickSeries)
            OnClickSeries(*hit->HitSeries, hit->Index, mouse);
      }
      else if(OnClickBackground)
         OnClickBackground(mouse);
   }
}
