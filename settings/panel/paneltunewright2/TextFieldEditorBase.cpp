/*
 * Drives a single text field whose creation, display text and storing are left to the derived
 * class. show_value writes the result of value_text into the field, and on_text_changed calls
 * store for changes made while updating is not set. An exception from store becomes the status
 * instead of leaving the event handler.
 */
#include "settings/panel/paneltunewright2/TextFieldEditorBase.h"

#include "settings/panel/MyTextCtrl.h"

#include <wx/sizer.h>

namespace PanelTunewright2
{
   wxBEGIN_EVENT_TABLE(TextFieldEditorBase, CompEditorBase)
      EVT_TEXT(wxID_ANY, TextFieldEditorBase::on_text_changed)
      EVT_COMMAND(wxID_ANY, wxEVT_COMMAND_SET_FOCUS, TextFieldEditorBase::on_set_focus)
   wxEND_EVENT_TABLE()

   TextFieldEditorBase::TextFieldEditorBase(TunewrightBase *panel_,
      Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_):
      CompEditorBase(panel_, setting_, comp_, comp_pos_),
      updating(false),
      control(nullptr)
   { }

   // Drops the pointer only; create_controls will then ask make_control for a new field.
   void TextFieldEditorBase::release_controls()
   {
      control = nullptr;
   }

   void TextFieldEditorBase::create_controls(wxWindow *parent, wxSizer *sizer)
   {
      if(control != nullptr)
         return;
      add_label(parent, sizer);
      control = make_control(parent);
      sizer->Add(control, 0, wxLEFT | wxRIGHT, 10);
   }

   void TextFieldEditorBase::show_value()
   {
      if(control == nullptr)
         return;
      // Fetched before the flag goes up, so that an exception from value_text cannot leave
      // updating set.
      wxString const text = value_text();
      updating = true;
      control->SetValue(text);
      updating = false;
   }

   void TextFieldEditorBase::set_focus()
   {
      if(control != nullptr)
         control->SetFocus();
   }

   void TextFieldEditorBase::enable(bool enabled)
   {
      if(control != nullptr)
         control->Enable(enabled);
   }

   void TextFieldEditorBase::on_text_changed(wxCommandEvent &event)
   {
      if(control == nullptr || event.GetId() != control->GetId())
      {
         event.Skip();
         return;
      }
      // The event comes from show_value's own SetValue; storing it would parse the displayed value
      // back.
      if(updating)
         return;
      try
      {
         store();
         set_status(wxEmptyString, false, true);
      }
      catch(std::exception &e)
      {
         report_failure(e);
      }
   }

   void TextFieldEditorBase::on_set_focus(wxCommandEvent &event)
   {
      if(control == nullptr || event.GetId() != control->GetId())
      {
         event.Skip();
         return;
      }
      show_focus_help();
   }
}
