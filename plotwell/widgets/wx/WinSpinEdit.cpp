/*
 * Joins a text field and a pair of arrows into one control and passes typing, keys, wheel turns,
 * arrow clicks and loss of focus to the core. The core works back on the field through Host, and
 * reaches the owner through the two callbacks set in the constructor. The field must exist before
 * the first sizing, because Height asks it for its best size.
 */
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/UpDownArrows.h"

#include <wx/textctrl.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      // The spin edit's field: a tab stop only when its owner says so.
      class TSpinEditField final: public wxTextCtrl
      {
      public:
         // Keeps a reference to the owner's flag, not a copy, so a later SetTabStop counts at the
         // next Tab press. The owner's flag must therefore outlive the field.
         TSpinEditField(wxWindow *parent, bool const &tabStop_)
         : wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0),
           tabStop(tabStop_)
         {
         }

         bool AcceptsFocusFromKeyboard() const override { return tabStop && wxTextCtrl::AcceptsFocusFromKeyboard(); }

      private:
         bool const &tabStop;
      };

      // Gives 0 for keys that have no meaning of their own here; OnEditKey still hands that 0 to
      // the core.
      int SpinKey(int wxKey)
      {
         switch(wxKey)
         {
         case WXK_PAGEUP:
            return TSpinEditCore::KeyPageUp;
         case WXK_PAGEDOWN:
            return TSpinEditCore::KeyPageDown;
         case WXK_UP:
            return TSpinEditCore::KeyUp;
         case WXK_DOWN:
            return TSpinEditCore::KeyDown;
         default:
            return 0;
         }
      }
   }

   TWinSpinEdit::TWinSpinEdit(wxWindow *parent, wxWindowID id, wxPoint const &pos)
   : wxControl(parent, id, pos, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL)
   {
      FEdit = new TSpinEditField(this, tabStop);
      FEdit->SetMaxLength(MaxTextLength);
      FUpdown = new TArrowButtons(this, true, [this](bool up) { up ? core.doIncrement() : core.doDecrement(); });
      // Looks up the owner's handler at each call, so one assigned after construction, or replaced
      // later, is the one that runs.
      core.OnChange = [this](int source) {
         if(OnChange)
            OnChange(this, source);
      };
      core.OnGetValueText = [this](std::int64_t v) { return OnGetValueText ? OnGetValueText(v) : std::string(); };

      FEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent &) { core.TextChanged(); });
      FEdit->Bind(wxEVT_KEY_DOWN, &TWinSpinEdit::OnEditKey, this);
      FEdit->Bind(wxEVT_KEY_UP, &TWinSpinEdit::OnEditKey, this);
      FEdit->Bind(wxEVT_CHAR, [this](wxKeyEvent &event) {
         // Enter goes to the core only when no default button claims it. It is then not skipped,
         // so the field does no handling of its own.
         if(event.GetKeyCode() != WXK_RETURN || DefaultButtonTakesEnter(this))
         {
            event.Skip();
            return;
         }
         core.EnterPressed();
      });
      FEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent &event) {
         // A window that closes is no field the user leaves.
         if(!IsBeingDeleted())
            core.Leave();
         event.Skip();
      });
      // The event is not skipped, so a turn over the field or the arrows does not also get the
      // toolkit's default handling.
      auto const wheel = [this](wxMouseEvent &event) { core.Wheel(event.GetWheelRotation()); };
      FEdit->Bind(wxEVT_MOUSEWHEEL, wheel);
      FUpdown->Bind(wxEVT_MOUSEWHEEL, wheel);

      SetInitialSize(wxSize(FirstWidth, Height()));
      Bind(wxEVT_SIZE, [this](wxSizeEvent &event) {
         LayoutChildren();
         event.Skip();
      });
      LayoutChildren();
   }

   TWinSpinEdit::~TWinSpinEdit()
   {
      // The edit reports its leaving while it goes: the rules must still be here.
      DestroyChildren();
   }

   wxSize TWinSpinEdit::DoGetBestSize() const
   {
      return wxSize(FirstWidth, Height());
   }

   void TWinSpinEdit::DoSetSize(int x, int y, int width, int height, int sizeFlags)
   {
      // A fixed height, and never narrower than two arrows.
      if(FUpdown && width != wxDefaultCoord)
         width = std::max(width, 2 * FUpdown->GetBestSize().x);
      if(FEdit && height != wxDefaultCoord)
         height = Height();
      wxControl::DoSetSize(x, y, width, height, sizeFlags);
   }

   int TWinSpinEdit::Height() const
   {
      // The forms' 21 pixels, unless this desktop's edits need more to show their text.
      return std::max(FixedHeight, FEdit->GetBestSize().y);
   }

   // For a client width of 121 and arrows 17 wide, the edit gets 103 and the arrows start at 104,
   // ending exactly at 121. In a very narrow control the edit shrinks to 0.
   void TWinSpinEdit::LayoutChildren()
   {
      if(!FEdit || !FUpdown)
         return;
      wxSize const size = GetClientSize();
      int const arrows = FUpdown->GetBestSize().x;
      // A pixel between the edit and the arrows, which keep their whole width.
      int const edit = std::max(size.x - arrows - 1, 0);
      FEdit->SetSize(0, 0, edit, size.y);
      FUpdown->SetSize(edit + 1, 0, arrows, size.y);
   }

   void TWinSpinEdit::OnEditKey(wxKeyEvent &event)
   {
      // Every key-down and key-up counts, whatever the key.
      if(!core.KeyDownOrUp(SpinKey(event.GetKeyCode())) || event.GetEventType() != wxEVT_KEY_DOWN)
         event.Skip();
   }

   std::string TWinSpinEdit::GetText() const
   {
      return FEdit->GetValue().utf8_string();
   }

   void TWinSpinEdit::SetFocus()
   {
      FEdit->SetFocus();
   }

   void TWinSpinEdit::AssignTo(TWinSpinEdit &dest) const
   {
      // The core copies its own state and is handed this step for what it does not hold: tab stop,
      // enabled state and handler.
      core.AssignTo(dest.core, [&] {
         dest.SetTabStop(tabStop);
         dest.Enable(IsEnabled());
         dest.OnChange = OnChange;
      });
   }

   std::string TWinSpinEdit::Host::EditText() const
   {
      return spin.GetText();
   }

   void TWinSpinEdit::Host::SetEditTextQuietly(std::string const &text)
   {
      // ChangeValue sends no wxEVT_TEXT, so TextChanged does not run for text the core writes this
      // way.
      spin.FEdit->ChangeValue(wxString::FromUTF8(text));
   }

   void TWinSpinEdit::Host::SetEditText(std::string const &text)
   {
      // SetValue does send wxEVT_TEXT, so the core is called again through TextChanged before this
      // returns.
      spin.FEdit->SetValue(wxString::FromUTF8(text));
   }

   void TWinSpinEdit::Host::SelectAll()
   {
      spin.FEdit->SelectAll();
   }

   void TWinSpinEdit::Host::CaretToEnd()
   {
      spin.FEdit->SetInsertionPointEnd();
   }
}
