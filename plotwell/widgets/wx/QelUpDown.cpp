/*
 * Couples a pair of arrow buttons with an optional sibling edit. FArrowPosition follows the arrows
 * and any number typed in the edit, while FPosition is the position last set, read or reported. A
 * click asks OnChanging, reads the edit, moves the arrows and writes the edit; Step then compares
 * the new position with FPosition to pick the button that OnClick gets.
 */
#include "plotwell/widgets/wx/QelUpDown.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TFormatSettings.h"
#include "plotwell/widgets/wx/UpDownArrows.h"

#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <stdexcept>

namespace Plotwell
{
   TQelCustomUpDown::TQelCustomUpDown(wxWindow *parent, wxWindowID id, wxPoint const &pos)
   : wxControl(parent, id, pos, wxDefaultSize, wxBORDER_NONE)
   {
      FArrows = new TArrowButtons(this, true, [this](bool up) { ClickArrow(up); });
      SetInitialSize(FArrows->GetBestSize());
      // The size handler is bound only below, so the first layout is done by hand.
      LayoutArrows();
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         LayoutArrows();
         event.Skip();
      });
   }

   TQelCustomUpDown::~TQelCustomUpDown()
   {
      // The handlers bound on the associate point to this object and must not outlive it.
      DetachAssociate();
   }

   void TQelCustomUpDown::LayoutArrows()
   {
      if(FArrows)
         FArrows->SetSize(GetClientSize());
   }

   // Takes in a typed number without raising OnClick. With FPosition at 5 and 8 typed within the
   // range, this returns 8, and the next step is measured from 8. A text that gives no position
   // leaves the arrows where they were.
   std::int16_t TQelCustomUpDown::GetPosition()
   {
      ReadAssociate();
      FPosition = static_cast<std::int16_t>(FArrowPosition);
      return FPosition;
   }

   // A position set from code raises neither OnChanging nor OnClick. Both positions move together,
   // so a later step is measured from v.
   void TQelCustomUpDown::SetPosition(std::int16_t v)
   {
      if(v == FPosition)
         return;
      FPosition = v;
      FArrowPosition = v;
      WriteAssociate(v);
   }

   void TQelCustomUpDown::SetMin(std::int16_t v)
   {
      FMin = v;
   }

   void TQelCustomUpDown::SetMax(std::int16_t v)
   {
      FMax = v;
   }

   void TQelCustomUpDown::SetIncrement(std::int32_t v)
   {
      FIncrement = v;
   }

   void TQelCustomUpDown::SetOrientation(TUDOrientation v)
   {
      if(v == FOrientation)
         return;
      FOrientation = v;
      // Taken before the arrows turn, then swapped: a control 17 wide and 26 high becomes 26 wide
      // and 17 high. The minimum size follows so that a sizer keeps the new shape.
      wxSize const size = GetSize();
      FArrows->SetVertical(v == TUDOrientation::Vertical);
      SetSize(wxSize(size.y, size.x));
      SetMinSize(wxSize(size.y, size.x));
   }

   void TQelCustomUpDown::SetAlignButton(TUDAlignButton v)
   {
      FAlignButton = v;
   }

   void TQelCustomUpDown::SetArrowKeys(bool v)
   {
      FArrowKeys = v;
   }

   void TQelCustomUpDown::SetThousands(bool v)
   {
      FThousands = v;
   }

   void TQelCustomUpDown::SetWrap(bool v)
   {
      FWrap = v;
   }

   void TQelCustomUpDown::SetAssociate(wxWindow *control)
   {
      // Checked before the old associate is let go, so the exception leaves the present pairing
      // intact.
      if(control)
         for(wxWindow *sibling: GetParent()->GetChildren())
         {
            auto *other = dynamic_cast<TQelCustomUpDown *>(sibling);
            if(other && other != this && other->FAssociate == control)
               throw std::invalid_argument("sUDAssociated");
         }
      // From here on, null or an unsuitable control leaves the up-down without an associate.
      DetachAssociate();
      if(!control || control->GetParent() != GetParent() || dynamic_cast<TQelCustomUpDown *>(control)
         || dynamic_cast<wxTreeCtrl *>(control) || dynamic_cast<wxListCtrl *>(control))
         return;
      // The edit keeps its own place and size: nothing here moves it.
      FAssociate = control;
      FAssociate->Bind(wxEVT_KEY_DOWN, &TQelCustomUpDown::OnAssociateKey, this);
      // Clears FAssociate if the control is destroyed first; the destructor would otherwise unbind
      // from a dead window.
      FAssociate->Bind(wxEVT_DESTROY, &TQelCustomUpDown::OnAssociateDestroyed, this);
      if(dynamic_cast<wxTextCtrl *>(control))
         dynamic_cast<wxTextCtrl *>(control)->SetValue(IntToStr(FPosition));
   }

   void TQelCustomUpDown::DetachAssociate()
   {
      if(!FAssociate)
         return;
      FAssociate->Unbind(wxEVT_KEY_DOWN, &TQelCustomUpDown::OnAssociateKey, this);
      FAssociate->Unbind(wxEVT_DESTROY, &TQelCustomUpDown::OnAssociateDestroyed, this);
      FAssociate = nullptr;
   }

   void TQelCustomUpDown::OnAssociateDestroyed(wxWindowDestroyEvent &event)
   {
      // Destroy events travel up from child windows, so one from inside the associate can arrive
      // here too. Only the associate's own ends the pairing.
      if(event.GetEventObject() == FAssociate)
         DetachAssociate();
      event.Skip();
   }

   void TQelCustomUpDown::OnAssociateKey(wxKeyEvent &event)
   {
      int const key = event.GetKeyCode();
      // A plain Up or Down is consumed and takes the same path as a click, OnChanging included;
      // with a modifier it stays with the control.
      if(FArrowKeys && (key == WXK_UP || key == WXK_DOWN) && !event.HasAnyModifiers())
         ClickArrow(key == WXK_UP);
      else
         event.Skip();
   }

   void TQelCustomUpDown::WriteAssociate(std::int32_t position)
   {
      if(auto *edit = dynamic_cast<wxTextCtrl *>(FAssociate))
         edit->SetValue(wxString::FromUTF8(UpDownText(position, FThousands, FormatSettings().ThousandSeparator)));
   }

   void TQelCustomUpDown::ReadAssociate()
   {
      if(auto *edit = dynamic_cast<wxTextCtrl *>(FAssociate))
         if(auto const typed = UpDownTextPosition(edit->GetValue().utf8_string(), FMin, FMax,
                                                  FormatSettings().ThousandSeparator))
            FArrowPosition = *typed;
   }

   void TQelCustomUpDown::ClickArrow(bool up)
   {
      if(!IsEnabled())
         return;
      bool allow = true;
      // Asked before the edit is read, so a text the handler puts there still counts for this
      // step.
      if(OnChanging)
         OnChanging(this, allow);
      if(!allow)
         return;
      ReadAssociate();
      TUpDownArrows arrows{FMin, FMax, FArrowPosition, FIncrement, FWrap};
      auto const moved = arrows.Clicked(up);
      // No new position means no write and no OnClick.
      if(!moved)
         return;
      FArrowPosition = *moved;
      WriteAssociate(*moved);
      Step(*moved);
   }

   void TQelCustomUpDown::Step(std::int32_t reported)
   {
      // Needs the old FPosition, which is why that is updated last. A handler that calls
      // GetPosition already gets the new position, since the arrows and the edit have moved.
      auto const button = QelUpDownButton(FOrientation, FPosition, FMin, FMax, FIncrement, reported);
      if(button && OnClick)
         OnClick(this, *button);
      FPosition = static_cast<std::int16_t>(reported);
   }
}
