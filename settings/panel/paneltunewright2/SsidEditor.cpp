/*
 * Keeps a text field and a network name component in step. Typing runs through on_text_changed
 * into the component, which can refuse the text by throwing; show_value and pick write to the
 * field instead, with updating set so that the text event they cause is not parsed back. The
 * button leads through on_button to pick, which runs the survey dialog and, on OK, stores the
 * selected name before showing it. Both controls are created and forgotten together.
 */
#include "settings/panel/paneltunewright2/SsidEditor.h"

#include "settings/panel/DlgPrydonSsid.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyTextCtrl.h"

#include "core/wx/OwxStringStream.h"

#include <wx/sizer.h>


namespace PanelTunewright2
{
   wxBEGIN_EVENT_TABLE(SsidEditor, CompEditorBase)
      EVT_TEXT(wxID_ANY, SsidEditor::on_text_changed)
      EVT_BUTTON(wxID_ANY, SsidEditor::on_button)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, SsidEditor::on_set_focus)
   wxEND_EVENT_TABLE()

   SsidEditor::SsidEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      text(nullptr),
      pick_button(nullptr),
      updating(false)
   { }

   void SsidEditor::release_controls()
   {
      text = nullptr;
      pick_button = nullptr;
   }

   void SsidEditor::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      if(text != nullptr)
         return;
      auto *row = new wxBoxSizer(wxHORIZONTAL);
      add_label(parent, sizer);
      text = new MyTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "text");
      // Limits what can be typed; the component still judges the text at each change.
      text->SetMaxLength(max_name_length);
      row->Add(text, 1, wxEXPAND, 10);
      pick_button = new MyButton(parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
         wxDefaultValidator, "button");
      row->Add(3, 3);
      row->Add(pick_button, 0, 0);
      sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
   }

   void SsidEditor::show_value()
   {
      if(text == nullptr)
         return;
      wxString const value = make_wxString(component().format_str());
      // SetValue sends a text event before it returns, so the flag has to be up around it for
      // on_text_changed to ignore that event.
      updating = true;
      // Rewriting an equal text would move the caret while somebody types.
      if(text->GetValue() != value)
         text->SetValue(value);
      updating = false;
   }

   void SsidEditor::set_focus()
   {
      if(text != nullptr)
         text->SetFocus();
   }

   void SsidEditor::enable(bool enabled)
   {
      if(text != nullptr)
         text->Enable(enabled);
      if(pick_button != nullptr)
         pick_button->Enable(enabled);
   }

   void SsidEditor::on_text_changed(wxCommandEvent &event)
   {
      if(text == nullptr || event.GetId() != text->GetId())
      {
         event.Skip();
         return;
      }
      if(updating)
         return;
      try
      {
         // When input_str throws, the status line below is skipped and report_failure runs
         // instead.
         component().input_str(make_StrAsc(text->GetValue()));
         set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e);
      }
   }

   // Virtual, so a derived class can replace the modal run and supply its own result.
   int SsidEditor::show_survey(DlgPrydonSsid &dialog)
   {
      return dialog.ShowModal();
   }

   void SsidEditor::pick()
   {
      auto manager = panel->get_manager();
      // Without a manager the dialog is not even created.
      if(manager.get_rep() == nullptr)
         return;
      DlgPrydonSsid *dialog = new DlgPrydonSsid(
         manager, comp, pick_button->GetParent(), wxID_ANY, make_wxString(comp->get_name()));
      // gone with the handler, whatever happens below
      struct Destroyer
      {
         DlgPrydonSsid *dialog;
         ~Destroyer()
         { dialog->Destroy(); }
      } destroyer{dialog};
      // Declared after destroyer, so it is gone before the dialog is destroyed; locals end in
      // reverse order.
      ModalCounter counter;
      int result = wxID_CANCEL;
      {
         AutoRefreshPause pause(*panel);
         dialog->Centre(wxBOTH);
         result = show_survey(*dialog);
      }
      if(result != wxID_OK)
         return;
      // The component comes first: if it throws, the field keeps its old text and on_button
      // catches the exception.
      component().input_str(dialog->get_selected());
      updating = true;
      if(text != nullptr)
         text->SetValue(make_wxString(dialog->get_selected()));
      updating = false;
      set_status(wxEmptyString, false, true);
   }

   void SsidEditor::on_button(wxCommandEvent &event)
   {
      if(pick_button == nullptr || event.GetId() != pick_button->GetId())
      {
         event.Skip();
         return;
      }
      try
      {
         pick();
      }
      catch(std::exception &)
      {
         // An exception between the two assignments in pick would leave the flag up, and
         // on_text_changed would then ignore all later typing.
         updating = false;
      }
   }

   void SsidEditor::on_set_focus(wxCommandEvent &event)
   {
      // Testing text covers pick_button too, as create_controls sets both and release_controls
      // clears both.
      if(text == nullptr || (event.GetId() != text->GetId() && event.GetId() != pick_button->GetId()))
      {
         event.Skip();
         return;
      }
      show_focus_help(false);
   }
}
