/*
 * Builds the main window, a tabbed document frame, and turns menu commands, tool clicks, dropped
 * files and start-up requests into documents that the controller opens. The open dialog, a drop
 * and a start-up file meet in CreateMDIChild, which tests the name, calls the controller and
 * refreshes the commands. What is enabled is derived: CurrentState gathers facts, MainFormCommands
 * turns them into a command set, and ApplyCommands puts that set on the widgets. The recent and
 * window menus are tied to FRecentItems and FWindowItems by position, as an item's id less the
 * first id of its range is the index. The constructor hands out callbacks that hold the frame, so
 * the destructor withdraws them before the base class goes.
 */
#include "plotwell/app/wx/MainForm.h"

#include "plotwell/app/ShellMessages.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/app/TableWindowRules.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/app/wx/AboutBox.h"
#include "plotwell/app/wx/Guarded.h"
#include "plotwell/app/wx/LauncherLink.h"
#include "plotwell/app/wx/ProgramIcon.h"
#include "plotwell/app/wx/ViewForm.h"
#include "plotwell/datafiles/database/TQelDBFile.h"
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

#include "platform/wx/CommandBar.h"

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
      // The strokes in Picture use fixed coordinates up to 22, drawn for a square of this size. A
      // new value here needs new coordinates as well, or the marks would fill only a corner or be
      // cut off.
      int const PictureSize = 24;
      // Cascade and the two Tile items come before the list of windows.
      std::size_t const WindowMenuItems = 3;
      // The status panel's width at least.
      int const StatusPanelWidth = 200;

      // The error_code form of exists reports a failed lookup, such as a folder that can't be
      // read, as false instead of throwing. A folder counts as existing too, since only presence
      // is tested.
      bool IsExistingFile(std::string const &name)
      {
         std::error_code error;
         return std::filesystem::exists(std::filesystem::path(name), error);
      }

      // The first run's start folder of the open dialog, when it exists.
      std::string FirstRunFolder()
      {
         // Both tests are needed: a null pointer can't be made into a path, and an empty HOME
         // would give a folder relative to the current directory.
         char const *const home = std::getenv("HOME");
         if(home == nullptr || *home == '\0')
            return {};
         std::filesystem::path const folder = std::filesystem::path(home) / "BrenmoorInst";
         std::error_code error;
         // A plain file of that name, or a lookup that fails, gives the empty string just as a
         // missing folder does.
         return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
      }

      // The tool bar's pictures by the names the command table gives: the
      // marks of the commands in a few strokes. A name drawn by none is an
      // empty square.
      wxBitmap Picture(std::string_view name)
      {
         wxBitmap bitmap(PictureSize, PictureSize, 32);
         bitmap.UseAlpha();
         wxMemoryDC dc(bitmap);
         dc.SetBackground(*wxTRANSPARENT_BRUSH);
         // Clear paints with the brush set last, so this colour with alpha 0 is the one that
         // counts.
         dc.SetBackground(wxBrush(wxColour(0, 0, 0, 0)));
         dc.Clear();
         wxPen const outline(wxColour(40, 40, 40), 1);
         dc.SetPen(outline);
         // Draws the border with whatever pen is selected at the time of the call and leaves its
         // brush selected. Branches that need another pen for later strokes therefore set it after
         // their pages are drawn.
         auto page = [&dc](int x, int y, int w, int h, wxColour const &fill) {
            dc.SetBrush(wxBrush(fill));
            dc.DrawRectangle(x, y, w, h);
         };
         if(name == "open")
         {
            page(2, 7, 20, 14, wxColour(240, 200, 80));
            page(2, 4, 9, 4, wxColour(240, 200, 80));
         }
         else if(name == "copy")
         {
            page(3, 3, 12, 14, *wxWHITE);
            page(9, 7, 12, 14, *wxWHITE);
         }
         else if(name == "cascade")
         {
            page(2, 2, 13, 10, wxColour(170, 200, 240));
            page(6, 7, 13, 10, wxColour(170, 200, 240));
            page(10, 12, 13, 10, wxColour(170, 200, 240));
         }
         else if(name == "tile vertically")
         {
            page(2, 3, 10, 18, wxColour(170, 200, 240));
            page(12, 3, 10, 18, wxColour(170, 200, 240));
         }
         else if(name == "tile horizontally")
         {
            page(2, 3, 20, 9, wxColour(170, 200, 240));
            page(2, 12, 20, 9, wxColour(170, 200, 240));
         }
         else if(name == "refresh")
         {
            dc.SetPen(wxPen(wxColour(30, 140, 60), 3));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The arc runs counter-clockwise from (18, 12) to (6, 12) about (12, 12), which makes
            // the upper half of a circle of radius 6. The brush is transparent because the toolkit
            // would otherwise fill the sector. The arrow head below has its tip at the arc's
            // start, (18, 12).
            dc.DrawArc(18, 12, 6, 12, 12, 12);
            dc.SetBrush(wxBrush(wxColour(30, 140, 60)));
            {
               wxPoint const head[] = {{14, 6}, {21, 6}, {18, 12}};
               dc.DrawPolygon(3, head);
            }
         }
         else if(name == "print preview")
         {
            page(3, 2, 14, 19, *wxWHITE);
            dc.SetPen(wxPen(wxColour(40, 40, 40), 2));
            dc.SetBrush(wxBrush(wxColour(200, 230, 250)));
            dc.DrawCircle(14, 13, 5);
            dc.DrawLine(17, 17, 22, 22);
         }
         else if(name == "print")
         {
            page(6, 2, 12, 8, *wxWHITE);
            page(2, 9, 20, 9, wxColour(160, 160, 160));
            page(6, 15, 12, 7, *wxWHITE);
         }
         else if(name == "line graph")
         {
            page(2, 2, 20, 20, *wxWHITE);
            dc.SetPen(wxPen(wxColour(200, 30, 30), 2));
            {
               wxPoint const line[] = {{4, 18}, {9, 10}, {13, 14}, {20, 5}};
               dc.DrawLines(4, line);
            }
         }
         else if(name == "xy plot")
         {
            page(2, 2, 20, 20, *wxWHITE);
            dc.SetPen(wxPen(wxColour(30, 90, 200), 1));
            dc.SetBrush(wxBrush(wxColour(30, 90, 200)));
            for(wxPoint const dot: {wxPoint(6, 17), wxPoint(9, 13), wxPoint(11, 15), wxPoint(14, 10), wxPoint(17, 7),
                   wxPoint(18, 11)})
               dc.DrawCircle(dot, 2);
         }
         else if(name == "histogram")
         {
            dc.SetBrush(wxBrush(wxColour(60, 150, 220)));
            int const heights[] = {4, 9, 16, 11, 5};
            // The bars share the base line y = 21 and touch, being 4 wide at steps of 4. For k = 2
            // the bar starts at x = 10 with its top at 21 - 16 = 5.
            for(int k = 0; k < 5; ++k)
               dc.DrawRectangle(2 + 4 * k, 21 - heights[k], 4, heights[k]);
         }
         else if(name == "fft")
         {
            page(2, 2, 20, 20, *wxWHITE);
            dc.SetPen(wxPen(wxColour(120, 40, 170), 2));
            int const heights[] = {2, 3, 15, 4, 2, 6, 2};
            // The integer half k / 2 widens every second gap by one pixel, so the seven lines
            // stand at x = 4, 6, 9, 11, 14, 16 and 19 and spread over the page.
            for(int k = 0; k < 7; ++k)
               dc.DrawLine(4 + 2 * k + k / 2, 20, 4 + 2 * k + k / 2, 20 - heights[k]);
         }
         else if(name == "rainflow")
         {
            // A matrix of counts, the busy cells darker.
            int const shade[3][3] = {{60, 140, 220}, {140, 30, 160}, {220, 160, 90}};
            // Green loses the full shade, red half and blue a third, so a high count turns dark
            // violet. A shade of 220 gives (145, 35, 182), while 30 gives the pale (240, 225,
            // 245).
            for(int row = 0; row < 3; ++row)
               for(int col = 0; col < 3; ++col)
                  page(3 + 6 * col, 3 + 6 * row, 6, 6,
                     wxColour(255 - shade[row][col] / 2, 255 - shade[row][col], 255 - shade[row][col] / 3));
         }
         else if(name == "wind rose")
         {
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawCircle(12, 12, 10);
            dc.SetBrush(wxBrush(wxColour(230, 120, 40)));
            {
               // The prevailing wind's petal, from the south-west.
               wxPoint const long_petal[] = {{12, 12}, {3, 17}, {6, 20}};
               dc.DrawPolygon(3, long_petal);
               wxPoint const short_petal[] = {{12, 12}, {17, 5}, {19, 8}};
               dc.DrawPolygon(3, short_petal);
            }
         }
         else if(name == "stay on top")
         {
            page(2, 8, 14, 13, wxColour(170, 200, 240));
            page(8, 3, 14, 11, wxColour(250, 220, 120));
         }
         else if(name == "stay on top, on")
         {
            // The graph held above the other window, pinned.
            page(2, 8, 14, 13, wxColour(170, 200, 240));
            page(8, 3, 14, 11, wxColour(250, 160, 40));
            dc.SetPen(wxPen(wxColour(200, 30, 30), 2));
            dc.SetBrush(wxBrush(wxColour(200, 30, 30)));
            dc.DrawCircle(15, 8, 3);
            dc.DrawLine(15, 11, 15, 16);
         }
         else if(name == "clear selections")
         {
            page(2, 2, 20, 20, *wxWHITE);
            dc.SetPen(wxPen(wxColour(200, 30, 30), 3));
            dc.DrawLine(6, 6, 18, 18);
            dc.DrawLine(18, 6, 6, 18);
         }
         else if(name == "go to graph")
         {
            // An arrow pointing at a window.
            page(10, 3, 12, 11, wxColour(170, 200, 240));
            dc.SetPen(wxPen(wxColour(30, 110, 40), 3));
            dc.DrawLine(3, 20, 12, 11);
            dc.SetBrush(wxBrush(wxColour(30, 110, 40)));
            {
               wxPoint const head[] = {{14, 8}, {15, 15}, {8, 10}};
               dc.DrawPolygon(3, head);
            }
         }
         // The bitmap has to leave the memory DC before others use it, as the toolkit does not
         // allow a bitmap to be shared with a DC that still has it selected.
         dc.SelectObject(wxNullBitmap);
         return bitmap;
      }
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
         // The notebook asks for this size on each Split. The share is counted from pages, not
         // panes, which suits Tile, where each page gets a pane: a client area of 900 x 600 with
         // three pages gives 300 x 200.
         wxSize CalculateNewSplitSize() override
         {
            // At least 1, so that an empty notebook does not lead to a division by zero.
            int const windows = std::max(1, static_cast<int>(GetPageCount()));
            wxSize const whole = GetClientSize();
            return {whole.GetWidth() / windows, whole.GetHeight() / windows};
         }
      };

      class TDropTarget: public wxFileDropTarget
      {
      public:
         // The reference stays valid because the frame takes ownership of the drop target in
         // SetDropTarget and deletes it with itself.
         explicit TDropTarget(TMainForm &form): FForm(form) {}
         bool OnDropFiles(wxCoord, wxCoord, wxArrayString const &names) override
         {
            // The names are converted before the form sees them, since its file tests and the
            // controller work on std::string. The drop is reported as accepted even if a file then
            // fails to open.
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

   // The controller may be null: the frame is then built without recent files, saved check marks
   // or subscriptions, and later methods test for it. CreateMenus has to come first, as the tool
   // bar is filled from the command bar it makes and FillRecentMenu needs its submenu.
   TMainForm::TMainForm(iViewController *controller): FController(controller)
   {
      // Made here, not by the base, so that the frame's own client window
      // is the one made.
      Create(nullptr, wxID_ANY, "Plotwell 4.2", wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU | wxVSCROLL | wxHSCROLL, "MainForm");
      // Steps 1 and 2: caption, help file, the Help captions (CreateMenus).
      SetDropTarget(new TDropTarget(*this));
      // The help file is looked for beside the program, whatever the current directory is: a
      // program at /opt/app/plotwell leads to /opt/app/Plotwell.chm.
      SetHelpFile((std::filesystem::path(wxStandardPaths::Get().GetExecutablePath().ToStdString()).parent_path()
         / "Plotwell.chm").string());
      CreateMenus();
      CreateToolBar();

      wxStatusBar *const status = CreateStatusBar(1);
      int const widths[] = {StatusPanelWidth};
      status->SetStatusWidths(1, widths);

      if(wxWindow *const client = GetClientWindow())
         client->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));

      if(FController != nullptr)
      {
         inifile = &FController->GetIniFile();
         FController->Subscribe(this);
         // The list as the settings file gave it holds each entry's key:
         // from now on it holds the entries alone.
         std::vector<TRecentEntry> &recent = FController->GetRecentFiles();
         // The reference reaches the controller's own list, so the entries are changed there and
         // not in a copy. This comes before the menu is filled, so the menu is built from the bare
         // entries.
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

      Bind(wxEVT_CLOSE_WINDOW, &TMainForm::FormCloseQuery, this);
      SetIcons(PlotwellIcons());
      iStartUpHost &start_up_host = *this;
      // Show uses FStartUp without a null test, so it has to be made before the frame is first
      // shown.
      FStartUp = std::make_unique<TStartUpRoads>(start_up_host, FController);
      FAboutBox = std::make_unique<TQelAboutBox>(this);
      FLauncher = std::make_unique<TLauncherLink>(*this, this, FController);
      OnRestore = [this](wxObject *) { ApplicationEvents1Restore(); };
      BindArrayPrompts();
      BindFindDialog();
      CreateGraphSelector();
      // The first size: a client area of 894 x 605, grown to what GTK's larger
      // tool bar and the graph selector beside it need.
      SetClientSize(894, 605);
      // IncTo raises width and height separately, so neither shrinks: a frame of 900 x 650 with a
      // best size of 1000 x 500 becomes 1000 x 650.
      wxSize const best = GetBestSize();
      wxSize first = GetSize();
      first.IncTo(best);
      SetSize(first);
      UpdateButtons();
   }

   // Runs from within Create in the constructor. Had the base class constructor created the frame,
   // the virtual call would have reached the base version, and the equal shares of TDocumentTabs
   // would be lost.
   wxAuiMDIClientWindow *TMainForm::OnCreateClient()
   {
      return new TDocumentTabs(this);
   }

   TMainForm::~TMainForm()
   {
      // No order of the launcher reaches a frame on its way out.
      FLauncher.reset();
      // The document windows, closed ones not yet freed among them, go
      // while the frame is whole: the toolkit's frame would free them after
      // its own parts.
      if(wxWindow *const client = GetClientWindow())
         for(;;)
         {
            // The search starts afresh on each turn because deleting a window takes it out of this
            // very list, which would leave an iterator kept from the last turn invalid.
            wxWindowList const &children = client->GetChildren();
            auto const document = std::find_if(children.begin(), children.end(),
               [](wxWindow *child) { return dynamic_cast<wxAuiMDIChildFrame *>(child) != nullptr; });
            if(document == children.end())
               break;
            delete *document;
         }
      // FormDestroy: nothing the controller or the hidden window sends
      // reaches the frame any more.
      UnbindArrayPrompts();
      ForgetGraphTimers();
      if(FZOrderSource != nullptr)
         FZOrderSource->SetZOrderHook({});
      if(FController != nullptr)
         FController->UnSubscribe(this);
      FStartUp.reset();
   }

   // The saved placement is read once, just before the first showing, so a later Show keeps the
   // position the user has chosen since. FPlaced is set ahead of the load, so a nested Show can't
   // start it again. FrameShown is called on every Show(true), even if the frame was visible
   // already, and the base class result is what the caller gets.
   bool TMainForm::Show(bool show)
   {
      if(show && !FPlaced)
      {
         FPlaced = true;
         LoadSizeInfo("MainForm");
      }
      bool const changed = TQelForm<wxAuiMDIParentFrame>::Show(show);
      if(show)
         FStartUp->FrameShown();
      return changed;
   }

   void TMainForm::OpenStartFile(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
      std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine)
   {
      CreateMDIChild(Name, ViewMode, FileType, Delimiter, HeaderLines, TimeString, HeaderLine);
   }

   // False also when no document is active, when the active one is not an iViewForm, or when it
   // has no file.
   bool TMainForm::ActiveTableLoading()
   {
      auto *const view = dynamic_cast<iViewForm *>(GetActiveChild());
      iViewFile *const file = view != nullptr ? view->GetViewFile() : nullptr;
      return file != nullptr && file->GetLoading();
   }

   void TMainForm::ComeForward()
   {
      if(IsIconized())
         Iconize(false);
      Show();
      // No request for the user's attention when the window manager keeps
      // the activation: the toolkit's request lets only its own window
      // events run and takes the idle wake-up away (a modal form's queued
      // calls would wait for the next input), and its timer outlives a
      // frame closed within five seconds.
      BringToFront();
   }

   void TMainForm::StartUpOpened()
   {
      FLauncher->Activate();
      UpdateCommands();
   }

   void TMainForm::FormCloseQuery(wxCloseEvent &event)
   {
      // Never refuses.
      SaveSizeInfo("MainForm");
      if(FController != nullptr)
         FController->SetClosing(true);
      // Passes the event on to the toolkit's own handler, which destroys the frame; without it the
      // window would stay open. The size is saved and the controller told before that, while the
      // frame is still whole.
      event.Skip();
   }

   void TMainForm::CreateMenus()
   {
      FCommandBar = std::make_unique<platform::CommandBar>(CommandsWithHandlers(),
         [](platform::CommandText const &text) { return getStr(text.id, Context, text.english); });
      SetMenuBar(FCommandBar->make_menu_bar(MainFormMenus()));
      FRecentMenu = FCommandBar->submenu(idRecentFiles);
      FWindowMenu = FCommandBar->menu(mnWindow);
      // Handlers bound through the command bar run inside Guarded. The two list handlers bound
      // below do not pass this way, so RecentFilesClick calls Guarded itself.
      FCommandBar->bind(*this, [](std::function<void()> const &work) { Guarded(work); });

      // The last id of a range is included, hence the - 1. The ids in each range must stay
      // consecutive, as the handlers turn an id into an index by subtraction.
      Bind(wxEVT_MENU, &TMainForm::RecentFilesClick, this, idFirstRecent, idFirstRecent + MaxRecentItems - 1);
      Bind(wxEVT_MENU, &TMainForm::WindowItemClick, this, idFirstWindow, idFirstWindow + MaxWindowItems - 1);
      // The window list is rebuilt each time its menu opens, so opening, closing or renaming a
      // document needs no menu update. Skip lets other handlers see the event too.
      Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
         if(event.GetMenu() == FWindowMenu)
            UpdateWindowMenu();
         event.Skip();
      });
   }

   // The tool bar is a child of a panel and is not registered as the frame's own, so code that
   // changes tools has to use FToolBar. The panel leaves room beside it for the graph selector.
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
      FCommandBar->fill_tool_bar(*FToolBar, &Picture);
      // The toolkit needs Realize after the tools have been added; until then they may not be laid
      // out or shown.
      FToolBar->Realize();

      auto *const row = new wxBoxSizer(wxHORIZONTAL);
      row->Add(FToolBar, 0, wxALIGN_CENTER_VERTICAL);
      // With proportion 1 the selector panel takes the width the tool bar leaves, so its gradient
      // runs to the right edge.
      row->Add(FSelectorPanel, 1, wxEXPAND);
      FToolPanel->SetSizer(row);

      // The panel lies along the top, above the tabs of the documents.
      auto *const column = new wxBoxSizer(wxVERTICAL);
      column->Add(FToolPanel, 0, wxEXPAND);
      // The client window has to be in this sizer, with all the spare height, or the document tabs
      // would not be placed below the panel.
      if(wxWindow *const client = GetClientWindow())
         column->Add(client, 1, wxEXPAND);
      SetSizer(column);
   }

   // Changes the widgets but not FCommands, so the setting lasts only until ApplyCommands next
   // puts the stored set on them.
   void TMainForm::Enable(int id, bool on)
   {
      platform::CommandBar::enable(GetMenuBar(), FToolBar, id, on);
   }

   // Records the state as well, so that ApplyCommands by itself keeps it. UpdateCommands works out
   // a whole new set and so replaces it.
   void TMainForm::SetEnabled(int id, bool on)
   {
      FCommands.Set(id, on);
      Enable(id, on);
   }

   // Does nothing for an id without a menu item. The item must be checkable, as the toolkit does
   // not accept a mark on a plain one.
   void TMainForm::Check(int id, bool on)
   {
      if(wxMenuItem *const item = GetMenuBar()->FindItem(id))
         item->Check(on);
   }

   // GraphComboBox and GotoGraphButton are used without a null test, so they have to exist before
   // the first call. The panel is laid out again only if the selector's visibility changes, which
   // spares the work on the many calls that leave it alone.
   void TMainForm::ApplyCommands()
   {
      FCommandBar->apply(FCommands.Items, GetMenuBar(), FToolBar);
      GraphComboBox->Enable(FCommands.GraphList);
      GotoGraphButton->Enable(FCommands.GotoGraphButton);
      if(FSelectorPanel->IsShown() != FCommands.SelectorPanelShown)
      {
         FSelectorPanel->Show(FCommands.SelectorPanelShown);
         FToolPanel->Layout();
      }
   }

   // The reference is good only while FLauncher lives, and the destructor drops that first of all.
   TQelSocketIPCClient &TMainForm::QelSocketIPCClient() const noexcept
   {
      return FLauncher->Client();
   }

   void TMainForm::ApplicationEvents1Restore()
   {
      if(FController != nullptr)
         FController->ShowForms();
   }

   // False for an unknown id, a disabled command or a run that reports false, so the caller can't
   // tell these apart.
   bool TMainForm::RunEnabledCommand(int id)
   {
      platform::CommandFace const *const face = FCommandBar->face(id);
      if(face == nullptr)
         return false;
      bool enabled = false;
      // The state is read from the widgets, so a change made by Enable alone counts as well. The
      // tool decides if the command has one, then the menu item; a command with neither has
      // nothing that could disable it and counts as enabled.
      if(face->tool != platform::no_place)
         enabled = FToolBar->GetToolEnabled(id);
      else if(wxMenuItem *const item = GetMenuBar()->FindItem(id))
         enabled = item->IsEnabled();
      else
         enabled = true;
      return enabled && FCommandBar->run(id);
   }

   TViewForm *TMainForm::ActiveViewForm() const
   {
      return dynamic_cast<TViewForm *>(GetActiveChild());
   }

   TMainFormState TMainForm::CurrentState() const
   {
      // A StateSource, when set, replaces all the gathering below, so the command rules can be
      // driven without real windows or files.
      if(StateSource)
         return StateSource();
      TMainFormState state;
      // An empty list or no choice gives an index of -1, the toolkit's wxNOT_FOUND.
      state.SelectorCount = static_cast<std::int32_t>(GraphComboBox->GetCount());
      state.SelectorIndex = GraphComboBox->GetSelection();
      if(TViewForm *const active = ActiveViewForm())
      {
         state.ActiveWindow = active->Kind();
         state.SelectionCount = active->SelectionCount();
         state.MemoHasSelection = active->HasSelectedText();
      }
      // The facts about the windows are already filled in here; those about files and graphs keep
      // the defaults of TMainFormState.
      if(FController == nullptr)
         return state;
      state.OpenFileCount = FController->OpenFileCount();
      if(iViewFile *const file = FController->GetActiveViewFile())
      {
         state.HasActiveFile = true;
         state.ActiveFileHasTimeStamp = file->GetHasTimeStamp();
         state.ActiveFileGraphable = file->GetGraphable();
         state.ActiveFileType = file->GetFileType();
         // Only files that implement iCDFFile have an array id; for others the default stays.
         if(auto *const arrays = dynamic_cast<iCDFFile *>(file))
            state.ActiveFileArrayId = static_cast<std::int32_t>(arrays->GetArrayID());
         state.ActiveFileLoading = file->GetLoading();
      }
      state.HasSelectedGraphModel = FController->GetGraphModel() != nullptr;
      return state;
   }

   void TMainForm::UpdateCommands()
   {
      FCommands = MainFormCommands(CurrentState());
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

   // The index only picks the file type offered first. The view mode is fixed by the command, even
   // if the user switches to another filter in the dialog. Cancelling closes nothing and leaves
   // the start folder as it was.
   void TMainForm::OpenChosen(int filter_index, TViewMode mode)
   {
      std::optional<std::string> chosen =
         Chart::DialogRunner::OpenFile(this, "Open", FOpenFolder, ToolkitFileFilter(OpenFilter()), filter_index);
      if(chosen)
      {
         // The next dialog starts where this one ended.
         FOpenFolder = std::filesystem::path(*chosen).parent_path().string();
         // Closing waits until a file has been chosen, so the present windows survive a cancelled
         // dialog.
         CloseAllIfOpen();
         CreateMDIChild(*chosen, mode);
         if(mode == vmGrid)
            SetSelectedToNone();
      }
      UpdateCommands();
   }

   // Without document pages nothing is done at all, so graph windows are not closed either:
   // CloseGraphs is reached only through CloseAll.
   void TMainForm::CloseAllIfOpen()
   {
      wxAuiNotebook *const book = GetNotebook();
      if(book != nullptr && book->GetPageCount() > 0)
         CloseAllThenPending();
   }

   void TMainForm::CloseAllThenPending()
   {
      CloseAll();
      // Events queued while closing are handled now, not on the return to the event loop, so they
      // can't arrive after the next document has opened.
      wxTheApp->ProcessPendingEvents();
   }

   void TMainForm::CreateMDIChild(std::string &Name, TViewMode ViewMode, TViewFileType FileType, char Delimiter,
      std::uint32_t HeaderLines, std::string const &TimeString, std::int32_t HeaderLine)
   {
      // An ftTWDB name stands for a database table and need not be a file, so it skips the test.
      // Any other missing name is reported and taken off the recent list, and the controller is
      // not asked to open it.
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
            UpdateCommands();
            return;
         }
         // The recent list holds the files that are not open.
         FController->RemoveRecentFilename(Name, ViewMode);
      }
      if(ViewMode == vmGrid)
         Enable(idNewLineGraph, true);
      UpdateCommands();
      FUpdatedOnce = false;
   }

   void TMainForm::CloseAll()
   {
      // Runs from the last page to the first, since a closed page may leave the notebook and shift
      // those after it. With three pages i takes 2, 1 and 0, and the test before the decrement
      // keeps the unsigned index from wrapping. Close(false) allows a window to refuse, so pages
      // can remain.
      if(auto *const book = GetNotebook())
         for(std::size_t i = book->GetPageCount(); i-- > 0;)
            if(auto *const child = dynamic_cast<wxAuiMDIChildFrame *>(book->GetPage(i)))
               child->Close(false);
      if(FController != nullptr)
         FController->CloseGraphs();
      ObserverNotify(this, vcRecentFilesChanged, 1);
      UpdateCommands();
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
      // Window, caption and picture are copied first because the notebook forgets the last two on
      // RemovePage. The window itself is not destroyed and can be added again.
      std::vector<TPage> pages;
      for(std::size_t i = 0; i < book->GetPageCount(); ++i)
         pages.push_back({book->GetPage(i), book->GetPageText(i), book->GetPageBitmap(i)});
      wxAuiMDIChildFrame *const active = GetActiveChild();
      // Holds back painting while the pages are out of the notebook; each Freeze needs its Thaw,
      // or the tabs would stop being redrawn.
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
      // Starts from one tab group, so that tiling again does not add splits to those of the last
      // time. With three pages the loop then splits off pages 1 and 2, and page 0 keeps the first
      // pane. wxHORIZONTAL stacks the panes as rows, the other value sets them side by side.
      Cascade();
      // Each page after the first in a pane of its own, below or to the
      // right of those before it.
      for(std::size_t i = 1; i < book->GetPageCount(); ++i)
         book->Split(i, orient == wxHORIZONTAL ? wxBOTTOM : wxRIGHT);
   }

   // Acts only if the active window shows a table and its file is a TQelDBFile; otherwise just the
   // commands are refreshed.
   void TMainForm::CancelLoadingClick()
   {
      if(TViewForm *const form = ActiveViewForm(); form != nullptr && form->Kind() == TWindowKind::Table)
         if(auto *const table = dynamic_cast<TQelDBFile *>(form->GetViewFile()))
            table->CancelLoading();
      UpdateCommands();
   }

   void TMainForm::RefreshButtonClick()
   {
      if(TViewForm *const form = ActiveViewForm())
      {
         TBusyScope busy("Reloading " + form->GetFilename());
         // A table reloads through its file, and not while a load is still running, so two loads
         // don't overlap. A text window reloads itself, and other kinds are left as they are.
         if(form->Kind() == TWindowKind::Table)
         {
            iViewFile *const file = form->GetViewFile();
            if(file != nullptr && !file->GetLoading())
               file->Reload();
         }
         else if(form->Kind() == TWindowKind::Text)
            form->Reload();
      }
      UpdateCommands();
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
      // Each path is taken by value because CreateMDIChild wants a string it may change, and the
      // caller's list is const.
      for(std::string path: paths)
      {
         // Tested for each file: an existing one closes what is open, including a file opened
         // earlier in the same drop, while a missing name leaves the present windows alone.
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
         // With a character width of 8 and a bar 24 high the margins are 40. A text of 150 pixels
         // needs 190 and keeps the panel at 200; one of 300 widens it to 340.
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
      // Destroy both removes and frees the item at position 0, so the next one moves up and the
      // loop ends with an empty menu.
      while(FRecentMenu->GetMenuItemCount() > 0)
         FRecentMenu->Destroy(FRecentMenu->FindItemByPosition(0));
      if(traced)
         trace("____ clearing recent file menu items");
      FRecentItems = RecentItems(entries);
      // Only MaxRecentItems ids are bound to the handler; an item beyond them would take an id
      // outside the range and its click would not arrive.
      if(FRecentItems.size() > static_cast<std::size_t>(MaxRecentItems))
         FRecentItems.resize(MaxRecentItems);
      for(std::size_t i = 0; i < FRecentItems.size(); ++i)
      {
         int const id = idFirstRecent + static_cast<int>(i);
         FRecentMenu->Append(id, wxString::FromUTF8(FRecentItems[i].Caption));
         if(traced)
         {
            // Traces the part before the first semicolon, so "a.csv;2" gives "a.csv". Without a
            // semicolon find returns npos and substr keeps the whole line.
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
         // If the name is not a file on disk, the open windows stay. For an ordinary entry
         // CreateMDIChild then reports the missing file and removes it from the list.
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
      UpdateCommands();
   }

   void TMainForm::UpdateWindowMenu()
   {
      // The fixed items stay at positions 0 to 2. Deleting at position 3 until none is left also
      // takes away the separator that was added last time.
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
         // A single & would mark a shortcut letter, so it is doubled to be shown as itself. This
         // has to come before the number is added, whose own & must stay single: "R&D.csv" on the
         // first page becomes "&1 R&&D.csv".
         caption.Replace("&", "&&");
         // Only nine windows get a digit, because "&10" would mark the 1 once more and clash with
         // the first item.
         if(i < 9)
            caption = wxString::Format("&%d %s", static_cast<int>(i + 1), caption);
         wxMenuItem *const item = FWindowMenu->AppendCheckItem(idFirstWindow + static_cast<int>(i), caption);
         item->Check(page == active);
         // Pushed in step with the menu ids, so WindowItemClick finds the page at the same index.
         // The pointers are not owned.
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

   // Picture is local to this source file; this and the next method lend its drawings to code
   // elsewhere.
   wxBitmap TMainForm::StayOnTopPicture(bool on)
   {
      return Picture(on ? "stay on top, on" : "stay on top");
   }

   wxBitmap TMainForm::GotoGraphPicture()
   {
      return Picture("go to graph");
   }

   // Changes the one style bit and keeps the rest, so calling it twice with the same value has no
   // further effect. The controller reaches it through the hook set in the constructor.
   void TMainForm::SetStayOnTop(bool on)
   {
      long const style = GetWindowStyleFlag();
      SetWindowStyleFlag(on ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
   }
}
