#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_REPEATINGEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_REPEATINGEDITOR_H

#include "settings/panel/ModalRunner.h"
#include "settings/panel/paneltunewright2/CompEditorBase.h"

class MyButton;
class MyTextCtrl;

namespace PanelTunewright2
{
   // Shows a repeated setting, level after level, as read-only text (secrets
   // masked); its "..." button edits the levels on a copy in the levels
   // dialog, and only that dialog's OK changes the setting. A read-only
   // setting has no button.
   class RepeatingEditor: public CompEditorBase
   {
   public:
      RepeatingEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void show_value() override;
      void set_focus() override;
      void enable(bool enabled) override;

      MyTextCtrl *get_text() const
      { return text; }
      MyButton *get_button() const
      { return button; }

      // For the levels dialog and the level dialogs it opens.
      void set_modal_runner(ModalRunner runner)
      { modal_runner = std::move(runner); }

   private:
      void on_button(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);
      void edit_levels();

      MyTextCtrl *text;
      MyButton *button;
      ModalRunner modal_runner;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
