/*
 * Checks the main frame in a live wx session: its menus, tools, status panel, recent list, saved
 * position and deferred start. The fixture's cases use a frame made without a controller and feed
 * it state by direct calls or through StateSource; the others give the frame a recording or a real
 * controller and watch what passes between the two. Showing, moving and painting finish only as
 * events are processed, so steps that depend on them pump the event loop first. Two cases also
 * save pictures to APP_SCREENSHOT_DIR.
 */
#include "plotwell/app/wx/tests/gui/MainFormStandIns.h"

#include "plotwell/app/TViewController.h"
#include "plotwell/app/TViewerSettings.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include "platform/MessageLoop.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using namespace mainform_tests;
   using namespace std::chrono_literals;
   using Id = TMainForm;

   struct MainFormTest: ::testing::Test
   {
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form{new TMainForm};
      // A failing toolkit call logs to the terminal, never to a box nobody answers.
      wxLogStderr *const log = new wxLogStderr;
      // SetActiveTarget hands back the previous target, which then belongs to the caller, hence
      // the delete.
      MainFormTest() { delete wxLog::SetActiveTarget(log); }
      // The target is detached before it is deleted, so wx is not left with a pointer to a dead
      // logger. The frame, being a member, goes after this body has run.
      ~MainFormTest() override { wxLog::SetActiveTarget(nullptr); delete log; }

      void ShowIt()
      {
         form->Show();
         // Show returns before the window is really on screen, so the events are pumped until it
         // is.
         EXPECT_TRUE(testsupport::pump_wx_until([this] { return form->IsShownOnScreen(); }));
      }
      // FindItem gives null for an id that no menu holds, so this may be asked only of ids with a
      // menu item; ToolOn is for those with a button.
      bool ItemOn(int id) { return form->GetMenuBar()->FindItem(id)->IsEnabled(); }
      bool ToolOn(int id) { return form->ToolBar()->GetToolEnabled(id); }
   };

   TEST_F(MainFormTest, CaptionMenusToolBarAndStatusPanel)
   {
      ShowIt();
      EXPECT_EQ(form->GetTitle(), "Plotwell 4.2");
      wxMenuBar *const bar = form->GetMenuBar();
      // Asserted rather than expected, because the loop below asks for the label at each of the
      // six positions.
      ASSERT_EQ(bar->GetMenuCount(), 6u);
      std::vector<wxString> const menus = {"&File", "&Edit", "&View", "&Graph", "&Window", "&Help"};
      for(std::size_t i = 0; i < menus.size(); ++i)
         EXPECT_EQ(bar->GetMenuLabel(i), menus[i]);
      EXPECT_EQ(bar->FindItem(Id::idOpen)->GetAccel()->ToString(), "Ctrl+O");
      EXPECT_EQ(bar->FindItem(Id::idFind)->GetAccel()->ToString(), "Ctrl+F");
      EXPECT_EQ(bar->FindItem(Id::idHelp)->GetItemLabelText(), "Plotwell Help");
      EXPECT_EQ(bar->FindItem(Id::idAbout)->GetItemLabelText(), "About Plotwell");
      // The Graph menu: each kind an item with its key and a tool with its hint.
      struct GraphItem
      {
         int id;
         char const *label, *accel, *hint;
      };
      for(GraphItem const &graph: {GraphItem{Id::idNewLineGraph, "New Line Graph", "", "New Line Graph"},
             GraphItem{Id::idNewXYPlot, "New XY Plot", "Ctrl+Shift+X", "New XY Plot"},
             GraphItem{Id::idNewHistogram, "New Histogram", "Ctrl+Shift+H", "New Histogram"},
             GraphItem{Id::idNewFFT, "New FFT", "Ctrl+Shift+F", "New FFT"},
             GraphItem{Id::idNewRainflow, "New Rainflow", "Ctrl+Shift+R", "New Rainflow"},
             GraphItem{Id::idNewWindRose, "New Wind Rose", "Ctrl+Shift+W", "New Wind Rose"}})
      {
         wxMenuItem *const item = bar->FindItem(graph.id);
         ASSERT_NE(item, nullptr) << graph.label;
         // Position 3, counted from 0, is &Graph in the list above.
         EXPECT_EQ(item->GetMenu(), bar->GetMenu(3)) << graph.label;
         EXPECT_EQ(item->GetItemLabelText(), graph.label);
         // GetAccel returns an object the caller must free, or null when the item has no key. Null
         // is compared as empty text, which is what New Line Graph expects.
         std::unique_ptr<wxAcceleratorEntry> const accel(item->GetAccel());
         EXPECT_EQ(accel != nullptr ? accel->ToString() : wxString(), graph.accel) << graph.label;
         EXPECT_EQ(form->ToolBar()->GetToolShortHelp(graph.id), graph.hint);
      }

      EXPECT_EQ(form->ToolBar()->GetToolsCount(), 22u) << "sixteen buttons and six separators";
      EXPECT_EQ(form->ToolBar()->GetToolShortHelp(Id::idRefresh), "Refresh current file");
      EXPECT_EQ(form->GetStatusBar()->GetFieldsCount(), 1);

      // The first size holds a client area of 894 x 605 and what the sizer needs.
      wxSize const client = form->GetClientSize();
      EXPECT_GE(client.GetWidth(), 894);
      EXPECT_GE(client.GetHeight(), 605);
      EXPECT_GE(form->GetSize().GetWidth(), form->GetBestSize().GetWidth());
      // The tool panel starts at the very top of the client area.
      EXPECT_EQ(form->ToolPanel()->GetPosition().y, 0);
   }

   // A tool's picture is drawn from the name its record gives: a name the
   // drawing does not know would leave an empty square on the bar.
   TEST_F(MainFormTest, EveryToolShowsAPicture)
   {
      wxToolBar *const tools = form->ToolBar();
      int pictures = 0;
      for(std::size_t i = 0; i < tools->GetToolsCount(); ++i)
      {
         wxToolBarToolBase const *const tool = tools->GetToolByPos(static_cast<int>(i));
         if(tool->IsSeparator())
            continue;
         ++pictures;
         wxImage const image = tool->GetNormalBitmap().ConvertToImage();
         // The pixel loop reads the alpha channel, which must exist before GetAlpha may be called.
         ASSERT_TRUE(image.HasAlpha()) << tool->GetShortHelp();
         // One pixel that is not fully transparent counts as a picture, and both loops stop at it.
         bool drawn = false;
         for(int y = 0; y < image.GetHeight() && !drawn; ++y)
            for(int x = 0; x < image.GetWidth() && !drawn; ++x)
               drawn = image.GetAlpha(x, y) != 0;
         EXPECT_TRUE(drawn) << tool->GetShortHelp();
      }
      // Shows that the loop really met the buttons: 22 entries less 6 separators leave 16. With an
      // empty bar the checks above would pass without testing anything.
      EXPECT_EQ(pictures, 16);
   }

   TEST_F(MainFormTest, EmptyFrameDisablesFileCommandsThenFollowsTheState)
   {
      ShowIt();
      for(int id: {Id::idCopyButton, Id::idRefresh, Id::idPrint, Id::idPrintPreview, Id::idNewLineGraph})
         EXPECT_FALSE(ToolOn(id)) << id;
      for(int id: {Id::idClose, Id::idCloseAll, Id::idFont, Id::idAutosizeColumns})
         EXPECT_FALSE(ItemOn(id)) << id;
      EXPECT_TRUE(ToolOn(Id::idOpen));
      // Cascade and the database item need no open file, so they are on even in the empty frame.
      EXPECT_TRUE(ItemOn(Id::idCascade));
      EXPECT_TRUE(ItemOn(Id::idDatabase));

      TMainFormState state;
      state.ActiveWindow = TWindowKind::Table;
      state.OpenFileCount = 1;
      state.HasActiveFile = true;
      state.ActiveFileHasTimeStamp = state.ActiveFileGraphable = true;
      state.SelectionCount = 1;
      // The lambda reads state by reference and returns a copy, so a later change to state shows
      // as soon as the two update calls ask again.
      form->StateSource = [&state] { return state; };
      form->UpdateButtons();
      form->UpdateControls();
      for(int id: {Id::idCopyButton, Id::idRefresh, Id::idPrint, Id::idNewLineGraph, Id::idClearSelections})
         EXPECT_TRUE(ToolOn(id)) << id;
      EXPECT_TRUE(ItemOn(Id::idCopy));
      for(int id: {Id::idClose, Id::idCloseAll, Id::idFont, Id::idAutosizeColumns, Id::idPrint})
         EXPECT_TRUE(ItemOn(id)) << id;
      // These two stay off even with a graphable, time-stamped table active, one file open and one
      // selection.
      EXPECT_FALSE(ToolOn(Id::idStayOnTop));
      EXPECT_FALSE(ItemOn(Id::idArrayDefinitions));

      // Without a selection the Edit item has nothing to copy; the button
      // follows the open files.
      state.SelectionCount = 0;
      form->UpdateButtons();
      form->UpdateControls();
      EXPECT_FALSE(ItemOn(Id::idCopy));
      EXPECT_TRUE(ToolOn(Id::idCopyButton));
   }

   // What the document windows ask of the frame: a command runs while the
   // button (or, without one, the item) that shows it is enabled.
   TEST_F(MainFormTest, ACommandRunByItsIdRunsOnlyWhileEnabled)
   {
      // Only the file count is set, with no active window or file: that alone is enough to enable
      // Refresh.
      TMainFormState open;
      open.OpenFileCount = 1;
      // Open picks the state the frame is given, Runs is the answer expected. For Refresh, a count
      // of 0 disables the button and gives false, a count of 1 gives true. The last two rows
      // expect false even with a file open, because nothing carries the command out.
      struct
      {
         char const *Name;
         int Id;
         bool Open;
         bool Runs;
      } const cases[] = {
         {"button, no file", Id::idRefresh, false, false},
         {"button, a file open", Id::idRefresh, true, true},
         {"item without a rule", Id::idCascade, false, true},
         {"item, no file", Id::idCloseAll, false, false},
         {"submenu: no handler", Id::idRecentFiles, true, false},
         {"no such command", 1, true, false},
      };
      for(auto const &c: cases)
      {
         SCOPED_TRACE(c.Name);
         form->StateSource = [&c, &open] { return c.Open ? open : TMainFormState(); };
         // The enabled flags are brought up to date with this row's state before the command is
         // tried; otherwise they would still show the row before.
         form->UpdateCommands();
         EXPECT_EQ(form->RunEnabledCommand(c.Id), c.Runs);
      }
      // The source refers to the loop's case and to a local, both gone before the fixture's frame
      // is, so it is taken away here.
      form->StateSource = {};
   }

   TEST_F(MainFormTest, RecentFilesNewestFirstAndARebuildReplacesThem)
   {
      // The list runs from oldest to newest and the menu the other way, so entries[1] lands at
      // position 0. The ampersand is there because wx reads a single one in a label as a mnemonic
      // mark: unescaped, the item's text would come back as /d/ab=c.dat.
      std::vector<TRecentEntry> const entries = {{"/d/old.dat", vmGrid}, {"/d/a&b=c.dat", vmText}};
      form->LoadRecentDocuments(entries);
      wxMenu *const menu = form->RecentFilesMenu();
      ASSERT_EQ(menu->GetMenuItemCount(), 2u);
      EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "/d/a&b=c.dat");
      EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "/d/old.dat");
      ASSERT_EQ(form->RecentMenuItems().size(), 2u);
      // RecentMenuItems runs in the order of the menu, so index 0 is the newest entry and not the
      // first one passed in.
      EXPECT_EQ(form->RecentMenuItems()[0].Entry, entries[1]);

      // A rebuild replaces the items instead of adding to them.
      form->LoadRecentDocuments({entries[0]});
      EXPECT_EQ(menu->GetMenuItemCount(), 1u);
   }

   TEST(MainFormSectionTest, AFrameMovedAndClosedComesBackThereAndMinimisedComesBackNormal)
   {
      OpeningController controller;
      {
         // A plain pointer, because closing the frame is what destroys it; a second owner would
         // delete it again.
         auto *const form = new TMainForm(&controller);
         form->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([form] { return form->IsShownOnScreen(); }));
         form->Move(140, 110);
         // The window manager carries out the move in its own time, so the test waits for the new
         // position before it closes the frame and compares what was saved.
         ASSERT_TRUE(testsupport::pump_wx_until([form] { return form->GetPosition() == wxPoint(140, 110); }));
         // Read before the close, since the frame cannot be asked afterwards.
         wxSize const size = form->GetSize();
         EXPECT_TRUE(form->Close(false));
         // wx puts off deleting a top-level window until events are processed.
         testsupport::pump_wx();
         EXPECT_TRUE(controller.closing);
         TMemIniFile &ini = controller.ini;
         // The default of -1 tells a value that was never written from a saved one.
         EXPECT_EQ(ini.ReadInteger("MainForm", "left", -1), 140);
         EXPECT_EQ(ini.ReadInteger("MainForm", "top", -1), 110);
         EXPECT_EQ(ini.ReadInteger("MainForm", "width", -1), size.GetWidth());
         EXPECT_EQ(ini.ReadInteger("MainForm", "height", -1), size.GetHeight());
      }
      // Stands for a frame last closed while minimised. The position saved above stays in the same
      // ini, so the second frame has to restore the place but not the minimised state.
      controller.ini.WriteInteger("MainForm", "WindowState", window_state::minimised);
      std::unique_ptr<TMainForm, testsupport::WindowCloser> again{new TMainForm(&controller)};
      again->Show();
      ASSERT_TRUE(testsupport::pump_wx_until([&again] { return again->IsShownOnScreen(); }));
      // Nothing moves this frame in the test, so 140,110 can come only from the ini.
      EXPECT_TRUE(testsupport::pump_wx_until([&again] { return again->GetPosition() == wxPoint(140, 110); }))
         << again->GetPosition().x << "," << again->GetPosition().y;
      EXPECT_FALSE(again->IsIconized());
   }

   TEST_F(MainFormTest, ShowProgressFillsAndEmptiesTheStatusPanel)
   {
      form->ShowProgress("Loading 40%");
      EXPECT_EQ(form->GetStatusBar()->GetStatusText(0), "Loading 40%");
      // Empty text clears the panel, so the last progress message does not stay behind.
      form->ShowProgress("");
      EXPECT_EQ(form->GetStatusBar()->GetStatusText(0), "");
   }

   TEST_F(MainFormTest, AnIndexingCountShowsWholeInTheStatusPanel)
   {
      ShowIt();
      wxStatusBar *const status = form->GetStatusBar();
      wxRect field;
      ASSERT_TRUE(status->GetFieldRect(0, field));
      // The width before any text is the floor for each later check, also for the short text that
      // follows the long one.
      int const first = field.GetWidth();
      // The texts go short, long, short: the field has to grow when the count gains digits, and
      // the last one must still fit once the long text is gone.
      for(std::string const text: {"Indexing Mast_North_Hourly_2024_station_seven.dat: 9",
             "Indexing Mast_North_Hourly_2024_station_seven.dat: 24358829 lines", "Loading 40%"})
      {
         form->ShowProgress(text);
         // The ellipsized flag checked below is set while the field is drawn, so the panel is
         // repainted after each text.
         status->Refresh();
         status->Update();
         testsupport::pump_wx();
         ASSERT_TRUE(status->GetFieldRect(0, field));
         // The generic panel writes its text two pixels in from each side.
         EXPECT_GE(field.GetWidth(), status->GetTextExtent(wxString::FromUTF8(text)).GetWidth() + 4) << text;
         EXPECT_GE(field.GetWidth(), first) << "never below its 200 pixels";
         EXPECT_EQ(status->GetStatusText(0), wxString::FromUTF8(text));
         EXPECT_FALSE(status->GetField(0).IsEllipsized()) << text;
         // Only the longest text is kept as a picture.
         if(text.find("24358829") != std::string::npos)
            testsupport::save_picture(*status, APP_SCREENSHOT_DIR, "main-status-indexing-count.png");
      }
   }

   TEST_F(MainFormTest, Screenshot)
   {
      // Paired with ResetGradientSupport at the end of the test, and called before the frame is
      // first shown and painted.
      StartGradientSupport();
      form->LoadRecentDocuments({{"/data/CR1000_Table1.dat", vmGrid}});
      form->ShowProgress("Loading 40%");
      ShowIt();
      form->Refresh();
      form->Update();
      testsupport::pump_wx();
      // The gradient panel lies along the top: its first row is silver once
      // the screen shows the repaint, which may come after the pumping above.
      int red = -1;
      // The lambda takes a new picture on each try and leaves the last red value outside, so a
      // failure can report it.
      EXPECT_TRUE(testsupport::pump_wx_until([&] {
         wxImage const panel = testsupport::client_picture(*form->ToolPanel());
         // Sampled three pixels in from the right edge, on row 1.
         red = panel.GetRed(panel.GetWidth() - 3, 1);
         // 0xC0 is 192, so red values from 176 to 208 pass.
         return std::abs(red - 0xC0) <= 16;
      })) << "red " << red;
      // The screen shows this frame once its status panel there is what the
      // status bar itself shows; an earlier test's frame may linger before.
      wxStatusBar *const status = form->GetStatusBar();
      // Both positions are screen coordinates, so their difference is the panel's place inside the
      // frame's picture: a frame at 100,50 with its panel at 100,600 gives 0,550.
      wxPoint const at = status->GetScreenPosition() - form->GetScreenPosition();
      wxImage screen;
      EXPECT_TRUE(testsupport::pump_wx_until([&] {
         screen = testsupport::screen_picture(*form);
         wxImage const own = testsupport::client_picture(*status);
         wxRect const area(at, own.GetSize());
         // GetSubImage needs an area that lies wholly inside the picture, so a picture too small
         // for it counts as not ready and is tried again.
         if(!wxRect(screen.GetSize()).Contains(area))
            return false;
         wxImage const there = screen.GetSubImage(area);
         // wxImage keeps three colour bytes for each pixel, hence width times height times 3. The
         // match must be exact, byte for byte.
         return std::equal(own.GetData(), own.GetData() + 3 * own.GetWidth() * own.GetHeight(), there.GetData());
      }));
      // SaveFile can write a PNG only once the image handlers are registered.
      wxInitAllImageHandlers();
      // The full flag also creates missing parent directories and accepts a directory that is
      // already there.
      wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
      EXPECT_TRUE(screen.SaveFile(wxString(APP_SCREENSHOT_DIR) + "/main-form.png", wxBITMAP_TYPE_PNG));
      ResetGradientSupport();
   }

   // The frame hears the controller from its creation to its end: 91 with
   // tag 1 or 2 rebuilds Recent Files from the controller's list, newest
   // first, and says so on the trace; other tags change nothing.
   TEST(MainFormObserver, RecentFilesFollowTheControllersList)
   {
      testsupport::plotwell::TraceChannels channels;
      TTraceListener listener("trace");
      ASSERT_TRUE(listener.Listening());
      OpeningController controller;
      controller.recent = {{"/r/one.dat", vmGrid}};
      auto *const form = new TMainForm(&controller);
      EXPECT_TRUE(controller.observers.Contains(form));
      ASSERT_EQ(form->RecentFilesMenu()->GetMenuItemCount(), 1u) << "built at creation";
      // What the frame's making traced (its launcher client looking for the
      // launcher's record), read before the channel's few places fill.
      while(listener.Receive(0ms))
         ;

      controller.recent = {{"/r/one.dat", vmGrid}, {"/r/two.txt;x", vmText}};
      // The list has grown to two entries, yet tag 3 must leave the menu at the one item it had.
      controller.NotifySubscribers(&controller, vcRecentFilesChanged, 3);
      EXPECT_EQ(form->RecentFilesMenu()->GetMenuItemCount(), 1u);
      // Tag 2 goes first, so new2 is added before new1 and the final menu starts with new1. The
      // menu holds three items after the first pass and four after the second.
      for(TObserverTag tag: {TObserverTag(2), TObserverTag(1)})
      {
         controller.recent.push_back({"/r/new" + std::to_string(tag) + ".dat", vmGrid});
         controller.NotifySubscribers(&controller, vcRecentFilesChanged, tag);
         EXPECT_EQ(form->RecentFilesMenu()->GetMenuItemCount(), controller.recent.size());
         EXPECT_EQ(form->RecentFilesMenu()->FindItemByPosition(0)->GetItemLabelText(),
            wxString(controller.recent.back().Line));
      }
      std::vector<std::string> lines;
      // Reading stops once 50 ms pass without a line, which marks the end of what the two rebuilds
      // traced.
      while(std::optional<std::string> line = listener.Receive(50ms))
         lines.push_back(*line);
      // The trace of the second rebuild. The entry /r/two.txt;x appears here without the semicolon
      // and what follows it.
      std::vector<std::string> const second = {
         "____ clearing recent file menu items",
         "____ New MenuItem = /r/new1.dat",
         "____ New MenuItem = /r/new2.dat",
         "____ New MenuItem = /r/two.txt",
         "____ New MenuItem = /r/one.dat",
      };
      // The first rebuild traces one clearing line and three items, the second one clearing line
      // and four: 4 + 5 = 9. The second therefore starts at index 4. Tag 3 added no line.
      ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
      EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end()), second);

      // Close all rebuilds it the same way, as a 91 with tag 1 would.
      form->CloseAll();
      std::optional<std::string> const cleared = listener.Receive(1s);
      EXPECT_EQ(cleared, std::optional<std::string>("____ clearing recent file menu items"));

      // Deleted directly while the controller still lives, so its observer list can be checked for
      // the frame afterwards.
      delete form;
      EXPECT_FALSE(controller.observers.Contains(form));
   }

   // The first show posts the deferred start to the hidden window, which
   // runs it once and goes; a frame that goes before it runs leaves nothing.
   TEST(MainFormDeferredStart, RunsOnceAfterTheFirstShowAndTheHiddenWindowGoes)
   {
      OpeningController controller;
      std::unique_ptr<TMainForm, testsupport::WindowCloser> form{new TMainForm(&controller)};
      // Kept now, because the frame answers none once the hidden window has gone, and the test
      // still has to ask the platform about this handle.
      platform::WindowHandle const hidden = form->StartUp().MessageWindow();
      ASSERT_NE(hidden, platform::WindowHandle::none);
      EXPECT_FALSE(form->StartUp().AlreadyLoaded());
      // The deferred start updates the commands: each update asks the state.
      int updates = 0;
      // Set before the first show, so the counter sees each time the state is asked for from then
      // on.
      form->StateSource = [&updates] {
         ++updates;
         return TMainFormState{};
      };
      form->Show();
      EXPECT_EQ(updates, 0) << "nothing runs before the posted message arrives";
      ASSERT_TRUE(platform::pump_until([&form] { return form->StartUp().AlreadyLoaded(); }, 10s));
      EXPECT_EQ(updates, 1);
      EXPECT_EQ(form->StartUp().MessageWindow(), platform::WindowHandle::none);
      EXPECT_FALSE(platform::is_window(hidden));
      // Hiding and showing again gives the frame a second show to react to.
      form->Show(false);
      form->Show();
      // The condition is never true, so this pumps for the full 50 ms and gives a second start
      // time to arrive before the count is checked.
      platform::pump_until([] { return false; }, 50ms);
      EXPECT_EQ(updates, 1) << "a later show starts nothing";

      // This frame is deleted with its deferred start still pending, since nothing is pumped
      // between Show and delete.
      auto *const early = new TMainForm(&controller);
      platform::WindowHandle const early_hidden = early->StartUp().MessageWindow();
      early->Show();
      delete early;
      EXPECT_FALSE(platform::is_window(early_hidden));
      // Gives a message left in the queue the chance to be delivered; one that still led to the
      // deleted frame would show up here.
      platform::pump_until([] { return false; }, 50ms);
   }

   // Over the application's controller: the settings file's recent
   // entries, newest first, and its view settings ticked at creation; the
   // tables kept on top keep the frame on top, until the frame goes.
   TEST(MainFormOverTheController, TheSettingsFileAndTheStayOnTopHook)
   {
      testsupport::ScopedConfigHome home;
      std::string const path = (home.path() / "plotwell.ini").string();
      NoGraphWindows factory;
      {
         // The inner scope lets go of the first controller before the second opens the same path,
         // so what the second knows has come through the settings file.
         IntfPtr<TViewController> first(new TViewController(factory, path));
         // Added first, so it is the older of the two and belongs below second.txt in the menu.
         first->AddRecentFilename("/d/first.dat", vmGrid, ',', 0, {}, 1);
         first->AddRecentFilename("/d/second.txt", vmText, ',', 0, {}, 1);
         first->SetShowHeader(true);
         first->SetLockTimeStamp(true);
      }
      IntfPtr<TViewController> vc(new TViewController(factory, path));
      auto *const form = new TMainForm(vc.get());
      wxMenu *const recent = form->RecentFilesMenu();
      ASSERT_EQ(recent->GetMenuItemCount(), 2u);
      EXPECT_EQ(recent->FindItemByPosition(0)->GetItemLabelText(), "/d/second.txt");
      EXPECT_EQ(recent->FindItemByPosition(1)->GetItemLabelText(), "/d/first.dat");
      wxMenuBar *const bar = form->GetMenuBar();
      EXPECT_TRUE(bar->FindItem(Id::idShowFullHeader)->IsChecked());
      EXPECT_TRUE(bar->FindItem(Id::idLockTimeStamp)->IsChecked());
      // Row shading was not switched on above; its missing tick shows that the ticks follow the
      // settings and are not simply all set.
      EXPECT_FALSE(bar->FindItem(Id::idRowShading)->IsChecked());

      form->Show();
      ASSERT_TRUE(testsupport::pump_wx_until([form] { return form->IsShownOnScreen(); }));
      // The setting starts off: the first toggle puts the frame on top and the second takes it
      // down again.
      vc->ToggleTableStayOnTop();
      EXPECT_TRUE(form->HasFlag(wxSTAY_ON_TOP));
      vc->ToggleTableStayOnTop();
      EXPECT_FALSE(form->HasFlag(wxSTAY_ON_TOP));
      delete form;
      // The controller outlives the frame, so this third toggle must work without reaching for the
      // deleted window. The setting goes off, on, off and now on again.
      vc->ToggleTableStayOnTop();
      EXPECT_TRUE(vc->GetTableStayOnTop());
   }

   // What the opening raises reaches the user, and the name keeps its
   // place in the recent list.
   TEST(MainFormOverTheController, AnOpenTheControllerCannotDoIsTold)
   {
      testsupport::ScopedConfigHome home;
      testsupport::ScratchDir data;
      std::string const file = (data / "Table1.dat").string();
      // The file exists, so a missing file is not what stops the opening.
      testsupport::write_file(file, "x\n");
      NoGraphWindows factory;
      IntfPtr<TViewController> vc(new TViewController(factory, (home.path() / "plotwell.ini").string()));
      vc->AddRecentFilename(file, vmGrid, ',', 0, {}, 1);
      std::vector<std::string> shown;
      // Messages are collected instead of shown, so no dialog waits for an answer and the text can
      // be checked.
      SetPlainMessageBox([&shown](std::string const &text) { shown.push_back(text); });
      {
         // The frame closes at the end of this inner scope, while the collector is still in place,
         // so a message raised by the closing would be counted as well.
         std::unique_ptr<TMainForm, testsupport::WindowCloser> form{new TMainForm(vc.get())};
         // The call gets a copy of its own, so file keeps the value that the last check compares
         // with.
         std::string name = file;
         form->CreateMDIChild(name, vmGrid);
         EXPECT_EQ(form->GetNotebook()->GetPageCount(), 0u);
      }
      SetPlainMessageBox(nullptr);
      // Exactly one message for the whole life of the frame: the failure is told once, and the
      // text below is safe to index.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_NE(shown[0].find("Opening a document window"), std::string::npos) << shown[0];
      // Still one entry: the failed opening neither removed the name nor added it a second time.
      ASSERT_EQ(vc->GetRecentFiles().size(), 1u);
      EXPECT_EQ(vc->GetRecentFiles()[0].Line, file);
   }
}
