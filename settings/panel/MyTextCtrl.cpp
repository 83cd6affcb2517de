/*
 * Every key passes up to two stages here: key-down takes plain Ctrl+C, Ctrl+X and Ctrl+V for
 * itself, and the char handler asks the filter about what it is given. Skipping an event hands it
 * on to the toolkit, so an event left unskipped is swallowed. Pasted text goes through the same
 * filter as typed characters, then the whole value is rebuilt. Focus loss runs through a virtual
 * method, which lets a subclass act before the parent is told.
 */
#include "settings/panel/MyTextCtrl.h"

#include "settings/panel/FocusForwarding.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

namespace
{
   void put_on_clipboard(wxString const &text)
   {
      if(wxTheClipboard->Open())
      {
         // The clipboard takes ownership of the data object, so it must not be deleted here.
         wxTheClipboard->SetData(new wxTextDataObject(text));
         wxTheClipboard->Close();
      }
   }

   std::u32string code_points(wxString const &text)
   {
      std::u32string rtn;
      for(auto it = text.begin(); it != text.end(); ++it)
         rtn += static_cast<char32_t>((*it).GetValue());
      return rtn;
   }
}

MyTextCtrl::MyTextCtrl(wxWindow *parent, wxWindowID id, wxString const &value, wxPoint const &pos,
   wxSize const &size, long style, wxValidator const &validator, wxString const &name):
   wxTextCtrl(parent, id, value, pos, size, style, validator, name)
{
   // Only the gain is forwarded here, because on_focus_lost reports the loss itself; forwarding
   // both would tell the parent twice.
   forward_focus_gain(this);
   Bind(wxEVT_KILL_FOCUS, &MyTextCtrl::on_kill_focus, this);
   Bind(wxEVT_CHAR, &MyTextCtrl::on_char, this);
   Bind(wxEVT_KEY_DOWN, &MyTextCtrl::on_key_down, this);
}

void MyTextCtrl::set_exclude_mode(bool exclude)
{
   filter.set_exclude_mode(exclude);
}

void MyTextCtrl::add_filter_chars(std::int32_t first, std::int32_t last)
{
   filter.add_chars(first, last);
}

void MyTextCtrl::on_kill_focus(wxFocusEvent &event)
{
   on_focus_lost(event);
}

void MyTextCtrl::on_focus_lost(wxFocusEvent &event)
{
   report_focus_change(this, wxEVT_COMMAND_KILL_FOCUS);
   event.Skip();
}

void MyTextCtrl::on_char(wxKeyEvent &event)
{
   std::int32_t code = event.GetKeyCode();
   // Keys without a character keep the toolkit's key code, which is what the filter's list of
   // editing keys is matched against.
   if(event.GetUnicodeKey() != WXK_NONE)
      code = static_cast<std::int32_t>(event.GetUnicodeKey());
   if(filter.passes_key(code, event.ControlDown() || event.AltDown()))
      event.Skip();
}

void MyTextCtrl::paste_text(wxString const &text)
{
   long from = 0;
   long to = 0;
   GetSelection(&from, &to);
   if(from != to)
      Remove(from, to);
   // Read after the selection is removed, so that the offset fits the shortened text that is split
   // below.
   long const insertion = GetInsertionPoint();
   std::u32string const accepted = filter.accepted_of(code_points(text));
   wxString inserted;
   for(char32_t const c: accepted)
      inserted += wxUniChar(static_cast<unsigned>(c));
   wxString const old = GetValue();
   SetValue(old.Left(insertion) + inserted + old.Mid(insertion));
   long const moved = insertion + static_cast<long>(text.length());
   // The clamp matters when the filter dropped characters: "1a2" pasted into an empty digits-only
   // field inserts "12", and the wanted position 3 becomes 2.
   SetInsertionPoint(std::min(moved, GetLastPosition()));
}

void MyTextCtrl::on_key_down(wxKeyEvent &event)
{
   if(!event.ControlDown() || event.AltDown() || event.ShiftDown())
   {
      event.Skip();
      return;
   }
   long from = 0;
   long to = 0;
   switch(event.GetKeyCode())
   {
   case 'V':
      if(wxTheClipboard->Open())
      {
         if(wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
         {
            wxTextDataObject data;
            if(wxTheClipboard->GetData(data))
               paste_text(data.GetText());
         }
         wxTheClipboard->Close();
      }
      break;
   case 'X':
      GetSelection(&from, &to);
      if(from != to)
      {
         put_on_clipboard(GetRange(from, to));
         wxString const old = GetValue();
         SetValue(old.Left(from) + old.Mid(to));
         // The whole value was replaced, so the insertion point is put back where the cut began.
         SetInsertionPoint(from);
      }
      break;
   case 'C':
      GetSelection(&from, &to);
      if(from != to)
         put_on_clipboard(GetRange(from, to));
      break;
   default:
      event.Skip();
      break;
   }
}
