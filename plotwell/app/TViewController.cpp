/*
 * Coordinates the viewer: it opens data files with the reader that fits their type, opens document
 * windows, and creates, selects and releases graph models. Readers, forms and graph windows that
 * it subscribes to report back through ObserverNotify, which updates the lists and then usually
 * hands the message to the base class. FViewFiles, FOpenFiles and FGraphModelLibrary hold the open
 * items, while FSelectedGraphModel, FSelectedSelectionHolder and FNone point at models and must be
 * cleared or moved when a model goes. State changes are announced with Notify, normally after the
 * fields are set, so that a subscriber reading back sees the new state.
 */
#include "plotwell/app/TViewController.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/datafiles/FileTypeDetection.h"
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/datafiles/TDFTFile.h"
#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOACI1File.h"
#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/datafiles/database/TQelDataSource.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/WindowMessages.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace Plotwell
{
   namespace
   {
      // Creation and destruction of the hidden window both pass this name, so the two must stay in
      // step.
      char const *const MessageClass = "TViewControllerMessages";
      char const *const CaptionContext = "ViewController";

      [[noreturn]] void NotAvailable(char const *what)
      {
         throw std::logic_error(std::string(what) + " is not available in this build");
      }

      // Tags are compared by value, so every graph model tag is made here from the same static
      // type. With multiple inheritance, a tag made from another base of the same object could
      // hold a different address and LibraryModel would not find it.
      TObserverTag ModelTag(iBaseGraphModel *model) noexcept
      {
         return InterfaceTag(model);
      }
   }

   // One row of the graph creators' table.
   struct TViewController::TGraphRecipe
   {
      TGraphKind Kind;
      char const *CaptionId;
      // Passed to getStr along with CaptionId; the graph number is appended to the result.
      char const *CaptionDefault;
      // Left empty, the model keeps the graph type it got from the factory. SeriesType works the
      // same way.
      std::optional<TProcessType> GraphType;
      std::optional<TSeriesType> SeriesType;
      // The dialog appears only when the new model still has no selections after those of the
      // holder were copied.
      bool HasSetupDialog;
   };

   // The settings must exist before the font and the database timeout are set, because both read
   // Options(). An empty file name selects the default ini directory; otherwise the directory is
   // derived from the given name.
   TViewController::TViewController(iGraphWindowFactory &Factory, std::string IniFileName): FFactory(Factory)
   {
      FMessageHWnd = CreateHiddenWindow(MessageClass, &TViewController::MessageCatcher, this);
      FGraphCount = 0;
      if(IniFileName.empty())
      {
         FIniDirectory = TQelAppInfo::getIniDir(TViewerSettings::ProductName, TViewerSettings::ProductVersion);
         FIniFilename = FIniDirectory + "plotwell.ini";
      }
      else
      {
         FIniFilename = std::move(IniFileName);
         // The directory keeps its trailing slash, so a name can be appended directly:
         // "/data/plot.ini" has its last slash at 5 and gives "/data/". A bare "plot.ini" has no
         // slash and gives an empty directory.
         std::size_t const slash = FIniFilename.rfind('/');
         FIniDirectory = slash == std::string::npos ? std::string() : FIniFilename.substr(0, slash + 1);
      }
      // The callback captures this and relays messages from the settings to the controller's own
      // subscribers, so the settings object must not outlive the controller.
      FSettings = std::make_unique<TViewerSettings>(FIniFilename,
         [this](std::uint32_t message, std::intptr_t data) { Notify(message, static_cast<TObserverTag>(data)); });
      FFont = std::make_shared<TTableFont>(Options().Font);
      TQelDBConnection::SetStatementTimeout(static_cast<std::uint32_t>(Options().DatabaseAnswerSeconds));
      SetSubscribedMessages(TMessageSet::All());
   }

   // The order matters: searches stop first, settings are written while they still exist, and the
   // models are released before the hidden window goes.
   TViewController::~TViewController()
   {
      StopArrayIdSearches();
      FDBConnections.clear();
      // The font may have changed since it was copied from the options, so it goes back before
      // WriteIniInfo saves them.
      if(FFont)
         Options().Font = *FFont;
      FSettings->WriteIniInfo();
      FSettings.reset();
      // The models go with their library; each lets go of the controller.
      TGraphModelList models;
      // Swapping empties the library before any model is released. A graph message arriving during
      // the releases then finds no match in LibraryModel, and no model is released twice.
      models.swap(FGraphModelLibrary);
      FSelectedGraphModel = nullptr;
      FSelectedSelectionHolder = nullptr;
      FNone = nullptr;
      // Newest first, the reverse of the order in which the models were added.
      for(auto it = models.rbegin(); it != models.rend(); ++it)
         LetGo(*it);
      DestroyHiddenWindow(FMessageHWnd, MessageClass);
      // Another controller may have been installed in the meantime; only this one's own
      // registration is withdrawn.
      if(ViewControl() == this)
         SetViewControl(nullptr);
   }

   void TViewController::Notify(std::uint32_t message, TObserverTag tag)
   {
      NotifySubscribers(this, message, tag);
   }

   // Cases that break still reach the base class call at the end. Cases that return have either
   // made that call themselves, at the point where it is needed, or deliberately keep the message
   // from going further.
   void TViewController::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      switch(ObsMessage)
      {
      // Stops here: neither the base class nor the controller's bookkeeping sees this message.
      case ViewFileMessage::LinesCounted:
         return;
      case ViewMessage::FileClosing:
         // The base class handles the closing first, while the form is still listed in FOpenFiles
         // and the subscription is still in place.
         TController::ObserverNotify(Sender, ObsMessage, tag);
         DocumentClosing(Sender, tag);
         return;
      case ViewMessage::GraphActivated:
         // A tag that matches no library model changes no selection, but the message is still
         // passed on.
         if(iBaseGraphModel *const model = LibraryModel(tag))
            GraphSelected(model);
         break;
      case ViewMessage::GraphWindowClosing:
         if(iBaseGraphModel *const model = LibraryModel(tag))
         {
            // The model leaves the library and the selection first, then the message is passed on,
            // and only then is the reference dropped. Releasing earlier could leave the tag
            // pointing at a destroyed model while it is still being handled.
            GraphClosed(model);
            TController::ObserverNotify(Sender, ObsMessage, tag);
            // Everyone has heard of it: the model's last act.
            LetGo(model);
            return;
         }
         break;
      case ShellMessage::Closing:
         // The flag is set directly because SetClosing would send a Closing message of its own.
         FClosing = true;
         StopArrayIdSearches();
         break;
      case ShellMessage::ArrayIdFound:
         ArrayIdFoundBy(Sender, tag);
         break;
      case ShellMessage::DataSourceAdded:
         // Here the tag is the data source's own address, not one made by InterfaceTag.
         DataSourceAdded(reinterpret_cast<TQelDataSource *>(tag));
         break;
      default:
         break;
      }
      TController::ObserverNotify(Sender, ObsMessage, tag);
   }

   // Gives up the library's reference. The caller must already have taken the model out of the
   // library and the selection fields, since the model may be destroyed by the Release.
   void TViewController::LetGo(iBaseGraphModel *model)
   {
      // Whether or not the model unsubscribes itself, no reference to it stays.
      if(auto *const observer = dynamic_cast<iObserver *>(model))
         UnSubscribe(observer);
      model->Release();
   }

   // Compares addresses and never dereferences the tag, so any value may be passed in; nullptr
   // means it is not in the library.
   iBaseGraphModel *TViewController::LibraryModel(TObserverTag tag) const
   {
      // A tag names a model only when it is one of ours; another holder's
      // tag would not even point at a model.
      for(iBaseGraphModel *model: FGraphModelLibrary)
         if(ModelTag(model) == tag)
            return model;
      return nullptr;
   }

   // Ends the subscription to whatever the tag identifies, then drops the form from the open list.
   // The two steps are independent: with tag 0 nothing is unsubscribed, yet a form that sent the
   // message is still removed.
   void TViewController::DocumentClosing(TObject *Sender, TObserverTag tag)
   {
      auto *const form = dynamic_cast<iViewForm *>(Sender);
      if(tag != 0)
      {
         // A file's or a table window's 70 carries the file, a view's itself.
         bool const carries_file = dynamic_cast<iViewFile *>(Sender) != nullptr
            || dynamic_cast<iDataTableWindow *>(Sender) != nullptr;
         // The tag has to be turned back into the interface it was made from, so the sender's type
         // decides which one is used. A view's tag is acted on only if it names the sender itself.
         if(carries_file)
            TagInterface<iViewFile>(tag)->UnSubscribe(this);
         else if(form != nullptr && TagInterface<iViewForm>(tag) == form)
            form->UnSubscribe(this);
      }
      if(form != nullptr)
      {
         auto const at = std::find(FOpenFiles.begin(), FOpenFiles.end(), form);
         // Only the pointer is removed; the form is not closed or released here.
         if(at != FOpenFiles.end())
            FOpenFiles.erase(at);
      }
      Notify(ShellMessage::DocumentWindowClosed, tag);
   }

   void TViewController::GraphSelected(iBaseGraphModel *model)
   {
      // Set before the notification and before the toggling, because ToggleGraphStayOnTop raises
      // the form of whichever model is selected at that moment.
      FSelectedGraphModel = model;
      Notify(ViewMessage::NewSelectionHolder, ModelTag(model));
      if(FGraphStayOnTop)
      {
         // Off and on again moves "on top" to the newly selected graph.
         ToggleGraphStayOnTop();
         ToggleGraphStayOnTop();
      }
   }

   // Takes a closing model out of the library and picks a successor, without releasing it;
   // ObserverNotify does that afterwards.
   void TViewController::GraphClosed(iBaseGraphModel *model)
   {
      bool const was_on_top = FGraphStayOnTop;
      // Turned off while the model is still in the library, so that the loop in
      // ToggleGraphStayOnTop reaches its form too.
      if(was_on_top)
         ToggleGraphStayOnTop();
      RemoveGraphModel(model);
      if(FGraphModelLibrary.empty())
         FSelectedGraphModel = nullptr;
      else
      {
         // The oldest remaining graph takes over. Staying on top is restored only in this branch,
         // since without a graph there is nothing to raise.
         SetSelectedGraphModel(FGraphModelLibrary.front());
         if(was_on_top)
            ToggleGraphStayOnTop();
      }
      // The cast converts to the base interface before comparing, as the holder field stores that
      // type.
      if(FSelectedSelectionHolder == static_cast<iSelectionHolder *>(model))
         FSelectedSelectionHolder = nullptr;
      if(FSelectedGraphModel == model)
         FSelectedGraphModel = nullptr;
   }

   void TViewController::Cleanup()
   {
   }

   // Picks a reader for the file, indexes it and makes it the active file. It returns nullptr for
   // a missing file or an unknown type, while an exception from indexing is passed on to the
   // caller. ArrayID and FSLFilename matter only to the array types, and the delimiter and header
   // arguments only to ftCSV.
   iViewFile *TViewController::OpenFile(std::string const &Filename, std::string const &FSLFilename,
      std::int32_t ArrayID, TViewFileType FileType, char Delimiter, std::uint32_t HeaderLines,
      std::string const &TimeString, std::int32_t HeaderLine)
   {
      // Comes before the existence check, so a database name need not be a file on disk.
      if(FileType == ftTWDB)
         return OpenDatabaseFile(Filename);
      // With an error code argument exists() does not throw; a path that cannot be examined is
      // treated as missing.
      std::error_code error;
      if(!std::filesystem::exists(Filename, error))
         return nullptr;
      // A type given by the caller wins; the content is looked at only for ftUnknown.
      TViewFileType const type = FileType != ftUnknown ? FileType : GetFileType(Filename);
      TViewFile *reader = nullptr;
      switch(type)
      {
      case ftTOACI1:
         reader = new TTOACI1File;
         break;
      case ftTOA5:
         reader = new TTOA5File;
         break;
      case ftTOB1:
      case ftTOB2:
      case ftTOB3:
      case ftQELXML:
         reader = new TDFTFile(type);
         break;
      case ftCSV:
      {
         // Kept under its own type because these settings belong to TCSVFile. They have to be in
         // place before IndexFile reads the file.
         auto *const csv = new TCSVFile;
         csv->SetFileDelimiter(Delimiter);
         csv->SetNumberOfHeaderLines(static_cast<std::int32_t>(HeaderLines));
         csv->SetHeaderLine(HeaderLine);
         csv->SetTimeString(TimeString);
         reader = csv;
         break;
      }
      case ftClassic:
      case ftFSF:
      case ftPRA:
         reader = MakeArrayReader(type, ArrayID, FSLFilename);
         break;
      case ftUnknown:
      // Reached only when detection yields this type, as an explicit ftTWDB has already returned
      // above.
      case ftTWDB:
         ShowPlainMessage("Unknown file type");
         return nullptr;
      }
      // Subscribed before indexing, so that messages sent while the file is being indexed already
      // arrive.
      reader->Subscribe(this);
      try
      {
         reader->IndexFile(Filename);
      }
      catch(...)
      {
         // The reader is not in FViewFiles yet, so giving up this reference is all there is to
         // undo before rethrowing.
         reader->Release();
         throw;
      }
      FViewFiles.push_back(reader);
      FActiveViewFile = reader;
      return reader;
   }

   // Opens a window for Name in the requested mode. A name that is not an existing file is taken
   // for a database table in the two grid modes and ignored in the others.
   void TViewController::CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
      std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine)
   {
      if(!FileExists(Name))
      {
         if(ViewMode == vmGrid || ViewMode == vmDBGrid)
            OpenDatabaseTable(Name);
         return;
      }
      // A size that cannot be read counts as not 0.
      std::error_code error;
      std::uintmax_t const size = std::filesystem::file_size(std::filesystem::path(Name), error);
      // An empty file has nothing to lay out in a grid or a hex dump, so it opens as text whatever
      // mode was asked for.
      if(!error && size == 0)
         ViewMode = vmText;
      switch(ViewMode)
      {
         case vmGrid:
         {
            TViewFileType type = FileType;
            // Detection has to open the file, which can fail even though it exists. That failure
            // is reported and no window opens.
            if(type == ftUnknown)
            {
               try
               {
                  type = GetFileType(Name);
               }
               catch(EFOpenError const &)
               {
                  ShowPlainMessage(
                     getStrFormat("vc_UnableToOpenFile", "Viewcontroller", "Unable to open %s for reading", {Name}));
                  return;
               }
            }
            switch(type)
            {
               case ftUnknown:
                  // A file of unrecognised type is still shown, as plain text, even though a grid
                  // was requested.
                  OpenView(vmText, "Text " + Name, Name);
                  return;
               case ftCSV:
                  // Of the types handled here, only CSV passes on the caller's delimiter, header
                  // and time settings; the general case below uses fixed values.
                  OpenTable(Name, {Name, {}, 0, ftCSV, Delimiter, HeaderLines, TimeString, HeaderLine});
                  return;
               case ftClassic:
               case ftFSF:
               case ftPRA:
                  OpenArrayFile(Name, type);
                  return;
               default:
                  // The type is detected again as the file loads.
                  if(iViewForm *const form = OpenTable(Name, {Name, {}, 0, ftUnknown, ',', 1, {}, 1}))
                     SetUpTableGrid(*form);
                  return;
            }
         }
         case vmText:
            OpenView(vmText, "Text - " + Name, Name);
            return;
         case vmHex:
            OpenView(vmHex, "Hex - " + Name, Name);
            return;
         // For an existing file these two modes open nothing; vmDBGrid has its effect above, where
         // the name is not a file.
         case vmDBGrid:
         case vmCSV:
            return;
      }
   }

   // Any mode other than vmHex opens a text view. Failures in the factory are shown to the user,
   // and no form is registered then.
   void TViewController::OpenView(TViewMode mode, std::string const &caption, std::string const &Filename)
   {
      // Stands outside the try block, so a controller without a document factory throws to its
      // caller instead of showing a message.
      if(FDocumentFactory == nullptr)
         NotAvailable("Opening a document window");
      iViewForm *form = nullptr;
      try
      {
         form = mode == vmHex ? FDocumentFactory->OpenHexView(caption, Filename)
                              : FDocumentFactory->OpenTextView(caption, Filename);
      }
      catch(std::exception const &e)
      {
         ShowPlainMessage(e.what());
         return;
      }
      AddViewForm(form);
   }

   // Unlike OpenView, lets exceptions from the factory through. A null form is not registered but
   // is returned, so callers must check the result.
   iViewForm *TViewController::OpenTable(std::string const &caption, TTableLoad const &load)
   {
      if(FDocumentFactory == nullptr)
         NotAvailable("Opening a document window");
      iViewForm *const form = FDocumentFactory->OpenTableWindow(caption, load);
      AddViewForm(form);
      return form;
   }

   void TViewController::SetUpTableGrid(iViewForm &form)
   {
      auto *const table = dynamic_cast<iTableForm *>(&form);
      if(table == nullptr || !table->HasGrid())
         return;
      table->SetGridShowHeader(Options().ShowHeader);
      iViewFile *const file = form.GetViewFile();
      // Locking keeps the time stamp column fixed while the rest scrolls, hence 1 or 0 fixed
      // columns. Without a time stamp the grid's own setting is left alone.
      if(file != nullptr && file->GetHasTimeStamp())
         table->SetGridFixedCols(Options().LockTimeStamp ? 1 : 0);
   }

   // Takes in a reader created elsewhere. A file already listed gets no second entry but still
   // becomes the active one.
   void TViewController::AddViewFile(iViewFile *file)
   {
      if(file == nullptr)
         return;
      file->Subscribe(this);
      if(std::find(FViewFiles.begin(), FViewFiles.end(), file) == FViewFiles.end())
         FViewFiles.push_back(file);
      FActiveViewFile = file;
   }

   // Only updates the list and the active file; it neither releases the file nor ends the
   // subscription.
   void TViewController::CloseFile(iViewFile *file)
   {
      auto const at = std::find(FViewFiles.begin(), FViewFiles.end(), file);
      if(at != FViewFiles.end())
         FViewFiles.erase(at);
      // The first remaining file becomes active whichever one was closed: with A, B and C open,
      // closing B leaves A active. During shutdown no successor is chosen.
      FActiveViewFile = FViewFiles.empty() || FClosing ? nullptr : FViewFiles.front();
   }

   // The old file is unsubscribed before the new one is subscribed, so passing the file that is
   // already active leaves the subscription in place.
   void TViewController::SetActiveViewFile(iViewFile *file)
   {
      if(FActiveViewFile != nullptr)
         FActiveViewFile->UnSubscribe(this);
      FActiveViewFile = file;
      if(file != nullptr)
         file->Subscribe(this);
      Notify(ViewMessage::ActiveFileChanged, InterfaceTag(file));
   }

   // Out of range gives nullptr instead of an error: with three files, 0 to 2 are valid and -1 or
   // 3 return nullptr.
   iViewFile *TViewController::GetViewFile(std::int32_t index)
   {
      if(index < 0 || static_cast<std::size_t>(index) >= FViewFiles.size())
         return nullptr;
      return FViewFiles[static_cast<std::size_t>(index)];
   }

   // Null and already listed forms are ignored, so each form has one entry. The subscription is
   // what brings its closing message to DocumentClosing.
   void TViewController::AddViewForm(iViewForm *form)
   {
      if(form == nullptr || std::find(FOpenFiles.begin(), FOpenFiles.end(), form) != FOpenFiles.end())
         return;
      FOpenFiles.push_back(form);
      form->Subscribe(this);
   }

   iViewForm *TViewController::GetViewForm(std::int32_t index)
   {
      if(index < 0 || static_cast<std::size_t>(index) >= FOpenFiles.size())
         return nullptr;
      return FOpenFiles[static_cast<std::size_t>(index)];
   }

   // Looks at the open forms, not at FViewFiles, so a file that was loaded without a window does
   // not count as open.
   bool TViewController::IsFileOpen(std::string const &Filename)
   {
      return std::any_of(FOpenFiles.begin(), FOpenFiles.end(),
         [&Filename](iViewForm *form) { return SameText(form->GetFilename(), Filename); });
   }

   // Changes the selection and announces it, but unlike GraphSelected leaves the stay-on-top state
   // of the windows untouched.
   void TViewController::SetSelectedGraphModel(iBaseGraphModel *model)
   {
      FSelectedGraphModel = model;
      Notify(ViewMessage::NewSelectionHolder, ModelTag(model));
   }

   // A model is listed once, however many of its selections come from the file.
   TGraphModelList TViewController::GetAssociatedGraphs(iViewFile *file)
   {
      TGraphModelList rtn;
      for(iBaseGraphModel *model: FGraphModelLibrary)
      {
         TSelectionList const &selections = model->GetSelections();
         if(std::any_of(selections.begin(), selections.end(),
               [file](IntfPtr<iViewSelection> const &selection) { return selection->GetViewFile() == file; }))
            rtn.push_back(model);
      }
      return rtn;
   }

   // Only the name and the view mode reach the settings; the remaining arguments are accepted but
   // not stored.
   void TViewController::AddRecentFilename(std::string const &Filename, TViewMode ViewMode, char, std::uint32_t,
      std::string const &, std::int32_t)
   {
      FSettings->AddRecentFilename(Filename, ViewMode);
   }

   void TViewController::RemoveRecentFilename(std::string const &Filename, TViewMode ViewMode)
   {
      FSettings->RemoveRecentFilename(Filename, ViewMode);
   }

   void TViewController::SetRememberConnection(bool value)
   {
      FSettings->SetRememberConnection(value, FSelectedDatasource);
   }

   // A current selection holder takes precedence; the selected graph is cleared only when there is
   // none.
   void TViewController::ClearSelections(iViewFile *file)
   {
      if(FSelectedSelectionHolder != nullptr)
         FSelectedSelectionHolder->ClearSelections(file);
      else if(FSelectedGraphModel != nullptr)
         FSelectedGraphModel->ClearSelections(file);
   }

   // Goes further than ClearSelections: once a holder exists, every model in the library loses its
   // selections of this file.
   void TViewController::PurgeSelectionsFor(iViewFile *file)
   {
      if(FSelectedSelectionHolder == nullptr)
         return;
      FSelectedSelectionHolder->ClearSelections(file);
      // Iterates over a copy, so the loop stays valid if clearing a model leads to a change in the
      // library.
      TGraphModelList const models = FGraphModelLibrary;
      for(iBaseGraphModel *model: models)
         model->ClearSelections(file);
   }

   void TViewController::CancelPrinting()
   {
      // Subscribers tell the two cancellations apart by the data: 0 for printing, 1 for
      // pagination.
      Notify(ShellMessage::PrintingCancelled, 0);
   }

   void TViewController::CancelPagination()
   {
      Notify(ShellMessage::PrintingCancelled, 1);
   }

   void TViewController::ShowMainForm()
   {
      Notify(ViewMessage::ShowMainForm);
   }

   void TViewController::CloseGraphs()
   {
      Notify(ViewMessage::CloseGraphs);
   }

   void TViewController::HideForms()
   {
      Notify(ViewMessage::HideGraphs);
   }

   void TViewController::ShowForms()
   {
      Notify(ViewMessage::ShowGraphs);
   }

   void TViewController::SetClosing(bool value)
   {
      // The flag also keeps CloseFile from choosing a new active file while the files go away one
      // by one.
      FClosing = value;
      if(value)
         StopArrayIdSearches();
      Notify(ShellMessage::Closing);
   }

   void TViewController::SetRowShading(bool value)
   {
      Options().RowShading = value;
      Notify(ShellMessage::RowShadingChanged, value ? 1 : 0);
   }

   std::uint32_t TViewController::GetDefaultNumberOfRecords()
   {
      return static_cast<std::uint32_t>(Options().DefaultNumberOfRecords);
   }

   void TViewController::SetDefaultNumberOfRecords(std::uint32_t value)
   {
      Options().DefaultNumberOfRecords = static_cast<std::int32_t>(value);
   }

   // One counter serves all kinds of graph and numbers are not reused: a first line graph gets 1
   // and a histogram after it gets 2.
   std::int32_t TViewController::GraphNumber()
   {
      return ++FGraphCount;
   }

   void TViewController::RemoveGraphModel(iBaseGraphModel *model)
   {
      auto const at = std::find(FGraphModelLibrary.begin(), FGraphModelLibrary.end(), model);
      if(at != FGraphModelLibrary.end())
         FGraphModelLibrary.erase(at);
   }

   // Graphs and tables cannot both be kept on top by toggling. Only the selected model's form is
   // ever raised; all other forms are set to normal on each call.
   void TViewController::ToggleGraphStayOnTop()
   {
      FGraphStayOnTop = !FGraphStayOnTop;
      // The flag is flipped before this call, and that ends the mutual recursion: with the table
      // on top, switching graphs on calls ToggleTableStayOnTop, which sets its flag to false and
      // therefore does not call back.
      if(FGraphStayOnTop && FTableStayOnTop)
         ToggleTableStayOnTop();
      TGraphModelList const models = FGraphModelLibrary;
      for(iBaseGraphModel *model: models)
      {
         iGraphForm *const form = model->GetGraphForm();
         if(model == FSelectedGraphModel)
         {
            model->BringGraphToFront();
            if(form != nullptr)
               form->SetStayOnTop(FGraphStayOnTop);
         }
         else if(form != nullptr)
            form->SetStayOnTop(false);
      }
      Notify(ShellMessage::GraphStayOnTopToggled);
   }

   void TViewController::ToggleTableStayOnTop()
   {
      FTableStayOnTop = !FTableStayOnTop;
      if(FTableStayOnTop && FGraphStayOnTop)
         ToggleGraphStayOnTop();
      // The hook is optional and receives the new state, after any graph has been taken off the
      // top.
      if(FZOrderHook)
         FZOrderHook(FTableStayOnTop);
      Notify(ShellMessage::TableStayOnTopToggled);
   }

   // Stores the flag without running the hook or sending TableStayOnTopToggled. If graphs are on
   // top they are switched off, and that toggle does not touch the table flag.
   void TViewController::SetTableStayOnTop(bool value)
   {
      FTableStayOnTop = value;
      if(FGraphStayOnTop)
         ToggleGraphStayOnTop();
   }

   // Creates a model without a window, which can collect selections before there is a graph to
   // show them. It joins the library and becomes the selected model like any other, but takes no
   // graph number.
   iBaseGraphModel *TViewController::CreateNone(iViewFile *file)
   {
      iBaseGraphModel *const model = FFactory.GraphModelCreate("None", nullptr, file);
      model->SetGraphType(ptNonGraph);
      FGraphModelLibrary.push_back(model);
      model->SetGraphForm(nullptr);
      FSelectedGraphModel = model;
      FNone = model;
      Notify(ViewMessage::GraphModelSelected, ModelTag(FSelectedGraphModel));
      Notify(ViewMessage::NewSelectionHolder, ModelTag(FSelectedGraphModel));
      return model;
   }

   // The windowless model is created once and then reused, so the file argument matters only on
   // the first call.
   iBaseGraphModel *TViewController::CreateSelectionHolder(iViewFile *file)
   {
      if(FNone == nullptr)
         CreateNone(file);
      FSelectedSelectionHolder = FNone;
      Notify(ViewMessage::HolderCreated, ModelTag(FSelectedGraphModel));
      return FNone;
   }

   // Selections from the windowless model are moved, those from any other holder are copied. One
   // that the target does not allow stays where it was.
   void TViewController::CopySelections(iSelectionHolder *holder, iBaseGraphModel *model)
   {
      if(holder != nullptr && model != nullptr)
      {
         bool const from_none = FNone != nullptr && holder == static_cast<iSelectionHolder *>(FNone);
         // A copy: moving selections out changes the holder's own list.
         TSelectionList const selections = holder->GetSelections();
         for(auto it = selections.rbegin(); it != selections.rend(); ++it)
         {
            iViewSelection *const selection = it->get();
            if(!model->SelectionAllowed(selection))
               continue;
            model->CopySelection(selection, true, false);
            if(from_none)
               holder->RemoveSelection(selection);
         }
      }
      // Cleared even when there was nothing to copy, so a caller that wants a current holder must
      // set it afterwards.
      FSelectedSelectionHolder = nullptr;
   }

   // Shared by all the CreateNew methods; the recipe holds what differs. The window comes first
   // because the model is created with it, then they are linked, shown, filled from the holder and
   // announced. For a line graph line_model must not be null, as the model is also returned
   // through it under its wider interface; other kinds never touch it.
   iBaseGraphModel *TViewController::CreateNewGraph(TGraphRecipe const &recipe, iViewFile *file,
      iSelectionHolder *holder, iGraphModel **line_model)
   {
      bool const line_graph = recipe.Kind == TGraphKind::LineGraph;
      bool const windrose = recipe.Kind == TGraphKind::Windrose;
      iGraphWindow *const window = FFactory.CreateGraphWindow(recipe.Kind, false);
      window->Subscribe(this);

      // With the default texts, an XY plot created as the third graph is named "XY Plot3".
      std::string const name =
         getStr(recipe.CaptionId, CaptionContext, recipe.CaptionDefault) + std::to_string(GraphNumber());

      iBaseGraphModel *model = nullptr;
      if(line_graph)
      {
         iGraphModel *const line = FFactory.LineGraphModelCreate(name, window, file);
         *line_model = line;
         model = line;
      }
      else
         model = FFactory.GraphModelCreate(name, window, file);
      if(recipe.GraphType)
         model->SetGraphType(*recipe.GraphType);
      if(recipe.SeriesType)
         model->SetSeriesType(*recipe.SeriesType);
      FGraphModelLibrary.push_back(model);

      // Covers selections the model already has at this point; those from the holder arrive later
      // through CopySelections.
      for(IntfPtr<iViewSelection> const &selection: model->GetSelections())
         selection->SetChart(window->GetChart());
      if(!line_graph)
         model->Subscribe(window);

      std::string const plain_name = file != nullptr ? file->GetPlainFilename() : std::string();
      window->SetCaption(windrose ? model->GetName() + " - " + plain_name : model->GetName());
      if(!line_graph && !windrose)
         window->SetViewFile(file);
      if(!windrose)
         window->SetChartTitle(plain_name);
      window->SetGraphModel(model);
      // The wind rose receives its form before the window is shown, the line graph after. For the
      // other kinds no form is set here.
      if(windrose)
         model->SetGraphForm(window);
      window->Show();
      if(line_graph)
         model->SetGraphForm(window);

      // Assigned directly, without SetSelectedGraphModel, so that subscribers are not told until
      // the selections have been copied.
      FSelectedGraphModel = model;
      if(holder != nullptr)
      {
         CopySelections(holder, model);
         // Applies to line graphs only: once the copies are made, the holder drops all its
         // selections of this file, including any the graph did not allow.
         if(line_graph)
            holder->ClearSelections(file);
      }

      Notify(ViewMessage::GraphModelSelected, ModelTag(FSelectedGraphModel));
      // Has to follow CopySelections, which resets this field. Line and XY graphs go on collecting
      // further selections themselves.
      if(line_graph || recipe.Kind == TGraphKind::XYGraph)
         FSelectedSelectionHolder = model;
      Notify(ViewMessage::NewSelectionHolder, ModelTag(FSelectedGraphModel));

      if(recipe.HasSetupDialog && model->GetSelections().empty())
      {
         // The states are remembered and switched off so that no stay-on-top window covers the
         // dialog, then toggled back afterwards.
         bool const graph_on_top = FGraphStayOnTop;
         bool const table_on_top = FTableStayOnTop;
         if(graph_on_top)
            ToggleGraphStayOnTop();
         if(table_on_top)
            ToggleTableStayOnTop();
         FFactory.ShowSetupDialog(recipe.Kind, model);
         // The wind rose leaves both off.
         if(!windrose)
         {
            if(graph_on_top)
               ToggleGraphStayOnTop();
            if(table_on_top)
               ToggleTableStayOnTop();
         }
      }
      return model;
   }

   iGraphModel *TViewController::CreateNewLineGraph(iViewFile *file, iSelectionHolder *holder)
   {
      static TGraphRecipe const recipe{TGraphKind::LineGraph, "vc_GraphCaption", "Graph", {}, {}, false};
      iGraphModel *line = nullptr;
      CreateNewGraph(recipe, file, holder, &line);
      return line;
   }

   iBaseGraphModel *TViewController::CreateNewXYGraph(iViewFile *file, iSelectionHolder *holder)
   {
      static TGraphRecipe const recipe{TGraphKind::XYGraph, "vc_XYPlotCaption", "XY Plot", ptXYGraph, {}, false};
      return CreateNewGraph(recipe, file, holder, nullptr);
   }

   iBaseGraphModel *TViewController::CreateNewHistogram(iViewFile *file, iSelectionHolder *holder)
   {
      static TGraphRecipe const recipe{
         TGraphKind::Histogram, "vc_HistogramCaption", "Histogram", ptHistogram, stHistogram, true};
      return CreateNewGraph(recipe, file, holder, nullptr);
   }

   iBaseGraphModel *TViewController::CreateNewFFT(iViewFile *file, iSelectionHolder *holder)
   {
      static TGraphRecipe const recipe{TGraphKind::FFT, "vc_FFTCaption", "FFT", ptFFT, stBar, true};
      return CreateNewGraph(recipe, file, holder, nullptr);
   }

   iBaseGraphModel *TViewController::CreateNewRainflowHistogram(iViewFile *file, iSelectionHolder *holder)
   {
      static TGraphRecipe const recipe{
         TGraphKind::Rainflow, "vc_RainflowCaption", "Rainflow", ptRainflowHistogram, {}, true};
      return CreateNewGraph(recipe, file, holder, nullptr);
   }

   iBaseGraphModel *TViewController::CreateNewWindrose(iViewFile *file, iSelectionHolder *holder)
   {
      static TGraphRecipe const recipe{TGraphKind::Windrose, "vc_WindroseCaption", "Windrose", ptWindVector, {}, true};
      return CreateNewGraph(recipe, file, holder, nullptr);
   }

   // Duplicates only the selected selection of the source into a new window. The check comes
   // first, so a bad source throws before a window or a graph number has been used up.
   iBaseGraphModel *TViewController::CreateZoomed(TGraphKind kind, char const *name, iBaseGraphModel *source)
   {
      iViewSelection *const original = source != nullptr ? source->GetSelectedSelection() : nullptr;
      if(original == nullptr)
         throw std::invalid_argument("a zoomed graph needs a model with a selected selection");
      iGraphWindow *const window = FFactory.CreateGraphWindow(kind, true);
      window->Subscribe(this);
      iBaseGraphModel *const model = source->Duplicate(name + std::to_string(GraphNumber()), window);
      FGraphModelLibrary.push_back(model);
      window->SetCaption(model->GetName());
      model->SetViewFile(original->GetViewFile());
      window->SetGraphModel(model);
      window->Show();
      // Announces the new model while it still has no copied selection; the messages at the end
      // follow once the selection is in place.
      SetSelectedGraphModel(model);

      // The constructor arguments cover only the file, column and row range, so the remaining
      // properties are carried over one at a time.
      iViewSelection *const copy =
         model->NewSelection(original->GetViewFile(), static_cast<std::uint32_t>(original->GetColumnIndex()),
            original->GetStartRow(), original->GetStopRow());
      copy->SetChart(window->GetChart());
      copy->SetProcessInfo(original->GetProcessInfo());
      copy->SetSelectionType(original->GetSelectionType());
      copy->SetStartColumn(original->GetStartColumn());
      copy->SetStopColumn(original->GetStopColumn());
      copy->SetRowIndex(original->GetRowIndex());
      copy->SetSeriesColor(original->GetSeriesColor());
      model->AddSelection(copy);
      model->SetSelectedSelection(copy);

      Notify(ViewMessage::GraphModelSelected, ModelTag(FSelectedGraphModel));
      Notify(ViewMessage::NewSelectionHolder, ModelTag(FSelectedGraphModel));
      return model;
   }

   iBaseGraphModel *TViewController::CreateZoomedFFT(iBaseGraphModel *source)
   {
      return CreateZoomed(TGraphKind::FFT, "FFT", source);
   }

   iBaseGraphModel *TViewController::CreateZoomedHistogram(iBaseGraphModel *source)
   {
      return CreateZoomed(TGraphKind::Histogram, "Histogram", source);
   }

   // Unlike CreateZoomed, copies all selections of the source and needs at least one, but none of
   // them has to be selected.
   iGraphModel *TViewController::CreateZoomedLineGraph(iGraphModel *source)
   {
      if(source == nullptr || source->GetSelections().empty())
         throw std::invalid_argument("a zoomed line graph needs a model with selections");
      iGraphWindow *const window = FFactory.CreateGraphWindow(TGraphKind::LineGraph, true);
      window->Subscribe(this);
      iGraphModel *const model = source->DuplicateLineGraph("Graph" + std::to_string(GraphNumber()), window);
      FGraphModelLibrary.push_back(model);
      window->SetCaption(model->GetName());
      window->SetGraphModel(model);
      window->Show();

      iViewSelection *const selected = source->GetSelectedSelection();
      iViewSelection *selected_copy = nullptr;
      TSelectionList const selections = source->GetSelections();
      for(std::size_t i = 0; i < selections.size(); ++i)
      {
         iViewSelection *const original = selections[i].get();
         // The model has a single view file and takes it from the first selection; each copy still
         // keeps its own.
         if(i == 0)
            model->SetViewFile(original->GetViewFile());
         iViewSelection *const copy =
            model->NewSelection(original->GetViewFile(), static_cast<std::uint32_t>(original->GetColumnIndex()),
               original->GetStartRow(), original->GetStopRow());
         copy->SetChart(window->GetChart());
         model->AddSelection(copy);
         copy->SetSeriesColor(original->GetSeriesColor());
         iAxisModel *const from = original->GetAxisModel();
         iAxisModel *const to = copy->GetAxisModel();
         // Carrying over range and position gives the copy the same scale as the original. It is
         // skipped when either side has no axis.
         if(from != nullptr && to != nullptr)
         {
            to->SetFloatMinimum(from->GetFloatMinimum());
            to->SetFloatMaximum(from->GetFloatMaximum());
            to->SetFloatPosition(from->GetFloatPosition());
         }
         // Finds the new counterpart of the source's selected selection. If nothing was selected
         // there, selected_copy stays null and is passed on as such.
         if(original == selected)
            selected_copy = copy;
      }

      FSelectedGraphModel = model;
      model->SetSelectedSelection(selected_copy);
      Notify(ViewMessage::GraphModelSelected, ModelTag(FSelectedGraphModel));
      Notify(ViewMessage::NewSelectionHolder, ModelTag(FSelectedGraphModel));
      return model;
   }

   // Only posts a message, so the window is closed later from the message loop and not in the
   // middle of the caller's work.
   void TViewController::CloseOverwrittenFiles(iViewFile *file)
   {
      platform::post_message(FMessageHWnd, WM_FILEOVERWRITTEN, reinterpret_cast<std::uintptr_t>(file), 0);
   }

   // A static callback without an object of its own; the controller is looked up from the window.
   // Other messages, and those arriving while no owner is set, get the default handling.
   std::intptr_t TViewController::MessageCatcher(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      TViewController *const owner = HiddenWindowOwner<TViewController>(window);
      if((message != WM_FILEOVERWRITTEN && message != WM_ARRAYCHOICE) || owner == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      // An exception must not travel out through the windowing system that made the call, so it
      // ends here as a message to the user.
      try
      {
         if(message == WM_ARRAYCHOICE)
            owner->OfferPostedArrays();
         else
            owner->FileOverwritten(wparam);
      }
      catch(std::exception const &e)
      {
         ShowPlainMessage(e.what());
      }
      return 0;
   }

   void TViewController::FileOverwritten(std::uintptr_t posted)
   {
      // The posted value is only compared: the file may have gone meanwhile.
      auto const file_at = std::find_if(FViewFiles.begin(), FViewFiles.end(),
         [posted](iViewFile *file) { return reinterpret_cast<std::uintptr_t>(file) == posted; });
      if(file_at == FViewFiles.end())
         return;
      iViewFile *const file = *file_at;
      // Only a data table window showing this file is closed, and only the first one found.
      // Without such a window nothing happens and no message appears.
      auto const form_at = std::find_if(FOpenFiles.begin(), FOpenFiles.end(), [file](iViewForm *form) {
         return dynamic_cast<iDataTableWindow *>(form) != nullptr && form->GetViewFile() == file;
      });
      if(form_at == FOpenFiles.end())
         return;
      // Copied before Close, because the file may be gone once its window has closed and the
      // message still needs the name.
      std::string const name = file->GetFilename();
      (*form_at)->Close();
      ShowPlainMessage(Format(
         getStr("vc_FileOverwritten", "Viewcontroller", "%s has been overwritten and has been closed."), {name}));
   }
}
