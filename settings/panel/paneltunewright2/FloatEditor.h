#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_FLOATEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_FLOATEDITOR_H

#include "settings/panel/paneltunewright2/TextFieldEditorBase.h"

class MyTextCtrl;

namespace PanelTunewright2
{
   // Edits a float or double component as text in the user's locale. A
   // text that holds no number is refused (the component keeps its value);
   // "INF", "-INF" and "NAN", which it shows for those values, still read.
   class FloatEditor: public TextFieldEditorBase
   {
   public:
      FloatEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      MyTextCtrl *get_text() const;

   protected:
      MyTextCtrl *make_control(wxWindow *parent) override;
      wxString value_text() override;
      void store() override;

   private:
      // The value as the editor shows it, with the component's digits.
      wxString float_text(double value);
   };
}

#endif
