#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_STRINGEDITOR_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_STRINGEDITOR_H

#include "settings/panel/paneltunewright2/CompEditorBase.h"

class MyButton;
class MyTextCtrl;

namespace PanelTunewright2
{
   // Edits a string component (limited to its length, on several lines when
   // asked, masked with a confirmation field for a password, with a "..."
   // button that reads a file when asked), shows every read-only component
   // of the simple types, and a whole setting as one text. Each change of
   // the text is parsed and reported at once.
   class StringEditor: public CompEditorBase
   {
   public:
      StringEditor(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void show_value() override;
      void set_focus() override;
      void enable(bool enabled) override;

      MyTextCtrl *get_text() const
      { return text; }
      MyTextCtrl *get_confirm() const
      { return confirm; }
      MyButton *get_browse_button() const
      { return browse_button; }
      bool get_multi_line() const
      { return multi_line; }

   private:
      void on_text_changed(wxCommandEvent &event);
      void on_button(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);
      // The whole setting's text stands in the field, secrets masked.
      bool shows_whole_setting() const;

      MyTextCtrl *text;
      MyTextCtrl *confirm;
      MyButton *browse_button;
      bool updating;
      bool multi_line;

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
