#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/wx/ProgramIcon.h"
#include "plotwell/graphs/chart/Colors.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include <filesystem>

namespace Plotwell
{
   namespace
   {
      char const *const Context = "MainUnit";
      int const PictureSize = 24;
      // More than the settings ever keep: ids for the Recent Files items.
      int const MaxRecentItems = 64;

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
         ClearSelections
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
            case TPicture::ClearSelections:
               page(2, 2, 20, 20, *wxWHITE);
               dc.SetPen(wxPen(wxColour(200, 30, 30), 3));
               dc.DrawLine(6, 6, 18, 18);
               dc.DrawLine(18, 6, 6, 18);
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
         {TMainForm::idCopy, "Copy", TPicture::Copy, true},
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
      class TDropTarget: public wxFileDropTarget
      {
      public:
         explicit TDropTarget(TMainForm &form): FForm(form) {}
         bool OnDropFiles(wxCoord, wxCoord, wxArrayString const &names) override
         {
            std::vector<std::string> paths;
            for(wxString const &name: names)
               paths.push_back(name.utf8_string());
            FForm.DropFiles(paths);
            return true;
         }

      private:
         TMainForm &FForm;
      };
   }

   TMainForm::TMainForm(iViewController *controller):
      TQelForm<wxAuiMDIParentFrame>(nullptr, wxID_ANY, "Plotwell 4.2", wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU | wxVSCROLL | wxHSCROLL, "MainForm"),
      FController(controller)
   {
      SetDropTarget(new TDropTarget(*this));
      SetHelpFile((std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().ToStdString()).parent_path()
         / "Plotwell.chm").string());
      CreateMenus();
      CreateToolBar();

      wxStatusBar *const status = CreateStatusBar(1);
      int const widths[] = {200};
      status->SetStatusWidths(1, widths);

      if(wxWindow *const client = GetClientWindow())
         client->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));

      // The first size: the Part's client area, grown to what GTK's larger
      // tool bar needs.
      SetClientSize(894, 605);
      wxSize const best = GetBestSize();
      wxSize first = GetSize();
      first.IncTo(best);
      SetSize(first);

      Bind(wxEVT_CLOSE_WINDOW, &TMainForm::FormCloseQuery, this);
      SetIcons(PlotwellIcons());
      CreateStartWindows();
      UpdateButtons();
      UpdateControls();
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

   void TMainForm::FormCloseQuery(wxCloseEvent &event)
   {
      // Never refuses.
      SaveSizeInfo("MainForm");
      if(OnClosing)
         OnClosing();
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

      auto *const window = new wxMenu;
      window->Append(idCascade, "&Cascade");
      window->Append(idTileHorizontally, "Tile &Horizontally");
      window->Append(idTileVertically, "Tile &Vertically");
      bar->Append(window, "&Window");

      auto *const help = new wxMenu;
      help->Append(idHelp, wxString::FromUTF8(getStr("PlotwellHelpCaption", Context, "&Plotwell Help")) + "\tF1");
      help->AppendSeparator();
      help->Append(idAbout, wxString::FromUTF8(getStr("plotwellAboutHelpCaption", Context, "&About Plotwell")));
      bar->Append(help, "&Help");

      SetMenuBar(bar);

      Bind(wxEVT_MENU, [this](wxCommandEvent &) { wxAuiMDIParentFrame::Close(false); }, idExit);
      Bind(wxEVT_MENU, [](wxCommandEvent &) { HelpShowIndex(); }, idHelp);
      // The Help item's shortcut: the base form's help key would take F1
      // first and find no context in this window.
      Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent &event) {
         if(event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
            HelpShowIndex();
         else
            event.Skip();
      });
      Bind(wxEVT_MENU, [this](wxCommandEvent &) { CloseAll(); }, idCloseAll);
      Bind(wxEVT_MENU, [this](wxCommandEvent &) {
         if(wxAuiMDIChildFrame *const child = GetActiveChild())
            child->Close(false);
         UpdateButtons();
         UpdateControls();
      }, idClose);
      Bind(wxEVT_MENU, [this](wxCommandEvent &) { TileWindows(wxHORIZONTAL); }, idTileHorizontally);
      Bind(wxEVT_MENU, [this](wxCommandEvent &) { TileWindows(wxVERTICAL); }, idTileVertically);
      Bind(wxEVT_MENU, &TMainForm::RecentFilesClick, this, idFirstRecent, idFirstRecent + MaxRecentItems - 1);
   }

   void TMainForm::CreateToolBar()
   {
      FToolPanel = new TGradientPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Panel1");
      FToolPanel->SetStartColor(Chart::clSilver);
      FToolPanel->SetMidColor(Chart::clBtnFace);
      FToolPanel->SetStopColor(15790320);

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
      // The graph selector comes to the right of the tool bar.
      row->AddStretchSpacer();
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

   void TMainForm::ApplyCommands()
   {
      TMainFormCommands const &c = FCommands;
      Enable(idStayOnTop, c.StayOnTopButton);
      Enable(idClearSelections, c.ClearSelectionsButton);
      Enable(idKeepGraphOnTop, c.KeepGraphOnTop);
      Enable(idKeepDataOnTop, c.KeepDataOnTop);
      Enable(idGraph, c.GraphButton);
      Enable(idArrayDefinitions, c.ArrayDefinitions);
      Enable(idCopy, c.Copy);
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
      // The Window menu's own items stay enabled; only the buttons follow.
      for(int id: {idCascade, idTileHorizontally, idTileVertically})
         if(wxMenuItem *const item = GetMenuBar()->FindItem(id))
            item->Enable(true);
      if(wxMenuItem *const item = GetMenuBar()->FindItem(idDatabase))
         item->Enable(true);
   }

   void TMainForm::UpdateButtons()
   {
      Plotwell::UpdateButtons(StateSource ? StateSource() : TMainFormState{}, FCommands);
      ApplyCommands();
   }

   void TMainForm::UpdateControls()
   {
      Plotwell::UpdateControls(StateSource ? StateSource() : TMainFormState{}, FCommands);
      ApplyCommands();
   }

   void TMainForm::CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
      std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine)
   {
      if(FileType != ftTWDB)
      {
         std::error_code error;
         if(!std::filesystem::exists(std::filesystem::path(Name), error))
         {
            ShowPlainMessage(FileNotFoundText(Name));
            if(FController != nullptr)
               FController->RemoveRecentFilename(Name, ViewMode);
            return;
         }
      }
      if(FController != nullptr)
      {
         if(FileType == ftCSV)
            FController->CreateMDIChild(Name, ViewMode, FileType, Delimiter, HeaderLines, TimeString, HeaderLine);
         else if(HeaderLines != 0)
            FController->CreateMDIChild(Name, ViewMode, FileType, Delimiter, HeaderLines, {}, 1);
         else
            FController->CreateMDIChild(Name, ViewMode, FileType, ',', 0, {}, 1);
         // The recent list holds the files that are not open.
         FController->RemoveRecentFilename(Name, ViewMode);
      }
      if(ViewMode == vmGrid)
         Enable(idGraph, true);
      UpdateButtons();
      UpdateControls();
   }

   void TMainForm::CloseAll()
   {
      if(auto *const book = GetNotebook())
         for(std::size_t i = book->GetPageCount(); i-- > 0;)
            if(auto *const child = dynamic_cast<wxAuiMDIChildFrame *>(book->GetPage(i)))
               child->Close(false);
      if(FController != nullptr)
      {
         FController->CloseGraphs();
         // As the controller's 91 with 1 would.
         LoadRecentDocuments(FController->GetRecentFiles());
      }
      UpdateButtons();
      UpdateControls();
   }

   void TMainForm::TileWindows(wxOrientation orient)
   {
      // A pane per window: each one after the first split off the others.
      wxAuiNotebook *const book = GetNotebook();
      if(book == nullptr)
         return;
      for(std::size_t i = 1; i < book->GetPageCount(); ++i)
         book->Split(i, orient == wxHORIZONTAL ? wxBOTTOM : wxRIGHT);
   }

   void TMainForm::DropFiles(std::vector<std::string> const &paths)
   {
      for(std::string path: paths)
      {
         std::error_code error;
         if(std::filesystem::exists(std::filesystem::path(path), error))
         {
            CloseAll();
            wxTheApp->ProcessPendingEvents();
         }
         CreateMDIChild(path, DropViewMode(path));
      }
   }

   void TMainForm::ShowProgress(std::string const &text)
   {
      SetStatusText(wxString::FromUTF8(text), 0);
   }

   void TMainForm::LoadRecentDocuments(std::vector<TRecentEntry> const &entries)
   {
      while(FRecentMenu->GetMenuItemCount() > 0)
         FRecentMenu->Destroy(FRecentMenu->FindItemByPosition(0));
      FRecentItems = RecentItems(entries);
      if(FRecentItems.size() > static_cast<std::size_t>(MaxRecentItems))
         FRecentItems.resize(MaxRecentItems);
      for(std::size_t i = 0; i < FRecentItems.size(); ++i)
      {
         int const id = idFirstRecent + static_cast<int>(i);
         FRecentMenu->Append(id, wxString::FromUTF8(FRecentItems[i].Caption));
      }
   }

   void TMainForm::RecentFilesClick(wxCommandEvent &event)
   {
      std::size_t const index = static_cast<std::size_t>(event.GetId() - idFirstRecent);
      if(index < FRecentItems.size() && OnOpenRecent)
         OnOpenRecent(FRecentItems[index].Entry);
   }
}
