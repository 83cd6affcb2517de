#ifndef PLOTWELL_APP_TVIEWCONTROLLER_H
#define PLOTWELL_APP_TVIEWCONTROLLER_H

#include "plotwell/app/TViewerSettings.h"
#include "plotwell/app/iDatabaseLoginPrompt.h"
#include "plotwell/app/iDocumentWindowFactory.h"
#include "plotwell/app/iGraphWindowFactory.h"
#include "plotwell/app/iShellPrompts.h"
#include "plotwell/app/iViewForm.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TController.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TFindArrayIDObject;
   class TQelDataSource;
   class TViewFile;

   // The application controller: the open files and document windows, the
   // library of graph models with the selected model and holder, the
   // settings file and the stay-on-top states. It relays what the files,
   // windows and graph windows it observes send, to its own observers.
   //
   // Ownership: a file belongs to its window, which releases it; the models
   // belong to the library (a model goes once its window's 190 has been
   // relayed, the rest with the controller); windows belong to the window
   // layer. Counted as TController is: make it with new into an IntfPtr.
   //
   // GUI thread only.
   class TViewController: public TController, public iViewController
   {
   public:
      // Sets the main window on top of other programs' windows or not.
      using TZOrderHook = std::function<void(bool OnTop)>;

      // An empty name is the settings directory's "plotwell.ini".
      explicit TViewController(iGraphWindowFactory &Factory, std::string IniFileName = {});
      ~TViewController() override;
      TViewController(TViewController const &) = delete;
      TViewController &operator=(TViewController const &) = delete;

      // Relays everything but 195; 70 before its own handling, the rest after.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      void Cleanup() override;
      // The reader by the given or detected type; an unknown one is said and
      // gives none, and so is a database table that does not connect.
      iViewFile *OpenFile(std::string const &Filename, std::string const &FSLFilename, std::int32_t ArrayID,
         TViewFileType FileType, char Delimiter, std::uint32_t HeaderLines, std::string const &TimeString,
         std::int32_t HeaderLine) override;
      void CloseFile(iViewFile *file) override;
      iViewFile *GetActiveViewFile() override { return FActiveViewFile; }
      iBaseGraphModel *CreateNone(iViewFile *file) override;
      iGraphModel *CreateNewLineGraph(iViewFile *file, iSelectionHolder *holder) override;
      iGraphModel *CreateZoomedLineGraph(iGraphModel *source) override;
      iBaseGraphModel *CreateNewXYGraph(iViewFile *file, iSelectionHolder *holder) override;
      iBaseGraphModel *CreateNewRainflowHistogram(iViewFile *file, iSelectionHolder *holder) override;
      iBaseGraphModel *CreateNewHistogram(iViewFile *file, iSelectionHolder *holder) override;
      iBaseGraphModel *CreateZoomedHistogram(iBaseGraphModel *source) override;
      iBaseGraphModel *CreateNewFFT(iViewFile *file, iSelectionHolder *holder) override;
      iBaseGraphModel *CreateZoomedFFT(iBaseGraphModel *source) override;
      iBaseGraphModel *CreateNewWindrose(iViewFile *file, iSelectionHolder *holder) override;
      void SetActiveViewFile(iViewFile *file) override;
      iBaseGraphModel *GetGraphModel() override { return FSelectedGraphModel; }
      void SetSelectedGraphModel(iBaseGraphModel *model) override;
      TGraphModelList &GetGraphModelList() override { return FGraphModelLibrary; }
      TGraphModelList GetAssociatedGraphs(iViewFile *file) override;
      std::vector<TRecentEntry> &GetRecentFiles() override { return FSettings->GetRecentFiles(); }
      void AddRecentFilename(std::string const &Filename, TViewMode ViewMode, char Delimiter,
         std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine) override;
      void RemoveRecentFilename(std::string const &Filename, TViewMode ViewMode) override;
      void ClearSelections(iViewFile *file) override;
      void PurgeSelectionsFor(iViewFile *file) override;
      void CancelPrinting() override;
      void CancelPagination() override;
      bool GetGraphScroll() override { return FGraphScroll; }
      void SetGraphScroll(bool value) override { FGraphScroll = value; }
      bool GetGridFollowsAxis() override { return FGridFollowsAxis; }
      void SetGridFollowsAxis(bool value) override { FGridFollowsAxis = value; }
      iSelectionHolder *GetSelectionHolder() override { return FSelectedSelectionHolder; }
      void SetSelectionHolder(iSelectionHolder *holder) override { FSelectedSelectionHolder = holder; }
      iBaseGraphModel *CreateSelectionHolder(iViewFile *file) override;
      bool GetStayOnTop() override { return FGraphStayOnTop; }
      void ToggleGraphStayOnTop() override;
      void ShowMainForm() override;
      TMemIniFile &GetIniFile() override { return FSettings->GetIniFile(); }
      void SetIniFile(TMemIniFile const &ini) override { FSettings->GetIniFile() = ini; }
      bool GetDefaultCommonAxis() override { return FDefaultCommonAxis; }
      void SetDefaultCommonAxis(bool value) override { FDefaultCommonAxis = value; }
      bool GetSaveDesktop() override { return Options().SaveDesktop; }
      void SetSaveDesktop(bool value) override { Options().SaveDesktop = value; }
      // An existing file of 0 bytes opens as text whatever was asked; a
      // table of no type it knows, as text too. The windows come from the
      // document factory. An error of opening a text or hex view is shown
      // and leaves no window; a table window's error closes the window and
      // reaches the caller. An array file opens a window per array and,
      // with two or more, the combined one. A name that is no file is a
      // database table for a table mode: with remembering on, the
      // remembered login of the same data source joins Name, for the
      // caller too.
      void CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
         std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine) override;
      bool GetShowHeader() override { return Options().ShowHeader; }
      void SetShowHeader(bool value) override { Options().ShowHeader = value; }
      bool GetLockTimeStamp() override { return Options().LockTimeStamp; }
      void SetLockTimeStamp(bool value) override { Options().LockTimeStamp = value; }
      bool GetMDIChildrenMaximized() override { return Options().MDIChildrenMaximized; }
      void SetMDIChildrenMaximized(bool value) override { Options().MDIChildrenMaximized = value; }
      std::uint32_t GetDefaultNumberOfRecords() override;
      void SetDefaultNumberOfRecords(std::uint32_t value) override;
      void ToggleTableStayOnTop() override;
      bool GetTableStayOnTop() override { return FTableStayOnTop; }
      void SetTableStayOnTop(bool value) override;
      // A cached source of the same "Data Source" (ignoring case), else a
      // new one, logged in without a prompt, with the remembered login or
      // with the user's; a new one with the TWDB metadata table joins the
      // cache. None when the user cancels. A source that joined no cache is
      // kept until the next call. A bad number in the text raises EConvertError.
      TQelDataSource *GetDataSource(std::string const &ConnectionText) override;
      bool GetFirstTime() override { return FSettings->GetFirstTime(); }
      void CloseGraphs() override;
      void HideForms() override;
      void ShowForms() override;
      TColor GetBackgroundColor() override { return static_cast<TColor>(Options().BackgroundColor); }
      std::shared_ptr<TTableFont> GetFont() override { return FFont; }
      void SetBackgroundColor(TColor value) override { Options().BackgroundColor = static_cast<std::int32_t>(value); }
      void SetFont(std::shared_ptr<TTableFont> font) override { FFont = std::move(font); }
      std::int32_t OpenFileCount() override { return static_cast<std::int32_t>(FOpenFiles.size()); }
      iViewFile *GetViewFile(std::int32_t index) override;
      std::int32_t GetViewFileCount() override { return static_cast<std::int32_t>(FViewFiles.size()); }
      std::string GetConnectionString() override { return FSettings->GetConnectionString(); }
      void SetConnectionString(std::string const &value) override { FSettings->SetConnectionString(value); }
      bool GetRememberConnection() override { return FSettings->GetRememberConnection(); }
      void SetRememberConnection(bool value) override;
      bool GetGraphGradientEnabled() override { return Options().GraphGradientEnabled; }
      void SetGraphGradientEnabled(bool value) override { Options().GraphGradientEnabled = value; }
      bool GetTimeScrolling() override { return FTimeScrolling; }
      void SetTimeScrolling(bool value) override { FTimeScrolling = value; }
      bool GetClosing() override { return FClosing; }
      void SetClosing(bool value) override;
      bool GetUseBoolStrings() override { return FUseBoolStrings; }
      void SetUseBoolStrings(bool value) override { FUseBoolStrings = value; }
      iBaseGraphModel *GetNone() override { return FNone; }
      bool IsFileOpen(std::string const &Filename) override;
      void OpenMFile(std::string const &Filename, std::int32_t ArrayID) override;
      bool GetRowShading() override { return Options().RowShading; }
      void SetRowShading(bool value) override;

      // Posts the file to the hidden window; there, while it is still one
      // of the open files, its table window closes and the user is told.
      void CloseOverwrittenFiles(iViewFile *file);
      // The next graph number, from 1; shared by all kinds, never reset.
      std::int32_t GraphNumber();
      // Takes the model out of the library; nothing is freed.
      void RemoveGraphModel(iBaseGraphModel *model);
      // The holder's selections the model allows, last first, move into the
      // model (leaving "None", staying in any other holder); then no holder
      // is selected.
      void CopySelections(iSelectionHolder *holder, iBaseGraphModel *model);

      // The document windows: one joins when it opens (observed from then)
      // and leaves when it announces 70.
      void AddViewForm(iViewForm *form);
      iViewForm *GetViewForm(std::int32_t index);
      // A reader indexed by OpenFile: one of the open files and, stored as
      // it is (no 198), the active one.
      void AddViewFile(iViewFile *file);

      // The window layer installs it; without one no document window opens
      // (std::logic_error).
      void SetDocumentWindowFactory(iDocumentWindowFactory *factory) noexcept { FDocumentFactory = factory; }

      // The main window installs it; without one the z-order stays as it is.
      void SetZOrderHook(TZOrderHook hook) { FZOrderHook = std::move(hook); }

      TViewerSettings &Settings() noexcept { return *FSettings; }
      std::string const &GetIniFilename() const noexcept { return FIniFilename; }
      platform::WindowHandle MessageWindow() const noexcept { return FMessageHWnd; }

      // Whether a connection for the text opens without a prompt; closed again.
      bool CanLogin(std::string const &ConnectionText);
      // The login dialog for the text's data source; confirmed, its creation
      // string (also the remembered one, and a changed remember box the
      // setting); empty when cancelled or when no prompt is installed.
      std::string PromptForLoginInfo(std::string const &ConnectionText);
      // 229: the source's "Data Source" becomes the selected one; with a
      // user and a password a copy joins the cache when it connects.
      void DataSourceAdded(TQelDataSource *source);
      // The window layer installs it; without one a login is cancelled.
      void SetDatabaseLoginPrompt(iDatabaseLoginPrompt *prompt) noexcept { FLoginPrompt = prompt; }
      std::string const &GetSelectedDatasource() const noexcept { return FSelectedDatasource; }
      std::size_t CachedDataSourceCount() const noexcept { return FDBConnections.size(); }

      // The FSL label file of an array file: the stored association; only
      // when its file is missing the user is asked, and a name that then
      // exists is stored (21 associations at most, the oldest dropped).
      std::string GetFSLFilename(std::string const &DataFilename);
      // "Load FSL File?", then the open dialog: the chosen file's name, or
      // Current when the user declines or cancels (or no prompts are set).
      std::string PromptFSLFilename(std::string const &Current);
      // The window layer installs them; without them nothing is asked.
      void SetShellPrompts(iShellPrompts *prompts) noexcept { FShellPrompts = prompts; }
      // Where background work tells how far it has come (the main window's
      // status panel); empty text clears it.
      void SetProgressHook(std::function<void(std::string const &)> hook) { FProgressHook = std::move(hook); }
      // The classic array files whose ids are still being looked for.
      std::size_t ArrayIdSearchCount() const noexcept { return FArrayIdSearches.size(); }
      // The windows one array file opens for its arrays before the user is
      // asked which further ones to open, and the most ids offered.
      static constexpr std::int32_t ArrayWindowsAtOnce = 4;
      static constexpr std::size_t OfferedArraysAtMost = 1000;

   private:
      struct TGraphRecipe;
      // A classic array file's id finder while it runs, and what it found.
      struct TArrayIdSearch
      {
         TFindArrayIDObject *Finder;
         std::string Filename;
         std::int32_t Found = 0;
         bool Combined = false;              // its combined window is open
         std::vector<std::int32_t> Beyond;   // ids found once the windows at once were open
      };
      // Ids of an array file to offer once its finder has ended.
      struct TArrayChoice
      {
         std::string Filename;
         std::string FSLFilename;
         std::vector<std::int32_t> Ids;
      };

      static std::intptr_t MessageCatcher(platform::WindowHandle window, std::uint32_t message,
         std::uintptr_t wparam, std::intptr_t lparam);
      void FileOverwritten(std::uintptr_t file);
      // A text or hex view of the file, one of the open windows.
      void OpenView(TViewMode mode, std::string const &caption, std::string const &Filename);
      // A table window of the file, one of the open windows; none when it
      // closed itself. What loading raises reaches the caller.
      iViewForm *OpenTable(std::string const &caption, TTableLoad const &load);
      // The header rows and the locked time stamp from the settings.
      void SetUpTableGrid(iViewForm &form);
      // The array files' branches of CreateMDIChild, and their reader.
      void OpenArrayFile(std::string const &Name, TViewFileType type);
      void OpenCombinedArrays(std::string const &Name, std::string const &FSLFilename);
      static TViewFile *MakeArrayReader(TViewFileType type, std::int32_t ArrayID, std::string const &FSLFilename);
      // Message 1: a window for the id the finder found.
      void ArrayIdFoundBy(TObject *Sender, TObserverTag tag);
      void ArrayIdSearchGone(TFindArrayIDObject *finder);
      // Asks which of the ids to open, and opens those.
      void OfferArrays(TArrayChoice const &choice);
      void OfferPostedArrays();
      // Stops every finder still running; none tells anything after.
      void StopArrayIdSearches() noexcept;
      void ShowProgress(std::string const &text);
      // The database branches of CreateMDIChild and OpenFile.
      void OpenDatabaseTable(std::string &Name);
      iViewFile *OpenDatabaseFile(std::string const &Filename);

      TViewerOptions &Options() noexcept { return FSettings->Options(); }
      iBaseGraphModel *LibraryModel(TObserverTag tag) const;
      void LetGo(iBaseGraphModel *model);
      iBaseGraphModel *CreateNewGraph(TGraphRecipe const &recipe, iViewFile *file, iSelectionHolder *holder,
         iGraphModel **line_model);
      iBaseGraphModel *CreateZoomed(TGraphKind kind, char const *name, iBaseGraphModel *source);
      void DocumentClosing(TObject *Sender, TObserverTag tag);
      void GraphSelected(iBaseGraphModel *model);
      void GraphClosed(iBaseGraphModel *model);
      void Notify(std::uint32_t message, TObserverTag tag = 0);

      iGraphWindowFactory &FFactory;
      iDocumentWindowFactory *FDocumentFactory = nullptr;
      std::vector<iViewFile *> FViewFiles;
      iViewFile *FActiveViewFile = nullptr;
      TGraphModelList FGraphModelLibrary;
      iBaseGraphModel *FSelectedGraphModel = nullptr;
      iSelectionHolder *FSelectedSelectionHolder = nullptr;
      std::string FIniDirectory;
      std::string FIniFilename;
      std::unique_ptr<TViewerSettings> FSettings;
      bool FGraphStayOnTop = false;
      bool FTableStayOnTop = false;
      bool FGraphScroll = false;
      bool FDefaultCommonAxis = false;
      std::vector<iViewForm *> FOpenFiles;
      std::shared_ptr<TTableFont> FFont;
      std::int32_t FGraphCount = 0;
      bool FTimeScrolling = true;
      iBaseGraphModel *FNone = nullptr;
      platform::WindowHandle FMessageHWnd = platform::WindowHandle::none;
      bool FClosing = false;
      bool FGridFollowsAxis = true;
      std::vector<std::unique_ptr<TQelDataSource>> FDBConnections;
      std::string FSelectedDatasource;
      // The last source GetDataSource made that joined no cache.
      std::unique_ptr<TQelDataSource> FUncachedSource;
      iDatabaseLoginPrompt *FLoginPrompt = nullptr;
      bool FUseBoolStrings = false;
      TZOrderHook FZOrderHook;
      iShellPrompts *FShellPrompts = nullptr;
      std::function<void(std::string const &)> FProgressHook;
      std::vector<TArrayIdSearch> FArrayIdSearches;
      std::vector<TArrayChoice> FArrayChoices;
   };
}

#endif
