#ifndef PLOTWELL_GRAPHS_CHART_WX_CHARTWINDOW_H
#define PLOTWELL_GRAPHS_CHART_WX_CHARTWINDOW_H

#include "plotwell/graphs/chart/Chart.h"
#include "plotwell/graphs/chart/ChartDrawer.h"
#include "plotwell/graphs/chart/CursorTool.h"
#include "plotwell/graphs/chart/ZoomPanTool.h"

#include <wx/bitmap.h>
#include <wx/window.h>

#include <cstddef>
#include <functional>

namespace Plotwell::Chart
{
   // A mouse event in chart pixels.
   struct ChartMouse
   {
      enum class Button : std::uint8_t
      {
         None,
         Left,
         Middle,
         Right
      };
      int X = 0, Y = 0;
      Button Pressed = Button::None;
      bool Shift = false, Control = false;
   };

   // A window that shows one chart, double-buffered: every change signal of
   // the chart draws it once into the buffer and the window repaints from
   // there. Left drags zoom, right drags pan (see ZoomPanTool), a press on
   // the active cursor's line drags the cursor. GUI thread only.
   class ChartWindow: public wxWindow
   {
   public:
      ChartWindow(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition,
         wxSize const &size = wxDefaultSize);
      ~ChartWindow() override;

      Chart &GetChart() noexcept { return chart; }
      ZoomPanTool &Zooming() noexcept { return zoom; }
      CursorTool &Cursor() noexcept { return cursor; }
      ChartDrawer &Drawer() noexcept { return drawer; }
      void UndoZoom() { zoom.UndoZoom(); }

      // Zoom, undo-zoom and scroll events are the zoom tool's (Zooming()),
      // the cursor's change event the cursor's (Cursor().OnChange).
      std::function<void(ChartMouse const &)> OnMouseDown;
      std::function<void(ChartMouse const &)> OnMouseMove;
      std::function<void(ChartMouse const &)> OnMouseUp;
      std::function<void(ChartMouse const &)> OnClick;
      std::function<void(Series &, std::size_t index, ChartMouse const &)> OnClickSeries;
      std::function<void(ChartMouse const &)> OnClickBackground;
      // rotation as the toolkit gives it: positive away from the user.
      std::function<void(ChartMouse const &, int rotation)> OnMouseWheel;
      // A right press and release that did not pan (the window's menu).
      std::function<void(ChartMouse const &)> OnContextMenu;

      // A click within this many pixels of a point is a click on its series.
      int ClickTolerance = 3;

      // How often the chart was drawn into the buffer (each change once).
      std::size_t DrawCount() const noexcept { return draws; }
      // How often the window was painted (from the buffer or after drawing).
      std::size_t PaintCount() const noexcept { return paints; }
      // The chart as the buffer holds it now, drawn first when it is stale.
      wxBitmap const &Buffer();

   protected:
      wxSize DoGetBestClientSize() const override;

   private:
      void on_paint(wxPaintEvent &event);
      void on_size(wxSizeEvent &event);
      void on_mouse(wxMouseEvent &event);
      void on_capture_lost(wxMouseCaptureLostEvent &event);
      void chart_changed();
      void render();
      void release_capture();
      ChartMouse mouse_of(wxMouseEvent const &event) const;

      Chart chart;
      ZoomPanTool zoom{chart};
      CursorTool cursor{chart};
      ChartDrawer drawer{chart};
      ChangeSignal::Connection changes;
      wxBitmap buffer;
      bool stale = true;
      std::size_t draws = 0;
      std::size_t paints = 0;
      bool left_down = false;
      bool right_down = false;
   };
}

#endif
