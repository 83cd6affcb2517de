#ifndef PLOTWELL_WIDGETS_WX_UPDOWNARROWS_H
#define PLOTWELL_WIDGETS_WX_UPDOWNARROWS_H

#include <wx/control.h>
#include <wx/timer.h>

#include <functional>

class wxMouseEvent;
class wxPaintEvent;

namespace Plotwell
{
   // A pair of arrow buttons that only say which one was pressed: once at
   // the press, then again and again while it is held. The up-downs keep
   // their positions themselves. Drawn here: the toolkit's spin buttons are
   // a wide "- +" pair on this desktop, whatever orientation is asked for,
   // and far taller than the 21 pixels of the forms' edits.
   class TArrowButtons final: public wxControl
   {
   public:
      TArrowButtons(wxWindow *parent, bool vertical, std::function<void(bool up)> clicked);
      ~TArrowButtons() override;

      bool IsVertical() const noexcept { return vertical; }
      void SetVertical(bool v);

      // Where an arrow lies in the buttons' own coordinates, for clicks as a user makes them.
      wxPoint ArrowPoint(bool up) const;

      // Time before a held arrow repeats, and between repeats.
      static constexpr int RepeatDelayMs = 400;
      static constexpr int RepeatEveryMs = 80;

   protected:
      wxSize DoGetBestSize() const override;

   private:
      bool UpAt(wxPoint const &point) const;
      void OnPaint(wxPaintEvent &event);
      void OnDown(wxMouseEvent &event);
      void OnUp(wxMouseEvent &event);
      void Release();

      bool vertical;
      std::function<void(bool up)> clicked;
      // The arrow held down: 1 up, -1 down, 0 none.
      int held = 0;
      wxTimer repeat;
   };
}

#endif
