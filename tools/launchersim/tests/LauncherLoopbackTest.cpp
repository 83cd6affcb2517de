// The launcher link of the client library against the simulated launcher
// over loopback, in both of its serving modes.
#include "messaging/ToolbarCommunicator.h"

#include "messaging/Connection.h"
#include "messaging/Router.h"
#include "messaging/SocketConnection.h"

#include "core/OsException.h"
#include "testsupport/RecordingClients.h"
#include "testsupport/SimulatorLoopback.h"
#include "tools/launchersim/Launcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using launchersim::Launcher;
using launchersim::Registration;
using Qel::ToolbarCommunicator;
using Qel::ToolbarCommunicatorClient;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using testsupport::pump_for;
namespace forwarded = Qel::ForwardedToolbarMessage;

namespace
{
   using Program = testsupport::RecordingToolbarClient;

   // Runs a real communicator against the simulated launcher and compares both ends: program.heard
   // lists the calls the client got, as texts, and the server's record holds the messages that
   // reached the launcher. The tests give message types as bare numbers;
   // launchersim::protocol::type names them.
   class LauncherLoopback: public testsupport::SimulatorLoopback<Launcher>
   {
   protected:
      void TearDown() override
      {
         // Taken down in the reverse of the order in register_program: the communicator was
         // started on the router, and the router is connected to the server.
         communicator.reset();
         router = Qel::SharedPtr<Qel::Messaging::Router>();
         SimulatorLoopback::TearDown();
      }

      // A communicator of "ZarvelGraph" registered with a launcher that
      // answers so.
      void register_program(Registration registration = {})
      {
         start_server(std::move(registration));
         router = make_router();
         communicator.emplace();
         // The name must be set before start(), since the registration message carries it.
         communicator->set_application_name("ZarvelGraph");
         communicator->start(&program, router);
         // Waits for either outcome, so a refused registration ends the wait too; rfind with
         // position 0 tests for a prefix. The condition looks at the last entry, so a test that
         // registers again must clear heard first.
         ASSERT_TRUE(pump_for([&] {
            return !program.heard.empty() &&
               (program.heard.back() == "registered" || program.heard.back().rfind("failure", 0) == 0);
         }));
      }

      // The bodies of the messages of the type the launcher received.
      std::vector<Bytes> bodies_of(std::uint32_t type) const
      {
         std::vector<Bytes> rtn;
         for(auto const &record: server->received_of_type(type))
            rtn.push_back(record.message.body);
         return rtn;
      }

      std::vector<std::string> heard_when(std::size_t count)
      {
         // An expectation and not an assertion, as the function has to return a value; after a
         // timeout the caller compares whatever was heard.
         EXPECT_TRUE(pump_for([&] { return program.heard.size() >= count; }));
         return program.heard;
      }

      // Declared before the communicator, which is given a pointer to it, and so destroyed after
      // it.
      Program program;
      Qel::SharedPtr<Qel::Messaging::Router> router;
      std::optional<ToolbarCommunicator> communicator;
   };

   // Leaves the tail out, so the reply ends after the directory and the client falls back on its
   // own defaults.
   Registration working_in(char const *directory)
   {
      Registration rtn;
      rtn.working_directory = directory;
      return rtn;
   }
}

TEST_P(LauncherLoopback, TheProgramRegistersByItsName)
{
   register_program(working_in("/work"));
   EXPECT_EQ(program.heard, (std::vector<std::string>{"directory /work", "registered"}));
   // The body is the name alone; this client gives no program path after it.
   EXPECT_EQ(bodies_of(1501), std::vector<Bytes>{ByteWriter().text("ZarvelGraph").take()});
   auto const registered = server->registered();
   ASSERT_TRUE(registered.has_value());
   EXPECT_EQ(registered->name, "ZarvelGraph");
   EXPECT_EQ(registered->session, communicator->get_session());
   // State 2 follows an accepted registration; the tests below expect 1 after a refusal and 0 when
   // no link came about.
   EXPECT_EQ(communicator->get_state(), 2u);
   EXPECT_EQ(communicator->get_server_port(), 6789u) << "no tail: the default port";
   EXPECT_TRUE(communicator->get_mode_equals_2());
   EXPECT_TRUE(communicator->get_mode_is_1_or_2());

   // the close of the session reaches the launcher
   communicator->finish();
   // Type 2 ends a session.
   ASSERT_TRUE(server_received(2));
   EXPECT_TRUE(pump_for([&] { return !server->registered().has_value(); }));
}

TEST_P(LauncherLoopback, EachRegistrationReplyAsTheLauncherGivesIt)
{
   struct Case
   {
      std::uint32_t mode;
      bool equals_2;
      bool is_1_or_2;
   };
   for(auto const &c: {Case{1, false, true}, Case{2, true, true}, Case{3, false, false}})
   {
      // Without this the "registered" of the round before would satisfy the wait in
      // register_program at once.
      program.heard.clear();
      Registration registration = working_in("/work");
      registration.tail.emplace();
      // The tail carries the port as a u4, and the client is expected to keep its low 16 bits:
      // 65536 + 7001 = 72537 comes out as 7001.
      registration.tail->port = 0x10000 + 7001;
      registration.tail->mode = c.mode;
      register_program(registration);
      EXPECT_EQ(program.heard.back(), "registered");
      EXPECT_EQ(communicator->get_server_port(), 7001u);
      EXPECT_EQ(communicator->get_mode_equals_2(), c.equals_2) << c.mode;
      EXPECT_EQ(communicator->get_mode_is_1_or_2(), c.is_1_or_2) << c.mode;
      // The old link goes before the next round starts another server.
      communicator.reset();
      router = Qel::SharedPtr<Qel::Messaging::Router>();
   }

   program.heard.clear();
   Registration refused;
   refused.accept = false;
   register_program(refused);
   // The failure is the only entry: a refused program is not told the working directory.
   EXPECT_EQ(program.heard, std::vector<std::string>{"failure 2"});
   EXPECT_EQ(communicator->get_state(), 1u);
   EXPECT_FALSE(server->registered().has_value());
}

TEST_P(LauncherLoopback, OrdersAreAnswered)
{
   register_program(working_in("/work"));
   struct Case
   {
      std::uint32_t order;
      char const *call;
      std::uint8_t answer;
   };
   std::size_t answers = 0;
   // Order 7 is none of the known ones, so its answer is 0 (not done) where the others get 255
   // (done).
   for(auto const &c: {Case{0, "hide", 255}, Case{1, "restore", 255}, Case{2, "show", 255}, Case{7, nullptr, 0}})
   {
      auto const heard = program.heard.size();
      ASSERT_TRUE(server->send_order(c.order));
      // The count goes up by one each round, so the wait is for the answer to this order and can't
      // be met by an earlier one.
      ASSERT_TRUE(server_received(1504, ++answers));
      EXPECT_EQ(bodies_of(1504).back(), Bytes{c.answer}) << c.order;
      // heard is read without another wait, so the test relies on the client being called before
      // the answer is sent.
      if(c.call)
         EXPECT_EQ(program.heard.back(), c.call);
      else
         EXPECT_EQ(program.heard.size(), heard) << "an unknown order calls nobody";
   }
}

TEST_P(LauncherLoopback, CloseRequestsAreAcknowledgedThenAllowedOrRefused)
{
   register_program(working_in("/work"));
   program.agree_to_close = true;
   server->request_close();
   ASSERT_TRUE(server_received(1506));
   // A close request (1505) draws two messages: 1521 says it was seen, 1506 gives the decision, 0
   // for closing and 1 for staying.
   EXPECT_EQ(bodies_of(1521).size(), 1u);
   EXPECT_EQ(bodies_of(1506).back(), (Bytes{0, 0, 0, 0}));

   program.agree_to_close = false;
   server->request_close();
   ASSERT_TRUE(server_received(1506, 2));
   // Numbers on the link go high byte first, so 1 ends the four bytes.
   EXPECT_EQ(bodies_of(1506).back(), (Bytes{0, 0, 0, 1}));

   // a refusal that waits: only the acknowledgement, then the allowance
   program.refuse_at_once = false;
   server->request_close();
   ASSERT_TRUE(server_received(1521, 3));
   // The acknowledgement doesn't show that the client has decided to wait, so the pending flag is
   // awaited before checking that no third 1506 came.
   ASSERT_TRUE(pump_for([&] { return communicator->get_close_pending(); }));
   EXPECT_EQ(bodies_of(1506).size(), 2u);
   communicator->allow_close();
   ASSERT_TRUE(server_received(1506, 3));
   EXPECT_EQ(bodies_of(1506).back(), (Bytes{0, 0, 0, 0}));
   // the order of what the launcher heard on the session
   std::vector<std::uint32_t> types;
   // Heartbeats travel on session 0 and may come at any moment, so they are left out of the
   // sequence.
   for(auto const &record: server->received())
      if(record.message.session != 0)
         types.push_back(record.message.type);
   // After the registration come three pairs of seen and answer, in that order, the last answer
   // being the late allowance.
   EXPECT_EQ(types, (std::vector<std::uint32_t>{1501, 1521, 1506, 1521, 1506, 1521, 1506}));
}

TEST_P(LauncherLoopback, AProgramThatGoesInsideOnCloseClosesItsSession)
{
   // the main frame owns its communicator and goes with it
   struct Owner: Program
   {
      // A member of the derived struct is destroyed before the Program base, so the client is
      // still whole while its communicator goes.
      std::optional<ToolbarCommunicator> owned;
   };
   // Set up by hand, because register_program would use the fixture's own client and communicator.
   start_server(working_in("/work"));
   router = make_router();
   auto owner = std::make_unique<Owner>();
   owner->owned.emplace();
   owner->owned->set_application_name("ZarvelGraph");
   owner->owned->start(owner.get(), router);
   ASSERT_TRUE(pump_for([&] { return server->registered().has_value() && !owner->heard.empty(); }));
   // Destroys the communicator from inside the very call it is making, so it must not touch its
   // own members once that call returns.
   owner->inside_close = [&] { owner.reset(); };
   server->request_close();
   ASSERT_TRUE(server_received(2));
   EXPECT_EQ(owner, nullptr);
   std::vector<std::uint32_t> types;
   for(auto const &record: server->received())
      if(record.message.session != 0)
         types.push_back(record.message.type);
   // The end of the session (2) takes the place of the answer.
   EXPECT_EQ(types, (std::vector<std::uint32_t>{1501, 1521, 2})) << "no 1506";
}

TEST_P(LauncherLoopback, ForwardedRequestsBothWays)
{
   register_program(working_in("/work"));
   // The request of kind 5, which the client doesn't know, is sent between two known ones, so the
   // answer to 43 shows that 42 was passed over and did not block the link.
   server->forward("Plotwell", 41, 3, Launcher::fastcap_payload(12, "host"));
   server->forward("Plotwell", 42, 5, {});
   server->forward("Plotwell", 43, 4, Launcher::file_payload("b.dat"));
   ASSERT_TRUE(server_received(1518, 2));
   EXPECT_EQ(bodies_of(1518), (std::vector<Bytes>{{0, 0, 0, 41}, {0, 0, 0, 43}})) << "kind 5 is not answered";
   // The last two entries are the calls for 41 and 43; one for 42 would show up between them.
   EXPECT_EQ(std::vector<std::string>(program.heard.end() - 2, program.heard.end()),
             (std::vector<std::string>{"fastcap 12 host", "file b.dat"}));

   communicator->forward("Tunewright", forwarded::GaugerFileOpenMessage("a.dat"));
   ASSERT_TRUE(server_received(1515));
   // The other direction: the target's name, transaction 1 as the first of this communicator, kind
   // 4 for a file, then the file name.
   EXPECT_EQ(bodies_of(1515).front(), ByteWriter().text("Tunewright").u4(1).u4(4).text("a.dat").take());
   EXPECT_EQ(launchersim::describe(server->received_of_type(1515).front().message),
             "session 1 forward to \"Tunewright\" transaction 1 kind 4 file \"a.dat\"");
}

TEST_P(LauncherLoopback, HeartbeatsAreIgnored)
{
   // Set on the class before the connection is made, so that a heartbeat falls within the wait
   // below.
   Qel::Messaging::Connection::set_heartbeat_interval(100);
   register_program(working_in("/work"));
   ASSERT_TRUE(server_received(1));
   auto const heartbeat = server->received_of_type(1).front();
   EXPECT_EQ(heartbeat.message.session, 0u);
   // the program heard nothing of it, and the link stands
   EXPECT_EQ(program.heard, (std::vector<std::string>{"directory /work", "registered"}));
   // An order after the heartbeat shows that the link still works; "show" is the third entry,
   // after the directory and the registration.
   server->send_order(2);
   EXPECT_EQ(heard_when(3).back(), "show");
}

TEST_P(LauncherLoopback, NoLauncherListeningFailsTheLink)
{
   // Started and dropped again to get a port number on which nothing listens any more.
   start_server(Registration());
   auto const port = server->get_port();
   server.reset();
   router = Qel::SharedPtr<Qel::Messaging::Router>(
      new Qel::Messaging::Router(new Qel::Win32::SocketConnection("127.0.0.1", port)));
   communicator.emplace();
   // The refused connection may show up at once as an exception from start() or later as "failure
   // 1" to the client. Either passes, and the state must be 0 after both.
   try
   {
      communicator->start(&program, router);
      ASSERT_TRUE(pump_for([&] { return !program.heard.empty(); }));
      EXPECT_EQ(program.heard, std::vector<std::string>{"failure 1"});
   }
   catch(Qel::Win32::OsException &e)
   {
      EXPECT_EQ(std::string(e.what()).rfind("connect failure", 0), 0u) << e.what();
   }
   EXPECT_EQ(communicator->get_state(), 0u);
   // Puts a server back in place of the one dropped above before TearDown runs.
   start_server(Registration());
}

// Each test runs twice, once for each serving mode.
INSTANTIATE_TEST_SUITE_P(Simulator, LauncherLoopback, ::testing::Values(false, true), testsupport::serving_mode_name);
