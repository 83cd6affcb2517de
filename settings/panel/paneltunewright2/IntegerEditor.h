#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_INTEGEREDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_INTEGEREDITOR_H

#include "settings/panel/paneltunewright2/CompEditorBase.h"

class MySpinCtrl;

namespace PanelTunewright2
{
   // Edits an integer or bit-field component in a spin control over the
   // component's range (cut to the signed 32-bit one), storing every value
   // the spin control accepts.
   class IntegerEditor: public CompEditorBase
   {
   public:
      IntegerEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void show_value() override;
      void set_focus() override;
      void enable(bool enabled) override;

      MySpinCtrl *get_spin() const
      { return spin; }

   private:
      void on_text_changed(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);

      MySpinCtrl *spin;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
