#ifndef SETTINGS_PANEL_PANELTUNEWRIGHT2_DLGREPEATINGLEVELS_H
#define SETTINGS_PANEL_PANELTUNEWRIGHT2_DLGREPEATINGLEVELS_H

#include "settings/panel/ModalRunner.h"

#include "settings/model/Setting.h"

#include "core/SharedPtr.h"

#include <wx/dialog.h>

#include <cstdint>

class MyButton;
class MyGrid;
class MyLinkedHtmlWindow;
class wxGridEvent;

namespace PanelTunewright2
{
   // Lists the levels of a repeated setting, one row each, and adds, edits
   // and deletes levels within the description's "min-repeat-count" and
   // "repeat-count". It edits, in place, the copy its caller gives it; a
   // level is edited on a copy of its own in the level dialog. Modal; GUI
   // thread only.
   class DlgRepeatingLevels: public wxDialog
   {
   public:
      enum
      {
         id_grid = 9774,
         id_add = 9775,
         id_edit = 9776,
         id_delete = 9777
      };

      DlgRepeatingLevels(wxWindow *parent, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_);

      // For the level dialogs.
      void set_modal_runner(ModalRunner runner)
      { modal_runner = std::move(runner); }

      Qel::SharedPtr<Qel::Prydon::Setting> const &get_setting() const
      { return setting; }
      MyGrid *get_grid() const
      { return grid; }
      MyLinkedHtmlWindow *get_help() const
      { return help; }
      MyButton *get_ok_button() const
      { return ok_button; }
      MyButton *get_cancel_button() const
      { return cancel_button; }
      MyButton *get_add_button() const
      { return add_button; }
      MyButton *get_edit_button() const
      { return edit_button; }
      MyButton *get_delete_button() const
      { return delete_button; }

      // The commands, as the buttons (and their keys) give them.
      void add_level();
      void edit_level();
      void delete_level();

   private:
      void on_add(wxCommandEvent &event);
      void on_edit(wxCommandEvent &event);
      void on_delete(wxCommandEvent &event);
      void on_ok(wxCommandEvent &event);
      void on_cancel(wxCommandEvent &event);
      void on_select_cell(wxGridEvent &event);
      void on_cell_dclick(wxGridEvent &event);

      // One row per level, then the buttons' limits.
      void fill_grid();
      std::uint32_t comps_per_level() const;
      // The cursor's row when it is on a level.
      bool cursor_level(std::uint32_t &level) const;

      Qel::SharedPtr<Qel::Prydon::Setting> setting;
      MyGrid *grid;
      MyLinkedHtmlWindow *help;
      MyButton *ok_button;
      MyButton *cancel_button;
      MyButton *add_button;
      MyButton *edit_button;
      MyButton *delete_button;
      ModalRunner modal_runner;

      wxDECLARE_EVENT_TABLE();
   };

   // Rows of the "common" table the level dialogs use.
   namespace LevelStrings
   {
      inline constexpr std::uint32_t add = 37;
      inline constexpr std::uint32_t remove = 38;
      inline constexpr std::uint32_t edit = 39;
   }
}

#endif
