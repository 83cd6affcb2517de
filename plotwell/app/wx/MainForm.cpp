#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/app/TableWindowRules.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/app/wx/AboutBox.h"
#include "plotwell/app/wx/Guarded.h"
#include "plotwell/app/wx/ProgramIcon.h"
#include "plotwell/app/wx/ViewForm.h"
#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/WindowMessages.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/ProgramFileFilter.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "MainUnit";
      char const *const MessageClass = "TMainFormMessages";
      int const PictureSize = 24;
      // Cascade and the two Tile items come before the list of windows.
      std::size_t const WindowMenuItems = 3;
      // The status panel's width at least.
      int const StatusPanelWidth = 200;

      bool IsExistingFile(std::string const &name)
      {
         std::error_code error;
         return std::filesystem::exists(std::filesystem::path(name), error);
      }

      // The first run's start folder of the open dialog, when it exists.
      std::string FirstRunFolder()
      {
         char const *const home = std::getenv("HOME");
         if(home == nullptr || *home == '\0')
            return {};
         std::filesystem::path const folder = std::filesystem::path(home) / "BrenmoorInst";
         std::error_code error;
         return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
      }

      // The tool bar's pictures, drawn here: the marks of the commands in
      // a few strokes.
      enum class TPicture
      {
         Open,
         Copy,
         Cascade,
         TileVertical,
         TileHorizontal,
         Refresh,
         PrintPreview,
         Print,
         Graph,
         StayOnTop,
         StayOnTopOn,
         ClearSelections,
         GotoGraph
      };

      wxBitmap Picture(TPicture which)
      {
         wxBitmap bitmap(PictureSize, PictureSize, 32);
         bitmap.UseAlpha();
         wxMemoryDC dc(bitmap);
         dc.SetBackground(*wxTRANSPARENT_BRUSH);
         dc.SetBackground(wxBrush(wxColour(0, 0, 0, 0)));
         dc.Clear();
         wxPen const outline(wxColour(40, 40, 40), 1);
         dc.SetPen(outline);
         auto page = [&dc](int x, int y, int w, int h, wxColour const &fill) {
            dc.SetBrush(wxBrush(fill));
            dc.DrawRectangle(x, y, w, h);
         };
         switch(which)
         {
            case TPicture::Open:
               page(2, 7, 20, 14, wxColour(240, 200, 80));
               page(2, 4, 9, 4, wxColour(240, 200, 80));
               break;
            case TPicture::Copy:
               page(3, 3, 12, 14, *wxWHITE);
               page(9, 7, 12, 14, *wxWHITE);
               break;
            case TPicture::Cascade:
               page(2, 2, 13, 10, wxColour(170, 200, 240));
               page(6, 7, 13, 10, wxColour(170, 200, 240));
               page(10, 12, 13, 10, wxColour(170, 200, 240));
               break;
            case TPicture::TileVertical:
               page(2, 3, 10, 18, wxColour(170, 200, 240));
               page(12, 3, 10, 18, wxColour(170, 200, 240));
               break;
            case TPicture::TileHorizontal:
               page(2, 3, 20, 9, wxColour(170, 200, 240));
               page(2, 12, 20, 9, wxColour(170, 200, 240));
               break;
            case TPicture::Refresh:
               dc.SetPen(wxPen(wxColour(30, 140, 60), 3));
               dc.SetBrush(*wxTRANSPARENT_BRUSH);
               dc.DrawArc(18, 12, 6, 12, 12, 12);
               dc.SetBrush(wxBrush(wxColour(30, 140, 60)));
               {
                  wxPoint const head[] = {{14, 6}, {21, 6}, {18, 12}};
                  dc.DrawPolygon(3, head);
               }
               break;
            case TPicture::PrintPreview:
               page(3, 2, 14, 19, *wxWHITE);
               dc.SetPen(wxPen(wxColour(40, 40, 40), 2));
               dc.SetBrush(wxBrush(wxColour(200, 230, 250)));
               dc.DrawCircle(14, 13, 5);
               dc.DrawLine(17, 17, 22, 22);
               break;
            case TPicture::Print:
               page(6, 2, 12, 8, *wxWHITE);
               page(2, 9, 20, 9, wxColour(160, 160, 160));
               page(6, 15, 12, 7, *wxWHITE);
               break;
            case TPicture::Graph:
               page(2, 2, 20, 20, *wxWHITE);
               dc.SetPen(wxPen(wxColour(200, 30, 30), 2));
               {
                  wxPoint const line[] = {{4, 18}, {9, 10}, {13, 14}, {20, 5}};
                  dc.DrawLines(4, line);
               }
               break;
            case TPicture::StayOnTop:
               page(2, 8, 14, 13, wxColour(170, 200, 240));
               page(8, 3, 14, 11, wxColour(250, 220, 120));
               break;
            case TPicture::StayOnTopOn:
               // The graph held above the other window, pinned.
               page(2, 8, 14, 13, wxColour(170, 200, 240));
               page(8, 3, 14, 11, wxColour(250, 160, 40));
               dc.SetPen(wxPen(wxColour(200, 30, 30), 2));
               dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
               dc.DrawCircle(15, 8, 3);
               dc.DrawLine(15, 11, 15, 16);
               break;
            case TPicture::ClearSelections:
               page(2, 2, 20, 20, *wxWHITE);
               dc.SetPen(wxPen(wxColour(200, 30, 30), 3));
               dc.DrawLine(6, 6, 18, 18);
               dc.DrawLine(18, 6, 6, 18);
               break;
            case TPicture::GotoGraph:
               // An arrow pointing at a window.
               page(10, 3, 12, 11, wxColour(170, 200, 240));
               dc.SetPen(wxPen(wxColour(30, 110, 40), 3));
               dc.DrawLine(3, 20, 12, 11);
               dc.SetBrush(wxBrush(wxColour(30, 110, 40)));
               {
                  wxPoint const head[] = {{14, 8}, {15, 15}, {8, 10}};
                  dc.DrawPolygon(3, head);
               }
               break;
         }
         dc.SelectObject(wxNullBitmap);
         return bitmap;
      }

      struct TTool
      {
         int Id;
         char const *Hint;
         TPicture Which;
         bool SeparatorBefore;
      };

      TTool const Tools[] = {
         {TMainForm::idOpen, "Open", TPicture::Open, false},
         {TMainForm::idCopyButton, "Copy", TPicture::Copy, true},
         {TMainForm::idCascade, "Cascade", TPicture::Cascade, true},
         {TMainForm::idTileVertically, "Tile Vertically", TPicture::TileVertical, false},
         {TMainForm::idTileHorizontally, "Tile Horizontally", TPicture::TileHorizontal, false},
         {TMainForm::idRefresh, "Refresh current file", TPicture::Refresh, true},
         {TMainForm::idPrintPreview, "Print Preview", TPicture::PrintPreview, true},
         {TMainForm::idPrint, "Print", TPicture::Print, false},
         {TMainForm::idGraph, "New Line Graph", TPicture::Graph, true},
         {TMainForm::idStayOnTop, "Keep selected graph on top", TPicture::StayOnTop, false},
         {TMainForm::idClearSelections, "Reset Grid for new selections", TPicture::ClearSelections, false},
      };
   }

   namespace
   {
      // The tabs of the document windows. Each pane a split makes takes
      // an equal share of the frame, so that tiled windows come out alike.
      class TDocumentTabs: public wxAuiMDIClientWindow
      {
      public:
         explicit TDocumentTabs(wxAuiMDIParentFrame *parent): wxAuiMDIClientWindow(parent) {}

      protected:
         wxSize CalculateNewSplitSize() override
         {
            int const windows = std::max(1, static_cast<int>(GetPageCount()));
            wxSize const whole = GetClientSize();
            return {whole.GetWidth() / windows, whole.GetHeight() / windows};
         }
      };

      class TDropTarget: public wxFileDropTarget
      {
      public:
         explicit TDropTarget(TMainForm &form): FForm(form) {}
         bool OnDropFiles(wxCoord, wxCoord, wxArrayString const &names) override
         {
            std::vector<std::string> paths;
            for(wxString const &name: names)
               paths.push_back(Chart::FileSystemName(name));
            FForm.DropFiles(paths);
            return true;
         }

      private:
         TMainForm &FForm;
      };
   }

   TMainForm::TMainForm(iViewController *controller): FController(controller)
   {
      // Made here, not by the base, so that the frame's own client window
      // is the one made.
      Create(nullptr, wxID_ANY, "Plotwell 4.2", wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU | wxVSCROLL | wxHSCROLL, "MainForm");
      // Steps 1 and 2: caption, help file, the Help captions (CreateMenus).
      SetDropTarget(new TDropTarget(*this));
      SetHelpFile((std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().ToStdString()).parent_path()
         / "Plotwell.chm").string());
      CreateMenus();
      CreateToolBar();

      wxStatusBar *const status = CreateStatusBar(1);
      int const widths[] = {StatusPanelWidth};
      status->SetStatusWidths(1, widths);

      if(wxWindow *const client = GetClientWindow())
         client->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));

      // The first size: a client area of 894 x 605, grown to what GTK's larger
      // tool bar needs.
      SetClientSize(894, 605);
      wxSize const best = GetBestSize();
      wxSize first = GetSize();
      first.IncTo(best);
      SetSize(first);

      if(FController != nullptr)
      {
         inifile = &FController->GetIniFile();
         FController->Subscribe(this);
         // The list as the settings file gave it holds each entry's key:
         // from now on it holds the entries alone.
         std::vector<TRecentEntry> &recent = FController->GetRecentFiles();
         MakeRecentEntriesBare(recent);
         FillRecentMenu(recent, false);
         if(FController->GetFirstTime())
            FOpenFolder = FirstRunFolder();
         Check(idShowFullHeader, FController->GetShowHeader());
         Check(idLockTimeStamp, FController->GetLockTimeStamp());
         Check(idRowShading, FController->GetRowShading());
         // Keeping the tables on top keeps the frame that holds them on top.
         FZOrderSource = dynamic_cast<TViewController *>(FController);
         if(FZOrderSource != nullptr)
            FZOrderSource->SetZOrderHook([this](bool on) { SetStayOnTop(on); });
      }
      FMessageHWnd = CreateHiddenWindow(MessageClass, &TMainForm::MessageCatcher, this);

      Bind(wxEVT_CLOSE_WINDOW, &TMainForm::FormCloseQuery, this);
      Bind(wxEVT_CHAR_HOOK, &TMainForm::FormKeyDown, this);
      SetIcons(PlotwellIcons());
      CreateForwardWindow();
      FAboutBox = std::make_unique<TQelAboutBox>(this);
      CreateLauncherClient();
      OnRestore = [this](wxObject *) { ApplicationEvents1Restore(); };
      BindArrayCommands();
      BindViewCommands();
      CreateGraphSelector();
      UpdateButtons();
   }

   wxAuiMDIClientWindow *TMainForm::OnCreateClient()
   {
      return new TDocumentTabs(this);
   }

   TMainForm::~TMainForm()
   {
      // No order of the launcher reaches a frame on its way out.
      FIPCClient.reset();
      // The document windows, closed ones not yet freed among them, go
      // while the frame is whole: the toolkit's frame would free them after
      // its own parts.
      if(wxWindow *const client = GetClientWindow())
         for(;;)
         {
            wxWindowList const &children = client->GetChildren();
            auto const document = std::find_if(children.begin(), children.end(),
               [](wxWindow *child) { return dynamic_cast<wxAuiMDIChildFrame *>(child) != nullptr; });
            if(document == children.end())
               break;
            delete *document;
         }
      // FormDestroy: nothing the controller or the hidden window sends
      // reaches the frame any more.
      UnbindArrayCommands();
      ForgetGraphTimers();
      if(FZOrderSource != nullptr)
         FZOrderSource->SetZOrderHook({});
      if(FController != nullptr)
         FController->UnSubscribe(this);
      if(FMessageHWnd != platform::WindowHandle::none)
         DestroyHiddenWindow(std::exchange(FMessageHWnd, platform::WindowHandle::none), MessageClass);
      ForgetStartUp();
   }

   bool TMainForm::Show(bool show)
   {
      if(show && !FPlaced)
      {
         FPlaced = true;
         LoadSizeInfo("MainForm");
      }
      bool const changed = TQelForm<wxAuiMDIParentFrame>::Show(show);
      if(show && FMessageHWnd != platform::WindowHandle::none)
         platform::post_message(FMessageHWnd, WM_MAINFORMLOADED, 0, 0);
      return changed;
   }

   std::intptr_t TMainForm::MessageCatcher(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      TMainForm *const form = HiddenWindowOwner<TMainForm>(window);
      if(message != WM_MAINFORMLOADED || form == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      form->MainFormLoaded();
      return 1;
   }

   void TMainForm::MainFormLoaded()
   {
      // The window goes before the deferred start runs, so that nothing it
      // shows can bring a second start.
      if(FMessageHWnd != platform::WindowHandle::none)
         DestroyHiddenWindow(std::exchange(FMessageHWnd, platform::WindowHandle::none), MessageClass);
      if(FAlreadyLoaded)
         return;
      FAlreadyLoaded = true;
      Guarded([this] { AfterLoaded(); });
   }

   void TMainForm::FormCloseQuery(wxCloseEvent &event)
   {
      // Never refuses.
      SaveSizeInfo("MainForm");
      if(FController != nullptr)
         FController->SetClosing(true);
      event.Skip();
   }

   void TMainForm::FormKeyDown(wxKeyEvent &event)
   {
      if(event.GetModifiers() == wxMOD_NONE)
      {
         // F1 is the Help item's key: the index, whatever has the focus.
         if(event.GetKeyCode() == WXK_F1)
         {
            HelpShowIndex();
            return;
         }
         if(event.GetKeyCode() == WXK_F8)
         {
            Guarded([this] { RecordNumberTest(); });
            return;
         }
         if(event.GetKeyCode() == WXK_F12)
         {
            NewPrintPreview();
            return;
         }
      }
      event.Skip();
   }

   void TMainForm::CreateMenus()
   {
      auto *const bar = new wxMenuBar;

      auto *const file = new wxMenu;
      file->Append(idOpen, "&Open\tCtrl+O");
      file->Append(idOpenAsText, "Open As Text");
      file->Append(idOpenAsHex, "Open As Hex");
      file->Append(idDatabase, "View Tidewell Database Table");
      file->Append(idImportCSV, "Import CSV");
      file->Append(idClose, "&Close");
      file->Append(idCloseAll, "Close &All");
      file->AppendSeparator();
      file->Append(idPrintSetup, "Print &Setup");
      file->Append(idPrintPreview, "&Print Preview...");
      file->Append(idPrint, "Print");
      file->AppendSeparator();
      FRecentMenu = new wxMenu;
      file->Append(idRecentFiles, "Recent Files", FRecentMenu);
      file->AppendSeparator();
      file->Append(idExit, "E&xit");
      bar->Append(file, "&File");

      auto *const edit = new wxMenu;
      edit->Append(idCopy, "&Copy\tCtrl+C");
      edit->Append(idFind, "&Find\tCtrl+F");
      bar->Append(edit, "&Edit");

      auto *const view = new wxMenu;
      view->Append(idAutosizeColumns, "Autosize Columns");
      view->AppendCheckItem(idShowFullHeader, "Show Full Header");
      view->AppendCheckItem(idRowShading, "Row Shading");
      view->AppendCheckItem(idLockTimeStamp, "Lock TimeStamp Column");
      view->Append(idViewFileInfo, "View File Information");
      view->Append(idArrayDefinitions, "Array Definitions");
      view->AppendSeparator();
      view->AppendCheckItem(idKeepGraphOnTop, "Keep Graph On Top");
      view->AppendCheckItem(idKeepDataOnTop, "Keep Data On Top");
      view->AppendSeparator();
      view->Append(idBackgroundColor, "Background Color...");
      view->Append(idFont, "Font...");
      bar->Append(view, "&View");

      FWindowMenu = new wxMenu;
      FWindowMenu->Append(idCascade, "&Cascade");
      FWindowMenu->Append(idTileHorizontally, "Tile &Horizontally");
      FWindowMenu->Append(idTileVertically, "Tile &Vertically");
      bar->Append(FWindowMenu, "&Window");

      auto *const help = new wxMenu;
      help->Append(idHelp, wxString::FromUTF8(getStr("PlotwellHelpCaption", Context, "&Plotwell Help")) + "\tF1");
      help->AppendSeparator();
      help->Append(idAbout, wxString::FromUTF8(getStr("plotwellAboutHelpCaption", Context, "&About Plotwell")));
      bar->Append(help, "&Help");

      SetMenuBar(bar);

      auto command = [this](int id, auto work) {
         Bind(wxEVT_MENU, [work](wxCommandEvent &) { Guarded(work); }, id);
      };
      command(idOpen, [this] { FileOpen1Execute(); });
      command(idOpenAsText, [this] { OpenAsText1Click(); });
      command(idOpenAsHex, [this] { OpenAsHex1Click(); });
      command(idDatabase, [this] { TidewellDatabase1Click(); });
      command(idExit, [this] { wxAuiMDIParentFrame::Close(false); });
      command(idHelp, [] { HelpShowIndex(); });
      command(idAbout, [this] { FAboutBox->Execute(); });
      command(idCloseAll, [this] { CloseAll(); });
      command(idClose, [this] {
         if(wxAuiMDIChildFrame *const child = GetActiveChild())
            child->Close(false);
         UpdateButtons();
         UpdateControls();
      });
      command(idCascade, [this] { Cascade(); });
      command(idTileHorizontally, [this] { Tile(wxHORIZONTAL); });
      command(idTileVertically, [this] { Tile(wxVERTICAL); });
      command(idRefresh, [this] { RefreshButtonClick(); });
      command(idPrintPreview, [this] { PrintPreview1Click(); });
      command(idPrint, [this] { PrintButtonClick(); });
      command(idPrintSetup, [this] { PrintSetupClick(); });
      Bind(wxEVT_MENU, &TMainForm::RecentFilesClick, this, idFirstRecent, idFirstRecent + MaxRecentItems - 1);
      Bind(wxEVT_MENU, &TMainForm::WindowItemClick, this, idFirstWindow, idFirstWindow + MaxWindowItems - 1);
      Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
         if(event.GetMenu() == FWindowMenu)
            UpdateWindowMenu();
         event.Skip();
      });
   }

   void TMainForm::CreateToolBar()
   {
      FToolPanel = new TGradientPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Panel1");
      FSelectorPanel = new TGradientPanel(FToolPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
         "Panel2");
      for(TGradientPanel *const panel: {FToolPanel, FSelectorPanel})
      {
         panel->SetStartColor(Chart::clSilver);
         panel->SetMidColor(Chart::clBtnFace);
         panel->SetStopColor(15790320);
      }
      FSelectorPanel->SetSizer(new wxBoxSizer(wxHORIZONTAL));

      FToolBar = new wxToolBar(FToolPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
         wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "ToolBar1");
      FToolBar->SetToolBitmapSize(wxSize(PictureSize, PictureSize));
      for(TTool const &tool: Tools)
      {
         if(tool.SeparatorBefore)
            FToolBar->AddSeparator();
         FToolBar->AddTool(tool.Id, tool.Hint, Picture(tool.Which), tool.Hint);
      }
      FToolBar->Realize();

      auto *const row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(FToolBar, 0, wxALIGN_CENTER_VERTICAL);
      row->Add(FSelectorPanel, 1, wxEXPAND);
      FToolPanel->SetSizer(row);

      // The panel lies along the top, above the tabs of the documents.
      auto *const column = new wxBoxSizer(wxVERTICAL);
      column->Add(FToolPanel, 0, wxEXPAND);
      if(wxWindow *const client = GetClientWindow())
         column->Add(client, 1, wxEXPAND);
      SetSizer(column);
   }

   void TMainForm::Enable(int id, bool on)
   {
      if(wxMenuItem *const item = GetMenuBar()->FindItem(id))
         item->Enable(on);
      if(FToolBar->FindById(id) != nullptr)
         FToolBar->EnableTool(id, on);
   }

   void TMainForm::Check(int id, bool on)
   {
      if(wxMenuItem *const item = GetMenuBar()->FindItem(id))
         item->Check(on);
   }

   void TMainForm::ApplyCommands()
   {
      TMainFormCommands const &c = FCommands;
      Enable(idStayOnTop, c.StayOnTopButton);
      Enable(idClearSelections, c.ClearSelectionsButton);
      Enable(idKeepGraphOnTop, c.KeepGraphOnTop);
      Enable(idKeepDataOnTop, c.KeepDataOnTop);
      Enable(idGraph, c.GraphButton);
      Enable(idArrayDefinitions, c.ArrayDefinitions);
      Enable(idCopy, c.CopyItem);
      Enable(idCopyButton, c.CopyButton);
      Enable(idViewFileInfo, c.ViewFileInformation);
      Enable(idAutosizeColumns, c.AutosizeColumns);
      Enable(idShowFullHeader, c.ShowFullHeader);
      Enable(idFont, c.Font);
      Enable(idBackgroundColor, c.BackgroundColor);
      Enable(idCascade, c.Cascade);
      Enable(idTileHorizontally, c.TileHorizontally);
      Enable(idTileVertically, c.TileVertically);
      Enable(idRefresh, c.Refresh);
      Enable(idPrintPreview, c.PrintPreview);
      Enable(idPrint, c.Print);
      Enable(idClose, c.Close);
      Enable(idCloseAll, c.CloseAll);
      GraphComboBox->Enable(c.GraphList);
      GotoGraphButton->Enable(c.GotoGraphButton);
      // The Window menu's own items stay enabled; only the buttons follow.
      for(int id: {idCascade, idTileHorizontally, idTileVertically})
         if(wxMenuItem *const item = GetMenuBar()->FindItem(id))
            item->Enable(true);
      if(wxMenuItem *const item = GetMenuBar()->FindItem(idDatabase))
         item->Enable(true);
      if(FSelectorPanel->IsShown() != c.SelectorPanelShown)
      {
         FSelectorPanel->Show(c.SelectorPanelShown);
         FToolPanel->Layout();
      }
   }

   TViewForm *TMainForm::ActiveViewForm() const
   {
      return dynamic_cast<TViewForm *>(GetActiveChild());
   }

   TMainFormState TMainForm::CurrentState() const
   {
      if(StateSource)
         return StateSource();
      TMainFormState state;
      state.SelectorCount = static_cast<std::int32_t>(GraphComboBox->GetCount());
      state.SelectorIndex = GraphComboBox->GetSelection();
      if(TViewForm *const active = ActiveViewForm())
      {
         state.ActiveWindow = active->Kind();
         state.SelectionCount = active->SelectionCount();
         state.MemoHasSelection = active->HasSelectedText();
      }
      if(FController == nullptr)
         return state;
      state.OpenFileCount = FController->OpenFileCount();
      if(iViewFile *const file = FController->GetActiveViewFile())
      {
         state.HasActiveFile = true;
         state.ActiveFileHasTimeStamp = file->GetHasTimeStamp();
         state.ActiveFileGraphable = file->GetGraphable();
         state.ActiveFileType = file->GetFileType();
         if(auto *const arrays = dynamic_cast<iCDFFile *>(file))
            state.ActiveFileArrayId = static_cast<std::int32_t>(arrays->GetArrayID());
         state.ActiveFileLoading = file->GetLoading();
      }
      state.HasSelectedGraphModel = FController->GetGraphModel() != nullptr;
      return state;
   }

   void TMainForm::UpdateButtons()
   {
      Plotwell::UpdateButtons(CurrentState(), FCommands);
      ApplyCommands();
   }

   void TMainForm::UpdateControls()
   {
      Plotwell::UpdateControls(CurrentState(), FCommands);
      ApplyCommands();
   }

   void TMainForm::FileOpen1Execute()
   {
      OpenChosen(0, vmGrid);
   }

   void TMainForm::OpenAsText1Click()
   {
      OpenChosen(1, vmText);
   }

   void TMainForm::OpenAsHex1Click()
   {
      OpenChosen(2, vmHex);
   }

   void TMainForm::OpenChosen(int filter_index, TViewMode mode)
   {
      std::optional<std::string> chosen =
         Chart::DialogRunner::OpenFile(this, "Open", FOpenFolder, ToolkitFileFilter(OpenFilter()), filter_index);
      if(chosen)
      {
         // The next dialog starts where this one ended.
         FOpenFolder = std::filesystem::path(*chosen).parent_path().string();
         CloseAllIfOpen();
         CreateMDIChild(*chosen, mode);
         if(mode == vmGrid)
            SetSelectedToNone();
      }
      UpdateButtons();
      UpdateControls();
   }

   void TMainForm::CloseAllIfOpen()
   {
      wxAuiNotebook *const book = GetNotebook();
      if(book != nullptr && book->GetPageCount() > 0)
         CloseAllThenPending();
   }

   void TMainForm::CloseAllThenPending()
   {
      CloseAll();
      wxTheApp->ProcessPendingEvents();
   }

   void TMainForm::CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
      std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine)
   {
      if(FileType != ftTWDB && !IsExistingFile(Name))
      {
         ShowPlainMessage(FileNotFoundText(Name));
         if(FController != nullptr)
            FController->RemoveRecentFilename(Name, ViewMode);
         return;
      }
      if(FController != nullptr)
      {
         try
         {
            // Until the window shows; a table's login stays out of sight.
            TBusyScope busy("Opening " + TableCaptionName(Name, FileType));
            if(FileType == ftCSV)
               FController->CreateMDIChild(Name, ViewMode, FileType, Delimiter, HeaderLines, TimeString, HeaderLine);
            else if(HeaderLines != 0)
               FController->CreateMDIChild(Name, ViewMode, FileType, Delimiter, HeaderLines, {}, 1);
            else
               FController->CreateMDIChild(Name, ViewMode, FileType, ',', 0, {}, 1);
         }
         catch(std::exception const &error)
         {
            // Nothing opened: the name stays where it was.
            ShowPlainMessage(error.what());
            UpdateButtons();
            UpdateControls();
            return;
         }
         // The recent list holds the files that are not open.
         FController->RemoveRecentFilename(Name, ViewMode);
      }
      if(ViewMode == vmGrid)
         Enable(idGraph, true);
      UpdateButtons();
      UpdateControls();
      FUpdatedOnce = false;
   }

   void TMainForm::CloseAll()
   {
      if(auto *const book = GetNotebook())
         for(std::size_t i = book->GetPageCount(); i-- > 0;)
            if(auto *const child = dynamic_cast<wxAuiMDIChildFrame *>(book->GetPage(i)))
               child->Close(false);
      if(FController != nullptr)
         FController->CloseGraphs();
      ObserverNotify(this, vcRecentFilesChanged, 1);
      UpdateButtons();
      UpdateControls();
   }

   void TMainForm::Cascade()
   {
      // One tab group: each page leaves its pane and comes back in its
      // order; the active one stays active.
      wxAuiNotebook *const book = GetNotebook();
      if(book == nullptr || book->GetPageCount() < 2)
         return;
      struct TPage
      {
         wxWindow *Window;
         wxString Caption;
         wxBitmap Picture;
      };
      std::vector<TPage> pages;
      for(std::size_t i = 0; i < book->GetPageCount(); ++i)
         pages.push_back({book->GetPage(i), book->GetPageText(i), book->GetPageBitmap(i)});
      wxAuiMDIChildFrame *const active = GetActiveChild();
      book->Freeze();
      for(std::size_t i = pages.size(); i-- > 0;)
         book->RemovePage(i);
      for(TPage const &page: pages)
         book->AddPage(page.Window, page.Caption, page.Window == active, page.Picture);
      book->Thaw();
   }

   void TMainForm::Tile(wxOrientation orient)
   {
      wxAuiNotebook *const book = GetNotebook();
      if(book == nullptr)
         return;
      Cascade();
      // Each page after the first in a pane of its own, below or to the
      // right of those before it.
      for(std::size_t i = 1; i < book->GetPageCount(); ++i)
         book->Split(i, orient == wxHORIZONTAL ? wxBOTTOM : wxRIGHT);
   }

   void TMainForm::RefreshButtonClick()
   {
      if(TViewForm *const form = ActiveViewForm())
      {
         TBusyScope busy("Reloading " + form->GetFilename());
         if(form->Kind() == TWindowKind::Table)
         {
            iViewFile *const file = form->GetViewFile();
            if(file != nullptr && !file->GetLoading())
               file->Reload();
         }
         else if(form->Kind() == TWindowKind::Text)
            form->Reload();
      }
      UpdateButtons();
      UpdateControls();
   }

   void TMainForm::RecordNumberTest()
   {
      TViewForm *const form = ActiveViewForm();
      if(form == nullptr || form->Kind() != TWindowKind::Table)
         return;
      if(iViewFile *const file = form->GetViewFile())
         file->RecordNumberTest();
   }

   void TMainForm::DropFiles(std::vector<std::string> const &paths)
   {
      for(std::string path: paths)
      {
         if(IsExistingFile(path))
            CloseAllThenPending();
         CreateMDIChild(path, DropViewMode(path));
      }
   }

   void TMainForm::ShowProgress(std::string const &text)
   {
      wxString const shown = wxString::FromUTF8(text);
      if(wxStatusBar *const status = GetStatusBar())
      {
         // The panel keeps its 200 pixels and grows to hold a longer text
         // whole: a growing count is never cut. Only a frame narrower than
         // the text cuts it, with an ellipsis. The desktop's size grip, as
         // high as the bar, takes its room from the last panel.
         int const margins = 2 * status->GetCharWidth() + status->GetSize().GetHeight();
         int const width = std::max(StatusPanelWidth, status->GetTextExtent(shown).GetWidth() + margins);
         int const widths[] = {width};
         status->SetStatusWidths(1, widths);
      }
      SetStatusText(shown, 0);
   }

   void TMainForm::LoadRecentDocuments(std::vector<TRecentEntry> const &entries)
   {
      FillRecentMenu(entries, false);
   }

   void TMainForm::FillRecentMenu(std::vector<TRecentEntry> const &entries, bool traced)
   {
      while(FRecentMenu->GetMenuItemCount() > 0)
         FRecentMenu->Destroy(FRecentMenu->FindItemByPosition(0));
      if(traced)
         trace("____ clearing recent file menu items");
      FRecentItems = RecentItems(entries);
      if(FRecentItems.size() > static_cast<std::size_t>(MaxRecentItems))
         FRecentItems.resize(MaxRecentItems);
      for(std::size_t i = 0; i < FRecentItems.size(); ++i)
      {
         int const id = idFirstRecent + static_cast<int>(i);
         FRecentMenu->Append(id, wxString::FromUTF8(FRecentItems[i].Caption));
         if(traced)
         {
            std::string const &line = FRecentItems[i].Entry.Line;
            trace("____ New MenuItem = " + line.substr(0, line.find(';')));
         }
      }
   }

   void TMainForm::RecentFilesClick(wxCommandEvent &event)
   {
      std::size_t const index = static_cast<std::size_t>(event.GetId() - idFirstRecent);
      if(index >= FRecentItems.size())
         return;
      // A copy: closing the windows rebuilds the items.
      TRecentEntry const entry = FRecentItems[index].Entry;
      auto const mode = static_cast<TViewMode>(entry.Mode);
      Guarded([this, &entry, mode] {
         std::string name = entry.Line;
         if(IsExistingFile(name))
            CloseAllIfOpen();
         // A CSV entry reopens through the import dialog.
         if(mode == vmCSV)
            ReOpenCSV(name);
         else if(mode == vmDBGrid)
            CreateMDIChild(name, vmDBGrid, ftTWDB);
         else
            CreateMDIChild(name, mode, ftUnknown);
         SetSelectedToNone();
      });
      UpdateButtons();
      UpdateControls();
   }

   void TMainForm::UpdateWindowMenu()
   {
      while(FWindowMenu->GetMenuItemCount() > WindowMenuItems)
         FWindowMenu->Destroy(FWindowMenu->FindItemByPosition(WindowMenuItems));
      FWindowItems.clear();
      wxAuiNotebook *const book = GetNotebook();
      if(book == nullptr || book->GetPageCount() == 0)
         return;
      FWindowMenu->AppendSeparator();
      wxAuiMDIChildFrame *const active = GetActiveChild();
      std::size_t const count = std::min(book->GetPageCount(), static_cast<std::size_t>(MaxWindowItems));
      for(std::size_t i = 0; i < count; ++i)
      {
         wxWindow *const page = book->GetPage(i);
         wxString caption = book->GetPageText(i);
         caption.Replace("&", "&&");
         if(i < 9)
            caption = wxString::Format("&%d %s", static_cast<int>(i + 1), caption);
         wxMenuItem *const item = FWindowMenu->AppendCheckItem(idFirstWindow + static_cast<int>(i), caption);
         item->Check(page == active);
         FWindowItems.push_back(page);
      }
   }

   void TMainForm::WindowItemClick(wxCommandEvent &event)
   {
      std::size_t const index = static_cast<std::size_t>(event.GetId() - idFirstWindow);
      wxAuiNotebook *const book = GetNotebook();
      if(index >= FWindowItems.size() || book == nullptr)
         return;
      // Only a window that is still a page is followed.
      int const page = book->GetPageIndex(FWindowItems[index]);
      if(page != wxNOT_FOUND)
         if(auto *const child = dynamic_cast<wxAuiMDIChildFrame *>(book->GetPage(static_cast<std::size_t>(page))))
            child->Activate();
   }

   wxBitmap TMainForm::StayOnTopPicture(bool on)
   {
      return Picture(on ? TPicture::StayOnTopOn : TPicture::StayOnTop);
   }

   wxBitmap TMainForm::GotoGraphPicture()
   {
      return Picture(TPicture::GotoGraph);
   }

   void TMainForm::SetStayOnTop(bool on)
   {
      long const style = GetWindowStyleFlag();
      SetWindowStyleFlag(on ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
   }
}
