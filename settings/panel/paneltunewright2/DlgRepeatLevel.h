#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_DLGREPEATLEVEL_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_DLGREPEATLEVEL_H

#include "settings/panel/paneltunewright2/TunewrightBase.h"

#include "settings/model/Setting.h"

#include "core/SharedPtr.h"

#include <wx/dialog.h>

#include <cstdint>

class MyButton;
class MyLinkedHtmlWindow;
class wxSizer;

namespace PanelTunewright2
{
   class SettingsPanel;

   // Edits, in place, a setting that holds one level of a repeated setting,
   // with the panel's ordinary editors on one page. It stands in for the
   // panel towards them: no manager, no timed refresh, no enable
   // expressions (every component stays enabled), no rule messages. Modal;
   // GUI thread only.
   class DlgRepeatLevel: public wxDialog, public TunewrightBase
   {
   public:
      // The editor of the component at focus_pos gets the focus.
      DlgRepeatLevel(wxWindow *parent, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_, std::uint32_t focus_pos);
      ~DlgRepeatLevel() override;

      void show_help(Qel::StrAsc const &text, bool is_url) override;
      void select_editor_name(CompEditorBase *editor) override;
      void on_editor_changed(CompEditorBase *editor) override;
      bool can_commit() override;
      void make_editor(Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp, std::int32_t comp_pos) override;
      void check_enabled() override;

      Qel::SharedPtr<Qel::Prydon::Setting> const &get_setting() const
      { return setting; }
      SettingsPanel *get_page() const
      { return page; }
      MyLinkedHtmlWindow *get_help() const
      { return help; }
      MyButton *get_ok_button() const
      { return ok_button; }
      MyButton *get_cancel_button() const
      { return cancel_button; }

   private:
      void on_ok(wxCommandEvent &event);
      void on_cancel(wxCommandEvent &event);

      Qel::SharedPtr<Qel::Prydon::Setting> setting;
      SettingsPanel *page;
      MyLinkedHtmlWindow *help;
      MyButton *ok_button;
      MyButton *cancel_button;

      wxDECLARE_EVENT_TABLE();
   };

   // What both level dialogs share: their style, their help pane below the
   // main part, and what it shows: a text, or a help file that exists.
   inline constexpr long level_dialog_style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;
   MyLinkedHtmlWindow *add_help_pane(wxWindow *parent, wxSizer *sizer);
   void show_level_help(MyLinkedHtmlWindow &help, Qel::StrAsc const &text, bool is_url);
}

#endif
