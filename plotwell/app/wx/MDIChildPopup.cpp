// The table window's pop-up menu over its grid and the menu's commands.
#include "plotwell/app/wx/MDIChild.h"

#include "plotwell/app/ColumnFormats.h"
#include "plotwell/app/wx/Guarded.h"
#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/widgets/FormatRules.h"
#include "plotwell/widgets/wx/FormatForm.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/TRecordViewForm.h"
#include "plotwell/widgets/wx/TSelectionDefinitionForm.h"
#include "plotwell/widgets/wx/TViewGridTrack.h"

namespace Plotwell
{
   // Handles only the right button going down. The press is turned into a cell, the facts the menu
   // depends on are gathered into a state, and the menu is rebuilt from it, so item states date
   // from the press and do not change while the menu is open.
   void TMDIChild::QelViewGridMouseDown(wxMouseEvent &event)
   {
      if(event.GetEventType() != wxEVT_RIGHT_DOWN || FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      wxPoint const cell = QelViewGrid->TranslatePoint(event.GetPosition());
      ViewGridModel const &model = QelViewGrid->Model();
      // A refused press returns before anything is stored, so PopupPoint, FPopupItems and the menu
      // still belong to the last accepted press.
      if(cell.y < 0 || !TablePopupOpens(cell.y, FViewFile->GetTotalLines(), model.FixedRows()))
         return;

      TTablePopupState state;
      // The count comes from the grid's holder but the selected selection from the file, so either
      // can be present without the other.
      iSelectionHolder *const holder = model.GetSelectionHolder();
      state.SelectionCount = holder != nullptr ? static_cast<std::int32_t>(holder->GetSelections().size()) : 0;
      if(iViewSelection *const selected = FViewFile->GetSelectedSelection())
      {
         state.HasSelectedSelection = true;
         state.SelectedType = selected->GetSelectionType();
      }
      state.TotalLines = FViewFile->GetTotalLines();
      state.FileType = FViewFile->GetFileType();
      state.Column = cell.x;
      // A column without a setting leaves ColumnFormat at its initial value.
      if(TColumnSettingsObject const *const setting = ColumnSetting(*FViewFile, cell.x))
         state.ColumnFormat = setting->FFormatType;
      // The count includes the shared "None" at the head of the list, so a count of 1 means there
      // is no graph to offer.
      if(iViewController *const controller = ViewControl())
         state.GraphModelCount = controller->GetGraphModelList().size();
      state.Bookmarks = ViewGridTrack->BookmarkList();
      state.Row = cell.y;
      state.HeaderRowsShown = model.HeaderRowsShown();
      TablePopupEnabling(state, FPopupItems);
      BuildPopupMenu();

      PopupPoint = event.GetPosition();
      QelViewGrid->SetMouseDownFlag(false);
      // The menu's loop takes the pointer; the grid must not hold it.
      if(QelViewGrid->HasCapture())
         QelViewGrid->ReleaseMouse();
      TColor color = 0;
      iViewSelection *hit = nullptr;
      // A press on a selection makes it the file's selected one before the menu opens, because the
      // commands read the selected selection when they run. A press elsewhere keeps the earlier
      // choice.
      if(QelViewGrid->CellSelected(cell.y, cell.x, color, hit) && PopupPoint.y > 0)
      {
         FViewFile->SetSelectedSelection(hit);
         QelViewGrid->Refresh(false);
      }
      Chart::DialogRunner::PopupMenu(QelViewGrid, *FGridPopupMenu, PopupPoint);
   }

   // Builds a fresh menu from FPopupItems, which TablePopupEnabling must have filled first.
   // Appended sub-menus belong to the menu they are appended to, so the raw pointers here need no
   // delete.
   void TMDIChild::BuildPopupMenu()
   {
      TTablePopupItems const &items = FPopupItems;
      auto menu = std::make_unique<wxMenu>();
      auto add = [&menu](int id, char const *caption, bool enabled) {
         menu->Append(id, caption)->Enable(enabled);
      };
      add(idDefineSelection, "Define Selection", items.DefineSelection);
      add(idCopySelection, "Copy Selection", items.CopySelection);
      // Must be set before UpdateGraphMenu, which fills whatever menu FGraphMenu points to; until
      // then it still points into the previous menu.
      FGraphMenu = new wxMenu;
      menu->Append(idAddSelectionsToGraph, "Add Selections to Graph", FGraphMenu)->Enable(items.AddSelectionsToGraph);
      UpdateGraphMenu();
      add(idClearSelections, "Clear All Selections", items.ClearAllSelections);
      add(idDeleteSelection, "Clear Selection", items.ClearSelection);
      // This item is left out when it does not apply, whereas the others are greyed.
      if(items.FormatColumnShown)
         add(idFormatColumn, "Format Column", true);
      add(idAutoSize, "AutoSize Columns", true);
      add(idAddBookmark, "Add Bookmark", items.AddBookmark);
      auto *const go_to = new wxMenu;
      auto *const remove = new wxMenu;
      // The number is carried in the id: bookmark 7 becomes idFirstGotoBookmark + 7 and
      // idFirstDeleteBookmark + 7. The blocks are 100 ids apart, so only 0 to 99 fit; a "Goto"
      // item for 100 would have the id that deletes bookmark 0.
      for(TTablePopupItems::TBookmarkItem const &mark: items.BookmarkItems)
         if(mark.Number >= 0 && mark.Number < idFirstDeleteBookmark - idFirstGotoBookmark)
         {
            go_to->Append(idFirstGotoBookmark + mark.Number, mark.Caption);
            remove->Append(idFirstDeleteBookmark + mark.Number, mark.Caption);
         }
      menu->Append(idGotoBookmark, "Goto Bookmark", go_to)->Enable(items.GotoBookmark);
      menu->Append(idDeleteBookmark, "Delete Bookmark", remove)->Enable(items.DeleteBookmark);
      add(idDeleteAllBookmarks, "Delete All Bookmarks", items.DeleteAllBookmarks);
      add(idViewRecord, "View Record", true);
      // The assignment destroys the previous menu together with its sub-menus; FGraphMenu already
      // points into the new one.
      FGridPopupMenu = std::move(menu);
   }

   // Refills the model list and then the sub-menu, keeping both in the same order, since
   // PopupCommand finds the model by the item's position. Without a menu only the list is
   // refreshed. The models are not owned here.
   void TMDIChild::UpdateGraphMenu()
   {
      FGraphMenuModels.clear();
      if(iViewController *const controller = ViewControl())
      {
         TGraphModelList const &models = controller->GetGraphModelList();
         // The first is the shared "None".
         for(std::size_t i = 1; i < models.size() && i <= static_cast<std::size_t>(idLastGraph - idFirstGraph); ++i)
            FGraphMenuModels.push_back(models[i]);
      }
      if(FGraphMenu == nullptr)
         return;
      // Destroy deletes the item as well as detaching it, and the rest move up, so position 0 is
      // valid until the menu is empty.
      while(FGraphMenu->GetMenuItemCount() > 0)
         FGraphMenu->Destroy(FGraphMenu->FindItemByPosition(0));
      for(std::size_t i = 0; i < FGraphMenuModels.size(); ++i)
         FGraphMenu->Append(idFirstGraph + static_cast<int>(i), wxString::FromUTF8(FGraphMenuModels[i]->GetName()));
   }

   // Turns an item's id back into a command. The blocks are tested from the highest id down,
   // because a graph's id would also pass both bookmark tests. For example, idFirstDeleteBookmark
   // + 3 fails the first test and deletes bookmark 3.
   void TMDIChild::PopupCommand(wxCommandEvent &event)
   {
      int const id = event.GetId();
      Guarded([this, id] {
         if(id >= idFirstGraph)
         {
            auto const index = static_cast<std::size_t>(id - idFirstGraph);
            // UpdateGraphMenu may have shortened the list since the item was made; an index past
            // its end does nothing.
            if(index < FGraphMenuModels.size())
               AddSelectionsToGraphClick(FGraphMenuModels[index]);
            return;
         }
         if(id >= idFirstDeleteBookmark)
            return DeleteBookmarkClick(id - idFirstDeleteBookmark);
         if(id >= idFirstGotoBookmark)
            return BookmarkClick(id - idFirstGotoBookmark);
         switch(id)
         {
            case idDefineSelection: return DefineSelectionMenuItemClick();
            case idCopySelection: return CopySelection1Click();
            case idClearSelections: return ClearSelections1Click();
            case idDeleteSelection: return DeleteSelectionMenuItemClick();
            case idFormatColumn: return FormatMenuItemClick();
            case idAutoSize: return AutoSize1Click();
            case idAddBookmark: return AddBookmark1Click();
            case idDeleteAllBookmarks: return DeleteAllBookmarks1Click();
            case idViewRecord: return ViewRecordMenuItemClick();
            default: break;
         }
      });
   }

   void TMDIChild::DefineSelectionMenuItemClick()
   {
      if(FViewFile == nullptr || FViewFile->GetTotalLines() == 0)
         return;
      TSelectionDefinitionForm form(this);
      form.SetViewSelection(FViewFile->GetSelectedSelection());
      // The dialog is shown only if the form holds a selection after being given the file's
      // selected one.
      if(form.GetViewSelection() != nullptr)
         form.ShowModal();
   }

   // Moves selections from the controller's current graph model to the given one. Choosing the
   // current model itself does nothing. Selections of other files, and those the target refuses,
   // stay where they are.
   void TMDIChild::AddSelectionsToGraphClick(iBaseGraphModel *model)
   {
      iViewController *const controller = ViewControl();
      iBaseGraphModel *const selected = controller != nullptr ? controller->GetGraphModel() : nullptr;
      if(model == nullptr || selected == nullptr || model == selected)
         return;
      // A copy: moving selections out changes the model's own list.
      TSelectionList const selections = selected->GetSelections();
      for(auto it = selections.rbegin(); it != selections.rend(); ++it)
      {
         iViewSelection *const selection = it->get();
         if(selection->GetViewFile() != FViewFile || !model->SelectionAllowed(selection))
            continue;
         // The copy is made first, while the selection is still in the source model.
         model->CopySelection(selection, true, false);
         selected->RemoveSelection(selection);
      }
      if(QelViewGrid != nullptr)
         QelViewGrid->Refresh(false);
   }

   void TMDIChild::ClearSelections1Click()
   {
      if(FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      if(iSelectionHolder *const holder = QelViewGrid->Model().GetSelectionHolder())
         holder->ClearSelections(FViewFile);
      // Reset even without a holder, so that the file does not go on naming a selection that was
      // just cleared.
      FViewFile->SetSelectedSelection(nullptr);
      QelViewGrid->Refresh(false);
   }

   void TMDIChild::DeleteSelectionMenuItemClick()
   {
      DeleteSelectedSelection(false);
   }

   // Works on the grid's last clicked column rather than on PopupPoint. The kind of column decides
   // which dialog runs, and the answer is handed to ApplyColumnFormat in one choice object.
   void TMDIChild::FormatMenuItemClick()
   {
      if(FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      auto const column = static_cast<std::int32_t>(QelViewGrid->LastClickedColumn());
      TColumnFormatKind const kind = ColumnFormatKind(*FViewFile, column);
      TColumnFormatChoice choice;
      if(kind == TColumnFormatKind::Float)
      {
         // Relies on ColumnFormatKind giving Float only for a column that has a setting, as the
         // pointer is dereferenced directly.
         TColumnSettingsObject const &setting = *ColumnSetting(*FViewFile, column);
         // The float dialog's values pass through these shared variables: they are loaded from the
         // column before it opens and read back after it closes.
         FmtPlaces = setting.GetPlaces();
         FmtLeadingZeros = setting.GetLeadingZeros();
         FmtScientificNotation = setting.GetScientificNotation();
         choice.Accepted = FormatDialog(cfFloat, choice.ApplyToAll, choice.FormatText);
         choice.Places = FmtPlaces;
         choice.LeadingZeros = FmtLeadingZeros;
         choice.Scientific = FmtScientificNotation;
      }
      else if(kind != TColumnFormatKind::None)
         choice.Accepted = FormatDialog(cfDateTime, choice.ApplyToAll, choice.FormatText);
      ApplyColumnFormat(*FViewFile, column, choice);
      QelViewGrid->Refresh(false);
   }

   void TMDIChild::AutoSize1Click()
   {
      if(QelViewGrid != nullptr)
         QelViewGrid->ColumnAutoSize();
   }

   void TMDIChild::AddBookmark1Click()
   {
      // Uses the stored press, since the pointer has moved on to the menu by the time the command
      // runs.
      ViewGridTrack->AddBookmark(-1, PopupBookmarkY(PopupPoint.y));
   }

   void TMDIChild::BookmarkClick(std::int32_t number)
   {
      if(QelViewGrid == nullptr)
         return;
      // The rule is given the client height, the row height and the row count; when it answers
      // false, the jump is skipped.
      if(BookmarkJumpScrolls(QelViewGrid->GetClientSize().GetHeight(), QelViewGrid->GetRowHeight(),
            QelViewGrid->Model().RowCount()))
         ViewGridTrack->JumpToBookmark(number);
   }

   void TMDIChild::DeleteBookmarkClick(std::int32_t number)
   {
      ViewGridTrack->DeleteBookmark(number);
   }

   void TMDIChild::DeleteAllBookmarks1Click()
   {
      ViewGridTrack->DeleteAllBookmarks();
   }

   void TMDIChild::ViewRecordMenuItemClick()
   {
      if(FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      // Only the row matters, so x is 0. The y goes through the same conversion as in
      // AddBookmark1Click, so both commands start from the same point.
      wxPoint const cell = QelViewGrid->TranslatePoint({0, PopupBookmarkY(PopupPoint.y)});
      std::int64_t const row = RecordViewRow(cell.y, QelViewGrid->Model().HeaderRowsShown());
      // The header rows hold no record.
      if(row >= 1 && row <= FViewFile->GetTotalLines())
         ExecuteRecordView(FViewFile, static_cast<std::uint32_t>(row), this);
   }
}
