/*
 * Renders a whole setting as masked text and hands its editing to a modal dialog. The value goes
 * from the setting through show_value into the field; changes come back through edit_levels, which
 * copies the dialog's result into the setting and then calls show_value again. The field and the
 * button are known between create_controls and release_controls, so the methods called from
 * outside test the pointers first. The event table takes events of any id, and each handler skips
 * those of other controls.
 */
#include "settings/panel/paneltunewright2/RepeatingEditor.h"

#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/TextFit.h"
#include "settings/panel/TextScroll.h"
#include "settings/panel/logic/MaskedSetting.h"
#include "settings/panel/paneltunewright2/DlgRepeatingLevels.h"

#include "core/OStrAscStream.h"
#include "core/wx/OwxStringStream.h"

#include <wx/sizer.h>

namespace PanelTunewright2
{
   wxBEGIN_EVENT_TABLE(RepeatingEditor, CompEditorBase)
      EVT_BUTTON(wxID_ANY, RepeatingEditor::on_button)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, RepeatingEditor::on_set_focus)
   wxEND_EVENT_TABLE()

   RepeatingEditor::RepeatingEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      text(nullptr),
      button(nullptr)
   { }

   // Forgets the controls without destroying them; with text null again, create_controls can build
   // a new set.
   void RepeatingEditor::release_controls()
   {
      text = nullptr;
      button = nullptr;
   }

   void RepeatingEditor::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      if(text != nullptr)
         return;
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      add_label(parent, sizer);
      text = new MyTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
         wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
      row->Add(text, 1, wxEXPAND, 10);
      // For a read-only setting button stays null, which enable, on_button and on_set_focus allow
      // for.
      if(!setting->get_read_only())
      {
         row->Add(3, 3);
         button = new MyButton(parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
            wxDefaultValidator, "button");
         row->Add(button, 0, 0, 0);
      }
      sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
   }

   void RepeatingEditor::show_value()
   {
      if(text == nullptr)
         return;
      // Asked before SetValue replaces the text, so that the reader's place can be restored below.
      int const line = scrolled_line(*text);
      // the levels' passwords are shown as stars, as everywhere else
      Qel::OStrAscStream value;
      format_setting_masked(*setting, value, true);
      wxString const shown = make_wxString(value.str());
      // Equal text is left alone, which keeps the selection and saves refitting the height.
      if(text->GetValue() != shown)
      {
         text->SetValue(shown);
         fit_height_to_lines(*text);
         scroll_to_line(*text, line);
      }
   }

   void RepeatingEditor::set_focus()
   {
      if(text != nullptr)
         text->SetFocus();
   }

   void RepeatingEditor::enable(bool enabled)
   {
      if(text != nullptr)
         text->Enable(enabled);
      if(button != nullptr)
         button->Enable(enabled);
   }

   void RepeatingEditor::edit_levels()
   {
      Qel::SharedPtr<Qel::Prydon::Setting> copy(new Qel::Prydon::Setting(*setting));
      copy->clear_changed();
      ModalCounter counter;
      // The cast is checked at run time and may give null; the button's parent then serves, and
      // button is set here because on_button has just tested it.
      wxWindow *parent = dynamic_cast<wxWindow *>(panel);
      if(parent == nullptr)
         parent = button->GetParent();
      DlgRepeatingLevels dialog(parent, copy);
      dialog.set_modal_runner(modal_runner);
      int result = wxID_CANCEL;
      {
         // The block ends the pause as soon as the dialog returns, before its result is used.
         AutoRefreshPause pause(*panel);
         dialog.Centre(wxBOTH);
         result = run_modal(modal_runner, dialog);
      }
      // Any other way out drops the copy and leaves the setting as it was.
      if(result != wxID_OK)
         return;
      setting->copy(*copy);
      show_value();
      set_status(wxEmptyString, false, true);
   }

   void RepeatingEditor::on_button(wxCommandEvent &event)
   {
      if(button == nullptr || event.GetId() != button->GetId())
      {
         event.Skip();
         return;
      }
      edit_levels();
   }

   void RepeatingEditor::on_set_focus(wxCommandEvent &event)
   {
      bool const ours = (text != nullptr && event.GetId() == text->GetId()) ||
         (button != nullptr && event.GetId() == button->GetId());
      if(!ours)
      {
         event.Skip();
         return;
      }
      panel->select_editor_name(this);
      show_focus_help(false);
   }
}
