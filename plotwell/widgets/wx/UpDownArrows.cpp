/*
 * Draws two arrow buttons inside a single control and calls clicked once on a press, then
 * repeatedly while the button is held. The state is held: 1 for up, -1 for down and 0 for none.
 * OnDown sets it, Release clears it, and the timer and the painting read it. The timer is one-shot
 * and is started again on each tick.
 */
#include "plotwell/widgets/wx/UpDownArrows.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace Plotwell
{
   // The callback is called without a test, so it must not be empty. The timer is given this
   // control as its owner, which brings its events to the handler bound below.
   TArrowButtons::TArrowButtons(wxWindow *parent, bool vertical_, std::function<void(bool up)> clicked_)
   : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), vertical(vertical_),
     clicked(std::move(clicked_)), repeat(this)
   {
      SetBackgroundStyle(wxBG_STYLE_PAINT);
      Bind(wxEVT_PAINT, &TArrowButtons::OnPaint, this);
      Bind(wxEVT_LEFT_DOWN, &TArrowButtons::OnDown, this);
      // Double clicks are two presses, not a message of their own.
      Bind(wxEVT_LEFT_DCLICK, &TArrowButtons::OnDown, this);
      Bind(wxEVT_LEFT_UP, &TArrowButtons::OnUp, this);
      Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent &) { Release(); });
      Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
         // A tick already queued when the button is released finds 0 and does nothing.
         if(held == 0)
            return;
         // Started before the callback, so a release that happens inside clicked can still stop
         // it.
         repeat.Start(RepeatEveryMs, wxTIMER_ONE_SHOT);
         clicked(held > 0);
      });
   }

   // A window must not be destroyed while it holds the mouse capture.
   TArrowButtons::~TArrowButtons()
   {
      repeat.Stop();
      if(HasCapture())
         ReleaseMouse();
   }

   void TArrowButtons::SetVertical(bool v)
   {
      vertical = v;
      Refresh();
   }

   wxSize TArrowButtons::DoGetBestSize() const
   {
      // The platform's scroll-bar width across and one and a half arrows
      // along; this desktop's thin scroll bars would leave arrows too small
      // to hit, so never less than the forms' 17 by 21.
      int const across = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), 17);
      // A metric of 20 gives 30, while 13 gives 19 and is raised to 21. The floor also covers the
      // -1 of an unknown metric.
      int const along = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_Y, this) * 3 / 2, 21);
      return vertical ? wxSize(across, along) : wxSize(along, across);
   }

   // Up is the upper half, or the right half when horizontal. At a height of 21, y 0 to 9 is up
   // and 10 to 20 is down, the same split as in OnPaint.
   bool TArrowButtons::UpAt(wxPoint const &point) const
   {
      wxSize const size = GetClientSize();
      return vertical ? point.y < size.y / 2 : point.x >= size.x / 2;
   }

   // The middle of the half that UpAt assigns to that direction: at a height of 40, y 10 for up
   // and 30 for down.
   wxPoint TArrowButtons::ArrowPoint(bool up) const
   {
      wxSize const size = GetClientSize();
      if(vertical)
         return wxPoint(size.x / 2, up ? size.y / 4 : size.y * 3 / 4);
      return wxPoint(up ? size.x * 3 / 4 : size.x / 4, size.y / 2);
   }

   void TArrowButtons::OnDown(wxMouseEvent &event)
   {
      if(!IsEnabled())
         return;
      held = UpAt(event.GetPosition()) ? 1 : -1;
      // With the capture, the release arrives even if the pointer has left the control; otherwise
      // the repeating would go on.
      if(!HasCapture())
         CaptureMouse();
      Refresh();
      repeat.Start(RepeatDelayMs, wxTIMER_ONE_SHOT);
      // Comes last, when held, capture and timer are all set, so a capture lost inside the
      // callback is undone by Release.
      clicked(held > 0);
   }

   void TArrowButtons::OnUp(wxMouseEvent &)
   {
      Release();
   }

   // Serves both the mouse release and a lost capture. In the second case the capture is already
   // gone, hence the test before ReleaseMouse.
   void TArrowButtons::Release()
   {
      held = 0;
      repeat.Stop();
      if(HasCapture())
         ReleaseMouse();
      Refresh();
   }

   void TArrowButtons::OnPaint(wxPaintEvent &)
   {
      wxAutoBufferedPaintDC dc(this);
      wxSize const size = GetClientSize();
      dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
      dc.Clear();
      wxRect const first = vertical ? wxRect(0, 0, size.x, size.y / 2) : wxRect(0, 0, size.x / 2, size.y);
      // The second half takes the odd pixel: a height of 21 is split into 10 and 11.
      wxRect const second = vertical ? wxRect(0, size.y / 2, size.x, size.y - size.y / 2)
                                     : wxRect(size.x / 2, 0, size.x - size.x / 2, size.y);
      wxRect const upRect = vertical ? first : second;
      wxRect const downRect = vertical ? second : first;
      auto &renderer = wxRendererNative::Get();
      int const disabled = IsEnabled() ? 0 : int(wxCONTROL_DISABLED);
      renderer.DrawPushButton(this, dc, upRect, disabled | (held > 0 ? int(wxCONTROL_PRESSED) : 0));
      renderer.DrawPushButton(this, dc, downRect, disabled | (held < 0 ? int(wxCONTROL_PRESSED) : 0));
      wxColour const ink = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
      dc.SetPen(wxPen(ink));
      dc.SetBrush(wxBrush(ink));
      // For a 20 by 20 button at the origin, half is 5; pointing up, the tip is at (10, 5) and the
      // base runs from (5, 12) to (15, 12).
      auto const arrow = [&](wxRect const &r, int dx, int dy) {
         int const half = std::max(2, std::min(r.width, r.height) / 4);
         wxPoint const c(r.x + r.width / 2, r.y + r.height / 2);
         // The tip towards (dx, dy), the base across it.
         wxPoint const points[3] = {
            wxPoint(c.x + dx * half, c.y + dy * half),
            wxPoint(c.x - dx * half / 2 + dy * half, c.y - dy * half / 2 + dx * half),
            wxPoint(c.x - dx * half / 2 - dy * half, c.y - dy * half / 2 - dx * half),
         };
         dc.DrawPolygon(3, points);
      };
      if(vertical)
      {
         arrow(upRect, 0, -1);
         arrow(downRect, 0, 1);
      }
      else
      {
         arrow(upRect, 1, 0);
         arrow(downRect, -1, 0);
      }
   }
}
