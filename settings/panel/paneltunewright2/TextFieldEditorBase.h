#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_TEXTFIELDEDITORBASE_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_TEXTFIELDEDITORBASE_H

#include "settings/panel/paneltunewright2/CompEditorBase.h"

class MyTextCtrl;

namespace PanelTunewright2
{
   // What the editors of one text field below the name row share (float,
   // IPv4 and IPv6): the field, a value shown without being parsed back,
   // focus, enabling and the routing of the field's events. Every change of
   // the text is handed to store at once; a failure is shown as the status.
   class TextFieldEditorBase: public CompEditorBase
   {
   public:
      TextFieldEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void show_value() override;
      void set_focus() override;
      void enable(bool enabled) override;

   protected:
      // The new field, a child of parent.
      virtual MyTextCtrl *make_control(wxWindow *parent) = 0;
      // The component's value as the field shows it.
      virtual wxString value_text() = 0;
      // The field's text into the component; throws when it is refused.
      virtual void store() = 0;

      bool updating;
      MyTextCtrl *control;

   private:
      void on_text_changed(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
