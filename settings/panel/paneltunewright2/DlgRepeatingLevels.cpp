/*
 * Shows a repeated setting as a grid, one row per level and one column per component of the
 * description, and changes its levels. The setting keeps its components in one flat run, so row
 * and column come from dividing an index by the components per level. Add and edit open a level
 * dialog on a scratch setting and copy the result back only on OK; edit and delete take their
 * level from the grid cursor. After a change fill_grid rewrites the cells and resets the button
 * limits, and those button states decide whether a key or a double click is obeyed.
 */
#include "settings/panel/paneltunewright2/DlgRepeatingLevels.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/logic/MaskedSetting.h"
#include "settings/panel/paneltunewright2/DlgRepeatLevel.h"

#include "core/Trace.h"
#include "core/wx/OwxStringStream.h"

#include <wx/accel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <exception>

namespace PanelTunewright2
{
   // Accelerator keys arrive as menu commands carrying the button ids, so each of the three
   // commands is routed from both kinds of event to one handler.
   wxBEGIN_EVENT_TABLE(DlgRepeatingLevels, wxDialog)
      EVT_BUTTON(DlgRepeatingLevels::id_add, DlgRepeatingLevels::on_add)
      EVT_BUTTON(DlgRepeatingLevels::id_edit, DlgRepeatingLevels::on_edit)
      EVT_BUTTON(DlgRepeatingLevels::id_delete, DlgRepeatingLevels::on_delete)
      EVT_MENU(DlgRepeatingLevels::id_add, DlgRepeatingLevels::on_add)
      EVT_MENU(DlgRepeatingLevels::id_edit, DlgRepeatingLevels::on_edit)
      EVT_MENU(DlgRepeatingLevels::id_delete, DlgRepeatingLevels::on_delete)
      EVT_BUTTON(wxID_OK, DlgRepeatingLevels::on_ok)
      EVT_BUTTON(wxID_CANCEL, DlgRepeatingLevels::on_cancel)
      EVT_GRID_CMD_SELECT_CELL(DlgRepeatingLevels::id_grid, DlgRepeatingLevels::on_select_cell)
      EVT_GRID_CMD_CELL_LEFT_DCLICK(DlgRepeatingLevels::id_grid, DlgRepeatingLevels::on_cell_dclick)
   wxEND_EVENT_TABLE()

   DlgRepeatingLevels::DlgRepeatingLevels(wxWindow *parent, Qel::SharedPtr<Qel::Prydon::Setting> const &setting_):
      wxDialog(parent, wxID_ANY, make_wxString(setting_->get_desc()->get_name()), wxDefaultPosition, wxDefaultSize,
         level_dialog_style, "dialog"),
      setting(setting_)
   {
      auto const desc = setting->get_desc();
      auto *main = new wxBoxSizer(wxVERTICAL);
      grid = new MyGrid(this, id_grid, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxWANTS_CHARS, "panel");
      grid->CreateGrid(0, static_cast<int>(desc->comps_size()), wxGrid::wxGridSelectCells);
      grid->EnableEditing(false);
      grid->HideRowLabels();
      grid->SetSelectionMode(wxGrid::wxGridSelectRows);
      int column = 0;
      for(auto it = desc->comps_begin(); it != desc->comps_end(); ++it)
         grid->SetColLabelValue(column++, make_wxString((*it)->get_name()));
      main->Add(grid, 2, wxEXPAND | wxALL, 10);
      main->SetItemMinSize(grid, 400, 300);

      help = add_help_pane(this, main);

      auto *buttons = new wxBoxSizer(wxHORIZONTAL);
      auto make_button = [this](wxWindowID id, wxString const &caption) {
         return new MyButton(this, id, caption, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
      };
      ok_button = make_button(wxID_OK, common_string(common_strings::ok));
      cancel_button = make_button(wxID_CANCEL, common_string(common_strings::cancel));
      edit_button = make_button(id_edit, common_string(LevelStrings::edit));
      add_button = make_button(id_add, common_string(LevelStrings::add));
      delete_button = make_button(id_delete, common_string(LevelStrings::remove));
      buttons->Add(ok_button, 0);
      buttons->Add(10, 10);
      buttons->Add(cancel_button, 0);
      buttons->Add(10, 10);
      buttons->AddStretchSpacer(1);
      buttons->Add(edit_button, 0);
      buttons->Add(10, 10);
      buttons->Add(add_button, 0);
      buttons->Add(10, 10);
      buttons->Add(delete_button, 0);
      main->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

      SetSizerAndFit(main);
      // fill_grid enables and disables the command buttons, so it can run only once they exist.
      fill_grid();

      wxAcceleratorEntry keys[3];
      keys[0].Set(wxACCEL_NORMAL, WXK_RETURN, id_edit);
      keys[1].Set(wxACCEL_NORMAL, WXK_INSERT, id_add);
      keys[2].Set(wxACCEL_NORMAL, WXK_DELETE, id_delete);
      SetAcceleratorTable(wxAcceleratorTable(3, keys));
   }

   std::uint32_t DlgRepeatingLevels::comps_per_level() const
   { return setting->get_desc()->comps_size(); }

   // level is written only when the result is true. The row is -1 while the grid has no cursor,
   // and the upper bound is the setting's own level count, not the number of grid rows.
   bool DlgRepeatingLevels::cursor_level(std::uint32_t &level) const
   {
      int const row = grid->GetGridCursorRow();
      if(row < 0 || static_cast<std::uint32_t>(row) >= setting->get_levels())
         return false;
      level = static_cast<std::uint32_t>(row);
      return true;
   }

   void DlgRepeatingLevels::fill_grid()
   {
      std::uint32_t const per_level = comps_per_level();
      // A description without components counts as zero levels, which avoids a division by zero.
      // With 3 components per level and 12 in the setting there are 4 levels, and index 7 goes to
      // row 2, column 1.
      std::uint32_t const levels = per_level == 0 ? 0 : setting->comps_size() / per_level;
      int const rows = grid->GetNumberRows();
      // Rows are only added or dropped until their number fits; which ones go does not matter,
      // because the loop below rewrites the cells.
      if(rows < static_cast<int>(levels))
         grid->AppendRows(static_cast<int>(levels) - rows);
      else if(rows > static_cast<int>(levels))
         grid->DeleteRows(0, rows - static_cast<int>(levels));
      std::uint32_t index = 0;
      for(auto it = setting->comps_begin(); it != setting->comps_end() && per_level != 0; ++it, ++index)
      {
         // secrets stay hidden here as in the setting's text
         grid->SetCellValue(static_cast<int>(index / per_level), static_cast<int>(index % per_level),
            make_wxString(masked_component_text(**it)));
      }
      grid->AutoSizeRows(true);
      grid->AutoSizeColumns(true);
      auto const desc = setting->get_desc();
      // With a minimum of 1 and a maximum of 4, a list of 4 levels cannot grow and a list of 1
      // cannot shrink.
      add_button->Enable(levels < desc->get_repeat_count());
      delete_button->Enable(levels != 0 && desc->get_min_repeat_count() < levels);
      edit_button->Enable(levels != 0);
   }

   void DlgRepeatingLevels::add_level()
   {
      // The new level is typed into a separate setting that holds just that level, so Cancel
      // leaves the list untouched.
      Qel::SharedPtr<Qel::Prydon::Setting> level(new Qel::Prydon::Setting(setting->get_desc()));
      level->add_level(Qel::Prydon::Setting::at_end);
      // Declared before the dialog, the counter is destroyed after it and so covers its whole
      // life.
      ModalCounter counter;
      DlgRepeatLevel dialog(this, level, 0);
      dialog.Centre(wxBOTH);
      if(run_modal(modal_runner, dialog) != wxID_OK)
         return;
      // The new level goes in just below the cursor: on row 1 of 4 levels the position is 2.
      // Without a cursor the row is -1 and the position 0, as it is for an empty setting, and the
      // later min keeps it from passing the end.
      std::uint32_t position = 0;
      if(setting->comps_size() != 0)
         position = static_cast<std::uint32_t>(std::max(grid->GetGridCursorRow(), -1) + 1);
      position = std::min(position, setting->get_levels());
      setting->add_level(position);
      setting->copy_level(*level, position, 0);
      fill_grid();
   }

   void DlgRepeatingLevels::edit_level()
   {
      std::uint32_t row;
      if(setting->comps_size() == 0 || !cursor_level(row))
         return;
      int const column = std::max(grid->GetGridCursorCol(), 0);
      // The scratch setting holds only the chosen level, as its level 0, which is why copy_level
      // below reads from 0 and writes to row.
      Qel::SharedPtr<Qel::Prydon::Setting> level(new Qel::Prydon::Setting(*setting, row));
      level->clear_changed();
      ModalCounter counter;
      DlgRepeatLevel dialog(this, level, static_cast<std::uint32_t>(column));
      dialog.Centre(wxBOTH);
      if(run_modal(modal_runner, dialog) != wxID_OK)
         return;
      setting->copy_level(*level, row, 0);
      fill_grid();
   }

   void DlgRepeatingLevels::delete_level()
   {
      std::uint32_t row;
      if(setting->comps_size() == 0 || !cursor_level(row))
         return;
      // The level goes at once, without a question. The minimum count is not looked at here;
      // on_delete enforces it through the button's state.
      setting->remove_level(row);
      fill_grid();
   }

   // The keys give the buttons' commands even while a button is disabled;
   // its limit holds for them as well.
   void DlgRepeatingLevels::on_add(wxCommandEvent &)
   {
      if(add_button->IsEnabled())
         add_level();
   }

   void DlgRepeatingLevels::on_edit(wxCommandEvent &)
   {
      if(edit_button->IsEnabled())
         edit_level();
   }

   void DlgRepeatingLevels::on_delete(wxCommandEvent &)
   {
      if(delete_button->IsEnabled())
         delete_level();
   }

   void DlgRepeatingLevels::on_ok(wxCommandEvent &)
   { finish_dialog(*this, wxID_OK); }

   void DlgRepeatingLevels::on_cancel(wxCommandEvent &)
   { finish_dialog(*this, wxID_CANCEL); }

   void DlgRepeatingLevels::on_select_cell(wxGridEvent &event)
   {
      try
      {
         // The index is formed in 64 bits so that a large row cannot wrap round to a valid one.
         // Negative coordinates are raised to 0 only for the arithmetic; the test below still
         // rejects them. Row 2, column 1 with 3 components per level gives 7, the reverse of the
         // split in fill_grid.
         std::uint64_t const index =
            std::uint64_t(std::max(event.GetRow(), 0)) * comps_per_level() + std::uint64_t(std::max(event.GetCol(), 0));
         if(event.GetRow() >= 0 && event.GetCol() >= 0 && index < setting->comps_size())
         {
            auto const comp = setting->get_comp(static_cast<std::uint32_t>(index));
            show_level_help(*help, comp->get_description(), comp->description_is_url());
         }
      }
      catch(std::exception &e)
      {
         // help that cannot be shown leaves the pane as it was
         Qel::trace("level help not shown: %s", e.what());
      }
      // Skipping the event lets the grid carry on with its own handling of the selection.
      event.Skip();
   }

   void DlgRepeatingLevels::on_cell_dclick(wxGridEvent &event)
   {
      // the cell clicked is the one edited
      if(event.GetRow() >= 0 && event.GetCol() >= 0)
         grid->SetGridCursor(event.GetRow(), event.GetCol());
      if(edit_button->IsEnabled())
         edit_level();
   }
}
