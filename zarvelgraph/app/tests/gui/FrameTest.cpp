/*
 * Drives the main frame through its own calls and hand-made wxWidgets events, then checks what its
 * log grid, menus, zoom box, status bar and tool bar show. Every test opens the frame through one
 * fixture, which puts a fake timer and a hand clock in place first, so a delay runs out when a
 * test calls advance(). Handlers are mostly called directly and finish before the next check.
 * Where painting, idle updates or layout matter, a test pumps the event loop until its condition
 * holds.
 */
#include "zarvelgraph/app/tests/gui/AppFixture.h"

#include "zarvelgraph/app/MyStatusBar.h"

#include "platform/Clock.h"
#include "testsupport/FakeOneShot.h"
#include "testsupport/HandClock.h"
#include "testsupport/SaveFaults.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <sstream>

using namespace app_tests;

// The frame on a hand-driven timer service: nothing connects unless told.
class Frame: public AppFixture
{
protected:
   void SetUp() override
   {
      AppFixture::SetUp();
      fake = new testsupport::FakeOneShot;
      // Bound before open_frame(), so the frame already finds the fake when it is built. The plain
      // pointer is kept for advance().
      services().timer.bind(fake);
      port = 1;
      open_frame();
      // the frame alone: the view does not connect
      canvas->cancel_connect_timers();
   }

   // The clock moves first, so a timer due exactly at the new time fires in this call: after 499
   // ms and 1 ms more, a 500 ms delay has run out.
   void advance(std::uint32_t ms)
   {
      clock.now += ms;
      fake->fire_due();
   }

   // The event carries no text of its own, so the value has to be in the box before the handler
   // runs.
   void set_zoom_text(char const *text)
   {
      frame->get_zoom_box()->SetValue(text);
      wxCommandEvent event(wxEVT_TEXT_ENTER, ZarvelGraph::id_zoom_box);
      frame->on_zoom_text(event);
   }

   void zoom(int id)
   {
      wxCommandEvent event(wxEVT_MENU, id);
      frame->on_zoom(event);
   }

   // Declared before clock_scope, which holds a reference to it: members are built in this order
   // and destroyed in reverse, so the clock outlives its scope.
   testsupport::HandClock clock;
   platform::ScopedClock clock_scope{clock};
   testsupport::FakeOneShot *fake = nullptr;
};

// The window manager gets the icon in each size the desktop entry has.
TEST_F(Frame, TheFrameCarriesItsIconInTheDesktopEntrysSizes)
{
   wxIconBundle const icons = frame->GetIcons();
   for(int const size: {32, 48})
   {
      // An exact-size lookup gives an invalid icon when the bundle lacks that size, so a scaled
      // neighbour cannot pass for it.
      wxIcon const icon = icons.GetIconOfExactSize(wxSize(size, size));
      ASSERT_TRUE(icon.IsOk()) << size;
      EXPECT_EQ(icon.GetWidth(), size);
   }
}

TEST_F(Frame, TheLogsLineAfterTheLimitEmptiesTheGridFirst)
{
   for(int i = 0; i < 5001; ++i)
      frame->add_log("line " + std::to_string(i));
   EXPECT_EQ(frame->get_log_grid()->GetNumberRows(), 5001);
   frame->add_log("the 5002nd");
   ASSERT_EQ(frame->get_log_grid()->GetNumberRows(), 1);
   EXPECT_EQ(frame->get_log_grid()->GetCellValue(0, 0), "the 5002nd");
}

// Lines as the network brings them, short ones and ones wider than the pane,
// one spanning two lines: after the repaint that follows each, the newest
// line lies wholly in the grid's visible cells.
TEST_F(Frame, TheNewestLogLineShowsWholeOnceAdded)
{
   frame->Show();
   wxGrid *const grid = frame->get_log_grid();
   ASSERT_TRUE(pump_until([&] { return grid->GetGridWindow()->IsShownOnScreen(); }));
   wxWindow *const cells = grid->GetGridWindow();
   int paints = 0;
   // Counts paints of the cell window. Skip() passes the event on to the grid's own handler,
   // without which the cells would not be drawn.
   cells->Bind(wxEVT_PAINT, [&](wxPaintEvent &event) {
      ++paints;
      event.Skip();
   });
   std::string const wide(160, 'w');
   for(int i = 0; i < 40; ++i)
   {
      std::string line = "dynamic link added from " + std::to_string(i) + "(leaf) to 4094(router) with 35 msec";
      if(i == 20)
         line += " " + wide;
      if(i == 30)
         line += "\nand a second line";
      frame->add_log(line);
      // Reset after add_log(), so a paint during the call does not count and the wait ends on a
      // later one. The pump after it handles what is still queued, such as a further scroll.
      paints = 0;
      ASSERT_TRUE(pump_until([&] { return paints > 0; }));
      testsupport::pump_wx();
      int const last = grid->GetNumberRows() - 1;
      wxRect cell = grid->CellToRect(last, 0);
      // CellToRect() gives a place in the whole scrolled area, while the client rectangle is in
      // window coordinates. With the grid scrolled down by 600, a row at 700 is at 100 in the
      // window.
      cell.SetPosition(grid->CalcScrolledPosition(cell.GetPosition()));
      wxRect const shown(cells->GetClientSize());
      EXPECT_TRUE(shown.GetTop() <= cell.GetTop() && cell.GetBottom() <= shown.GetBottom())
         << "line " << i << " at " << cell.y << "+" << cell.height << " in " << shown.height;
      EXPECT_EQ(cell.GetLeft(), 0) << "line " << i << ": scrolled back to the left";
   }
}

TEST_F(Frame, APausedLogKeepsTheNewest5000AndShowsThemInOrder)
{
   frame->add_log("before");
   wxCommandEvent pause(wxEVT_CHECKBOX, ZarvelGraph::id_pause_log);
   // The event's integer is the box's checked state: 1 pauses the log, 0 releases the held lines.
   pause.SetInt(1);
   frame->on_pause_log(pause);
   // 5003 lines are held, three more than the pause keeps, so "held 0" to "held 2" drop out and
   // "held 3" is the oldest left.
   for(int i = 0; i < 5003; ++i)
      frame->add_log("held " + std::to_string(i));
   EXPECT_EQ(frame->get_log_grid()->GetNumberRows(), 1);
   pause.SetInt(0);
   frame->on_pause_log(pause);
   wxGrid *const grid = frame->get_log_grid();
   // One row from before the pause and 5000 held ones. That is still within what the grid takes
   // without being emptied, so "before" stays in row 0.
   ASSERT_EQ(grid->GetNumberRows(), 5001);
   EXPECT_EQ(grid->GetCellValue(0, 0), "before");
   EXPECT_EQ(grid->GetCellValue(1, 0), "held 3");
   EXPECT_EQ(grid->GetCellValue(5000, 0), "held 5002");
   EXPECT_FALSE(grid->GetRowLabelValue(5000).empty());
}

TEST_F(Frame, SaveLogWritesQuotedLinesUnescaped)
{
   // The last argument is in nanoseconds: 95000000 is 95 ms, written as ".095" with its leading
   // zero.
   frame->add_log_at(Qel::LgrDate(2026, 12, 15, 14, 3, 27, 95000000), "say \"hi\"");
   frame->add_log_at(Qel::LgrDate(2026, 12, 15, 14, 3, 28, 0), "two\nlines");
   auto const path = home.path() / "saved.log";
   ASSERT_TRUE(frame->save_log_to(path.c_str()));
   // Quotes and line breaks inside a message go out as they are, so one log line can cover two
   // lines of the file.
   EXPECT_EQ(testsupport::read_file(path), "\"14:03:27.095\",\"say \"hi\"\"\n\"14:03:28.000\",\"two\nlines\"\n");
   frame->clear_log();
   // Saving an empty log still succeeds and replaces the two earlier lines with an empty file.
   ASSERT_TRUE(frame->save_log_to(path.c_str()));
   EXPECT_EQ(testsupport::read_file(path), "");
}

TEST_F(Frame, ASaveLogThatFailsLeavesTheEarlierFileAndSaysWhy)
{
   // more than the 100 bytes after which the disk fills
   frame->add_log(wxString(200, 'x'));
   auto const path = home.path() / "saved.log";
   testsupport::write_file(path, "an earlier log\n");
   testsupport::expect_save_survives_faults(
      path,
      [&] {
         // Every save the helper makes through this lambda has to fail, and the reason it gives is
         // handed back for the helper to check.
         std::string error;
         EXPECT_FALSE(frame->save_log_to(path.c_str(), error));
         return error;
      },
      "Save Log");
}

TEST_F(Frame, ZoomStepsStopAtTheEndsAndTheBoxReadsItsText)
{
   // 64 and 0.25 are the ends of the zoom range: a step beyond either leaves the scale alone,
   // while a step in from 0.25 gives 0.5, shown as "50%".
   canvas->set_scale(64);
   zoom(ZarvelGraph::id_zoom_in);
   EXPECT_EQ(canvas->get_scale(), 64);
   canvas->set_scale(0.25);
   zoom(ZarvelGraph::id_zoom_out);
   EXPECT_EQ(canvas->get_scale(), 0.25);
   zoom(ZarvelGraph::id_zoom_in);
   EXPECT_EQ(canvas->get_scale(), 0.5);
   EXPECT_EQ(frame->get_zoom_box()->GetValue(), "50%");
   for(char const *text: {"150%", "150", "1.5e2"})
   {
      // Back to 1 each time, so that every spelling has to set 1.5 itself and cannot pass on the
      // result of the one before.
      canvas->set_scale(1);
      set_zoom_text(text);
      EXPECT_EQ(canvas->get_scale(), 1.5) << text;
   }
   // Text that is no number changes nothing. The 1.5 expected here is left over from the loop
   // above, so the order of the two loops matters.
   for(char const *text: {"abc", ""})
   {
      set_zoom_text(text);
      EXPECT_EQ(canvas->get_scale(), 1.5) << text;
   }
}

TEST_F(Frame, TheNetworkMenuFollowsTheRoutersHalfASecondAfterTheLastChange)
{
   wxMenu *const menu = frame->get_network_menu();
   frame->on_router_added("North");
   // Each change starts the wait anew. The routers come at 0, 300 and 600 ms, so the menu is still
   // empty at 600 and at 1099 ms and is filled at 1100 ms, in the order they were added.
   advance(300);
   frame->on_router_added("South");
   advance(300);
   EXPECT_EQ(menu->GetMenuItemCount(), 0u);
   frame->on_router_added("East");
   advance(499);
   EXPECT_EQ(menu->GetMenuItemCount(), 0u);
   advance(1);
   ASSERT_EQ(menu->GetMenuItemCount(), 3u);
   EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "South");
   EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), ZarvelGraph::id_first_router);
   EXPECT_TRUE(frame->GetMenuBar()->IsEnabledTop(2));

   // the selected router goes: the first is selected; one left is selected
   frame->get_router_choice()->SetSelection(1);
   // Deleting "south" removes "South", so names match whatever their case. It was the selected
   // one, so the selection falls back to "North"; once that goes too, "East" is left at index 0.
   frame->on_router_deleted("south");
   EXPECT_EQ(frame->get_selected_router(), "North");
   frame->on_router_deleted("North");
   EXPECT_EQ(frame->get_router_choice()->GetSelection(), 0);
   frame->clear_routers();
   // Clearing the routers is a change like the others: after the delay the menu is empty and its
   // title in the menu bar is disabled.
   advance(500);
   EXPECT_EQ(menu->GetMenuItemCount(), 0u);
   EXPECT_FALSE(frame->GetMenuBar()->IsEnabledTop(2));
   EXPECT_EQ(frame->get_selected_router(), "");
}

TEST_F(Frame, StatusBarBoxesAndTexts)
{
   MyStatusBar *const bar = frame->get_status_bar();
   bar->set_status(MyStatusBar::state_connected, "srv:6790");
   EXPECT_EQ(bar->get_text(), "Connected: srv:6790");
   bar->set_status(MyStatusBar::state_disconnected, "srv");
   EXPECT_EQ(bar->get_text(), "Disconnected: srv");
   // 7 is none of the bar's states, and such a value is shown as "Unknown" with the text kept.
   bar->set_status(7, "x");
   EXPECT_EQ(bar->get_text(), "Unknown: x");
   EXPECT_EQ(MyStatusBar::box_colour(MyStatusBar::state_connecting), wxColour(0, 255, 255));
   EXPECT_EQ(MyStatusBar::box_colour(MyStatusBar::state_connected), wxColour(0, 255, 0));
   EXPECT_EQ(MyStatusBar::text_colour(MyStatusBar::state_disconnected), wxColour(255, 255, 255));
   EXPECT_GE(bar->GetFieldsCount(), 2);
}

TEST_F(Frame, ToolBarCheckBoxesShowThePanesAndTheMetricsSetting)
{
   // The cast gives null both for a missing window and for one of another type, so the asserts
   // below cover both.
   auto *list_box = dynamic_cast<wxCheckBox *>(frame->FindWindow(ZarvelGraph::id_show_list));
   auto *log_box = dynamic_cast<wxCheckBox *>(frame->FindWindow(ZarvelGraph::id_show_log));
   auto *metrics_box = dynamic_cast<wxCheckBox *>(frame->FindWindow(ZarvelGraph::id_show_hop_metrics));
   ASSERT_NE(list_box, nullptr);
   ASSERT_NE(log_box, nullptr);
   ASSERT_NE(metrics_box, nullptr);
   // checked from the start, before any idle time
   EXPECT_TRUE(list_box->GetValue());
   EXPECT_TRUE(log_box->GetValue());
   EXPECT_TRUE(metrics_box->GetValue());
   // a colour of their own would hide the check mark under GTK
   for(wxCheckBox *box: {list_box, log_box, metrics_box})
      EXPECT_FALSE(box->UseBgCol()) << box->GetLabel();
   EXPECT_TRUE(pump_until([&] { return list_box->GetValue() && log_box->GetValue() && metrics_box->GetValue(); }, 5s));
   // The pane is hidden through the manager, not through its box, so the box has to pick up the
   // change by itself while events are pumped.
   frame->get_manager().GetPane(ZarvelGraph::pane_log).Hide();
   frame->get_manager().Update();
   EXPECT_TRUE(pump_until([&] { return !log_box->GetValue(); }, 5s));
}

TEST_F(Frame, TheStatusBarSpansTheFrameAsItIsResizedAndAfterARestartAtAnotherSize)
{
   // all of the frame's width but the pane's border
   auto spans_at = [&](int width) {
      // The frame's own width is checked too, so a resize the window manager has not yet carried
      // out does not count as spanning.
      int const missing = frame->GetClientSize().x - frame->get_status_bar()->GetSize().x;
      return frame->GetSize().x == width && missing >= 0 && missing <= 4;
   };
   ASSERT_TRUE(pump_until([&] { return spans_at(1000); }, 5s)) << frame->get_status_bar()->GetSize().x;
   frame->SetSize(wxSize(1200, 700));
   EXPECT_TRUE(pump_until([&] { return spans_at(1200); }, 5s)) << frame->get_status_bar()->GetSize().x;

   // the layout as the program keeps it at exit, read by the next frame
   frame->save_settings();
   close_frame();
   // Built directly rather than by open_frame(), at 800 wide while the saved layout comes from
   // 1200: the status bar must follow the new width, not the stored one. The fixture's pointers
   // are then set to the new frame and canvas, and the new canvas needs its connect timers
   // cancelled again.
   frame = new ZarvelGraph::MyFrame(logins, "Zarvel Graph 2.06", wxPoint(0, 0), wxSize(800, 600),
      wxDEFAULT_FRAME_STYLE);
   services().frame = frame;
   canvas = frame->get_canvas();
   canvas->cancel_connect_timers();
   frame->Show(true);
   EXPECT_TRUE(pump_until([&] { return spans_at(800); }, 5s)) << frame->get_status_bar()->GetSize().x;
}

TEST_F(Frame, TheHelpPageLiesNextToTheProgramAndAMissingOneIsToldInABox)
{
   // as the build lays it out
   wxString const page = frame->get_help_file();
   ASSERT_TRUE(wxFileName::FileExists(page)) << page;
   std::string const text = testsupport::read_file(std::filesystem::path(page.utf8_string()));
   for(char const *part: {"Logging on", "The graph and its colours", "The node list", "Node commands", "The log",
          "Settings"})
      EXPECT_NE(text.find(part), std::string::npos) << part;

   struct Boxes: wxModalDialogHook
   {
      // Any result other than wxID_NONE keeps the dialog from opening and becomes what ShowModal()
      // returns, so the test does not wait for a user. Only message boxes are recorded.
      int Enter(wxDialog *dialog) override
      {
         if(auto *box = dynamic_cast<wxMessageDialog *>(dialog); box != nullptr)
            messages.push_back(box->GetMessage());
         return wxID_OK;
      }
      void Exit(wxDialog *) override
      { }
      std::vector<wxString> messages;
   } boxes;
   boxes.Register();
   frame->set_help_file("/nonexistent/zarvelgraph.html");
   wxCommandEvent help(wxEVT_MENU, ZarvelGraph::id_help);
   frame->GetEventHandler()->ProcessEvent(help);
   boxes.Unregister();
   ASSERT_EQ(boxes.messages.size(), 1u);
   EXPECT_EQ(boxes.messages[0], "The help file is missing: /nonexistent/zarvelgraph.html");
}

// The menus and the zoom tools come from the frame's command records: each
// item in its place with its text and help, a check item checked as its pane
// is, and a click that follows the item's mark.
TEST_F(Frame, TheMenusAndZoomToolsAreTheCommandRecords)
{
   // One row for each checked item. Positions count the separators too, and labels keep their "&"
   // because GetItemLabel() returns it.
   struct
   {
      std::size_t menu;
      std::size_t position;
      int id;
      char const *label;
      char const *help;
      bool checkable;
   } const items[] = {
      {0, 0, ZarvelGraph::id_select_server, "&Select Server...", "Change server connection", false},
      {0, 1, ZarvelGraph::id_print, "&Print...", "Print the graph representation", false},
      {0, 2, wxID_EXIT, "E&xit", "Exit this program", false},
      {1, 0, ZarvelGraph::id_show_list, "Show List &View", "Show a list of all nodes", true},
      {1, 2, ZarvelGraph::id_show_hop_metrics, "Show &Hop Metrics", "Show link response times", true},
      {1, 3, wxID_SEPARATOR, "", "", false},
      {1, 5, ZarvelGraph::id_show_status_bar, "Show &Status Bar", "Show the Zarvel Graph status bar", true},
      {1, 7, ZarvelGraph::id_unlock_all, "Unlock All Positions",
         "Unlock any nodes that have had their position locked", false},
      {1, 9, ZarvelGraph::id_restore_default_view, "Restore Default View",
         "Restores the default view of all the tool bars and windows", false},
      {3, 1, wxID_SEPARATOR, "", "", false},
      {3, 2, wxID_ABOUT, "&About Zarvel Graph", "Display the about box", false},
   };
   wxMenuBar *const bar = frame->GetMenuBar();
   ASSERT_EQ(bar->GetMenuCount(), 4u);
   EXPECT_EQ(bar->GetMenuLabel(2), "&Zarvel Network");
   EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 10u);
   for(auto const &i: items)
   {
      SCOPED_TRACE(i.label);
      wxMenuItem *const item = bar->GetMenu(i.menu)->FindItemByPosition(i.position);
      EXPECT_EQ(item->GetId(), i.id);
      if(i.id == wxID_SEPARATOR)
         continue;
      EXPECT_EQ(item->GetItemLabel(), i.label);
      EXPECT_EQ(item->GetHelp(), i.help);
      EXPECT_EQ(item->IsCheckable(), i.checkable);
   }
   wxAuiToolBar *const tools = frame->get_tool_bar();
   ASSERT_NE(tools->FindTool(ZarvelGraph::id_zoom_in), nullptr);
   EXPECT_EQ(tools->FindTool(ZarvelGraph::id_zoom_in)->GetShortHelp(), "Zoom In");
   EXPECT_EQ(tools->FindTool(ZarvelGraph::id_zoom_out)->GetShortHelp(), "Zoom Out");
   EXPECT_LT(tools->GetToolIndex(ZarvelGraph::id_zoom_out), tools->GetToolIndex(ZarvelGraph::id_zoom_in));

   for(bool shown: {false, true})
   {
      SCOPED_TRACE(shown);
      // An event sent by hand does not flip the item's mark as a real click does, so the mark is
      // set first and the handler shows or hides the pane to match it.
      bar->Check(ZarvelGraph::id_show_log, shown);
      wxCommandEvent click(wxEVT_MENU, ZarvelGraph::id_show_log);
      frame->ProcessWindowEvent(click);
      EXPECT_EQ(frame->get_manager().GetPane(ZarvelGraph::pane_log).IsShown(), shown);
   }
}
