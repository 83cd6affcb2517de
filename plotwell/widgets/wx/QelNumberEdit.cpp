/*
 * Wraps a text control around core, which holds the number and decides on keys and texts. Keys and
 * text events go into core. Core reaches the control through Host, and its reports leave by the
 * public callbacks. Text written here goes in by ChangeValue, which raises no wxEVT_TEXT, so each
 * such write is followed by its own call of core.Change().
 */
#include "plotwell/widgets/wx/QelNumberEdit.h"

#include "plotwell/runtime/StringLookup.h"

#include <wx/button.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace Plotwell
{
   TQelNumberEdit::TQelNumberEdit(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size,
                                  long style, wxString const &name)
   : wxTextCtrl(parent, id, wxEmptyString, pos, size, style, wxDefaultValidator, name)
   {
      // The public callback is looked up when core reports, not now, so it may be assigned or
      // replaced after construction; an empty one is skipped. The two below work alike.
      core.OnValueChange = [this](double v) {
         if(OnValueChange)
            OnValueChange(this, v);
      };
      core.OnEnterPressed = [this] {
         if(OnEnterPressed)
            OnEnterPressed(this);
      };
      core.OnKeyError = [this](std::uint32_t code, std::string const &message) {
         if(OnKeyError)
            OnKeyError(this, code, message);
      };
      Bind(wxEVT_CHAR, &TQelNumberEdit::OnChar, this);
      // Deleting, cutting and pasting come from the edit itself.
      Bind(wxEVT_TEXT, [this](wxCommandEvent &event) {
         core.Change();
         event.Skip();
      });
      // No caller can have assigned a callback yet, so the starting 0 is reported to nobody.
      core.setValue(0);
   }

   std::string TQelNumberEdit::getText() const
   {
      return GetValue().utf8_string();
   }

   void TQelNumberEdit::StringLoaderFill(std::string const &context, std::uint8_t)
   {
      // Character sets are the font's business on this desktop: only the text changes.
      setText(getStr(GetName().utf8_string() + ".ID_Text", context, getText()));
   }

   void TQelNumberEdit::OnChar(wxKeyEvent &event)
   {
      wxChar const key = event.GetUnicodeKey();
      if(key == WXK_RETURN)
      {
         // A dialog's default button takes Enter before the edit sees it.
         auto *top = dynamic_cast<wxTopLevelWindow *>(wxGetTopLevelParent(this));
         // With an enabled default button Enter belongs to the dialog and core never sees it;
         // otherwise core gets it as a carriage return.
         if(top && top->GetDefaultItem() && top->GetDefaultItem()->IsEnabled())
         {
            event.Skip();
            return;
         }
         core.KeyPress(U'\r');
         return;
      }
      // Keys without a character, such as the arrows, and shortcuts go to the native control. If
      // they alter the text, wxEVT_TEXT brings the result to core.
      if(key == WXK_NONE || key < WXK_SPACE || key == WXK_DELETE || event.ControlDown() || event.AltDown())
      {
         event.Skip();
         return;
      }
      // A refused key ends here without Skip, so the control never inserts it.
      if(!core.KeyPress(static_cast<char32_t>(key)))
         return;
      // Typed in here, so that replacing the selection is one change and
      // never a deletion checked on its own first.
      long from = 0, to = 0;
      GetSelection(&from, &to);
      wxString text = GetValue();
      // With "1234", characters 1 to 3 selected and 9 typed, the text becomes "194" and the caret
      // goes to 2. Without a selection both ends are the caret and this inserts.
      text.replace(from, to - from, wxString(key));
      ChangeValue(text);
      SetInsertionPoint(from + 1);
      core.Change();
   }

   std::string TQelNumberEdit::Host::EditText() const
   {
      return edit.getText();
   }

   void TQelNumberEdit::Host::SetEditText(std::string const &text)
   {
      // Core calls this and is called again through Change() before it returns, so its state has
      // to be ready for that re-entry.
      edit.ChangeValue(wxString::FromUTF8(text));
      edit.core.Change();
   }

   long TQelNumberEdit::Host::SelStart() const
   {
      long from = 0, to = 0;
      edit.GetSelection(&from, &to);
      return from;
   }

   long TQelNumberEdit::Host::SelEnd() const
   {
      long from = 0, to = 0;
      edit.GetSelection(&from, &to);
      return to;
   }

   void TQelNumberEdit::Host::SetCaret(long position)
   {
      edit.SetInsertionPoint(position);
   }

   void TQelNumberEdit::Host::Beep()
   {
      wxBell();
   }

   void TQelNumberEdit::Host::FireChange()
   {
      if(edit.OnChange)
         edit.OnChange(&edit);
   }
}
