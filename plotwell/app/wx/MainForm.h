#ifndef PLOTWELL_APP_WX_MAINFORM_H
#define PLOTWELL_APP_WX_MAINFORM_H

#include "plotwell/app/MainFormRules.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/wx/QelForm.h"

#include "platform/MessageWindow.h"

#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Plotwell
{
   class TGradientPanel;

   // Plotwell's frame: the document windows as tabs, the menus, the tool
   // bar on its gradient panel and the status panel. Its commands follow
   // the rules of MainFormRules over the state StateSource reports.
   class TMainForm: public TQelForm<wxAuiMDIParentFrame>
   {
   public:
      // The commands, menu items and tool buttons alike.
      enum TCommandId : int
      {
         idOpen = wxID_HIGHEST + 1,
         idOpenAsText,
         idOpenAsHex,
         idDatabase,
         idImportCSV,
         idClose,
         idCloseAll,
         idPrintSetup,
         idPrintPreview,
         idPrint,
         idRecentFiles,
         idExit,
         idCopy,
         idFind,
         idAutosizeColumns,
         idShowFullHeader,
         idRowShading,
         idLockTimeStamp,
         idViewFileInfo,
         idArrayDefinitions,
         idKeepGraphOnTop,
         idKeepDataOnTop,
         idBackgroundColor,
         idFont,
         idCascade,
         idTileHorizontally,
         idTileVertically,
         idHelp,
         idAbout,
         idRefresh,
         idGraph,
         idStayOnTop,
         idClearSelections,
         idFirstRecent
      };

      explicit TMainForm(iViewController *controller = nullptr);
      ~TMainForm() override;

      // The one road by which the frame opens: a missing file (a database
      // table is not looked for) is reported and leaves the recent list.
      void CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType = ftUnknown,
         char Delimiter = ',', std::uint32_t HeaderLines = 0, std::string const &TimeString = {},
         std::int32_t HeaderLine = 1);
      // The document windows, last to first, then the graphs; the recent
      // submenu is rebuilt.
      void CloseAll();
      // Each existing path closes what is open first; ".dat" opens as a
      // table, anything else as text.
      void DropFiles(std::vector<std::string> const &paths);
      // Horizontally: the windows one above the other.
      void TileWindows(wxOrientation orient);

      // What the rules look at; without it the frame counts as empty.
      std::function<TMainFormState()> StateSource;

      void UpdateButtons();
      void UpdateControls();
      TMainFormCommands const &Commands() const noexcept { return FCommands; }

      // How far background work has come; empty text clears the panel.
      void ShowProgress(std::string const &text);

      // Rebuilds the Recent Files submenu, newest entry first.
      void LoadRecentDocuments(std::vector<TRecentEntry> const &entries);
      std::vector<TRecentItem> const &RecentMenuItems() const noexcept { return FRecentItems; }
      wxMenu *RecentFilesMenu() const noexcept { return FRecentMenu; }
      // Opens a recent entry; the window sets it to the opening road.
      std::function<void(TRecentEntry const &entry)> OnOpenRecent;

      // The controller learns of the end before the windows close.
      std::function<void()> OnClosing;
      // The first show places the frame as the "MainForm" section of
      // inifile keeps it.
      bool Show(bool show = true) override;

      wxToolBar *ToolBar() const noexcept { return FToolBar; }
      TGradientPanel *ToolPanel() const noexcept { return FToolPanel; }

      // What the deferred start opens: the saved desktop's files, then the
      // first file of the command line (the others are not opened).
      std::vector<TDesktopFile> DesktopFiles;
      std::vector<std::string> CommandLineFiles;
      // The hidden window that later instances wake (WM_FORWARDPARAMS); the
      // program hands it to the single-instance guard.
      platform::WindowHandle ForwardWindow() const noexcept { return FForwardHWnd; }
      // The deferred start, once, after the first show; it ends by asking
      // for ContinueParams ContinueParamsDelay ms later.
      void AfterLoaded();
      bool GetAlreadyLoaded() const noexcept { return AlreadyLoaded; }
      static constexpr std::uint32_t ContinueParamsDelay = 500;
      // What later instances stored before this window could be woken.
      void ContinueParams();
      // Opens as tables, closing nothing, the existing files of the command
      // lines that later instances handed over, then comes forward. While
      // the active table loads it first waits, up to ForwardWaitLimit ms by
      // the tick count, letting the messages run; called again meanwhile
      // it returns at once, and the waiting call takes everything.
      void ForwardedParams();
      static constexpr std::uint32_t ForwardWaitLimit = 1000;

   private:
      void CreateMenus();
      void CreateToolBar();
      void ApplyCommands();
      void Enable(int id, bool on);
      void RecentFilesClick(wxCommandEvent &event);
      void FormCloseQuery(wxCloseEvent &event);
      static std::intptr_t MessageCatcher(
         platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
      static std::intptr_t ForwardCatcher(
         platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
      void CreateStartWindows();
      void DestroyMessageWindow() noexcept;
      void OpenAsTable(std::string name);
      bool ActiveTableLoading();
      void ComeForward();

      iViewController *FController = nullptr;
      TMainFormCommands FCommands;
      TGradientPanel *FToolPanel = nullptr;
      wxToolBar *FToolBar = nullptr;
      wxMenu *FRecentMenu = nullptr;
      std::vector<TRecentItem> FRecentItems;
      bool FPlaced = false;
      bool AlreadyLoaded = false;
      bool FInForwardedParams = false;
      // Gets 1167 once, after the first show; none after that.
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      platform::WindowHandle FForwardHWnd = platform::WindowHandle::none;
   };
}

#endif
