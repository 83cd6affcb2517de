#ifndef PLOTWELL_WIDGETS_WX_UPDOWNARROWS_H
#define PLOTWELL_WIDGETS_WX_UPDOWNARROWS_H

#include <wx/control.h>
#include <wx/timer.h>

#include <functional>
#include <stdexcept>

class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxWindowDestroyEvent;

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

      // Off: a held arrow counts once. Tests that click turn it off, so
      // that a slow release never counts as a repeat.
      void SetAutoRepeat(bool on) noexcept { autoRepeat = on; }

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
      bool autoRepeat = true;
      wxTimer repeat;
   };

   // The control an up-down serves: its Up and Down keys go to the up-down
   // (which says whether it takes them), and its going leaves nothing behind.
   class TUpDownBuddy final
   {
   public:
      explicit TUpDownBuddy(std::function<bool(bool up)> arrowKey);
      ~TUpDownBuddy();
      TUpDownBuddy(TUpDownBuddy const &) = delete;
      TUpDownBuddy &operator=(TUpDownBuddy const &) = delete;

      wxWindow *get() const noexcept { return buddy; }
      void Set(wxWindow *control);
      void Clear();

   private:
      void OnKey(wxKeyEvent &event);
      void OnDestroyed(wxWindowDestroyEvent &event);

      std::function<bool(bool up)> arrowKey;
      wxWindow *buddy = nullptr;
   };

   // Whether an up-down may serve the control: one of its siblings, and no
   // tree or list.
   bool MayServe(wxWindow const &upDown, wxWindow const *control);

   // Raises "sUDAssociated" when another up-down of the same kind on the
   // same parent already serves the control.
   template <class Kind>
   void RefuseSecondUpDown(Kind const &upDown, wxWindow const *control)
   {
      if(!control)
         return;
      for(wxWindow const *sibling: upDown.GetParent()->GetChildren())
      {
         auto const *other = dynamic_cast<Kind const *>(sibling);
         if(other && other != &upDown && other->GetAssociate() == control)
            throw std::invalid_argument("sUDAssociated");
      }
   }
}

#endif
