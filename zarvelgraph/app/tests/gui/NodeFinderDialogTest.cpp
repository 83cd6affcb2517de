/*
 * Drives the neighbor search dialog through its buttons and windows, partly against a simulated
 * server, and checks the port list, log lines, repeat timing, geometry and closing. The dialog and
 * the tests meet in the fixture's node: a test puts port names and a logged-on client into it, and
 * the dialog's lines and events are read back from node.log and node.events. Tests that need a
 * server call start_server before they click Start, because it supplies that client. Button states
 * are checked straight after a click, while lines that depend on the server's answer are awaited
 * with pump_until.
 */
#include "zarvelgraph/app/NodeFinderDialog.h"

#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "messaging/Router.h"
#include "messaging/SocketConnection.h"
#include "platform/Clock.h"
#include "testsupport/FakeConnection.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/tdwlsim/Server.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <atomic>
#include <optional>

using ZarvelGraph::NodeFinderDialog;
namespace NodeDialogEvents = ZarvelGraph::NodeDialogEvents;

namespace
{
   // Time as the test sets it; the wall clock is the system's.
   class HandClock: public platform::ClockSource
   {
   public:
      // Starts at 1000 and moves when a test adds to it, so an interval can be checked to the
      // exact tick without sleeping.
      std::uint32_t tick() const noexcept override { return now.load(); }
      timespec wall() const noexcept override
      {
         timespec rtn{};
         clock_gettime(CLOCK_REALTIME, &rtn);
         return rtn;
      }
      // Atomic, so that a tick read on another thread while the test advances the time is no data
      // race.
      std::atomic<std::uint32_t> now{1000};
   };

   class NodeFinderDialogTest: public dialog_tests::DialogTest
   {
   protected:
      void TearDown() override
      {
         // The client goes before the server it is connected to, and both before the base fixture
         // is torn down. node.logged_on is a raw pointer to this client, so no dialog may outlive
         // the test body; as locals there, dialogs are already destroyed when TearDown runs.
         logged_on.reset();
         server.reset();
         DialogTest::TearDown();
      }

      using Dialog = std::unique_ptr<NodeFinderDialog, testsupport::WindowCloser>;

      // The returned pointer owns the dialog and lets go of it through WindowCloser. Configuration
      // and port names have to be set before this call, since the tests expect them to show right
      // after construction.
      Dialog open(char const *network = "__global__")
      { return Dialog(new NodeFinderDialog(config, frame.get(), network, &node)); }

      // tdwlsim with the port devices and a search scripted on "Port1", and
      // a client logged on to it whose logon the searches share.
      void start_server(std::optional<std::uint32_t> failure = std::nullopt)
      {
         tdwlsim::Scenario scenario;
         for(wchar_t const *name: {L"Port1", L"Port2"})
         {
            tdwlsim::Device port;
            port.name = Qel::StrUni(name);
            scenario.devices.push_back(port);
         }
         tdwlsim::NeighbourSearch search;
         search.device = Qel::StrUni(L"Port1");
         // Left empty, the search is scripted without a failure; a number makes the server refuse
         // it with that reason.
         search.failure = failure;
         scenario.neighbour_searches.push_back(search);
         server = std::make_unique<tdwlsim::Server>(scenario);
         server->start();
         logged_on = std::make_unique<testsupport::RecordingClient>();
         logged_on->set_account(L"admin", L"secret");
         // The port is asked from the server after its start, so no fixed number is needed here.
         logged_on->start(Qel::SharedPtr<Qel::Messaging::Router>(
            new Qel::Messaging::Router(new Qel::Win32::SocketConnection("127.0.0.1", server->get_port()))));
         // node gets the client after the logon is confirmed, so a search begun later finds it
         // ready. ASSERT_TRUE returns from the function it stands in, which is why this helper
         // returns void.
         ASSERT_TRUE(pump_until([&] { return logged_on->started == 1; }));
         node.logged_on = logged_on.get();
      }

      static std::vector<std::string> ports(NodeFinderDialog const &dialog)
      {
         // Converted to UTF-8, so expected names outside ASCII are written as bytes: U+00E9
         // appears as C3 A9.
         std::vector<std::string> rtn;
         for(unsigned i = 0; i < dialog.get_ports()->GetCount(); ++i)
            rtn.push_back(dialog.get_ports()->GetString(i).utf8_string());
         return rtn;
      }

      std::vector<std::string> grid_lines(NodeFinderDialog const &dialog)
      {
         // Column 0 holds the message text. The time stands in the row label and is left out, so
         // the result compares directly with node.log.
         std::vector<std::string> rtn;
         for(int row = 0; row < dialog.get_grid()->GetNumberRows(); ++row)
            rtn.push_back(dialog.get_grid()->GetCellValue(row, 0).utf8_string());
         return rtn;
      }

      std::unique_ptr<tdwlsim::Server> server;
      std::unique_ptr<testsupport::RecordingClient> logged_on;
   };
}

TEST_F(NodeFinderDialogTest, TheGlobalNetworkListsThePortsAndAnotherOnlyItsName)
{
   node.port_names = {Qel::StrUni(L"Port1"), Qel::StrUni(L"Radio \x00e9")};
   config->search_xpos = 30;
   config->search_ypos = 40;
   // larger than the dialog needs: a smaller one grows
   config->search_width = 520;
   config->search_height = 560;
   config->search_size_stored = true;
   {
      // The inner block ends the dialog's life before the configuration is read again, as its
      // geometry is written back at destruction.
      auto dialog = open();
      EXPECT_EQ(dialog->GetTitle(), "Search For Neighbors");
      EXPECT_EQ(ports(*dialog), (std::vector<std::string>{"Port1", "Radio \xC3\xA9"}));
      EXPECT_EQ(dialog->get_ports()->GetSelection(), 0);
      EXPECT_EQ(dialog->GetPosition(), wxPoint(30, 40));
      EXPECT_EQ(dialog->GetSize(), wxSize(520, 560)) << "kept, not fitted";
      EXPECT_TRUE(dialog->is_idle());
      EXPECT_TRUE(dialog->get_start()->IsEnabled());
      EXPECT_FALSE(dialog->get_stop()->IsEnabled());
      EXPECT_EQ(dialog->get_grid()->GetColLabelValue(0), "Search Messages");
      dialog->SetSize(500, 600);
      // Cleared as the last step before destruction, so the true value found afterwards can come
      // only from there and not from the resize.
      config->save_needed = false;
   }
   EXPECT_EQ(config->search_width, 500) << "the geometry is kept at destruction";
   EXPECT_TRUE(config->save_needed);
   // "North" is not among the port names set above, so the single entry must come from the network
   // name itself.
   auto dialog = open("North");
   EXPECT_EQ(ports(*dialog), std::vector<std::string>{"North"});
}

TEST_F(NodeFinderDialogTest, WithNoPortStartStartsNothing)
{
   auto dialog = open();
   EXPECT_TRUE(ports(*dialog).empty());
   click(dialog->get_start());
   EXPECT_TRUE(dialog->is_idle());
   EXPECT_EQ(dialog->finder_count(), 0u);
   EXPECT_EQ(node.one_shot.arms(), 0u);
   EXPECT_TRUE(node.log.empty());
}

TEST_F(NodeFinderDialogTest, ASearchRunsSaysItGoesOnAndStops)
{
   HandClock clock;
   // Declared after the clock and before the dialog: locals die in reverse order, so the dialog
   // goes first and the clock outlasts the scope that refers to it.
   platform::ScopedClock scope(clock);
   start_server();
   node.port_names = {Qel::StrUni(L"Port1")};
   auto dialog = open();
   click(dialog->get_start());
   EXPECT_FALSE(dialog->is_idle());
   EXPECT_FALSE(dialog->get_start()->IsEnabled());
   EXPECT_FALSE(dialog->get_ports()->IsEnabled());
   EXPECT_TRUE(dialog->get_stop()->IsEnabled());
   ASSERT_TRUE(pump_until([&] { return !node.log.empty(); }));
   EXPECT_EQ(node.log, std::vector<std::string>{"Search For Neighbors Started on Port1"});
   EXPECT_EQ(server->received_of_type(1012).size(), 1u);

   // Two rounds show that the timer is armed again after it fires. From 1000 the first is not due
   // at 5999 and fires at 6000; the second is not due at 10999 and fires at 11000.
   for(int round = 0; round < 2; ++round)
   {
      clock.now += 4999;
      EXPECT_EQ(node.one_shot.fire_due(), 0u);
      clock.now += 1;
      EXPECT_EQ(node.one_shot.fire_due(), 1u);
   }
   EXPECT_EQ(node.log, (std::vector<std::string>{"Search For Neighbors Started on Port1",
                          "... continuing search for neighbors on Port1 ... ",
                          "... continuing search for neighbors on Port1 ... "}));
   EXPECT_EQ(grid_lines(*dialog), node.log) << "the dialog's own log shows the same lines";
   EXPECT_EQ(dialog->get_grid()->GetRowLabelValue(0).length(), 12u) << "HH:MM:SS.mmm";

   click(dialog->get_stop());
   EXPECT_TRUE(dialog->is_idle());
   EXPECT_EQ(node.log.back(), "Search For Neighbors Stopped on Port1");
   // A whole further interval passes, enough for a timer left armed to fire. The log must stay at
   // four lines: one started, two continuing, one stopped.
   clock.now += 5000;
   node.one_shot.fire_due();
   EXPECT_EQ(node.log.size(), 4u) << "no more continuing lines after Stop";
}

TEST_F(NodeFinderDialogTest, ClosingStopsEveryFinderAndTellsTheNode)
{
   start_server();
   auto dialog = open("Port1");
   dialog->Show();
   click(dialog->get_start());
   ASSERT_TRUE(pump_until([&] { return !node.log.empty(); }));
   dialog->Close();
   // Close hides the window but the test's pointer still owns it, so its state can be read
   // afterwards. The searches have ended by the time Close returns, whereas the event to the node
   // is waited for.
   EXPECT_FALSE(dialog->IsShown());
   EXPECT_TRUE(dialog->is_idle());
   EXPECT_EQ(dialog->finder_count(), 0u);
   EXPECT_EQ(std::count(node.log.begin(), node.log.end(), "Search For Neighbors Stopped on Port1"), 1);
   ASSERT_TRUE(pump_until([&] { return !node.events.empty(); }));
   EXPECT_EQ(node.events, std::vector<std::uint32_t>{NodeDialogEvents::search_dialog_closed});
}

TEST_F(NodeFinderDialogTest, EscapeStopsAndClosesItAsItsCloseBoxDoes)
{
   start_server();
   for(char const *where: {"ports", "grid"})
   {
      SCOPED_TRACE(where);
      // Emptied for each round, so the comparison at the end sees exactly the one event of this
      // round's closing.
      node.events.clear();
      auto dialog = open("Port1");
      dialog->Show();
      ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen(); }));
      click(dialog->get_start());
      ASSERT_TRUE(pump_until([&] { return !dialog->is_idle() && !node.log.empty(); }));
      // The casts give both branches the same type; a list box and a grid have no common reference
      // type that the conditional operator would find by itself.
      wxWindow &focus = std::string(where) == "ports" ? static_cast<wxWindow &>(*dialog->get_ports())
                                                      : static_cast<wxWindow &>(*dialog->get_grid());
      ASSERT_TRUE(dialog_tests::escape_hides(*dialog, focus));
      EXPECT_TRUE(dialog->is_idle());
      EXPECT_EQ(dialog->finder_count(), 0u);
      ASSERT_TRUE(pump_until([&] { return !node.events.empty(); }));
      EXPECT_EQ(node.events, std::vector<std::uint32_t>{NodeDialogEvents::search_dialog_closed});
   }
}

TEST_F(NodeFinderDialogTest, FailuresAreLoggedWithTheirReason)
{
   // the server's reason 1 is the finder's code 0: nothing follows the colon
   start_server(1);
   auto dialog = open("Port1");
   click(dialog->get_start());
   ASSERT_TRUE(pump_until([&] { return !node.log.empty(); }));
   EXPECT_EQ(node.log, std::vector<std::string>{"Search For Neighbors Failed on Port1: "});
   // A failure reported by the server leaves the dialog running with its finder, unlike the failed
   // start further down, which leaves it idle.
   EXPECT_FALSE(dialog->is_idle()) << "running until the user stops";
   EXPECT_EQ(dialog->finder_count(), 1u);

   // The simulator has just Port1 and Port2, so this name is unknown to it. The first dialog stays
   // open and both write to the same node.log, hence the wait for a second line.
   auto other = open("Nowhere");
   click(other->get_start());
   ASSERT_TRUE(pump_until([&] { return node.log.size() == 2; }));
   EXPECT_EQ(node.log.back(), "Search For Neighbors Failed on Nowhere: invalid device name");

   // without a logged-on client the start itself fails
   node.logged_on = nullptr;
   auto third = open("Port1");
   click(third->get_start());
   // No pumping before this check: a start that fails at once logs its line within the click. The
   // size is asserted first because the next lines read the last entry.
   ASSERT_EQ(node.log.size(), 3u);
   // rfind with position 0 matches at the very beginning only, so this is a prefix test. Together
   // with the length check it demands some reason after the colon without fixing its wording.
   EXPECT_EQ(node.log.back().rfind("Search For Neighbors Failed on Port1: ", 0), 0u) << node.log.back();
   EXPECT_GT(node.log.back().size(), std::string("Search For Neighbors Failed on Port1: ").size());
   EXPECT_TRUE(third->is_idle());
}

TEST_F(NodeFinderDialogTest, AtTheDefaultSizeEveryControlAndSeveralRowsShowAStoredSizeStands)
{
   node.port_names = {L"Port1", L"Port2"};
   struct Case
   {
      char const *name;
      bool stored;
      wxSize size;
      // the size a stored one stands at; none: it grows to what the dialog needs
      std::optional<wxSize> stands;
   };
   // the file holds 400 x 300 from the first save on, also for a dialog never opened
   for(Case const &c: {Case{"default", false, wxSize(400, 300), std::nullopt},
          Case{"stored default", true, wxSize(400, 300), std::nullopt},
          Case{"stored larger", true, wxSize(700, 640), wxSize(700, 640)}})
   {
      SCOPED_TRACE(c.name);
      config->search_size_stored = c.stored;
      config->search_width = c.size.x;
      config->search_height = c.size.y;
      auto dialog = open();
      dialog->Show();
      wxSize const first = dialog->GetSize();
      ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen() && dialog->GetSize() == first; }));
      pump_posted();
      if(c.stands)
      {
         EXPECT_EQ(dialog->GetSize(), *c.stands);
         continue;
      }
      // The sizer's minimum covers the area inside the window frame, so it is compared with the
      // client size and not with the full window size.
      wxSize const best = dialog->GetSizer()->GetMinSize();
      EXPECT_GE(dialog->GetClientSize().x, best.x);
      EXPECT_GE(dialog->GetClientSize().y, best.y);
      EXPECT_EQ(dialog_tests::cut_controls(*dialog), std::vector<std::string>{});
      wxGrid const *grid = dialog->get_grid();
      // Room for the column heading plus three rows of default height is what counts as several.
      EXPECT_GE(grid->GetClientSize().y, grid->GetColLabelSize() + 3 * grid->GetDefaultRowSize()) << "several rows";
      if(c.stored)
         dialog_tests::keep_picture(*dialog, "search_dialog");
   }
}
