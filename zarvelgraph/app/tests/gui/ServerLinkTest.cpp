// The frame's server link against the simulated launcher and server, the
// toolkit's loop pumping the client library's messages as the program's does.
#include "zarvelgraph/app/ConnectEvent.h"
#include "zarvelgraph/app/ConnectionStatus.h"
#include "zarvelgraph/app/ServerLink.h"

#include "messaging/EventReceiver.h"
#include "messaging/Router.h"
#include "messaging/SocketConnection.h"
#include "messaging/tdwl/ServerTimeEstimator.h"

#include "platform/wx/WxMessagePump.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/wx/WxTestApp.h"
#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/Wire.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "testsupport/BuildPaths.h"

namespace
{
   using testsupport::pump_wx_until;
   using ZarvelGraph::ConnectionStatus;
   using ZarvelGraph::ServerLink;

   // Notes the client pointer of each ConnectEvent it is handed. The tests wait on the length of
   // the list to learn that the link has finished with the launcher and asked the view to connect.
   class ViewReceiver: public Qel::EventReceiver
   {
   public:
      void receive(Qel::SharedPtr<Qel::Event> &event) override
      {
         // The type is compared first because the static_cast below is unchecked; an event of
         // another type leaves the list as it was. An event without a client still adds an entry,
         // a null one, so the length counts events and not clients.
         if(event->get_type() == ConnectEvent::event_id)
            clients.push_back(static_cast<ConnectEvent &>(*event).client.get_rep());
      }
      // Borrowed pointers, kept for comparison only; nothing here keeps a client alive.
      std::vector<Ivra::ClientBase *> clients;
   };

   // Plays the host and its status line in one object: get_status() hands out the object itself,
   // so what the link reports lands in state and status_text, where a test can read it.
   class FakeHost: public ZarvelGraph::ServerLinkHost, public ConnectionStatus
   {
   public:
      FakeHost()
      {
         frame = new wxFrame(nullptr, wxID_ANY, "frame");
         auto *const panel = new wxPanel(frame);
         // The first paint proves that the frame is really on the screen, which SetUp() waits for.
         // The wxPaintDC has to be made although nothing is drawn: it marks the area as painted,
         // and without it the toolkit may go on asking for the same paint.
         panel->Bind(wxEVT_PAINT, [this, panel](wxPaintEvent &) {
            wxPaintDC dc(panel);
            painted = true;
         });
         frame->Show();
      }
      ~FakeHost() override
      {
         // A test that had the frame closed leaves the weak reference null, and then there is
         // nothing left to destroy.
         if(frame)
            frame->Destroy();
      }

      wxTopLevelWindow *get_frame() override
      { return frame; }
      // Answers whether the frame goes. Each request is counted, a refused one too, and with
      // keep_open set the frame is not touched. Otherwise the frame must still exist, as it is
      // used without a check.
      bool close_asking() override
      {
         ++closes;
         if(!keep_open)
            frame->Close(false);
         return !keep_open;
      }
      // Keeps each call in order, not just the last value, so comparing with a list of one entry
      // also proves that the link called once.
      void show_select_server(bool shown) override
      { select_server.push_back(shown); }
      Qel::EventReceiver *get_view_receiver() override
      { return &view; }
      ConnectionStatus *get_status() override
      { return this; }
      void log_line(wxString const &line) override
      { lines.push_back(line); }
      void cancel_connect_timers() override
      { }
      void clear_tracker_started() override
      { }
      void reload_settings() override
      { }
      void choose_saved_router() override
      { ++router_choices; }
      Ivra::ClientBase *get_enumeration_client() override
      { return enumeration_client; }

      std::int32_t get_state() const override
      { return state; }
      void set_status(std::int32_t state_, Qel::StrAsc const &text) override
      {
         state = state_;
         status_text = text.c_str();
      }

      // Becomes null by itself when the toolkit deletes the window, which makes "!host->frame" the
      // test for a frame that has closed.
      wxWeakRef<wxFrame> frame;
      bool painted = false;
      ViewReceiver view;
      std::vector<bool> select_server;
      std::vector<wxString> lines;
      // Starts as connecting, so that a test finding state_disconnected knows the link has set it.
      std::int32_t state = ConnectionStatus::state_connecting;
      std::string status_text;
      int router_choices = 0;
      // Not owned. Null unless a test lends a client, which must then outlive the link's use of
      // it.
      Ivra::ClientBase *enumeration_client = nullptr;
      // the user's answer to a close: Cancel
      bool keep_open = false;
      int closes = 0;
   };

   // Gives each test a painted frame, a login manager and a link, but no launcher: a test that
   // wants one calls start_launcher() before start_launcher_link(), since that is when the link
   // looks for the port variable.
   class ServerLinkTest: public testsupport::DispatchFixture
   {
   protected:
      void SetUp() override
      {
         DispatchFixture::SetUp();
         home.keep(ServerLink::port_variable);
         // A variable inherited from the shell that runs the tests would make the link look for a
         // launcher there; the test without a link depends on its absence.
         unsetenv(ServerLink::port_variable);
         pump = std::make_unique<platform::WxMessagePump>();
         logins.bind(new Qel::LoginManager("ZarvelGraph", "2.06"));
         host = std::make_unique<FakeHost>();
         // A frame mapped late would show itself again after a hide.
         ASSERT_TRUE(pump_wx_until([&] { return host->painted; }));
         // Made last, as it takes a bare pointer to the host. The login manager is shared with it,
         // so a test sees in logins what the link changed.
         link = std::make_unique<ServerLink>(host.get(), logins);
      }

      // The link goes first, because it points to the host. Resetting a pointer that is already
      // empty does nothing, so tests that started no launcher or dropped the link themselves end
      // here as well.
      void TearDown() override
      {
         link.reset();
         host.reset();
         launcher.reset();
         pump.reset();
         DispatchFixture::TearDown();
      }

      void start_launcher(launchersim::Registration registration)
      {
         launcher = std::make_unique<launchersim::Launcher>(registration);
         launcher->start();
         // The port is known once the launcher has started. The last argument lets a later
         // launcher in the same test replace the port of the one before.
         setenv(ServerLink::port_variable, std::to_string(launcher->get_port()).c_str(), 1);
      }

      // Bodies of the messages of one type, in the order the launcher lists them. A caller that
      // indexes the result first waits with launcher_received(), since the list is empty until a
      // message has come.
      std::vector<tdwlsim::Bytes> bodies_of(std::uint32_t type) const
      {
         std::vector<tdwlsim::Bytes> rtn;
         for(auto const &record: launcher->received_of_type(type))
            rtn.push_back(record.message.body);
         return rtn;
      }

      // Waits by running the toolkit's loop, which the link needs to get its own messages through.
      // The count is the total since the launcher started: after one answer, the wait for a second
      // asks for 2.
      bool launcher_received(std::uint32_t type, std::size_t count = 1)
      {
         return pump_wx_until([&] { return launcher->received_of_type(type).size() >= count; });
      }

      testsupport::ScopedConfigHome home;
      std::unique_ptr<platform::WxMessagePump> pump;
      Qel::SharedPtr<Qel::LoginManager> logins;
      std::unique_ptr<FakeHost> host;
      std::unique_ptr<ServerLink> link;
      std::unique_ptr<launchersim::Launcher> launcher;
   };

   launchersim::Registration naming_port(std::uint32_t port, std::uint32_t mode)
   {
      launchersim::Registration rtn;
      // The tail is optional and starts out empty; it has to be created before its fields are set.
      rtn.tail.emplace();
      rtn.tail->port = port;
      rtn.tail->mode = mode;
      return rtn;
   }

   TEST_F(ServerLinkTest, WithoutTheVariableThereIsNoLink)
   {
      EXPECT_FALSE(link->start_launcher_link());
      EXPECT_EQ(nullptr, link->get_toolbar().get_rep());
      EXPECT_TRUE(host->lines.empty());
      EXPECT_EQ(ServerLink::mode_user_choice, link->get_connection_mode());
   }

   TEST_F(ServerLinkTest, LauncherNamingAPortConnectsToItAndHidesSelectServer)
   {
      start_launcher(naming_port(6789, 1));
      ASSERT_TRUE(link->start_launcher_link());
      // start_launcher_link() returns true before the launcher has answered. The registration goes
      // on while the loop runs, and the connect event marks its end, so the checks below have to
      // follow this wait.
      ASSERT_TRUE(pump_wx_until([&] { return !host->view.clients.empty(); }));
      EXPECT_EQ(std::vector<tdwlsim::Bytes>{tdwlsim::ByteWriter().text("ZarvelGraph").take()}, bodies_of(1501));
      EXPECT_EQ(ServerLink::mode_launcher_port, link->get_connection_mode());
      EXPECT_EQ(std::vector<bool>{false}, host->select_server);
      EXPECT_EQ(std::vector<Ivra::ClientBase *>{nullptr}, host->view.clients);
      // The launcher gives only the port; the link adds the host, so 6789 becomes
      // "localhost:6789".
      EXPECT_STREQ("localhost:6789", logins->get_default_login().server.c_str());
      EXPECT_TRUE(logins->automatic);
      EXPECT_TRUE(logins->get_default_login().save);
      EXPECT_TRUE(host->lines.empty());
   }

   // The launcher names only the port: the account the store keeps for that
   // server (its text in any letter case) stays, in the file as in memory;
   // only a server the store does not know gets the empty logon.
   TEST_F(ServerLinkTest, LauncherNamingAStoredServerKeepsItsAccount)
   {
      // The first server differs from "localhost:6789" only in case, so its entry is replaced and
      // three remain. The second is the same server stored without being remembered: the user is
      // there in memory, but the file has neither user nor password. The third has another port,
      // so a new entry with an empty logon goes to the front and four remain.
      struct
      {
         char const *stored_server;
         bool remembered;
         // the launcher's start logs on with this user; the file keeps that one
         char const *user;
         char const *user_in_file;
         char const *password_in_file;
         std::vector<std::string> servers_in_file;
      } const cases[] = {
         {"LocalHost:6789", true, "admin", "admin", "secret", {"localhost:6789", "elsewhere:6789", "localhost"}},
         {"localhost:6789", false, "admin", "", "", {"localhost:6789", "elsewhere:6789", "localhost"}},
         {"localhost:7000", true, "", "", "", {"localhost:6789", "localhost:7000", "elsewhere:6789", "localhost"}}};
      for(auto const &c: cases)
      {
         SCOPED_TRACE(c.stored_server);
         // The link of the pass before still uses the old login manager and launcher, so it goes
         // before either is replaced.
         link.reset();
         launcher.reset();
         logins.bind(new Qel::LoginManager("ZarvelGraph", "2.06"));
         logins->add_login("elsewhere:6789", Qel::StrUni(L"other"), Qel::StrUni(L"pw"), true, false);
         logins->add_login(c.stored_server, Qel::StrUni(L"admin"), Qel::StrUni(L"secret"), c.remembered, false);
         // An event left from the pass before would end the wait below at once, before this pass
         // has connected.
         host->view.clients.clear();
         link = std::make_unique<ServerLink>(host.get(), logins);
         start_launcher(naming_port(6789, 1));
         ASSERT_TRUE(link->start_launcher_link());
         ASSERT_TRUE(pump_wx_until([&] { return !host->view.clients.empty(); }));
         EXPECT_EQ(std::string(c.user), logins->get_default_user_name().to_utf8().c_str());

         // as the next start reads the store
         Qel::LoginManager stored("ZarvelGraph", "2.06");
         // A second manager reads what was saved, while logins still holds the values in memory;
         // the two differ for a login that is not remembered.
         stored.load();
         EXPECT_TRUE(stored.automatic);
         Qel::LoginManager::login_type const &first = stored.get_default_login();
         EXPECT_STREQ("localhost:6789", first.server.c_str());
         EXPECT_EQ(std::string(c.user_in_file), first.user_name.to_utf8().c_str());
         EXPECT_EQ(std::string(c.password_in_file), first.password.get().to_utf8().c_str());
         std::vector<std::string> servers;
         for(auto const &login: stored)
            servers.push_back(login.server.c_str());
         EXPECT_EQ(c.servers_in_file, servers) << "a stored entry is replaced, not added to";
      }
   }

   TEST_F(ServerLinkTest, LauncherWithoutServerKeepsSelectServer)
   {
      start_launcher(naming_port(7000, 2));
      ASSERT_TRUE(link->start_launcher_link());
      ASSERT_TRUE(pump_wx_until([&] { return !host->view.clients.empty(); }));
      EXPECT_EQ(ServerLink::mode_user_choice, link->get_connection_mode());
      EXPECT_EQ(std::vector<bool>{true}, host->select_server);
      // With mode 2 the port is not taken over: the server stays "localhost" and does not become
      // "localhost:7000".
      EXPECT_STREQ("localhost", logins->get_default_login().server.c_str());
   }

   TEST_F(ServerLinkTest, OrdersAndTheCloseRequestAreAnswered)
   {
      start_launcher(naming_port(6789, 1));
      ASSERT_TRUE(link->start_launcher_link());
      ASSERT_TRUE(pump_wx_until([&] { return launcher->registered().has_value(); }));
      ASSERT_TRUE(launcher->send_order(0));
      ASSERT_TRUE(launcher_received(1504));
      // Hiding and showing are both answered with the single byte 0xFF, so the second answer is
      // told from the first by the count alone.
      EXPECT_EQ(tdwlsim::ByteWriter().u1(0xFF).take(), bodies_of(1504)[0]) << "the shown frame was hidden";
      ASSERT_TRUE(launcher->send_order(2));
      ASSERT_TRUE(launcher_received(1504, 2));
      EXPECT_EQ(tdwlsim::ByteWriter().u1(0xFF).take(), bodies_of(1504)[1]) << "and shown again";

      ASSERT_TRUE(launcher->request_close());
      ASSERT_TRUE(launcher_received(1506));
      // Checked without a wait of its own: this message has to be there by the time the answer to
      // the close has come.
      EXPECT_EQ(1u, launcher->received_of_type(1521).size());
      EXPECT_EQ(tdwlsim::ByteWriter().u4(0).take(), bodies_of(1506)[0]);
      // The answer can reach the launcher before the toolkit has deleted the window, so the loop
      // runs on until the weak reference is null.
      EXPECT_TRUE(pump_wx_until([&] { return !host->frame; })) << "the frame closes";
   }

   // A close the user keeps from going (Cancel to the question about device
   // settings not applied) is answered "staying", and the frame stays.
   TEST_F(ServerLinkTest, ACloseTheUserRefusesIsAnsweredStaying)
   {
      start_launcher(naming_port(6789, 1));
      ASSERT_TRUE(link->start_launcher_link());
      ASSERT_TRUE(pump_wx_until([&] { return launcher->registered().has_value(); }));
      // Has to be set before the request goes out, as the host reads it while it handles the
      // close.
      host->keep_open = true;
      ASSERT_TRUE(launcher->request_close());
      ASSERT_TRUE(launcher_received(1506));
      EXPECT_EQ(1, host->closes);
      EXPECT_EQ(tdwlsim::ByteWriter().u4(1).take(), bodies_of(1506)[0]);
      // The toolkit deletes a closed window later, from its loop. Without these rounds the frame
      // would still be there even if it had been closed.
      for(int i = 0; i < 10; ++i)
         testsupport::pump_wx();
      EXPECT_TRUE(host->frame);
   }

   TEST_F(ServerLinkTest, RefusingLauncherIsShown)
   {
      launchersim::Registration refusing;
      refusing.accept = false;
      start_launcher(refusing);
      ASSERT_TRUE(link->start_launcher_link());
      ASSERT_TRUE(pump_wx_until([&] { return !host->lines.empty(); }));
      EXPECT_EQ(std::vector<wxString>{"The launcher refused to register ZarvelGraph"}, host->lines);
      EXPECT_EQ(ConnectionStatus::state_disconnected, host->state);
      EXPECT_EQ("localhost", host->status_text);
      // A refusal ends with the line and the status; no connect event reaches the view.
      EXPECT_TRUE(host->view.clients.empty());
   }

   TEST_F(ServerLinkTest, APortTextTooLongIsNoLink)
   {
      // Ten characters are refused and nine are accepted, although 123456789 is beyond the highest
      // TCP port, 65535: the length of the text decides here. Unlike a missing variable, which is
      // passed over in silence, the refusal writes a line.
      setenv(ServerLink::port_variable, "1234567890", 1);
      EXPECT_FALSE(link->start_launcher_link());
      ASSERT_EQ(1u, host->lines.size());
      EXPECT_EQ(ConnectionStatus::state_disconnected, host->state);
      setenv(ServerLink::port_variable, "123456789", 1);
      EXPECT_TRUE(link->start_launcher_link());
   }

   TEST_F(ServerLinkTest, StatusDoubleClickDoesNothingInLauncherMode)
   {
      start_launcher(naming_port(6789, 1));
      ASSERT_TRUE(link->start_launcher_link());
      ASSERT_TRUE(pump_wx_until([&] { return !host->view.clients.empty(); }));
      link->on_status_double_click();
      EXPECT_EQ(1u, host->view.clients.size());
   }

   // Feeds the link by hand, without a network. Of the three devices, types 36 and 59 give port
   // names and 41 does not, which leaves p1 and p2. The second notification brings only a device
   // of type 41, so the earlier names are dropped and the list is empty.
   TEST_F(ServerLinkTest, PortNamesFollowTheLatestNotification)
   {
      link->on_notify(nullptr, 1, 0, true, 3);
      link->on_device(nullptr, 36, 1, Qel::StrUni(L"p1"), 1, false);
      link->on_device(nullptr, 41, 2, Qel::StrUni(L"logger"), 1, false);
      link->on_device(nullptr, 59, 3, Qel::StrUni(L"p2"), 1, true);
      ASSERT_EQ(2u, link->get_port_names().size());
      EXPECT_TRUE(link->get_port_names()[1] == Qel::StrUni(L"p2"));
      link->on_notify(nullptr, 2, 0, false, 1);
      link->on_device(nullptr, 41, 2, Qel::StrUni(L"logger"), 1, true);
      EXPECT_TRUE(link->get_port_names().empty());
   }

   TEST_F(ServerLinkTest, PortNamesOfTheServersMap)
   {
      tdwlsim::Scenario scenario(tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")));
      // The demo has a station of every type the node list has an icon for.
      for(std::uint32_t type: {43u, 44u, 8u, 7u, 40u, 42u, 41u, 47u, 46u})
         EXPECT_TRUE(std::any_of(scenario.devices.begin(), scenario.devices.end(),
            [type](tdwlsim::Device const &device) { return device.type == type; })) << type;
      tdwlsim::Server server(scenario);
      server.start();
      class Quiet: public Ivra::Tdwl::ServerTimeEstimatorClient
      {
      public:
         void on_started(Ivra::Tdwl::ServerTimeEstimator *) override
         { started = true; }
         // A failed start shows only in the wait for state_delegate_ready, which then does not
         // succeed.
         void on_failure(Ivra::Tdwl::ServerTimeEstimator *, std::uint32_t) override
         { }
         bool started = false;
      } client;
      // Declared after the server and the client it reports to, so it is destroyed before both.
      Ivra::Tdwl::ServerTimeEstimator enumerator;
      enumerator.set_logon_name(Qel::StrUni(L"admin"));
      enumerator.set_logon_password(Qel::StrUni(L"admin"));
      Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(
         new Qel::Win32::SocketConnection("127.0.0.1", server.get_port())));
      enumerator.start(&client, router);
      ASSERT_TRUE(pump_wx_until([&] { return enumerator.get_state() == Ivra::ClientBase::state_delegate_ready; }));
      // Has to be set before start_network_mapper(), as the link gets its client from the host.
      host->enumeration_client = &enumerator;
      link->start_network_mapper();
      EXPECT_EQ(1, host->router_choices);
      ASSERT_TRUE(pump_wx_until([&] { return link->get_port_names().size() == 4; }));
      std::vector<std::string> names;
      for(auto const &name: link->get_port_names())
         names.push_back(name.to_utf8().c_str());
      EXPECT_EQ((std::vector<std::string>{"TCP Port", "Serial Port 1", "Radio Port", "Zarvel Port"}), names);
      // The link has been given a client that is local to this test, so it goes before that client
      // is finished; TearDown() would come too late.
      link.reset();
      enumerator.finish();
   }
}
