#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_SSIDEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_SSIDEDITOR_H

#include "settings/panel/paneltunewright2/CompEditorBase.h"

class DlgPrydonSsid;
class MyButton;
class MyTextCtrl;

namespace PanelTunewright2
{
   // Edits a wireless network name: typed (at most 32 characters, stored at
   // each change) or picked from the networks the device sees through the
   // survey dialog that its "..." button opens.
   class SsidEditor: public CompEditorBase
   {
   public:
      static constexpr int max_name_length = 32;

      SsidEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void show_value() override;
      void set_focus() override;
      void enable(bool enabled) override;

      MyTextCtrl *get_text() const
      { return text; }
      MyButton *get_pick_button() const
      { return pick_button; }

   protected:
      // Shows the survey dialog modally; its result.
      virtual int show_survey(DlgPrydonSsid &dialog);

   private:
      void on_text_changed(wxCommandEvent &event);
      void on_button(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);
      void pick();

      MyTextCtrl *text;
      MyButton *pick_button;
      bool updating;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
