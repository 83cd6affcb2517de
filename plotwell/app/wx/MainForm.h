#ifndef PLOTWELL_APP_WX_MAINFORM_H
#define PLOTWELL_APP_WX_MAINFORM_H

#include "plotwell/app/MainFormCommands.h"
#include "plotwell/app/MainFormRules.h"
#include "plotwell/app/TableFind.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/app/iDocumentHost.h"
#include "plotwell/app/iGraphWindowFactory.h"
#include "plotwell/app/iShellPrompts.h"
#include "plotwell/app/wx/StartUpRoads.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"
#include "plotwell/runtime/wx/QelForm.h"

#include "platform/MessageWindow.h"

#include <wx/aui/tabmdi.h>
#include <wx/clntdata.h>
#include <wx/fdrepdlg.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class wxBitmapButton;
class wxChoice;
class wxStaticText;

namespace platform
{
   class CommandBar;
}

namespace Plotwell
{
   class iTextForm;
   class iBaseGraphModel;
   class TGradientPanel;
   class TLauncherLink;
   class TMDIChild;
   class TMDITextForm;
   class TQelAboutBox;
   class TQelSocketIPCClient;
   class TViewController;
   class TViewForm;

   // A graph selector entry's model; the selector owns its holders.
   class TGraphModelHolder: public wxClientData
   {
   public:
      explicit TGraphModelHolder(iBaseGraphModel *model) noexcept: FGraphModel(model) {}
      iBaseGraphModel *FGraphModel;
   };

   // Plotwell's frame: the document windows as tabs, the menus, the tool
   // bar on its gradient panel and the status panel. Its commands follow
   // the rules of MainFormRules over the state of its controller and its
   // active document window. It observes the controller from its creation
   // to its destruction. GUI thread only.
   class TMainForm: public TQelForm<wxAuiMDIParentFrame>,
                    public TStaticInterfacedObject,
                    public iObserver,
                    public iShellPrompts,
                    public iDocumentHost,
                    private iStartUpHost
   {
   public:
      static constexpr int MaxRecentItems = MainFormMaxRecentItems;
      static constexpr int MaxWindowItems = MainFormMaxWindowItems;
      // The commands, menu items and tool buttons alike (MainFormCommands.h).
      using enum TMainFormCommandId;

      // Without a controller the frame opens nothing and counts as empty;
      // a controller outlives the frame.
      explicit TMainForm(iViewController *controller = nullptr);
      ~TMainForm() override;

      // Open, Open As Text and Open As Hex: the open dialog, then what is
      // open closes and the chosen file opens as a table, text or hex.
      void FileOpen1Execute();
      void OpenAsText1Click();
      void OpenAsHex1Click();
      // The one road by which the frame opens: a missing file (a database
      // table is not looked for) is reported and leaves the recent list;
      // what the opening raises is told and opens nothing.
      void CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType = ftUnknown,
         char Delimiter = ',', std::uint32_t HeaderLines = 0, std::string const &TimeString = {},
         std::int32_t HeaderLine = 1);
      // The document windows, last to first, then the graphs; the recent
      // submenu is rebuilt.
      void CloseAll();
      // View Tidewell Database Table: the data source of the remembered
      // connection (a login asked when needed), then its tables; a chosen
      // one replaces what is open. Unless logins are remembered, the
      // remembered connection keeps no login afterwards, chosen or not.
      void TidewellDatabase1Click();
      // Each existing path closes what is open first; ".dat" opens as a
      // table, anything else as text.
      void DropFiles(std::vector<std::string> const &paths);
      // Cascade: the windows as tabs of one group. Tile: a pane for each,
      // horizontally one above the other.
      void Cascade() override;
      void Tile(wxOrientation orient = wxHORIZONTAL) override;
      // A table's file reloads unless it is loading; a text view reloads.
      void RefreshButtonClick();
      // File > Cancel Loading: the active database table ends its loading.
      void CancelLoadingClick();
      // F8: the active table's record-number test.
      void RecordNumberTest();
      // The printing commands (MainFormPrint.cpp).
      // F12: the preview of the active view when a printer is installed, the
      // floating windows set aside; the Print Preview button is enabled
      // again in every case. Print Preview: the same, its button disabled
      // meanwhile.
      void NewPrintPreview();
      void PrintPreview1Click();
      // Print: a table through the view printer (its first page), a text
      // view through it from its first page, a hex view by PrintText; the
      // floating windows set aside, nothing without a printer. Print Setup:
      // the desktop's page set-up dialog over the printer's settings.
      void PrintButtonClick();
      void PrintSetupClick();
      // A hex view's every line on letter pages without numbers, recorded
      // on the preview window's page component (unshown) and printed once
      // the print dialog is answered. The progress window's Cancel stops
      // it: printing (202, tag 0) prints nothing, pagination (tag 1)
      // prints what was recorded and leaves the preview window.
      void PrintText(iTextForm &TextForm);
      bool PrintingCancelled() const noexcept { return FPrintingCancelled; }
      bool PaginationCancelled() const noexcept { return FPaginationCancelled; }

      // Import CSV: the import dialog (ReOpenCSV: preset to the file), then
      // what is open closes when the chosen file exists, and the file opens
      // as a CSV table with the dialog's delimiter, header and time format.
      void OpenCSV1Click();
      void ReOpenCSV(std::string const &Name);
      // Array Definitions of the active table's array file; after "Ok" the
      // file re-reads its time options and the columns are sized.
      void ArrayDefinitionsMenuItemClick();
      // The controller's questions, over this frame.
      bool AskYesNo(std::string const &Text) override;
      std::optional<std::string> ChooseFileToOpen(std::string const &Filter) override;
      std::vector<std::int32_t> ChooseArrays(std::string const &Filename, std::vector<std::int32_t> const &Ids) override;

      // The active document window; none when there is none.
      TViewForm *ActiveViewForm() const;

      // What the rules look at; without it the frame asks its controller and
      // its active window.
      std::function<TMainFormState()> StateSource;
      TMainFormState CurrentState() const;

      // Each command's rule over the current state, in one pass.
      // UpdateButtons and UpdateControls, the names the callers use, run
      // the same pass.
      void UpdateCommands();
      void UpdateButtons() { UpdateCommands(); }
      void UpdateControls() { UpdateCommands(); }
      TMainFormCommands const &Commands() const noexcept { return FCommands; }
      // For the document windows: a command runs as a click on it would,
      // while its button (or, without one, its menu item) is enabled.
      bool RunEnabledCommand(int id) override;

      // How far background work has come; empty text clears the panel.
      void ShowProgress(std::string const &text) override;

      // Rebuilds the Recent Files submenu, newest entry first.
      void LoadRecentDocuments(std::vector<TRecentEntry> const &entries);
      std::vector<TRecentItem> const &RecentMenuItems() const noexcept { return FRecentItems; }
      wxMenu *RecentFilesMenu() const noexcept { return FRecentMenu; }

      // The Window menu's list of the document windows after its items.
      void UpdateWindowMenu();
      wxMenu *WindowMenu() const noexcept { return FWindowMenu; }

      // What the controller tells of its files, windows and graphs
      // (MainFormGraphs.cpp).
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      // The graph commands and the graph selector (MainFormGraphs.cpp).
      // New Line Graph and the other kinds: over the active table only;
      // "None" is selected first, so that the grid's selections go into
      // the new graph. New XY Plot warns instead without two columns of
      // numbers selected.
      void GraphButtonClick(TGraphKind Kind = TGraphKind::LineGraph);
      // The first entry ("None") selected and applied.
      void SetSelectedToNone();
      // Applies the selected entry: "None" becomes the selected model and
      // the frame takes the activation; another graph's window comes
      // forward. Ignored while it runs already.
      void GraphComboBoxChange();
      // The entries again, in the controller's order, none selected.
      void UpdateGraphList();
      void ClearGraphList();
      // Reset Grid for new selections: "None" selected, the selected
      // model's selections of each table's file cleared.
      void ClearSelectionsButtonClick();
      // Keep selected graph on top, and "Keep Graph On Top".
      void StayOnTopButtonClick();
      // Closes the table window of the oldest file that came without data.
      void CloseLastFile();
      // The picture StayOnTopButton shows: 16 off, 17 on.
      int StayOnTopImage() const noexcept { return FStayOnTopImage; }
      // The files waiting for CloseLastFile, oldest first.
      std::deque<std::string> const &NoDataFiles() const noexcept { return FNoDataFiles; }
      // The first total line count after an open updated the commands.
      bool UpdatedOnce() const noexcept { return FUpdatedOnce; }
      // How long after a message the delayed updates and the no-data close run.
      static constexpr std::uint32_t ActiveChangeDelay = 50;
      static constexpr std::uint32_t LoadedDelay = 10;
      static constexpr std::uint32_t NoDataCloseDelay = 500;

      wxStaticText *SelectedGraphLabel = nullptr;
      wxChoice *GraphComboBox = nullptr;
      wxBitmapButton *GotoGraphButton = nullptr;

      // The controller's z-order hook: on top of other programs' windows or
      // not; the window manager has the last word.
      void SetStayOnTop(bool on);

      // The first show places the frame as the "MainForm" section keeps it
      // and posts the deferred start.
      bool Show(bool show = true) override;

      wxToolBar *ToolBar() const noexcept { return FToolBar; }
      TGradientPanel *ToolPanel() const noexcept { return FToolPanel; }
      // Right of the tool bar: where the graph selector goes.
      TGradientPanel *SelectorPanel() const noexcept { return FSelectorPanel; }

      // The deferred start and the command lines of later instances
      // (StartUpRoads.h).
      TStartUpRoads &StartUp() const noexcept { return *FStartUp; }

      // The link with the launcher tool bar (LauncherLink.h); the deferred
      // start activates it when "ToolbarPort" is set.
      TLauncherLink &LauncherLink() const noexcept { return *FLauncher; }
      TQelSocketIPCClient &QelSocketIPCClient() const noexcept;
      // The frame came back from the task bar: the floating windows too.
      void ApplicationEvents1Restore();

      // Help > About.
      TQelAboutBox &AboutBox() const noexcept { return *FAboutBox; }

      // The Edit and View commands (MainFormView.cpp).
      // Copy: a table copies its selections, a text view its selected text.
      void CopyButtonClick();
      // Find over the active table: the dialog; each of its presses searches
      // on from the grid's selection, the dialog's closing clears the mark.
      void Find1Click();
      void OnFind(TFindOptions const &options);
      void OnFindDialogClose();
      // The column of the last hit; -1 before the first.
      std::int32_t LastFoundCol() const noexcept { return FLastFoundCol; }
      bool SearchCancelled() const noexcept { return FSearchCancelled; }
      // Each applies to every open window of its kind and is stored.
      void AutosizeColumns1Click();
      void ShowFullHeaderMenuItemClick();
      void RowShadingMenuItemClick();
      void LockTimeStampColumnMenuItemClick();
      void ViewFileInfoMenuItemClick();
      void KeepDataOnTop1Click();
      void BackgroundColor1Click();
      void Font1Click();
      // Runs work with the floating windows set aside, so that its modal
      // dialogs are not hidden: the selected graph and the tables stop
      // staying on top, and are put back after.
      void WithFloatingWindowsAside(std::function<void()> const &work);
      // The open table windows and text views, in tab order.
      std::vector<TMDIChild *> TableWindows() const;
      std::vector<TMDITextForm *> TextViews() const;

   protected:
      wxAuiMDIClientWindow *OnCreateClient() override;

   private:
      // The start-up roads' host.
      void OpenStartFile(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
         std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine) override;
      bool ActiveTableLoading() override;
      void ComeForward() override;
      void StartUpOpened() override;
      // The table of commands with a handler for each (MainFormCommands.cpp).
      std::vector<TMainFormCommand> CommandsWithHandlers();
      void CreateMenus();
      void CreateToolBar();
      void ApplyCommands();
      void Enable(int id, bool on);
      // Enables the command's item and button until the next pass.
      void SetEnabled(int id, bool on);
      void Check(int id, bool on);
      void OpenChosen(int filter_index, TViewMode mode);
      void CloseAllIfOpen();
      void CloseAllThenPending();
      void FillRecentMenu(std::vector<TRecentEntry> const &entries, bool traced);
      void RecentFilesClick(wxCommandEvent &event);
      void WindowItemClick(wxCommandEvent &event);
      void FormCloseQuery(wxCloseEvent &event);
      // What the controller asks, over this frame, and its progress.
      void BindArrayPrompts();
      void UnbindArrayPrompts() noexcept;
      void ImportCSV(std::string const &Name);
      void BindFindDialog();
      // The graph selector in its panel, the graph commands bound.
      void CreateGraphSelector();
      // No delayed update or close reaches a frame on its way out.
      void ForgetGraphTimers() noexcept;
      void SelectGraphEntry(iBaseGraphModel *model);
      void ShowStayOnTopImage(bool on);
      void FileHasLoaded(TObserverTag tag);
      static wxBitmap StayOnTopPicture(bool on);
      static wxBitmap GotoGraphPicture();

      iViewController *FController = nullptr;
      TViewController *FZOrderSource = nullptr;
      std::unique_ptr<platform::CommandBar> FCommandBar;
      TMainFormCommands FCommands;
      TGradientPanel *FToolPanel = nullptr;
      TGradientPanel *FSelectorPanel = nullptr;
      wxToolBar *FToolBar = nullptr;
      wxMenu *FRecentMenu = nullptr;
      wxMenu *FWindowMenu = nullptr;
      std::vector<TRecentItem> FRecentItems;
      // The windows the Window menu listed, only compared.
      std::vector<wxWindow *> FWindowItems;
      std::string FOpenFolder;
      bool FPlaced = false;
      std::unique_ptr<TStartUpRoads> FStartUp;
      std::unique_ptr<TLauncherLink> FLauncher;
      std::unique_ptr<TQelAboutBox> FAboutBox;
      bool FPrintingCancelled = false;
      bool FPaginationCancelled = false;
      std::int32_t FLastFoundCol = -1;
      bool FSearchCancelled = false;
      wxFindReplaceData FFindData{wxFR_DOWN};
      wxFindReplaceDialog *FFindDialog = nullptr;
      bool FChanging = false;
      bool FUpdatedOnce = false;
      int FStayOnTopImage = 16;
      // The names of the files without data, for CloseLastFile: a name, not
      // the file, since the file may go before the close runs.
      std::deque<std::string> FNoDataFiles;
   };
}

#endif
