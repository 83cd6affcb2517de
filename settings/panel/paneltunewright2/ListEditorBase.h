#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_LISTEDITORBASE_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_LISTEDITORBASE_H

#include "settings/panel/paneltunewright2/CompEditorBase.h"

class MyChoice;

namespace PanelTunewright2
{
   // What the editors that pick a value from a drop-down list share: the
   // list, its place below the name row, focus, enabling and the routing of
   // its events.
   class ListEditorBase: public CompEditorBase
   {
   public:
      ListEditorBase(TunewrightBase *panel_, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_,
         Qel::SharedPtr<Qel::Prydon::SettingComp::CompBase> const &comp_, std::int32_t comp_pos_);

      void release_controls() override;
      void create_controls(wxWindow *parent, wxSizer *sizer) override;
      void set_focus() override;
      void enable(bool enabled) override;

      MyChoice *get_choice() const
      { return choice; }

   protected:
      // The items, into the new list.
      virtual void fill() = 0;
      // The picked item into the component, and its outcome reported.
      virtual void store() = 0;

      // Whether the item's min-minor lets the component's device show it.
      bool shown_at_minor(std::uint8_t min_minor) const;
      // The list is disabled for a read-only setting or component.
      void disable_when_read_only();

      MyChoice *choice;

   private:
      void on_choice(wxCommandEvent &event);
      void on_set_focus(wxCommandEvent &event);

      wxDECLARE_EVENT_TABLE();
   };
}

#endif
