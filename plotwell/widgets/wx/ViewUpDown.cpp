/*
 * Keeps a 64-bit position, moves it one at a time and mirrors it as decimal text in the associated
 * edit. A click enters ClickArrow, which asks OnChanging and hands Step a position one off the
 * centre; Step reads the direction from that, and the arrows return to the centre afterwards. With
 * the centre at 50, 51 means up and 49 down. The position is stored before the text is written, so
 * the edit's change handlers already see the new number.
 */
#include "plotwell/widgets/wx/ViewUpDown.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include <wx/textctrl.h>

#include <limits>
#include <stdexcept>

namespace Plotwell
{
   TIntUpdown::TIntUpdown(wxWindow *parent, wxWindowID id, wxPoint const &pos)
   : wxControl(parent, id, pos, wxDefaultSize, wxBORDER_NONE)
   {
      FArrows = new TArrowButtons(this, true, [this](bool up) { ClickArrow(up); });
      SetInitialSize(FArrows->GetBestSize());
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         FArrows->SetSize(GetClientSize());
         event.Skip();
      });
   }

   void TIntUpdown::SetPosition(std::int64_t v)
   {
      if(v == FPosition)
         return;
      FPosition = v;
      WriteAssociate();
      ResetToCenterPosition();
   }

   void TIntUpdown::BacksetPosition(std::int32_t Position)
   {
      IgnoreMessages = true;
      if(Position != FPosition)
         FPosition = Position;
      ResetToCenterPosition();
      IgnoreMessages = false;
   }

   // Puts the earlier flag back instead of clearing it, since BacksetPosition calls this while it
   // still needs messages ignored.
   void TIntUpdown::ResetToCenterPosition()
   {
      bool const ignoring = IgnoreMessages;
      IgnoreMessages = true;
      FArrowPosition = FCenterPosition;
      IgnoreMessages = ignoring;
   }

   void TIntUpdown::SetOrientation(TUDOrientation v)
   {
      if(v == FOrientation)
         return;
      FOrientation = v;
      FArrows->SetVertical(v == TUDOrientation::Vertical);
      wxSize const size = GetSize();
      // Turning swaps the sides, so 17 by 21 becomes 21 by 17.
      SetSize(wxSize(size.y, size.x));
      SetMinSize(wxSize(size.y, size.x));
   }

   void TIntUpdown::SetAssociate(wxWindow *control)
   {
      // Comes before Clear, so that a refusal leaves the former associate in place.
      RefuseSecondUpDown(*this, control);
      FAssociate.Clear();
      if(!MayServe(*this, control) || dynamic_cast<TIntUpdown *>(control))
         return;
      FAssociate.Set(control);
      if(auto *number = dynamic_cast<TQelNumberEdit *>(control))
         number->setValue(static_cast<double>(FPosition));
      WriteAssociate();
   }

   void TIntUpdown::WriteAssociate()
   {
      // Set as typed text is, so that the edit's own checks run on it.
      if(auto *edit = dynamic_cast<wxTextCtrl *>(FAssociate.get()))
         edit->SetValue(IntToStr(FPosition));
   }

   void TIntUpdown::ClickArrow(bool up)
   {
      if(!IsEnabled() || IgnoreMessages)
         return;
      bool allow = true;
      if(OnChanging)
         OnChanging(this, allow);
      if(!allow)
         return;
      FArrowPosition += up ? 1 : -1;
      Step(FArrowPosition);
   }

   void TIntUpdown::Step(std::int32_t reported)
   {
      if(FOrientation == TUDOrientation::Vertical)
      {
         // Without an associate, or when IntUpdownStep gives no value, a vertical click changes
         // nothing and OnClick stays silent.
         auto const to = FAssociate.get() ? IntUpdownStep(FPosition, FMin, FMax, reported > FCenterPosition)
                                    : std::nullopt;
         if(to)
         {
            FPosition = *to;
            FLastChange = reported > FCenterPosition ? 1 : -1;
            WriteAssociate();
            if(OnClick)
               OnClick(this, FLastChange > 0 ? TUDBtnType::btNext : TUDBtnType::btPrev);
         }
      }
      else if(reported > FCenterPosition)
      {
         // The horizontal form knows no bounds but those of its type.
         if(FPosition < std::numeric_limits<std::int64_t>::max())
            SetPosition(FPosition + 1);
         // Reported even when the position stood at the type's limit and the guard against
         // overflow kept it there.
         if(OnClick)
            OnClick(this, TUDBtnType::btNext);
      }
      else if(reported < FCenterPosition)
      {
         if(FPosition > std::numeric_limits<std::int64_t>::min())
            SetPosition(FPosition - 1);
         if(OnClick)
            OnClick(this, TUDBtnType::btPrev);
      }
      ResetToCenterPosition();
   }
}
