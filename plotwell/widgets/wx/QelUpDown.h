#ifndef PLOTWELL_WIDGETS_WX_QELUPDOWN_H
#define PLOTWELL_WIDGETS_WX_QELUPDOWN_H

#include "plotwell/widgets/UpDown.h"

#include <wx/control.h>

#include <cstdint>
#include <functional>

class wxKeyEvent;
class wxWindowDestroyEvent;

namespace Plotwell
{
   class TArrowButtons;

   // The 16-bit up-down: the arrows keep the position, step it by the
   // increment (wrapping when asked) and write it into the associated edit;
   // each step is reported as the button it stands for, a wrap from the top
   // to 0 as btNext.
   class TQelCustomUpDown: public wxControl
   {
   public:
      TQelCustomUpDown(wxWindow *parent, wxWindowID id = wxID_ANY, wxPoint const &pos = wxDefaultPosition);
      ~TQelCustomUpDown() override;

      std::function<void(wxObject *sender, TUDBtnType button)> OnClick;
      std::function<void(wxObject *sender, bool &allowChange)> OnChanging;

      // The arrows' position, read again from the associated edit first, as
      // the arrows take a number typed there.
      std::int16_t GetPosition();
      void SetPosition(std::int16_t v);
      using wxControl::SetPosition;

      std::int16_t GetMin() const noexcept { return FMin; }
      void SetMin(std::int16_t v);
      std::int16_t GetMax() const noexcept { return FMax; }
      void SetMax(std::int16_t v);
      std::int32_t GetIncrement() const noexcept { return FIncrement; }
      void SetIncrement(std::int32_t v);

      TUDOrientation GetOrientation() const noexcept { return FOrientation; }
      void SetOrientation(TUDOrientation v);
      TUDAlignButton GetAlignButton() const noexcept { return FAlignButton; }
      void SetAlignButton(TUDAlignButton v);
      bool GetArrowKeys() const noexcept { return FArrowKeys; }
      void SetArrowKeys(bool v);
      bool GetThousands() const noexcept { return FThousands; }
      void SetThousands(bool v);
      bool GetWrap() const noexcept { return FWrap; }
      void SetWrap(bool v);

      wxWindow *GetAssociate() const noexcept { return FAssociate; }
      // Raises "sUDAssociated" when another up-down of this parent already
      // serves the control; takes only a sibling that is no up-down, tree or list.
      void SetAssociate(wxWindow *control);

      // One click of an arrow (or an arrow key in the edit), as the user makes it.
      void ClickArrow(bool up);

      // The arrow buttons inside; for tests that click them.
      TArrowButtons *Arrows() const noexcept { return FArrows; }

   private:
      void OnAssociateKey(wxKeyEvent &event);
      void OnAssociateDestroyed(wxWindowDestroyEvent &event);
      void DetachAssociate();
      void WriteAssociate(std::int32_t position);
      void ReadAssociate();
      void Step(std::int32_t reported);
      void LayoutArrows();

      bool FArrowKeys = true;
      wxWindow *FAssociate = nullptr;
      std::int16_t FMin = 0;
      std::int16_t FMax = 100;
      std::int32_t FIncrement = 1;
      std::int16_t FPosition = 0;
      bool FThousands = true;
      bool FWrap = false;
      TUDAlignButton FAlignButton = TUDAlignButton::Right;
      TUDOrientation FOrientation = TUDOrientation::Vertical;
      // Where the arrows stand; the associate's number moves them too.
      std::int32_t FArrowPosition = 0;
      TArrowButtons *FArrows = nullptr;
   };

   class TQelUpDown: public TQelCustomUpDown
   {
   public:
      using TQelCustomUpDown::TQelCustomUpDown;
   };
}

#endif
