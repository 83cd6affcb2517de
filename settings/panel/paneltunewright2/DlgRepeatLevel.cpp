/*
 * Builds one editor per component of a setting, puts them on the dialog's event handler chain and
 * lets them write straight into that setting. Edits land as they are made, so OK and Cancel only
 * choose the return code and the caller decides what to keep. Editors report back through
 * on_editor_changed, which turns the OK button on or off by asking can_commit. The destructor
 * takes the chain apart before the windows go. The two free help functions serve the dialog that
 * lists the levels as well.
 */
#include "settings/panel/paneltunewright2/DlgRepeatLevel.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/ModalRunner.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/paneltunewright2/CompEditorBase.h"
#include "settings/panel/paneltunewright2/SettingsPanel.h"
#include "settings/panel/paneltunewright2/MakeEditor.h"

#include "core/wx/OwxStringStream.h"

#include <wx/filename.h>
#include <wx/sizer.h>

namespace PanelTunewright2
{
   wxBEGIN_EVENT_TABLE(DlgRepeatLevel, wxDialog)
      EVT_BUTTON(wxID_OK, DlgRepeatLevel::on_ok)
      EVT_BUTTON(wxID_CANCEL, DlgRepeatLevel::on_cancel)
   wxEND_EVENT_TABLE()

   DlgRepeatLevel::DlgRepeatLevel(
      wxWindow *parent, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_, std::uint32_t focus_pos):
      wxDialog(parent, wxID_ANY, make_wxString(setting_->get_desc()->get_name()), wxDefaultPosition, wxDefaultSize,
         level_dialog_style, "dialog"),
      setting(setting_),
      page(nullptr),
      help(nullptr),
      ok_button(nullptr),
      cancel_button(nullptr)
   {
      auto *main = new wxBoxSizer(wxVERTICAL);
      page = new SettingsPanel(this, Qel::StrAsc());
      std::int32_t position = 0;
      for(auto it = setting->comps_begin(); it != setting->comps_end(); ++it, ++position)
      {
         // make_editor may add nothing, and only the size of the list tells. position advances all
         // the same, so each editor keeps the true index of its component: with three components
         // and the second skipped, the editors hold positions 0 and 2.
         std::size_t const before = editors.size();
         make_editor(setting, *it, position);
         if(editors.size() == before)
            continue;
         Qel::SharedPtr<CompEditorBase> const &editor = editors.back();
         editor->create_controls(page, page->get_sizer());
         editor->show_value();
         page->add_editor(editor);
         // The chain takes a plain pointer and owns nothing; the editors list keeps the object
         // alive until the destructor has removed it from the chain.
         PushEventHandler(editor.get_rep());
      }
      main->Add(page, 2, wxEXPAND | wxALL, 10);
      main->SetItemMinSize(page, 400, 300);

      // show_help dereferences this pointer, so the pane is made before an editor is given the
      // focus.
      help = add_help_pane(this, main);

      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      ok_button = new MyButton(this, wxID_OK, common_string(common_strings::ok), wxDefaultPosition, wxDefaultSize, 0,
         wxDefaultValidator, "button");
      cancel_button = new MyButton(this, wxID_CANCEL, common_string(common_strings::cancel), wxDefaultPosition,
         wxDefaultSize, 0, wxDefaultValidator, "button");
      buttons->Add(ok_button, 0);
      buttons->Add(10, 10);
      buttons->Add(cancel_button, 0);
      main->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
      SetSizerAndFit(main);
      page->FitInside();

      // a skipped hidden bit field leaves the list shorter than the level
      if(focus_pos < setting->comps_size() && focus_pos < editors.size())
         editors[focus_pos]->set_focus();
   }

   DlgRepeatLevel::~DlgRepeatLevel()
   {
      // wxWidgets wants pushed handlers off the chain before their window is destroyed. Each
      // editor is removed while the list still holds it, then forgets its controls, and only after
      // that is the page cleared.
      while(!editors.empty())
      {
         RemoveEventHandler(editors.back().get_rep());
         editors.back()->release_controls();
         editors.pop_back();
      }
      page->clear();
      setting.bind(nullptr);
   }

   MyLinkedHtmlWindow *add_help_pane(wxWindow *parent, wxSizer *sizer)
   {
      auto *help = new MyLinkedHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER, "htmlwindow");
      sizer->Add(help, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
      return help;
   }

   // A url that names no existing file changes nothing: the pane goes on showing what it had.
   void show_level_help(MyLinkedHtmlWindow &help, Qel::StrAsc const &text, bool is_url)
   {
      wxString const shown = make_wxString(text);
      if(!is_url)
         help.SetPage(shown);
      else if(wxFileName::FileExists(shown))
         help.LoadFile(wxFileName(shown));
   }

   void DlgRepeatLevel::show_help(Qel::StrAsc const &text, bool is_url)
   { show_level_help(*help, text, is_url); }

   void DlgRepeatLevel::select_editor_name(CompEditorBase *)
   { }

   void DlgRepeatLevel::on_editor_changed(CompEditorBase *)
   {
      // editors may report while the dialog is still being built
      if(ok_button != nullptr)
         ok_button->Enable(can_commit());
   }

   // A level whose editor shows an error (a password that differs from its
   // confirmation) would be taken with a value the user did not confirm.
   bool DlgRepeatLevel::can_commit()
   {
      for(auto const &editor: editors)
         if(editor->get_has_error())
            return false;
      return true;
   }

   void DlgRepeatLevel::make_editor(Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
      Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos)
   { PanelTunewright2::make_editor(this, editors, setting_, comp, comp_pos); }

   void DlgRepeatLevel::check_enabled()
   { }

   void DlgRepeatLevel::on_ok(wxCommandEvent &)
   {
      // the editor's marker already says why; Enter must not get past it either
      if(!can_commit())
      {
         ok_button->Enable(false);
         return;
      }
      finish_dialog(*this, wxID_OK);
   }

   void DlgRepeatLevel::on_cancel(wxCommandEvent &)
   { finish_dialog(*this, wxID_CANCEL); }
}
