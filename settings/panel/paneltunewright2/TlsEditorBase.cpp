/*
 * Runs a row of two buttons that fill one setting component from a chosen file or empty it, while
 * only a marker tells the state. create_controls makes the buttons and release_controls forgets
 * them, so a null pointer means the row is not built. Clicks arrive through event table entries
 * that accept any id, and each handler compares ids and skips what is not its own.
 */
#include "settings/panel/paneltunewright2/TlsEditorBase.h"

#include "settings/panel/MyButton.h"

#include "core/ifstream.h"
#include "core/wx/OwxStringStream.h"

#include <wx/sizer.h>

#include <stdexcept>
#include <string>

namespace PanelTunewright2
{
   wxBEGIN_EVENT_TABLE(TlsEditorBase, CompEditorBase)
      EVT_BUTTON(wxID_ANY, TlsEditorBase::on_set)
      EVT_BUTTON(wxID_ANY, TlsEditorBase::on_clear)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, TlsEditorBase::on_set_focus)
   wxEND_EVENT_TABLE()

   TlsEditorBase::TlsEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_,
      std::uint32_t set_caption_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      set_caption(set_caption_),
      set_button(nullptr),
      clear_button(nullptr)
   { }

   void TlsEditorBase::release_controls()
   {
      // Only the pointers are dropped; the windows belong to their parent page. Nulling them is
      // what lets create_controls build a new pair later.
      set_button = nullptr;
      clear_button = nullptr;
   }

   void TlsEditorBase::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      // A second call while the buttons exist adds nothing, so release_controls has to come first
      // when a page is rebuilt.
      if(set_button != nullptr)
         return;
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      add_label(parent, sizer);
      set_button = new MyButton(parent, wxID_ANY, tunewright_text(set_caption), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "button");
      row->Add(set_button, 0, 0, 0);
      row->Add(10, 10);
      clear_button = new MyButton(parent, wxID_ANY, tunewright_text(TlsStrings::clear), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "button");
      row->Add(clear_button, 0, 0, 0);
      sizer->Add(row, 0, wxLEFT | wxRIGHT, 10);
   }

   void TlsEditorBase::show_value()
   {
      std::uint32_t const length = component().format_str().length();
      wxString message;
      if(length != 0)
         message = tunewright_text(TlsStrings::specified_bytes, {std::to_string(length).c_str()});
      else
         message = tunewright_text(TlsStrings::not_set);
      // The second argument is true for failures. The third is false here, where a stored value is
      // merely shown, and true after a click has read or cleared it.
      set_status(message, false, false);
   }

   void TlsEditorBase::set_focus()
   {
      if(set_button != nullptr)
         set_button->SetFocus();
   }

   void TlsEditorBase::enable(bool enabled)
   {
      if(set_button != nullptr)
         set_button->Enable(enabled);
      if(clear_button != nullptr)
         clear_button->Enable(enabled);
   }

   void TlsEditorBase::read_file()
   {
      Qel::Prydon::SettingComp::CompBase &target = component();
      // An empty name leaves both the component and the marker as they were, and so does a file
      // that does not open.
      std::string const name = pick_plain_file(set_button->GetParent());
      if(name.empty())
         return;
      Qel::ifstream input(name.c_str(), std::ios_base::in | std::ios_base::binary);
      if(!input.is_open())
         return;
      wxString const message = tunewright_text(TlsStrings::will_send, {name.c_str()});
      try
      {
         // the component reads no more than one message block can carry
         target.input(input, false);
      }
      catch(std::out_of_range &e)
      {
         // its text is only the component's name
         set_status(failure_text(e), true, true);
         return;
      }
      set_status(message, false, true);
   }

   void TlsEditorBase::on_set(wxCommandEvent &event)
   {
      // A skipped click goes on to on_clear, the next entry for buttons in the table, and then to
      // the other handlers on the chain.
      if(set_button == nullptr || event.GetId() != set_button->GetId())
      {
         event.Skip();
         return;
      }
      try
      {
         // Failures that read_file does not catch itself end as an error text in the marker
         // instead of leaving the event handler.
         read_file();
      }
      catch(std::exception &e)
      {
         set_status(make_wxString(e.what()), true, true);
      }
   }

   void TlsEditorBase::on_clear(wxCommandEvent &event)
   {
      if(clear_button == nullptr || event.GetId() != clear_button->GetId())
      {
         event.Skip();
         return;
      }
      component().input_str(Qel::StrAsc());
      set_status(tunewright_text(TlsStrings::not_set), false, true);
   }

   void TlsEditorBase::on_set_focus(wxCommandEvent &event)
   {
      bool const ours = (set_button != nullptr && event.GetId() == set_button->GetId()) ||
         (clear_button != nullptr && event.GetId() == clear_button->GetId());
      if(!ours)
      {
         event.Skip();
         return;
      }
      // the chooser does not follow these buttons' focus
      show_focus_help(false);
   }
}
