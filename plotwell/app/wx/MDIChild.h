#ifndef PLOTWELL_APP_WX_MDICHILD_H
#define PLOTWELL_APP_WX_MDICHILD_H

#include "plotwell/app/TablePopupRules.h"
#include "plotwell/app/iDocumentWindowFactory.h"
#include "plotwell/app/wx/ViewForm.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/TSubject.h"
#include "plotwell/runtime/iObserver.h"

#include <wx/menu.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TQelViewGrid;
   class TViewGridTrack;

   // The table window: one open data file in the data grid, the bookmark
   // track at its left edge. It loads its file through the application
   // controller, keeps its caption with the file (the record count, whether
   // a graph uses it), takes the keys of bookmarks, paging and selections
   // before the grid, and returns its file to the recent files and releases
   // it when it goes. The controller observes it; it observes the grid, its
   // file and the controller. GUI thread only.
   class TMDIChild: public TViewForm,
                    public TStaticInterfacedObject,
                    public iObserver,
                    public iDataTableWindow,
                    public iTableForm
   {
   public:
      // The base form's window states, as FormResize is told them.
      enum class TWindowState : std::uint8_t
      {
         Normal,
         Minimized,
         Maximized
      };

      explicit TMDIChild(wxAuiMDIParentFrame *parent);
      ~TMDIChild() override;

      // iSubject: an observer subscribed twice is told twice.
      void Subscribe(iObserver *Observer) override { FObservers.Subscribe(Observer); }
      void UnSubscribe(iObserver *Observer) override { FObservers.UnSubscribe(Observer); }
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         FObservers.NotifySubscribers(Sender, ObsMessage, tag);
      }

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      // The window's name of its file: the full name while it loads, the
      // plain one from the first notification on.
      std::string GetFilename() override { return FFilename; }
      // Adds the element "form": the file's full name, the position and size.
      void WriteToXMLFile(pugi::xml_node node) override;
      void LoadFromXMLFile(pugi::xml_node) override {}
      iViewFile *GetViewFile() override { return FViewFile; }
      TWindowKind Kind() const override { return TWindowKind::Table; }
      std::int32_t SelectionCount() override;

      bool HasGrid() override { return QelViewGrid != nullptr; }
      void SetGridShowHeader(bool value) override;
      void SetGridFixedCols(std::int32_t count) override;

      // Opens the file through the controller (OpenFile, the same
      // arguments) under the hourglass and shows it. Without a file, or
      // when it was asked to close meanwhile, the window closes; what goes
      // wrong closes it too and reaches the caller.
      void LoadFile(std::string const &Filename, std::string const &FSLFilename, std::int32_t ArrayID,
         TViewFileType FileType, char Delimiter, std::uint32_t HeaderLines, std::string const &TimeString,
         std::int32_t HeaderLine);
      // The grid's fixed column follows the locked time stamp of a file
      // that has one.
      void SetViewFile(iViewFile *Value);
      // Stored; the grid is not changed.
      void SetSelectionHolder(iSelectionHolder *Value) noexcept { FSelectionHolder = Value; }
      iSelectionHolder *GetSelectionHolder() const noexcept { return FSelectionHolder; }
      bool GetRowShading();
      void SetRowShading(bool Value);
      // The file's selected selection, while the grid's holder holds any.
      void CopySelectionsToClipboard();
      // The base form's maximise event: table windows open maximised.
      void Maximized();
      // The window's state changed (a tabbed window never changes it).
      void FormResize(TWindowState state);
      // The window became the active one: its file is the active file.
      void FormActivate();
      // The bookmark track's border click: the record view of the row.
      void BorderClick(std::int32_t row);

      // The pop-up menu's commands, each item by its id; the bookmarks'
      // sub-menus hold an item per bookmark number from the id of the first,
      // "Add Selections to Graph" one per graph model after "None".
      enum TPopupId : int
      {
         idDefineSelection = wxID_HIGHEST + 600,
         idCopySelection,
         idAddSelectionsToGraph,
         idClearSelections,
         idDeleteSelection,
         idFormatColumn,
         idAutoSize,
         idAddBookmark,
         idGotoBookmark,
         idDeleteBookmark,
         idDeleteAllBookmarks,
         idViewRecord,
         idFirstGotoBookmark,
         idFirstDeleteBookmark = idFirstGotoBookmark + 100,
         idFirstGraph = idFirstDeleteBookmark + 100,
         idLastGraph = idFirstGraph + 999
      };
      // The right button in the grid: the items' states, then the menu at
      // the press; a press below the last record opens nothing.
      void QelViewGridMouseDown(wxMouseEvent &event);
      // The menu the last press opened, and its items' states.
      wxMenu *GridPopupMenu() const noexcept { return FGridPopupMenu.get(); }
      TTablePopupItems const &PopupItems() const noexcept { return FPopupItems; }
      // The grid's client point of the last right press.
      wxPoint PopupPoint;
      // "Add Selections to Graph": an item for each graph model after "None".
      void UpdateGraphMenu();
      std::vector<iBaseGraphModel *> const &GraphMenuModels() const noexcept { return FGraphMenuModels; }

      void DefineSelectionMenuItemClick();
      void CopySelection1Click() { CopySelectionsToClipboard(); }
      // The selections of the selected graph model of this file that the
      // model allows go to it.
      void AddSelectionsToGraphClick(iBaseGraphModel *model);
      void ClearSelections1Click();
      void DeleteSelectionMenuItemClick();
      void FormatMenuItemClick();
      void AutoSize1Click();
      void AddBookmark1Click();
      void BookmarkClick(std::int32_t number);
      void DeleteBookmarkClick(std::int32_t number);
      void DeleteAllBookmarks1Click();
      void ViewRecordMenuItemClick();

      bool Closing() const noexcept { return FClosing; }
      bool Associated() const noexcept { return FAssociated; }
      bool SelectionMoving() const noexcept { return FSelectionMoving; }

      TQelViewGrid *QelViewGrid = nullptr;
      TViewGridTrack *ViewGridTrack = nullptr;

   private:
      void FormClose(wxCloseEvent &event);
      void FormDestroy();
      void FormKeyDown(wxKeyEvent &event);
      void QelViewGridKeyDown(wxKeyEvent &event);
      void QelViewGridKeyUp(wxKeyEvent &event);
      void QelViewGridMouseWheel(wxMouseEvent &event);
      // Closes at once, as the user would, and cannot be refused.
      void CloseNow();
      void LinesCounted(TObserverTag tag);
      // 95 and 225 of an array file, this window's or another's.
      void LabelFileChanged(TObserverTag tag);
      void ColumnsChanged(TObserverTag tag);
      void ReadProblem();
      void PageTo(bool down);
      // Delete: only while the holder holds a selection; the menu's Clear
      // Selection whenever the file has a selected one.
      void DeleteSelectedSelection(bool only_while_held = true);
      void BuildPopupMenu();
      void PopupCommand(wxCommandEvent &event);
      void MoveRowSelection(int by);
      // Ctrl+G and Ctrl+L: the main window's New Line Graph, while it is enabled.
      void NewLineGraph();
      void ShowCaption(std::string const &caption);
      // The array id of an array file, else 0.
      std::uint32_t ShownArrayID();

      iViewFile *FViewFile = nullptr;
      std::string FFilename;
      bool FClosing = false;
      bool FAssociated = false;
      bool FSelectionMoving = false;
      TSubject FObservers;
      iSelectionHolder *FSelectionHolder = nullptr;
      // The file a read problem made the window drop: still closed and
      // released when the window goes.
      iViewFile *FDroppedFile = nullptr;
      int FWheelRest = 0;
      std::unique_ptr<wxMenu> FGridPopupMenu;
      TTablePopupItems FPopupItems;
      wxMenu *FGraphMenu = nullptr;
      // The models of the items of "Add Selections to Graph", in their order.
      std::vector<iBaseGraphModel *> FGraphMenuModels;
   };
}

#endif
