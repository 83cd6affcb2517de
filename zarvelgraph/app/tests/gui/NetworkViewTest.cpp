/*
 * Opens the application's frame against a simulated server and checks what the network view makes
 * of it: nodes where the layout output puts them, link lines and their costs, the connection state
 * in the status bar, and the log. The order inside a test matters: settings such as the port,
 * password or timer service come first, then the server, then the frame, whose callback sets the
 * retry interval or layout program on the canvas. After that a test changes the server's scenario
 * and pumps events until the view has followed. Small shell scripts take the place of dot where
 * its output, failure or duration has to be controlled.
 */
#include "zarvelgraph/app/tests/gui/AppFixture.h"

#include "zarvelgraph/app/MyStatusBar.h"
#include "zarvelgraph/app/logic/LayoutExchange.h"

#include "testsupport/LogonTimerScope.h"
#include "tools/tdwlsim/Protocol.h"

#include <wx/dcclient.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>

using namespace app_tests;

namespace
{
   // A loopback port where nobody listens.
   std::uint16_t unused_port()
   {
      // The address is zero-initialised, so the port asked for is 0 and the system picks a free
      // one.
      int const fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
      socklen_t length = sizeof(address);
      // After bind the structure still holds port 0; only getsockname tells which port was given.
      // The socket never listens, so a connection to that port is refused.
      getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
      close(fd);
      return ntohs(address.sin_port);
   }

   std::string status_text(ZarvelGraph::MyFrame *frame)
   { return std::string(frame->get_status_bar()->get_text().utf8_str()); }

   // A stand-in layout program: "-Tplain -o OUT IN" writes the text to OUT.
   std::filesystem::path write_stub(std::filesystem::path const &dir, std::string const &output)
   {
      // The output lies in a file of its own and the script only cats it, so the text needs no
      // shell quoting. With the arguments "-Tplain -o OUT IN", OUT is $3.
      auto const data = dir / "stub-output.txt";
      testsupport::write_file(data, output);
      auto const script = dir / "stub-dot";
      testsupport::write_file(script, "#!/bin/sh\ncat '" + data.string() + "' > \"$3\"\n");
      // A newly written file has no execute permission, and without it the script could not be
      // started as a program.
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
      return script;
   }

   // What the layout output said of each node: its centre in pixels.
   std::map<std::int64_t, std::pair<double, double>> placed_by(MyCanvas *canvas)
   {
      // The file name is appended without a separator, so the layout directory has to end in one.
      std::ifstream in((std::string(canvas->get_layout_dir().c_str()) + "temp.qgf").c_str(), std::ios::binary);
      wxClientDC dc(canvas);
      // Plain output measures in inches; the resolution of the canvas turns them into pixels, the
      // unit of the node positions compared with this map.
      auto const layout = GraphLayout::read_plain(in, dc.GetPPI().x, dc.GetPPI().y, [](int) { return 0; });
      std::map<std::int64_t, std::pair<double, double>> rtn;
      for(auto const &node: layout.nodes)
         rtn[node.address] = {node.x, node.y};
      return rtn;
   }
}

// Adds one check to the fixture, shared by the two tests of a silent server. They differ only in
// the scenario and in the request type that is counted.
class NetworkView: public AppFixture
{
protected:
   // A server that leaves the request of the type unanswered: the bar turns
   // red once the time-out has passed, not before, with one log line; the
   // silent connection is closed and the view's own retry asks again.
   void expect_silence_noticed(tdwlsim::Scenario const &scenario, std::uint32_t request_type)
   {
      // the view's own timers on the same hand-driven service
      testsupport::HandLogonTimer hand;
      // Set before the frame opens, so that the view is built with this service. Its timers then
      // move only through advance(), and 30 seconds pass without waiting.
      services().timer = hand.timer;
      auto const advance = [&](std::uint32_t ms) { hand.advance(ms); };
      // Counts the requests of the type since the server started: 1 after the first attempt, 2
      // once the retry has asked again.
      auto const asked = [&] { return server->received_of_type(request_type).size(); };
      start_server(scenario);
      open_frame();
      // Whatever was armed while the frame opened stays pending until the clock is moved by hand;
      // without these two small steps the request would not be waited for successfully.
      advance(10);
      advance(50);
      ASSERT_TRUE(pump_until([&] { return asked() == 1; }));
      EXPECT_EQ(frame->get_status_bar()->get_state(), MyStatusBar::state_connecting);

      // Stops one millisecond short of the time-out and then adds the last one, so that both sides
      // of the limit are tested: still connecting before it, disconnected at it.
      advance(Ivra::ClientBase::logon_timeout - 1);
      testsupport::pump_wx();
      EXPECT_EQ(frame->get_status_bar()->get_state(), MyStatusBar::state_connecting) << "not a moment early";
      advance(1);
      ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_disconnected; }));
      EXPECT_EQ(status_text(frame), "Disconnected: localhost:" + std::to_string(port));
      // The same line stands for a connection that failed and for a server that kept silent, which
      // is why both callers can expect it word for word.
      EXPECT_EQ(times_logged("Logon to localhost:" + std::to_string(port) +
                   " failed: no connection, or the server did not answer the logon; trying again in 30 seconds"),
         1u);
      EXPECT_TRUE(pump_until([&] { return server->live_connections() == 0; })) << "the silent connection is closed";

      // The whole retry interval has to pass, then a small step as at the opening, before the
      // second request can be expected at the server.
      advance(MyCanvas::default_retry_ms);
      advance(50);
      EXPECT_TRUE(pump_until([&] { return asked() == 2; })) << "the retry asks again";
      EXPECT_EQ(frame->get_status_bar()->get_state(), MyStatusBar::state_connecting);
   }
};

// Takes its expected values from two other sources, the file dot wrote and the server's scenario,
// so it holds for any placing dot chooses.
TEST_F(NetworkView, FollowsTheDemoNetworkDrawnByDot)
{
   start_server();
   open_frame();
   ASSERT_TRUE(wait_until_laid_out()) << count_nodes() << " " << count_links();
   EXPECT_GT(canvas->get_graph_width(), 0);

   EXPECT_EQ(status_text(frame), "Connected: localhost:" + std::to_string(port));
   EXPECT_EQ(frame->get_status_bar()->get_state(), MyStatusBar::state_connected);
   EXPECT_EQ(std::string(frame->GetTitle().utf8_str()), "Zarvel Graph - North");
   EXPECT_EQ(canvas->get_layout_program(), Qel::StrAsc("dot"));

   // every node where dot put it, the root green, the rest white
   auto const placed = placed_by(canvas);
   // Nodes and links share one list of shapes; the cast picks out the nodes and the rest are
   // passed over.
   for(auto const &shape: canvas->get_shapes())
   {
      auto *node = dynamic_cast<MyNode *>(shape.get_rep());
      if(node == nullptr)
         continue;
      // A node missing from the output ends the test here, before the iterator is dereferenced.
      auto const it = placed.find(node->get_address());
      ASSERT_NE(it, placed.end()) << node->get_address();
      EXPECT_DOUBLE_EQ(node->get_position().x, it->second.first) << node->get_address();
      EXPECT_DOUBLE_EQ(node->get_position().y, it->second.second) << node->get_address();
      EXPECT_EQ(node->get_fill_colour(), node->get_address() == 4094 ? *wxGREEN : *wxWHITE);
   }
   // one line per link of the router, between the shapes of its ends
   auto const scenario = server->get_scenario();
   // The first router of the scenario is the one on show, so its links are the lines to look for.
   for(auto const &link: scenario.routers[0].links)
   {
      MyLink *const line = canvas->find_link(link.node1, link.node2);
      ASSERT_NE(line, nullptr) << link.node1 << "-" << link.node2;
      EXPECT_EQ(line->get_cost(), link.response_time);
   }
   EXPECT_TRUE(logged("dynamic link added from 1(leaf) to 4094(router) with 21 msec"));
}

// Removes a link at the server while the view is connected; the view has to learn of it from the
// server's report, as nothing in the test asks it to reload.
TEST_F(NetworkView, ScriptedLinkDeletionRemovesItsLineAndLogsIt)
{
   start_server();
   open_frame();
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   server->update_scenario([](tdwlsim::Scenario &scenario) {
      auto &links = scenario.routers[0].links;
      // The ends are given here as 2 and 1, while the log and the look-up name 1 and 2: the order
      // of a link's ends makes no difference.
      std::erase_if(links, [](tdwlsim::ZarvelLink const &link) { return link.joins(2, 1); });
   });
   ASSERT_TRUE(pump_until([&] { return logged("link deleted from 1 to 2"); }));
   EXPECT_EQ(canvas->find_link(1, 2), nullptr);
   // An exact count, so that a view which dropped more than this one line fails as well.
   EXPECT_EQ(count_links(), 14u);
   // both ends keep other links
   EXPECT_NE(canvas->find_node(1), nullptr);
   EXPECT_NE(canvas->find_node(2), nullptr);
}

// The link is looked up once and its label read before and after the change, so the view has to
// update the existing object and not put a new one in its place.
TEST_F(NetworkView, AChangedLinkCostIsShownOnItsLabel)
{
   start_server();
   open_frame();
   ASSERT_TRUE(wait_until_laid_out());
   MyLink *const link = canvas->find_link(4094, 1);
   ASSERT_NE(link, nullptr);
   EXPECT_EQ(link->get_label(), "21");
   server->update_scenario([](tdwlsim::Scenario &scenario) {
      for(auto &each: scenario.routers[0].links)
         if(each.joins(4094, 1))
            each.response_time = 97;
   });
   // The report arrives asynchronously; its log line is the sign that the new cost has been taken
   // in and the label can be read.
   ASSERT_TRUE(pump_until([&] { return logged("from 21 to 97 msec"); }));
   EXPECT_EQ(link->get_label(), "97");
}

TEST_F(NetworkView, DroppedConnectionTurnsRedAndTheRetryReconnects)
{
   start_server();
   // A short interval keeps the test quick, as this one runs on real time. The log gives whole
   // seconds, so 300 ms is told as "1 seconds".
   open_frame([](MyCanvas &view) { view.set_retry_interval(300); });
   ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   // Dropped only once the network is shown, so that this counts as a lost connection and not as a
   // failed logon, which has another log line.
   server->drop_connection();
   ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_disconnected; }));
   EXPECT_EQ(status_text(frame), "Disconnected: localhost:" + std::to_string(port));
   std::string const lost = "Connection to localhost:" + std::to_string(port) + " lost; trying again in 1 seconds";
   ASSERT_EQ(times_logged(lost), 1u) << "the log says what the red bar means";
   // Read straight after the loss, when that line is the newest and so the last row. Its time
   // stamp identifies it later on.
   std::string const lost_at = frame->get_log_lines().rows().back().time_stamp.c_str();
   ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_connected; }));
   EXPECT_TRUE(pump_until([&] { return north_is_shown(); }));
   ASSERT_EQ(times_logged(lost), 1u) << "the new connection's log keeps why the last one ended";
   // After the reconnect the same line is the first row, with its old time stamp: it was carried
   // over, not written anew.
   EXPECT_EQ(lost_at, frame->get_log_lines().rows().front().time_stamp.c_str());
}

// A stored automatic logon that the server refuses: the view retries on its
// own, as before, and the log (and so Save Log) says why the bar is red and
// how to log on otherwise.
TEST_F(NetworkView, ARefusedAutomaticLogonIsToldInTheLogAndSaved)
{
   start_server();
   // The fixture logs on with this password, so it has to be changed before the frame opens.
   password = L"wrong";
   open_frame();
   ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_disconnected; }));
   std::string const line = "Logon to localhost:" + std::to_string(port) +
      " refused: the server did not recognise the user name or password; trying again in 30 seconds. "
      "File > Select Server logs on with another account.";
   ASSERT_EQ(times_logged(line), 1u);
   // The refusal is the whole log, with no second line that tells it in other words.
   EXPECT_EQ(frame->get_log_grid()->GetNumberRows(), 1);
   EXPECT_EQ(frame->get_log_grid()->GetCellValue(0, 0).utf8_string(), line);
   auto const saved = home.path() / "saved.log";
   ASSERT_TRUE(frame->save_log_to(saved.string()));
   EXPECT_NE(testsupport::read_file(saved).find(line), std::string::npos);
   // The view says it will try again in 30 seconds; the test is over well before that, so only the
   // first attempt counts.
   EXPECT_EQ(canvas->get_connection_attempts(), 1u);
}

TEST_F(NetworkView, WithoutAListenerTheBarStaysRedAndRetriesGoOn)
{
   // No server is started here; the frame is opened on a port where connecting fails.
   port = unused_port();
   open_frame([](MyCanvas &view) { view.set_retry_interval(200); });
   ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_disconnected; }));
   EXPECT_EQ(status_text(frame), "Disconnected: localhost:" + std::to_string(port));
   // Three attempts are the first and two retries, which shows that a retry that fails arranges
   // the next one.
   ASSERT_TRUE(pump_until([&] { return canvas->get_connection_attempts() >= 3; }));
   EXPECT_NE(frame->get_status_bar()->get_state(), MyStatusBar::state_connected);
   EXPECT_EQ(count_nodes(), 0u);
}

// The server takes the connection and answers the interface query, then
// never the logon: the bar turns red once the logon's time-out has passed, and
// the view's own retry connects again.
TEST_F(NetworkView, ALogonTheServerNeverAnswersTurnsTheBarRedAndTheRetryTriesAgain)
{
   auto scenario = demo_scenario();
   // The count is of the challenge request, the first step of the logon: the server receives it
   // and leaves it unanswered.
   scenario.unanswered_logons = true;
   expect_silence_noticed(scenario, tdwlsim::protocol::type::logon_challenge_ask);
}

// The server takes the logon, then never sends the router list: the same, by
// the request's time-out.
TEST_F(NetworkView, ARouterListTheServerNeverSendsTurnsTheBarRedAndTheRetryTriesAgain)
{
   auto scenario = demo_scenario();
   // Here the logon itself goes through, so the request left open is the one for the routers, and
   // its time-out is the one that has to end the wait.
   scenario.quiet_after_logon = true;
   expect_silence_noticed(scenario, tdwlsim::protocol::type::list_routers);
}

TEST_F(NetworkView, MissingLayoutProgramKeepsPositionsAndSaysSoOnce)
{
   start_server();
   // The path lies in the test's own directory and nothing creates it, so starting the program
   // fails on every machine.
   open_frame([&](MyCanvas &view) { view.set_layout_program((home.path() / "no-such-dot").c_str()); });
   ASSERT_TRUE(wait_until_laid_out());
   canvas->schedule_layout();
   // A layout that failed is counted too; the count therefore says that an attempt has ended, not
   // that the nodes were placed.
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() >= 2; }));
   EXPECT_EQ(times_logged("Layout program could not be started: "), 1u);
   // The width comes from layout output, so it stays 0 as long as no program has delivered any,
   // and every node keeps the position 0, 0.
   EXPECT_EQ(canvas->get_graph_width(), 0);
   for(auto const &shape: canvas->get_shapes())
   {
      if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
      {
         EXPECT_EQ(node->get_position(), (Shapes::WorldPoint{0, 0})) << node->get_address();
      }
   }
   // the program comes back: the next layout places the nodes again
   canvas->set_layout_program("dot");
   // Taken before the layout is asked for. The wait then needs a higher count and a width above 0,
   // which only a layout that worked gives.
   std::uint32_t const before = canvas->get_layout_count();
   canvas->schedule_layout();
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() > before && canvas->get_graph_width() > 0; }));
}

TEST_F(NetworkView, MalformedLayoutOutputAppliesTheGoodRecordsAndNamesTheLine)
{
   start_server();
   auto const stub = write_stub(home.path(),
      "graph 1 4 3\nnode 4094 1 1 0.5 0.5 x solid box black white\nnode 1 2\nedge 1 4094 2 0 0\nstop\n");
   open_frame([&](MyCanvas &view) { view.set_layout_program(stub.c_str()); });
   ASSERT_TRUE(wait_until_laid_out());
   EXPECT_TRUE(logged("Layout output unreadable at line 3"));
   wxClientDC dc(canvas);
   MyNode *const root = canvas->find_node(4094);
   ASSERT_NE(root, nullptr);
   EXPECT_DOUBLE_EQ(root->get_position().x, 1.0 * dc.GetPPI().x);
   // Plain output counts y upwards from the bottom, the view downwards from the top. At 96 pixels
   // an inch the root comes to 288 - 96 = 192, and its x to 96.
   EXPECT_DOUBLE_EQ(root->get_position().y, std::floor(3.0 * dc.GetPPI().y) - 1.0 * dc.GetPPI().y);
   // The broken record is dropped as a whole: the x it did give is not applied.
   EXPECT_EQ(canvas->find_node(1)->get_position(), (Shapes::WorldPoint{0, 0}));
}

TEST_F(NetworkView, LayoutProgramFailingIsToldOnceUntilItWorks)
{
   start_server();
   auto const stub = home.path() / "failing-dot";
   // The script starts properly, writes nothing and ends with code 3, which sets this case apart
   // from a program that cannot be started.
   testsupport::write_file(stub, "#!/bin/sh\nexit 3\n");
   std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
   open_frame([&](MyCanvas &view) { view.set_layout_program(stub.c_str()); });
   ASSERT_TRUE(wait_until_laid_out());
   // The second layout fails just as the first did, and the message still has to be there only
   // once.
   canvas->schedule_layout();
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() >= 2; }));
   EXPECT_EQ(times_logged("Layout program failed with exit code 3"), 1u);
}

namespace
{
   // Copies the positions, keyed by address, so that snapshots taken at different times can be
   // compared whatever the order of the shapes.
   std::map<std::uint16_t, Shapes::WorldPoint> positions_of(MyCanvas *canvas)
   {
      std::map<std::uint16_t, Shapes::WorldPoint> rtn;
      for(auto const &shape: canvas->get_shapes())
      {
         if(auto *node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
            rtn[node->get_address()] = node->get_position();
      }
      return rtn;
   }

   // Field 0 of the bar tells what the view is doing; the connection is read through status_text.
   std::string activity_text(ZarvelGraph::MyFrame *frame)
   { return std::string(frame->get_status_bar()->GetStatusText(0).utf8_str()); }
}

// Follows one view through four phases: a first layout, a held one during which two links go, the
// single layout that follows it, and one that overruns its time limit. Each phase is checked by
// counting finished layouts and started programs against the values noted beforehand.
TEST_F(NetworkView, TheWindowStaysLiveWhileTheLayoutProgramRunsChangesMeanwhileLayOutOnceAfterItAndTheTimeLimitHolds)
{
   start_server();
   HeldLayout layout(home.path());
   // The number sets the row height of the output: each larger number puts every node higher, so a
   // snapshot shows which output was applied.
   layout.set_output(server->get_scenario(), 1);
   open_frame([&](MyCanvas &view) { view.set_layout_program(layout.script.c_str()); });
   ASSERT_TRUE(wait_until_laid_out());
   auto const first = positions_of(canvas);
   EXPECT_EQ(activity_text(frame), "");

   // the next layout puts the nodes a row higher, once the program goes on
   layout.set_output(server->get_scenario(), 2);
   layout.hold_next(true);
   // Baselines for the rest of the test: finished layouts and started programs are counted
   // separately, since a held program has started but not finished.
   std::uint32_t const layouts = canvas->get_layout_count();
   std::size_t const programs = layout.held.started_pids().size();
   canvas->schedule_layout();
   ASSERT_TRUE(pump_until([&] { return canvas->get_model().is_layout_running(); }));
   ASSERT_TRUE(layout.held.has_started());

   // the window answers: posted work runs, the view repaints, the server's
   // reports come in
   auto const paints = std::make_shared<int>(0);
   // Without Skip() the canvas would not paint itself any more. The handler stays bound after the
   // test body has ended, so it shares ownership of the counter and does not refer to a local
   // variable.
   canvas->Bind(wxEVT_PAINT, [paints](wxPaintEvent &event) {
      ++*paints;
      event.Skip();
   });
   bool called_after = false;
   frame->CallAfter([&] { called_after = true; });
   canvas->Refresh();
   ASSERT_TRUE(pump_until([&] { return called_after && *paints > 0; }));
   // two changes, each asking for a layout (its timer has fired) while the
   // held one runs
   ZarvelGraph::NetworkModel const &model = canvas->get_model();
   server->update_scenario([](tdwlsim::Scenario &scenario) {
      std::erase_if(scenario.routers[0].links, [](tdwlsim::ZarvelLink const &link) { return link.joins(2, 1); });
   });
   ASSERT_TRUE(pump_until([&] { return logged("link deleted from 1 to 2") && model.get_layout_timer() == 0; }));
   server->update_scenario([](tdwlsim::Scenario &scenario) {
      std::erase_if(scenario.routers[0].links, [](tdwlsim::ZarvelLink const &link) { return link.joins(3, 2); });
   });
   ASSERT_TRUE(pump_until([&] { return canvas->find_link(2, 3) == nullptr && model.get_layout_timer() == 0; }));
   EXPECT_EQ(canvas->find_link(1, 2), nullptr);
   frame->Update();
   testsupport::pump_wx();
   EXPECT_EQ(activity_text(frame), "Laying out the network...");
   EXPECT_EQ(positions_of(canvas), first) << "the last layout stays until the next arrives";
   EXPECT_EQ(canvas->get_layout_count(), layouts);
   // One program more than before: the two changes were noted while it ran and started none of
   // their own.
   ASSERT_EQ(layout.held.started_pids().size(), programs + 1);
   EXPECT_FALSE(testsupport::HeldProgram::is_gone(layout.held.started_pids().back()))
      << "the running program was not ended";

   // released, its layout is shown, and the one the changes asked for starts
   // at once on the graph without the links
   ASSERT_TRUE(layout.held.release());
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() == layouts + 1; }));
   ASSERT_TRUE(layout.held.has_started());
   frame->Update();
   testsupport::pump_wx();
   EXPECT_EQ(activity_text(frame), "Laying out the network...") << "one layout follows the other";
   auto const second = positions_of(canvas);
   for(auto const &[address, position]: second)
   {
      ASSERT_EQ(first.count(address), 1u) << address;
      // y grows downwards on the view, so a row higher is a smaller y.
      EXPECT_LT(position.y, first.at(address).y) << address;
   }
   // temp.dot is now the input of the second program. Both orders of the ends are looked for, as
   // either would describe the link.
   std::string const dot = testsupport::read_file(std::filesystem::path(canvas->get_layout_dir().c_str()) / "temp.dot");
   for(std::string const ends: {"\"1\" -- \"2\"", "\"2\" -- \"1\"", "\"2\" -- \"3\"", "\"3\" -- \"2\""})
   {
      EXPECT_EQ(dot.find(ends), std::string::npos) << ends << "\n" << dot;
   }

   // and one only: the next puts the nodes a row higher again
   layout.set_output(server->get_scenario(), 3);
   layout.hold_next(false);
   ASSERT_TRUE(layout.held.release());
   ASSERT_TRUE(pump_until([&] {
      // Waiting for the idle state as well as the count leaves no layout running or due that could
      // still raise the numbers checked next.
      return canvas->get_layout_count() == layouts + 2 && !model.is_layout_running() && model.get_layout_timer() == 0;
   }));
   frame->Update();
   testsupport::pump_wx();
   EXPECT_EQ(activity_text(frame), "");
   EXPECT_EQ(canvas->get_layout_count(), layouts + 2);
   EXPECT_EQ(layout.held.started_pids().size(), programs + 2) << "the two changes made one layout";
   auto const third = positions_of(canvas);
   for(auto const &[address, position]: third)
   {
      ASSERT_EQ(second.count(address), 1u) << address;
      EXPECT_LT(position.y, second.at(address).y) << address;
   }

   // past the time limit the program is ended, said once, and the nodes stay
   canvas->get_model().set_layout_timeout(300);
   layout.hold_next(true);
   std::uint32_t const before_limit = canvas->get_layout_count();
   canvas->schedule_layout();
   ASSERT_TRUE(pump_until([&] { return canvas->get_layout_count() > before_limit; }));
   EXPECT_EQ(times_logged("Layout program did not end within 30 seconds"), 1u);
   // dot, then sfdp at once, both held
   ASSERT_EQ(layout.held.started_pids().size(), programs + 4);
   for(std::size_t i: {programs + 2, programs + 3})
   {
      EXPECT_TRUE(testsupport::HeldProgram::is_gone(layout.held.started_pids()[i])) << "the program was ended";
   }
   EXPECT_EQ(positions_of(canvas), third);
   frame->Update();
   testsupport::pump_wx();
   EXPECT_EQ(activity_text(frame), "");
}

TEST_F(NetworkView, ClosingTheWindowWhileTheLayoutRunsEndsTheProgramAndRemovesItsFiles)
{
   start_server();
   HeldLayout layout(home.path());
   layout.set_output(server->get_scenario(), 1);
   // Set before the frame opens, so that the very first layout is held; waiting for a finished
   // layout would therefore not succeed here.
   layout.hold_next(true);
   open_frame([&](MyCanvas &view) { view.set_layout_program(layout.script.c_str()); });
   ASSERT_TRUE(pump_until([&] { return canvas->get_model().is_layout_running(); }));
   ASSERT_TRUE(layout.held.has_started());
   // Copied while the canvas exists, since the directory is looked for after the window has gone.
   std::filesystem::path const files = canvas->get_layout_dir().c_str();
   ASSERT_TRUE(std::filesystem::exists(files / "temp.dot"));
   close_frame();
   EXPECT_FALSE(layout.held.is_held()) << "the program went with the window";
   EXPECT_FALSE(std::filesystem::exists(files));
   // Events still queued for the closed window are handled here, within the test.
   testsupport::pump_wx();
}

TEST_F(NetworkView, UnreadableSettingsFileIsToldInTheLogAndKeptAside)
{
   start_server();
   Qel::StrAsc work_dir;
   Qel::get_work_dir(work_dir, "ZarvelGraph", "2.06.01");
   auto const inifiles = std::filesystem::path(work_dir.c_str()) / "sys" / "inifiles";
   std::filesystem::create_directories(inifiles);
   // An element that is never closed is not well-formed XML. The file is named after the server
   // and has to be there before the frame opens.
   testsupport::write_file(inifiles / "localhost.xml", "<html>");
   open_frame();
   ASSERT_TRUE(pump_until([&] { return logged("localhost.xml"); }));
   // Saving writes the settings again; what could not be read has to survive that under the .bad
   // name, with its contents unchanged.
   services().config->save();
   EXPECT_TRUE(std::filesystem::exists(inifiles / "localhost.xml.bad"));
   EXPECT_EQ(testsupport::read_file(inifiles / "localhost.xml.bad"), "<html>");
}
