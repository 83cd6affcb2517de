// The viewer's server connection component against the simulated server
// over TCP and through the loopback library stand-in: version check, both
// logons, refusals, reconnect timers on the hand-set tick count, and what
// the components hear.
#include "plotwell/runtime/serverclient/TQelDLLConnection.h"
#include "plotwell/runtime/serverclient/TServerConnection.h"

#include "tools/tdwlsim/tests/PlotwellLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // An observer that writes down what it hears, "number:tag".
   struct Hearing: TStaticInterfacedObject, iObserver
   {
      // In order of arrival: message 45 with tag 2 becomes "45:2".
      std::vector<std::string> heard;
      void ObserverNotify(TObject *, std::uint32_t msg, TObserverTag tag) override
      {
         heard.push_back(std::to_string(msg) + ":" + std::to_string(tag));
      }
      TMessageSet GetSubscribedMessages() override { return TMessageSet{44, 45, 46, 49}; }
      // Looks only at what has come so far and does not wait, so call it after something that
      // does, such as heard().
      bool has(std::string const &what) const { return std::find(heard.begin(), heard.end(), what) != heard.end(); }
   };

   // A component whose events are written down in one list for all.
   struct Component
   {
      std::unique_ptr<TServerConnection> c = std::make_unique<TServerConnection>();
      // Belongs to the fixture and is shared by its components, so the order of entries also shows
      // which component was told first.
      std::vector<std::string> &events;
      std::string name;

      // The handlers hold this, so a Component has to stay where it was built: moving it would
      // take c along with handlers that still point to the old object.
      Component(std::vector<std::string> &events_, std::string name_): events(events_), name(std::move(name_))
      {
         c->OnConnected = [this](TObject *) { events.push_back(name + " connected"); };
         c->OnAttemptingConnection = [this](TObject *) { events.push_back(name + " attempt"); };
         // Code 10 with the text "Logon Failed" at component "a" becomes "a failed 10 Logon
         // Failed", the form the tests look for.
         c->OnConnectionFailed = [this](TObject *, std::uint32_t code, std::string const &text) {
            events.push_back(name + " failed " + std::to_string(code) + " " + text);
         };
         c->OnConnectionClosed = [this](TObject *, std::uint32_t code, std::string const &text) {
            events.push_back(name + " closed " + std::to_string(code) + " " + text);
         };
         c->OnError = [this](TObject *, std::uint32_t code, std::string const &text) {
            events.push_back(name + " error " + std::to_string(code) + " " + text);
         };
         c->OnAnnounceAccessLevel = [this](std::uint32_t level) {
            events.push_back(name + " level " + std::to_string(level));
         };
      }
   };

   class ServerControllerLoopback: public plotwell_loopback::Fixture
   {
   protected:
      std::vector<std::string> events;
      std::unique_ptr<Component> component;
      Hearing observer;

      void TearDown() override
      {
         // The observer leaves while the component still exists, and the component goes before the
         // base fixture is taken down. There is none when a test ended before make_component.
         if(component != nullptr)
            component->c->UnSubscribe(&observer);
         component.reset();
         Fixture::TearDown();
      }

      tdwlsim::Scenario at_version(char const *version)
      {
         tdwlsim::Scenario scenario;
         // Widens character by character, which is right for the ASCII digits and dots of a
         // version.
         scenario.interface_version = Qel::StrUni(std::wstring(version, version + std::strlen(version)).c_str());
         return scenario;
      }

      // A fresh component, the only one, set up for the running server.
      TServerConnection &make_component()
      {
         // The old component goes before the lists are cleared, so what it reports while being
         // destroyed is dropped as well. It also has to be gone before the next is made, because a
         // second live component is not the controlling one. References returned by earlier calls
         // end here.
         component.reset();
         events.clear();
         observer.heard.clear();
         component = std::make_unique<Component>(events, "a");
         TServerConnection &c = *component->c;
         c.SetHost("127.0.0.1");
         // Port 1 only fills the gap when no server is running; the test that does so sets a port
         // of its own afterwards.
         c.SetPort(server != nullptr ? server->get_port() : 1);
         c.SetUsername("admin");
         c.SetPassword("secret");
         c.SetApplicationName("viewer");
         c.Subscribe(&observer);
         return c;
      }

      // Waits for the event, but also accepts one already in the list, so an entry from earlier in
      // the same test counts.
      bool heard(std::string const &event)
      {
         return testsupport::pump_for([&] { return std::find(events.begin(), events.end(), event) != events.end(); });
      }

      // Does not wait: it is meant for use after heard() or advance(), when what could come has
      // come.
      std::size_t count(std::string const &event) const
      {
         return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
      }

      // The clock moves first, so that the timer pass sees the new time.
      void advance(std::uint32_t ms)
      {
         clock.advance(ms);
         timer_pass();
      }
   };

   TEST_P(ServerControllerLoopback, LogonFollowsTheServerVersion)
   {
      struct Case
      {
         char const *version;
         TServerVersion parts;
         std::vector<std::uint32_t> sent;
         std::vector<std::uint32_t> not_sent;
      };
      Case const cases[] = {
         {"1.3.13.1", {1, 3, 13, 1}, {927, 929}, {124}},
         {"1.3.12.9", {1, 3, 12, 9}, {124}, {927}},
         // Parts above 15: still below the challenge logon's version.
         {"1.3.12.20", {1, 3, 12, 20}, {124}, {927}},
         {"1.3.16.0", {1, 3, 16, 0}, {927, 929}, {124}},
         {"1.3", {1, 3, 3, 3}, {124}, {927}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.version);
         start(at_version(c.version));
         TServerConnection &conn = make_component();
         conn.Connect();
         ASSERT_TRUE(heard("a connected"));
         EXPECT_EQ(conn.ConnectionStatus(), scConnected);
         EXPECT_TRUE(conn.Connected());
         EXPECT_TRUE(observer.has("45:2"));
         EXPECT_EQ(observer.heard.front(), "45:0");
         EXPECT_EQ(conn.ServerName(), "TdwlSim");
         // The text comes back as the server gave it: "1.3" stays "1.3" although its parts are 1,
         // 3, 3, 3.
         EXPECT_EQ(conn.ServerVersionString(), c.version);
         EXPECT_EQ(conn.ServerVersion(), c.parts);
         EXPECT_EQ(events.front(), "a attempt");
         for(std::uint32_t type: c.sent)
            EXPECT_EQ(server->received_of_type(type).size(), 1u) << type;
         for(std::uint32_t type: c.not_sent)
            EXPECT_TRUE(server->received_of_type(type).empty()) << type;
         // Asks the server too, so being connected means logged on at both ends.
         EXPECT_TRUE(server->is_logged_on(conn.ServerProxy()->SessionNumber()));
      }
   }

   TEST_P(ServerControllerLoopback, EnforcedMinimumVersion)
   {
      struct Case
      {
         char const *version;
         bool accepted;
      };
      // Two neighbouring versions fix the limit at 1.3.6.16. The check applies only when switched
      // on: the test above connects to "1.3", which lies below the limit, without it.
      for(Case const &c: {Case{"1.3.6.15", false}, Case{"1.3.6.16", true}})
      {
         SCOPED_TRACE(c.version);
         start(at_version(c.version));
         TServerConnection &conn = make_component();
         conn.SetEnforceMinimumServerVersion(true);
         conn.Connect();
         if(c.accepted)
         {
            ASSERT_TRUE(heard("a connected"));
            continue;
         }
         ASSERT_TRUE(heard("a failed 11 This program is not compatible with the server specified."));
         EXPECT_TRUE(observer.has("46:11"));
         // The connection may still be open when the failure is reported, so its end is waited
         // for.
         ASSERT_TRUE(testsupport::pump_for([&] { return conn.Controller()->Router()->Connection() == nullptr; }));
         EXPECT_EQ(conn.ServerProxy(), nullptr);
         EXPECT_EQ(count("a connected"), 0u);
      }
   }

   TEST_P(ServerControllerLoopback, RefusedLogonIsReportedAfterTheDisconnect)
   {
      tdwlsim::Scenario scenario;
      scenario.refuse_logons = true;
      start(scenario);
      TServerConnection &conn = make_component();
      bool disconnected_first = false;
      // Takes the place of the handler that Component set, so it has to write the same text itself
      // or heard() would find nothing. The state of the connection is noted inside the handler
      // because a look afterwards could not tell which came first.
      conn.OnConnectionFailed = [&](TObject *, std::uint32_t code, std::string const &text) {
         events.push_back("a failed " + std::to_string(code) + " " + text);
         disconnected_first = conn.Controller()->Router()->Connection() == nullptr;
      };
      conn.Connect();
      ASSERT_TRUE(heard("a failed 10 Logon Failed"));
      EXPECT_TRUE(disconnected_first);
      EXPECT_TRUE(observer.has("46:10"));
      EXPECT_EQ(count("a connected"), 0u);
   }

   TEST_P(ServerControllerLoopback, NoServerAndTheAutoLoginTimer)
   {
      start();
      // The server is started only to learn a port and then removed, so the attempt meets a port
      // where it no longer listens.
      std::int32_t const closed_port = server->get_port();
      server.reset();
      TServerConnection &conn = make_component();
      conn.SetPort(closed_port);
      // Auto login repeats an attempt that failed; auto reconnect, in the next test, answers the
      // loss of a connection that stood.
      conn.SetAutoLogin(true);
      conn.Connect();
      ASSERT_TRUE(heard("a failed 8 Connect Failed"));
      EXPECT_TRUE(observer.has("46:8"));
      EXPECT_EQ(count("a attempt"), 1u);
      // One millisecond short of the interval nothing may happen, and the next one brings the
      // second attempt.
      advance(conn.AutoLoginInterval() - 1);
      EXPECT_EQ(count("a attempt"), 1u);
      advance(1);
      EXPECT_EQ(count("a attempt"), 2u);
   }

   TEST_P(ServerControllerLoopback, DroppedConnectionAndTheReconnectTimer)
   {
      start();
      TServerConnection &conn = make_component();
      conn.SetAutoReconnect(true);
      conn.Connect();
      ASSERT_TRUE(heard("a connected"));
      // Takes the server away under a live connection, which is reported as closed with code 3
      // rather than as failed.
      server.reset();
      ASSERT_TRUE(heard("a closed 3 Server object was deleted or shut down."));
      EXPECT_EQ(conn.ConnectionStatus(), scDisconnected);
      EXPECT_EQ(count("a attempt"), 1u);
      advance(conn.AutoReconnectInterval() - 1);
      EXPECT_EQ(count("a attempt"), 1u);
      advance(1);
      // The server is still gone, so the test asks only for the attempt and not for its success.
      EXPECT_EQ(count("a attempt"), 2u);
   }

   TEST_P(ServerControllerLoopback, ManualDisconnectStartsNoTimer)
   {
      // The second pass turns both timers on, since a disconnect the user asked for must not be
      // undone by either.
      for(bool reconnect: {false, true})
      {
         SCOPED_TRACE(reconnect);
         start();
         TServerConnection &conn = make_component();
         conn.SetAutoReconnect(reconnect);
         conn.SetAutoLogin(reconnect);
         conn.Connect();
         ASSERT_TRUE(heard("a connected"));
         conn.Disconnect();
         ASSERT_TRUE(heard("a closed 9 Manually disconnected"));
         EXPECT_TRUE(observer.has("45:3"));
         // The sum of both intervals is past the due time of either timer, so one wrongly started
         // would show as a second attempt.
         advance(conn.AutoReconnectInterval() + conn.AutoLoginInterval());
         EXPECT_EQ(count("a attempt"), 1u);
      }
   }

   TEST_P(ServerControllerLoopback, EveryComponentHearsRejectionsAndAccessLevels)
   {
      tdwlsim::Scenario scenario;
      scenario.accounts[0].access_level = 3;
      start(scenario);
      TServerConnection &conn = make_component();
      // Has no host or logon of its own and is never told to connect; what it hears comes from the
      // connection that "a" controls.
      Component second(events, "b");
      EXPECT_FALSE(second.c->Controlling());
      conn.Connect();
      ASSERT_TRUE(heard("b connected"));
      ASSERT_TRUE(heard("b level 3"));
      // Needs no wait: "a" is told before "b", and b's entry is there already.
      EXPECT_EQ(count("a level 3"), 1u);
      std::uint32_t const session = conn.ServerProxy()->SessionNumber();
      server->reject(session, 2);
      ASSERT_TRUE(testsupport::pump_for([&] {
         // Waits for two entries, one from each component, before their order is compared.
         return std::count_if(events.begin(), events.end(), [](std::string const &e) { return e.find(" error 2") != std::string::npos; }) == 2;
      }));
      // Created first, told first.
      auto const first = std::find_if(events.begin(), events.end(), [](std::string const &e) { return e.find("error") != std::string::npos; });
      EXPECT_EQ(first->substr(0, 2), "a ");
   }

   TEST_P(ServerControllerLoopback, OverTheLoopbackLibrary)
   {
      start();
      TServerConnection &conn = make_component();
      conn.SetUseLoopbackConnection(true);
      conn.SetDLLFilename(connection_library());
      conn.Connect();
      ASSERT_TRUE(heard("a connected"));
      ASSERT_NE(conn.Controller()->DLLConnection(), nullptr);
      // Once at each of the two openings.
      EXPECT_TRUE(server_received(QelMsgType::QueryServerCmd, 2));
      // Both answers may come back; one logon is started.
      EXPECT_EQ(server->received_of_type(927).size(), 1u);
      // Connected over the library, Connect leaves it as it is.
      conn.Connect();
      // Counted without a wait, straight after the second Connect, so the one attempt is still
      // that of the first.
      EXPECT_EQ(count("a attempt"), 1u);
      conn.SetPaused(true);
      EXPECT_TRUE(conn.Paused());
      conn.SetPaused(false);
      // Unlike the refusals above, which wait for the connection to go, this one is expected to
      // have let go of the library and the connection by the time it returns.
      conn.CancelConnection();
      EXPECT_TRUE(observer.has("49:0"));
      EXPECT_EQ(conn.Controller()->DLLConnection(), nullptr);
      EXPECT_EQ(conn.Controller()->Router()->Connection(), nullptr);
   }

   TEST_P(ServerControllerLoopback, LoopbackLibraryThatCannotStart)
   {
      start();
      // Set before Connect, because the library is started from there.
      testsupport::EnvGuard const refuse("IVRALIBSTUB_START_FAIL", "1");
      TServerConnection &conn = make_component();
      conn.SetUseLoopbackConnection(true);
      conn.SetDLLFilename(connection_library());
      conn.Connect();
      // A library that fails to start is code 1, apart from code 8 for a server that can't be
      // reached over TCP.
      ASSERT_TRUE(heard("a failed 1 Failed to connect to server DLL."));
      ASSERT_TRUE(testsupport::pump_for([&] { return conn.Controller()->Router()->Connection() == nullptr; }));
      EXPECT_EQ(conn.ServerProxy(), nullptr);
   }

   // Bool() yields false and true, so each test above runs in both serving modes.
   INSTANTIATE_TEST_SUITE_P(ServingModes, ServerControllerLoopback, ::testing::Bool(), testsupport::serving_mode_name);
}
