// The main window's Edit and View commands: Copy, Find and the view
// settings that every open table and text view follows.
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/wx/Guarded.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MDITextForm.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/TextClipboard.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/chart/wx/WxPainter.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TSelectionSummaryForm.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"


#include <algorithm>
#include <memory>

namespace Plotwell
{
   namespace
   {
      // The file types that have header rows to show.
      bool HasHeaderRows(TViewFileType type) noexcept
      {
         // The range test depends on the order of the enumerators: a type added between ftTOA5 and
         // ftQELXML counts as having header rows, while one added outside must be named here, as
         // ftTWDB is.
         return (type >= ftTOA5 && type <= ftQELXML) || type == ftTWDB;
      }

      TTableFont TableFontOf(wxFont const &font, std::int32_t color)
      {
         // A wxFont carries no colour, so the caller supplies it. Weights above bold are stored as
         // plain bold, and lighter ones, medium included, as not bold.
         TTableFont table;
         table.Name = font.GetFaceName().utf8_string();
         table.Size = font.GetPointSize();
         table.Bold = font.GetWeight() >= wxFONTWEIGHT_BOLD;
         table.Italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
         table.Color = color;
         return table;
      }

      // Restores on every way out what WithFloatingWindowsAside took away.
      struct TFloatingAside
      {
         // The defaults mean that nothing was taken away, so the destructor then does nothing.
         iViewController *Controller = nullptr;
         iGraphForm *Graph = nullptr;
         bool Tables = false;
         ~TFloatingAside()
         {
            // This is a toggle, not a set: it brings the tables back on top provided the work left
            // the setting off. Tables is true just when WithFloatingWindowsAside had switched it
            // off.
            if(Tables && Controller != nullptr)
               Controller->ToggleTableStayOnTop();
            if(Graph != nullptr)
               Graph->SetStayOnTop(true);
         }
      };
   }

   void TMainForm::BindFindDialog()
   {
      // "&Find" follows the window that was active when the Edit menu last opened.
      Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
         // FindItem searches the whole menu bar, so comparing the menus below keeps the opening of
         // any other menu from changing the item.
         wxMenuItem *const find = GetMenuBar()->FindItem(idFind);
         if(find != nullptr && event.GetMenu() == find->GetMenu())
         {
            TViewForm *const active = ActiveViewForm();
            find->Enable(active != nullptr && active->Kind() == TWindowKind::Table);
         }
         // Skipping lets the other handlers of the menu event run as well.
         event.Skip();
      });
      auto find = [this](wxFindDialogEvent &event) {
         // One handler serves both Find and Find Next. Where a search continues is kept in
         // FLastFoundCol and the grid, not in the event.
         TFindOptions options;
         options.Text = event.GetFindString().utf8_string();
         int const flags = event.GetFlags();
         options.Down = (flags & wxFR_DOWN) != 0;
         options.WholeWord = (flags & wxFR_WHOLEWORD) != 0;
         options.MatchCase = (flags & wxFR_MATCHCASE) != 0;
         Guarded([this, &options] { OnFind(options); });
      };
      Bind(wxEVT_FIND, find);
      Bind(wxEVT_FIND_NEXT, find);
      Bind(wxEVT_FIND_CLOSE, [this](wxFindDialogEvent &) {
         // The member is cleared before the dialog is destroyed, so that a later Find1Click opens
         // a new dialog and doesn't raise a dying one.
         if(FFindDialog != nullptr)
            std::exchange(FFindDialog, nullptr)->Destroy();
         OnFindDialogClose();
      });
   }

   std::vector<TMDIChild *> TMainForm::TableWindows() const
   {
      std::vector<TMDIChild *> tables;
      // The result is a snapshot in tab order, empty when there is no notebook. Tables that are
      // already closing are left out, so setting changes don't reach a window on its way down.
      if(wxAuiNotebook *const book = GetNotebook())
         for(std::size_t i = 0; i < book->GetPageCount(); ++i)
            if(auto *const table = dynamic_cast<TMDIChild *>(book->GetPage(i)); table != nullptr && !table->Closing())
               tables.push_back(table);
      return tables;
   }

   std::vector<TMDITextForm *> TMainForm::TextViews() const
   {
      std::vector<TMDITextForm *> views;
      if(wxAuiNotebook *const book = GetNotebook())
         for(std::size_t i = 0; i < book->GetPageCount(); ++i)
            if(auto *const view = dynamic_cast<TMDITextForm *>(book->GetPage(i)))
               views.push_back(view);
      return views;
   }

   void TMainForm::WithFloatingWindowsAside(std::function<void()> const &work)
   {
      // Declared ahead of the work, so its destructor puts the windows back even when the work
      // throws.
      TFloatingAside aside;
      aside.Controller = FController;
      if(FController != nullptr)
      {
         iBaseGraphModel *const model = FController->GetGraphModel();
         // The graph form is remembered just when stay-on-top is on; otherwise the destructor
         // would raise a form that was not on top before.
         if(model != nullptr && FController->GetStayOnTop())
            aside.Graph = model->GetGraphForm();
         if(aside.Graph != nullptr)
            aside.Graph->SetStayOnTop(false);
         aside.Tables = FController->GetTableStayOnTop();
         if(aside.Tables)
            FController->ToggleTableStayOnTop();
      }
      // The work runs even without a controller, and it finishes before this method returns, so
      // callers may capture their locals by reference.
      work();
   }

   void TMainForm::CopyButtonClick()
   {
      TViewForm *const form = ActiveViewForm();
      if(auto *const table = dynamic_cast<TMDIChild *>(form))
         table->CopySelectionsToClipboard();
      else if(auto *const text = dynamic_cast<TMDITextForm *>(form))
      {
         wxString const selected = text->TextMemo->GetStringSelection();
         // An empty selection leaves the clipboard's contents alone.
         if(!selected.empty())
            if(iTextClipboard *const clipboard = TextClipboard())
               clipboard->SetText(selected.utf8_string());
      }
   }

   void TMainForm::Find1Click()
   {
      if(dynamic_cast<TMDIChild *>(ActiveViewForm()) == nullptr)
         return;
      // These are reset even when the dialog is already open, so choosing Find again begins a new
      // search. The -1 says that no column has been found yet.
      FSearchCancelled = false;
      FLastFoundCol = -1;
      if(FFindDialog != nullptr)
      {
         FFindDialog->Raise();
         return;
      }
      FFindDialog = Chart::DialogRunner::Find(this, FFindData, "Find");
   }

   void TMainForm::OnFind(TFindOptions const &options)
   {
      // The table is looked up at each search, because the dialog stays open while the user may
      // switch windows: the search goes to whichever table is active now.
      auto *const table = dynamic_cast<TMDIChild *>(ActiveViewForm());
      if(table == nullptr || table->QelViewGrid == nullptr || table->GetViewFile() == nullptr)
         return;
      TQelViewGrid &grid = *table->QelViewGrid;
      ViewGridModel const &model = grid.Model();
      TFindStart start;
      // The search starts at the record under the top of the selection. Records are counted from 1
      // here, so a row that maps to record 0 starts the search at 1.
      start.Row = std::max<std::uint32_t>(model.RecordOfGridRow(grid.Selection().Top), 1);
      start.LastFoundCol = FLastFoundCol;
      std::optional<TFindHit> const hit = FindInFile(*table->GetViewFile(), start, options);
      // A miss returns before anything is changed: the previous mark, the scroll position and
      // FLastFoundCol stay.
      if(!hit)
         return;
      // Grid rows are 64-bit in the model but 32-bit in the grid, so a hit on row 3,000,000,000
      // scrolls to 2,147,483,647. The found point below takes the record number itself, without
      // this limit.
      grid.SetTopRow(static_cast<std::int32_t>(std::min<std::int64_t>(model.GridRowOfRecord(hit->Row), INT32_MAX)));
      grid.SetFoundPoint(hit->Row, static_cast<std::uint32_t>(hit->Column));
      grid.SetPointFound(true);
      // The next search receives this column in its start, so it can go on past this hit.
      FLastFoundCol = hit->Column;
      grid.Refresh(false);
   }

   void TMainForm::OnFindDialogClose()
   {
      FSearchCancelled = true;
      // The mark is removed from the table that is active at closing time, which need not be the
      // one searched last.
      if(auto *const table = dynamic_cast<TMDIChild *>(ActiveViewForm()); table != nullptr && table->QelViewGrid)
      {
         table->QelViewGrid->SetPointFound(false);
         table->QelViewGrid->Refresh(false);
      }
   }

   void TMainForm::AutosizeColumns1Click()
   {
      if(auto *const table = dynamic_cast<TMDIChild *>(ActiveViewForm()); table != nullptr && table->QelViewGrid)
         table->QelViewGrid->ColumnAutoSize();
      UpdateCommands();
   }

   void TMainForm::ShowFullHeaderMenuItemClick()
   {
      if(FController == nullptr)
         return;
      // The new value is worked out before the controller is changed, and the same value then goes
      // to the menu and the tables, so they agree.
      bool const on = !FController->GetShowHeader();
      Check(idShowFullHeader, on);
      FController->SetShowHeader(on);
      for(TMDIChild *const table: TableWindows())
      {
         iViewFile *const file = table->GetViewFile();
         if(file == nullptr || !HasHeaderRows(file->GetFileType()) || table->QelViewGrid == nullptr)
            continue;
         // Read before SetGridShowHeader: afterwards the grid would already match, and the
         // bookmarks would not be moved.
         bool const changes = table->QelViewGrid->GetShowHeader() != on;
         table->SetGridShowHeader(on);
         // The bookmarks stay with their records.
         if(changes)
            table->ViewGridTrack->OffsetBookmarks(on ? 2 : -2);
      }
      UpdateCommands();
   }

   void TMainForm::RowShadingMenuItemClick()
   {
      if(FController == nullptr)
         return;
      // The windows follow the controller's news (232).
      FController->SetRowShading(!FController->GetRowShading());
      // The check mark is read back from the controller, so it shows the state that was actually
      // taken.
      Check(idRowShading, FController->GetRowShading());
   }

   void TMainForm::LockTimeStampColumnMenuItemClick()
   {
      if(FController == nullptr)
         return;
      bool const on = !FController->GetLockTimeStamp();
      Check(idLockTimeStamp, on);
      FController->SetLockTimeStamp(on);
      for(TMDIChild *const table: TableWindows())
      {
         iViewFile *const file = table->GetViewFile();
         // The conditional covers the whole && chain: one fixed column when locking is on and the
         // file has a time stamp, otherwise 0, also for a window without a file.
         table->SetGridFixedCols(on && file != nullptr && file->GetHasTimeStamp() ? 1 : 0);
      }
      UpdateCommands();
   }

   void TMainForm::ViewFileInfoMenuItemClick()
   {
      auto *const table = dynamic_cast<TMDIChild *>(ActiveViewForm());
      if(table == nullptr || table->GetViewFile() == nullptr)
         return;
      WithFloatingWindowsAside([table] { ShowFileSummary(table->GetViewFile()); });
   }

   void TMainForm::KeepDataOnTop1Click()
   {
      if(FController == nullptr)
         return;
      FController->ToggleTableStayOnTop();
      // Read after the toggle, so the menu shows the resulting state.
      Check(idKeepDataOnTop, FController->GetTableStayOnTop());
   }

   void TMainForm::BackgroundColor1Click()
   {
      if(FController == nullptr)
         return;
      auto *const active = dynamic_cast<TMDIChild *>(ActiveViewForm());
      // The dialog opens on the active table's own colour, and on the stored one when no table
      // with a grid is active.
      TColor const initial =
         active != nullptr && active->QelViewGrid != nullptr ? active->QelViewGrid->GetGridColor()
                                                             : FController->GetBackgroundColor();
      WithFloatingWindowsAside([this, initial] {
         std::optional<wxColour> const chosen = Chart::DialogRunner::PickColour(this, Chart::WxColour(initial));
         if(!chosen)
            return;
         // 0x00BBGGRR, as the settings keep colours.
         auto const color = static_cast<TColor>(chosen->GetRGB());
         // The setting is stored as well as applied to the open windows. Pure red, for example, is
         // 0x000000FF in this form. A cancelled dialog leaves the lambda earlier, so nothing
         // changes, though UpdateCommands still runs.
         FController->SetBackgroundColor(color);
         for(TMDIChild *const table: TableWindows())
            if(table->QelViewGrid != nullptr)
               table->QelViewGrid->SetGridColor(color);
         for(TMDITextForm *const view: TextViews())
         {
            // Text views take the wxColour itself, without the conversion to TColor that the grids
            // need.
            view->TextMemo->SetBackgroundColour(*chosen);
            view->TextMemo->Refresh();
         }
      });
      UpdateCommands();
   }

   void TMainForm::Font1Click()
   {
      if(FController == nullptr)
         return;
      std::shared_ptr<TTableFont> const stored = FController->GetFont();
      // A copy, with defaults when no font is stored. Its colour is still needed after the dialog,
      // when the controller's font is replaced.
      TTableFont const old = stored ? *stored : TTableFont{};
      auto *const active = dynamic_cast<TMDIChild *>(ActiveViewForm());
      Chart::FontSpec spec;
      spec.Name = old.Name;
      spec.Size = old.Size;
      spec.Bold = old.Bold;
      spec.Italic = old.Italic;
      wxFont const initial = active != nullptr && active->QelViewGrid != nullptr ? active->QelViewGrid->GetFont()
                                                                                 : Chart::WxFont(spec);
      WithFloatingWindowsAside([this, &initial, &old] {
         std::optional<wxFont> const chosen = Chart::DialogRunner::PickFont(this, initial);
         // A font that wx could not create is treated like a cancelled dialog.
         if(!chosen || !chosen->IsOk())
            return;
         // The old text colour is carried over, because the chosen wxFont has none and the choice
         // would otherwise lose it.
         FController->SetFont(std::make_shared<TTableFont>(TableFontOf(*chosen, old.Color)));
         for(TMDIChild *const table: TableWindows())
         {
            TQelViewGrid *const grid = table->QelViewGrid;
            if(grid == nullptr)
               continue;
            grid->SetFont(*chosen);
            // Column widths depend on the font, so they are fitted again after it is set.
            grid->ColumnAutoSize();
         }
         for(TMDITextForm *const view: TextViews())
            view->TextMemo->SetFont(*chosen);
      });
      UpdateCommands();
   }
}
