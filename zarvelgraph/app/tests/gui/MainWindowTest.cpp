// The main window as a user first finds it on the demo: its first size, what
// the tool bar, the log and the view show in it, and the router it follows.
#include "zarvelgraph/app/tests/gui/AppFixture.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "zarvelgraph/canvas/Navigation.h"

#include "testsupport/wx/ToolkitComplaints.h"

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>

#include <string>
#include <vector>

using namespace app_tests;

namespace
{
   class MainWindow: public AppFixture
   {
   protected:
      // As the program opens it on the demo: at the size the settings hold.
      void open_on_demo()
      {
         start_server();
         open_frame({}, wxDefaultSize);
         ASSERT_TRUE(wait_until_laid_out());
         // the frame's first size and the fit reach the screen
         ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen() && canvas->GetClientSize().x > 0; }));
         for(int i = 0; i < 20; ++i)
            testsupport::pump_wx();
      }

      // The tools and controls the tool bar cannot show at its size.
      std::vector<std::string> hidden_tools() const
      {
         std::vector<std::string> rtn;
         wxAuiToolBar *const bar = frame->get_tool_bar();
         for(std::size_t i = 0; i < bar->GetToolCount(); ++i)
         {
            wxAuiToolBarItem *const tool = bar->FindToolByIndex(static_cast<int>(i));
            if(tool->GetKind() != wxITEM_SEPARATOR && !bar->GetToolFitsByIndex(static_cast<int>(i)))
               rtn.push_back(tool->GetWindow() != nullptr ? tool->GetWindow()->GetName().utf8_string()
                                                          : tool->GetLabel().utf8_string());
         }
         return rtn;
      }
   };
}

// At its first size on the demo the tool bar shows every tool, each log line
// shows whole in the message column, the overview leaves most of the view
// free and the first graph lies wholly inside the view.
TEST_F(MainWindow, AtItsFirstSizeEveryToolTheLogLinesAndTheWholeGraphShow)
{
   open_on_demo();
   ZarvelGraph::AppConfig const &config = *services().config;
   EXPECT_GE(frame->GetSize().x, config.width);
   EXPECT_GE(frame->GetSize().y, config.height);
   EXPECT_EQ(hidden_tools(), std::vector<std::string>());
   EXPECT_EQ(dialog_tests::cut_controls(*frame->get_tool_bar()), std::vector<std::string>());

   wxGrid *const grid = frame->get_log_grid();
   int const shown = grid->GetGridWindow()->GetClientSize().x;
   ASSERT_GT(grid->GetNumberRows(), 10);
   for(int row = 0; row < grid->GetNumberRows(); ++row)
   {
      wxString const message = grid->GetCellValue(row, 0);
      EXPECT_LE(grid->GetTextExtent(message).x, std::min(grid->GetColSize(0), shown)) << message;
   }
   // a short line alone: the column still takes the rest of the grid's width
   frame->clear_log();
   frame->add_log("short");
   testsupport::pump_wx();
   EXPECT_EQ(grid->GetColSize(0), grid->GetGridWindow()->GetClientSize().x);

   wxSize const view = canvas->GetClientSize();
   wxSize const overview = canvas->get_navigation()->GetSize();
   EXPECT_LE(3 * overview.x, view.x) << "the overview is a third of the view's width at most";
   EXPECT_LE(3 * overview.y, view.y) << "the overview is a third of the view's height at most";

   wxRect const inside(view);
   for(auto const &shape: canvas->get_shapes())
   {
      if(auto *const node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
      {
         EXPECT_TRUE(inside.Contains(node->get_screen_rect())) << node->get_label().utf8_string();
      }
   }
   EXPECT_LE(canvas->get_scale(), 1.0);
   dialog_tests::keep_picture(*frame, "main_window");
   EXPECT_EQ(frame->get_zoom_box()->GetValue(), wxString::Format("%.0f%%", canvas->get_scale() * 100));
}

// A size the settings hold stands, and so does a zoom stored for the network.
TEST_F(MainWindow, AStoredSizeAndAStoredZoomStand)
{
   logins.bind(new Qel::LoginManager("Tidewell", "4.2"));
   start_server();
   open_frame([](MyCanvas &) {}, wxDefaultSize);
   ASSERT_TRUE(wait_until_laid_out());
   canvas->set_scale(2.0);
   frame->save_settings();
   services().config->width = 725;
   services().config->height = 475;
   services().config->save();
   close_frame();

   open_frame({}, wxDefaultSize);
   ASSERT_TRUE(services().config->frame_size_stored);
   EXPECT_EQ(frame->GetSize(), wxSize(725, 475));
   ASSERT_TRUE(wait_until_laid_out());
   EXPECT_EQ(canvas->get_scale(), 2.0);
}

// A stored place comes back while a display shows it; one that no display
// shows any more (a screen taken away) gives way to the middle of the first,
// and a size larger than that display is cut to it.
TEST_F(MainWindow, AStoredPlaceComesBackOnADisplayThatStillShowsIt)
{
   port = 1;
   wxRect const screen = wxDisplay(0u).GetClientArea();
   struct
   {
      char const *name;
      wxPoint stored;
      wxSize size;
      wxRect shown;
   } const cases[] = {
      {"on the screen", wxPoint(400, 200), wxSize(900, 600), wxRect(400, 200, 900, 600)},
      {"off every screen", wxPoint(screen.GetRight() + 500, 100), wxSize(900, 600),
         wxRect(screen.GetPosition() + (screen.GetSize() - wxSize(900, 600)) / 2, wxSize(900, 600))},
      {"larger than the screen, off it", wxPoint(-5000, -5000), screen.GetSize() + wxSize(300, 200), screen},
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.name);
      open_frame([](MyCanvas &view) { view.cancel_connect_timers(); }, c.size, c.stored);
      ASSERT_TRUE(pump_until([&] { return frame->IsShownOnScreen(); }));
      testsupport::pump_wx();
      EXPECT_EQ(frame->GetRect(), c.shown);
      close_frame();
   }
}

// With no router chosen before, the view follows the first one, and the
// tool bar's choice names it.
TEST_F(MainWindow, TheRouterChoiceNamesTheRouterTheViewFollows)
{
   start_server();
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   ASSERT_TRUE(pump_until([&] { return frame->get_network_menu()->GetMenuItemCount() > 1; }));
   EXPECT_EQ(frame->get_router_choice()->GetStringSelection(), "North");
   EXPECT_TRUE(frame->get_network_menu()->FindItemByPosition(0)->IsChecked());
   EXPECT_EQ(frame->GetTitle(), "Zarvel Graph - North");
}

// Starting on the demo the toolkit complains of no widget sized below nothing.
TEST_F(MainWindow, OnTheDemoTheToolkitWritesNoCriticalOrWarning)
{
   testsupport::ToolkitComplaints complaints;
   open_on_demo();
   frame->Refresh();
   for(int i = 0; i < 50; ++i)
      testsupport::pump_wx();
   EXPECT_EQ(complaints.lines(), std::vector<std::string>());
}

namespace
{
   // Each shown check box and button under the window narrower than it can
   // be drawn at, which GTK answers with a critical line.
   std::vector<std::string> squeezed_controls(wxWindow const &window)
   {
      std::vector<std::string> rtn;
      for(wxWindow const *child: window.GetChildren())
      {
         if(!child->IsShown() || child->IsTopLevel())
            continue;
         bool const labelled = dynamic_cast<wxCheckBox const *>(child) != nullptr ||
            dynamic_cast<wxButton const *>(child) != nullptr;
         if(labelled && child->GetSize().x < child->GetBestSize().x)
            rtn.push_back(child->GetLabel().utf8_string());
         auto const inner = squeezed_controls(*child);
         rtn.insert(rtn.end(), inner.begin(), inner.end());
      }
      return rtn;
   }
}

// A narrowed window keeps a third of its width for the graph: the side panes
// give up width for it, never below what their buttons and check boxes need,
// and the tool bar hides the controls it cannot show whole; the window goes
// no narrower than that. Widened again, the panes get their widths back. The
// toolkit complains of nothing on the way.
TEST_F(MainWindow, ANarrowedWindowKeepsAThirdForTheGraphAndWidenedGivesThePanesBack)
{
   testsupport::ToolkitComplaints complaints;
   open_on_demo();
   wxWindow *const log_pane = frame->get_log_grid()->GetParent();
   wxWindow *const list_pane = frame->get_node_list()->GetParent();
   wxSize const wide = frame->GetSize();
   int const log_width = log_pane->GetSize().x;
   int const list_width = list_pane->GetSize().x;
   ASSERT_GT(wide.x, 1000);

   for(int const width: {800, 600, 200})
   {
      SCOPED_TRACE(width);
      frame->SetSize(wxSize(width, wide.y));
      ASSERT_TRUE(pump_until([&] { return frame->GetSize().x == std::max(width, frame->GetMinSize().x); }));
      pump_until([&] {
         return canvas->GetSize().x >= frame->GetClientSize().x / 3 - 2 && log_pane->GetSize().x < log_width;
      });
      int const client = frame->GetClientSize().x;
      EXPECT_GE(canvas->GetSize().x, client / 3 - 2) << "the graph keeps a third of the width";
      EXPECT_LT(log_pane->GetSize().x, log_width) << "the log pane gave up width";
      for(wxWindow *const part: {log_pane, list_pane, static_cast<wxWindow *>(frame->get_tool_bar())})
      {
         EXPECT_EQ(dialog_tests::cut_controls(*part), std::vector<std::string>()) << part->GetName();
         EXPECT_EQ(squeezed_controls(*part), std::vector<std::string>()) << part->GetName();
      }
      if(width == 800)
         dialog_tests::keep_picture(*frame, "narrow_main_window");
   }
   EXPECT_GT(frame->GetSize().x, 200) << "no narrower than the panes' least widths and the graph's share";

   frame->SetSize(wide);
   ASSERT_TRUE(pump_until([&] { return frame->GetSize() == wide; }));
   // The panes take their widths back in the layouts the resize queues,
   // however many passes a loaded machine needs for them.
   pump_until([&] { return log_pane->GetSize().x == log_width && list_pane->GetSize().x == list_width; });
   EXPECT_EQ(log_pane->GetSize().x, log_width);
   EXPECT_EQ(list_pane->GetSize().x, list_width);
   EXPECT_EQ(hidden_tools(), std::vector<std::string>());
   EXPECT_EQ(complaints.lines(), std::vector<std::string>());
}
