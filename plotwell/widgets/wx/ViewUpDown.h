#ifndef PLOTWELL_WIDGETS_WX_VIEWUPDOWN_H
#define PLOTWELL_WIDGETS_WX_VIEWUPDOWN_H

#include "plotwell/widgets/UpDown.h"
#include "plotwell/widgets/wx/UpDownArrows.h"

#include <wx/control.h>

#include <cstdint>
#include <functional>


namespace Plotwell
{
   // The 64-bit up-down of record numbers and intervals: the arrows only
   // report clicks and go back to their centre; the position, one per step
   // whatever the increment, is kept here and written into the associated
   // edit as decimal text.
   class TIntUpdown: public wxControl
   {
   public:
      TIntUpdown(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition);

      std::function<void(wxObject *sender, TUDBtnType button)> OnClick;
      std::function<void(wxObject *sender, bool &allowChange)> OnChanging;

      std::int64_t GetPosition() const noexcept { return FPosition; }
      // Writes the new position into the associated edit, whose own change
      // handling then runs.
      void SetPosition(std::int64_t v);
      using wxControl::SetPosition;
      // Follows a number typed into the edit: no event, no text.
      void BacksetPosition(std::int32_t Position);
      void ResetToCenterPosition();
      // +1 after a step up, -1 after a step down.
      std::int32_t LastChange() const noexcept { return FLastChange; }

      std::int64_t GetMin() const noexcept { return FMin; }
      void SetMin(std::int64_t v) noexcept { FMin = v; }
      std::int64_t GetMax() const noexcept { return FMax; }
      void SetMax(std::int64_t v) noexcept { FMax = v; }
      std::int32_t GetIncrement() const noexcept { return FIncrement; }
      // Stored only: a step is always 1.
      void SetIncrement(std::int32_t v) noexcept { FIncrement = v; }

      TUDOrientation GetOrientation() const noexcept { return FOrientation; }
      void SetOrientation(TUDOrientation v);
      TUDAlignButton GetAlignButton() const noexcept { return FAlignButton; }
      void SetAlignButton(TUDAlignButton v) noexcept { FAlignButton = v; }
      bool GetArrowKeys() const noexcept { return FArrowKeys; }
      void SetArrowKeys(bool v) noexcept { FArrowKeys = v; }
      bool GetThousands() const noexcept { return FThousands; }
      void SetThousands(bool v) noexcept { FThousands = v; }
      bool GetWrap() const noexcept { return FWrap; }
      void SetWrap(bool v) noexcept { FWrap = v; }

      wxWindow *GetAssociate() const noexcept { return FAssociate.get(); }
      // Raises "sUDAssociated" when another of these up-downs of this parent
      // already serves the control; a number edit takes the position as its value.
      void SetAssociate(wxWindow *control);

      // One click of an arrow (or an arrow key in the edit), as the user makes it.
      void ClickArrow(bool up);

      TArrowButtons *Arrows() const noexcept { return FArrows; }

   private:
      void Step(std::int32_t reported);
      void WriteAssociate();

      bool FArrowKeys = true;
      TUpDownBuddy FAssociate{[this](bool up) {
         if(FArrowKeys)
            ClickArrow(up);
         return FArrowKeys;
      }};
      std::int64_t FMin = 0;
      std::int64_t FMax = 100;
      std::int32_t FIncrement = 1;
      std::int64_t FPosition = 0;
      std::int16_t FCenterPosition = 50;
      bool FThousands = false;
      bool FWrap = false;
      TUDAlignButton FAlignButton = TUDAlignButton::Right;
      TUDOrientation FOrientation = TUDOrientation::Vertical;
      std::int32_t FLastChange = 0;
      bool IgnoreMessages = false;
      // Where the arrows stand between a click and its report.
      std::int32_t FArrowPosition = 50;
      TArrowButtons *FArrows = nullptr;
   };

   class TViewUpDown: public TIntUpdown
   {
   public:
      using TIntUpdown::TIntUpdown;
   };
}

#endif
