// The client library against the simulated server over loopback.
#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Router.h"
#include "messaging/SocketConnection.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NodesLister.h"

#include "core/MD5.h"
#include "core/SharedPtr.h"
#include "platform/MessageLoop.h"
#include "tools/tdwlsim/Server.h"

#include "testsupport/FakeConnection.h"
#include "testsupport/Files.h"
#include "testsupport/LogonTimerScope.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/SimulatorLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <arpa/inet.h>
#include <csignal>
#include <future>
#include <cstdio>
#include <netinet/in.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include "testsupport/BuildPaths.h"

using namespace std::chrono_literals;
using testsupport::Heard;
using testsupport::RecordingNode;
using TestClient = testsupport::RecordingClient;
using testsupport::pump_for;
using Qel::Messaging::Router;
using Qel::Win32::SocketConnection;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;
using tdwlsim::Server;

namespace
{
   // Encodes a text with the simulator's own writer, for comparing with message bodies.
   Bytes wide(char const *text)
   { return ByteWriter().wstr(text).take(); }

   // Runs a default scenario for each test, in two serving modes: with the parameter false the
   // server reads on a thread of its own, with true it reads while the test pumps messages. Tests
   // must therefore wait through pump_for() or server_received() and not simply block.
   class Loopback: public testsupport::SimulatorLoopback<Server>
   {
   protected:
      void SetUp() override
      {
         SimulatorLoopback::SetUp();
         start_server(tdwlsim::Scenario());
      }

      // Opens the router's first session and waits for the answer to an
      // interface query on it, so that the connection surely stands.
      bool open_and_query(Router &router, RecordingNode &node, std::chrono::milliseconds timeout = 3000ms)
      {
         // The wait counts from the entries already present, so it also works when the log is not
         // empty. A session number of 0 means that none could be opened.
         auto const heard = log.size();
         auto const session = router.open_session(&node);
         if(session == 0)
            return false;
         auto query = testsupport::make_message(session, 5);
         router.send(query);
         return pump_for([&] { return log.size() > heard; }, timeout);
      }

      std::vector<Server::Received> received_of(std::uint32_t type)
      { return server->received_of_type(type); }

      // Several nodes write to this one log, which keeps the order of events across sessions.
      std::vector<Heard> log;
   };
}

TEST_P(Loopback, ThreeSessionsShareOneConnectionAndCloseIt)
{
   // All three sessions are opened before anything is sent, and they must still end up on one
   // accepted connection.
   auto router = make_router();
   RecordingNode a(log), b(log), c(log);
   std::uint32_t const numbers[] = {router->open_session(&a), router->open_session(&b), router->open_session(&c)};
   EXPECT_EQ(numbers[0], 1u);
   EXPECT_EQ(numbers[1], 2u);
   EXPECT_EQ(numbers[2], 3u);
   for(auto number: numbers)
   {
      auto query = testsupport::make_message(number, 5);
      router->send(query);
   }
   ASSERT_TRUE(pump_for([&] { return log.size() == 3; }));
   for(auto const &heard: log)
      EXPECT_EQ(heard.value, 6u);
   EXPECT_EQ(server->accepted_connections(), 1u);
   EXPECT_EQ(server->open_sessions(), (std::vector<std::uint32_t>{1, 2, 3}));
   EXPECT_FALSE(router->get_remote_address().length() == 0);

   for(auto number: numbers)
      router->close_session(number);
   // The connection goes with its last session. Waiting for that first means that all three
   // closing messages (type 2) have been read when they are counted below.
   ASSERT_TRUE(pump_for([&] { return server->live_connections() == 0; }));
   auto const closes = received_of(2);
   ASSERT_EQ(closes.size(), 3u);
   for(std::size_t i = 0; i < closes.size(); ++i)
   {
      EXPECT_EQ(closes[i].message.session, numbers[i]);
      EXPECT_EQ(closes[i].connection, 1u);
   }
   EXPECT_EQ(router->get_remote_address().length(), 0u);
}

TEST_P(Loopback, AFrameSentByteByByteArrivesOnce)
{
   auto router = make_router();
   RecordingNode node(log);
   ASSERT_TRUE(open_and_query(*router, node));

   // Split after the first answer, so that just the two messages below go out in pieces of one
   // byte.
   server->set_split_writes(1);
   server->send_message(1, 600, ByteWriter().u4(77).u4(78).take());
   server->send_message(1, 601, ByteWriter().u4(79).take());
   ASSERT_TRUE(pump_for([&] { return log.size() >= 3; }));
   // The predicate is never true, so this pumps for the full 50 ms and gives a message delivered
   // twice the time to show up.
   platform::pump_until([] { return false; }, 50ms);
   // The text of the first entry is compared with itself, since the answer to the query is not the
   // matter here. The node notes the first number of a body: 77 and 78 are sent, "77" is recorded.
   EXPECT_EQ(log, (std::vector<Heard>{{1, "message", 6, log[0].text}, {1, "message", 600, "77"}, {1, "message", 601, "79"}}));
}

TEST_P(Loopback, ShortFrameLengthsLoseEverySessionInOrder)
{
   // The length counts what follows it, and a session and a type take 4 bytes each. Every length
   // from 0 to 7 is thus too short for a frame, while 8 is a message without a body.
   for(std::uint32_t length = 0; length < 8; ++length)
   {
      log.clear();
      auto router = make_router();
      RecordingNode a(log), b(log), c(log);
      // Opened as c, a, b, so that session numbers and the order of declaration differ. The losses
      // must come by number: 1, 2, 3.
      router->open_session(&c);
      router->open_session(&a);
      router->open_session(&b);
      auto query = testsupport::make_message(1, 5);
      router->send(query);
      ASSERT_TRUE(pump_for([&] { return log.size() == 1; })) << length;
      server->send_frame_length(length);
      // One answer and three losses make four entries.
      ASSERT_TRUE(pump_for([&] { return log.size() == 4; })) << length;
      EXPECT_EQ(
         std::vector<Heard>(log.begin() + 1, log.end()),
         (std::vector<Heard>{
            {1, "closed", 4, "remote disconnect"}, {2, "closed", 4, "remote disconnect"},
            {3, "closed", 4, "remote disconnect"}}))
         << length;

      // the next session starts a fresh connection
      RecordingNode again(log);
      ASSERT_NE(router->open_session(&again), 0u);
      // The test leaves open whether numbering goes on at 4 or starts again at 1, and asks the
      // router which of them is routed.
      auto second = testsupport::make_message(router->is_routed(4) ? 4 : 1, 5);
      router->send(second);
      ASSERT_TRUE(pump_for([&] { return log.size() == 5; })) << length;
      EXPECT_EQ(log.back().value, 6u);
      // The loss is waited for inside this pass, so the next length starts without a connection
      // left over from this one.
      server->drop_connection();
      pump_for([&] { return log.size() == 6; });
   }
}

TEST_P(Loopback, AMessageOnAnUnroutedSessionIsAnswered)
{
   auto router = make_router();
   RecordingNode node(log);
   ASSERT_TRUE(open_and_query(*router, node));
   server->send_message(9, 6);
   ASSERT_TRUE(server_received(4));
   // Read in groups of four bytes: length 24, session 9, type 4, then a body of a 3 and the whole
   // frame of the message that found no session, which is length 8, session 9, type 6.
   EXPECT_EQ(
      received_of(4).front().frame,
      (Bytes{0, 0, 0, 0x18, 0, 0, 0, 9, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0, 6}));
}

TEST_P(Loopback, AnOlderServerGetsThePlainLogon)
{
   server->update_scenario([](tdwlsim::Scenario &scenario) {
      scenario.interface_version = Qel::StrUni(L"1.3.13");
      scenario.accounts.front().access_level = 2000;
   });
   auto router = make_router();
   TestClient client;
   client.set_account(L"admin", L"secret");
   client.set_application_name(Qel::StrUni(L"Tester"));
   client.start(router);
   ASSERT_TRUE(pump_for([&] { return client.started == 1; }));
   auto const logons = received_of(124);
   ASSERT_EQ(logons.size(), 1u);
   // The body is the number 1 followed by account name, password and application name, in that
   // order. Swapping two of them would still give a body of the same length, hence the comparison
   // of all bytes.
   Bytes expected = ByteWriter().u4(1).take();
   for(auto const &part: {wide("admin"), wide("secret"), wide("Tester")})
      expected.insert(expected.end(), part.begin(), part.end());
   EXPECT_EQ(logons[0].message.body, expected);
   EXPECT_TRUE(received_of(927).empty());
   EXPECT_EQ(client.get_state(), 2u);
   EXPECT_EQ(client.get_access_level(), 2000u);
   EXPECT_EQ(client.get_server_name(), Qel::StrUni(L"TdwlSim"));
   EXPECT_EQ(client.get_last_transaction(), 1u);
}

TEST_P(Loopback, ANewerServerGetsTheChallengeLogonAndClones)
{
   auto router = make_router();
   TestClient client;
   client.set_account(L"admin", L"secret");
   client.start(router);
   ASSERT_TRUE(pump_for([&] { return client.started == 1; }));
   EXPECT_TRUE(client.failures.empty());
   // One message of each kind and no 124: the client must not send the plain logon beside the
   // challenge.
   ASSERT_EQ(received_of(927).size(), 1u);
   ASSERT_EQ(received_of(929).size(), 1u);
   EXPECT_TRUE(received_of(124).empty());
   EXPECT_TRUE(server->is_logged_on(1));

   TestClient clone;
   clone.start(&client);
   // Checked without pumping: a clone of a client that is logged on starts within the call. The
   // server learns of it later, so its side has to be waited for.
   EXPECT_EQ(clone.started, 1);
   EXPECT_EQ(clone.get_session(), 2u);
   ASSERT_TRUE(pump_for([&] { return server->is_logged_on(2); }));
   // The clone is announced on session 1, that of the client it was made from, and not on its own
   // session 2.
   EXPECT_EQ(received_of(127).front().message.session, 1u);

   // the server ends the clone's session: only the clone hears it
   server->close_session(2, 3);
   ASSERT_TRUE(pump_for([&] { return !clone.failures.empty(); }));
   EXPECT_EQ(clone.failures, std::vector<std::uint32_t>{2});
   EXPECT_TRUE(client.failures.empty());
   // Both are finished, the failed clone too; the connection closes once no session is left on it.
   clone.finish();
   client.finish();
   EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; }));
}

TEST_P(Loopback, ARefusedLogonClosesTheSessionAndTheConnection)
{
   // The two versions take different logon messages, 124 and 927, but a refusal must look the same
   // to the client: failure 1, with state, session and the router's count all back to 0 without a
   // call to finish().
   for(auto const *version: {L"1.3.13", L"1.3.13.1"})
   {
      server->update_scenario([&](tdwlsim::Scenario &scenario) {
         scenario.refuse_logons = true;
         scenario.interface_version = Qel::StrUni(version);
      });
      auto router = make_router();
      TestClient client;
      client.set_account(L"admin", L"secret");
      client.start(router);
      ASSERT_TRUE(pump_for([&] { return !client.failures.empty(); }));
      EXPECT_EQ(client.failures, std::vector<std::uint32_t>{1});
      EXPECT_EQ(client.started, 0);
      EXPECT_EQ(client.get_state(), 0u);
      EXPECT_EQ(client.get_session(), 0u);
      EXPECT_EQ(router->session_count(), 0u);
      std::ostringstream text;
      Ivra::ClientBase::format_failure(text, client.failures.front());
      EXPECT_EQ(text.str(), "Invalid logon information supplied to the server");
      EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; })) << "the last session took the connection";
   }
}

TEST_P(Loopback, ALogonTheServerNeverAnswersFailsAfterTheTimeOutAndClosesTheConnection)
{
   // Logon time moves by advance() alone, so the test reaches the time-out without waiting for it.
   testsupport::HandLogonTimer hand;
   server->update_scenario([](tdwlsim::Scenario &scenario) { scenario.unanswered_logons = true; });
   struct Case
   {
      wchar_t const *version;
      std::uint32_t logon;
   };
   for(auto const &c: {Case{L"1.3.13", 124}, Case{L"1.3.13.1", 927}})
   {
      // Changes the version alone; the setting that leaves logons unanswered stays in force for
      // both cases.
      server->update_scenario([&](tdwlsim::Scenario &scenario) { scenario.interface_version = Qel::StrUni(c.version); });
      auto router = make_router();
      TestClient client;
      client.set_account(L"admin", L"secret");
      client.start(router);
      ASSERT_TRUE(server_received(c.logon, received_of(c.logon).size() + 1)) << c.version;
      // One unit short of the limit nothing may happen; the single unit added below must bring the
      // failure. This fixes the limit from both sides.
      hand.advance(Ivra::ClientBase::logon_timeout - 1);
      EXPECT_TRUE(client.failures.empty());
      EXPECT_EQ(server->live_connections(), 1u);
      hand.advance(1);
      EXPECT_EQ(client.failures, std::vector<std::uint32_t>{Ivra::ClientBase::client_failure_session_failed});
      EXPECT_EQ(client.get_state(), 0u);
      std::ostringstream text;
      Ivra::ClientBase::format_failure(text, client.failures.front());
      EXPECT_EQ(text.str(), "Communication with the server has been lost");
      EXPECT_TRUE(pump_for([&] { return server->live_connections() == 0; })) << c.version;
   }
}

TEST_P(Loopback, AWrongPasswordFailsTheChallenge)
{
   auto router = make_router();
   TestClient client;
   // Differs from the account's password in case alone, so the check must tell upper from lower
   // case.
   client.set_account(L"admin", L"SECRET");
   client.start(router);
   ASSERT_TRUE(pump_for([&] { return !client.failures.empty(); }));
   EXPECT_EQ(client.failures, std::vector<std::uint32_t>{1});
   // The client did answer the challenge, so the failure comes from the server's judgement of that
   // answer and not from an exchange that broke off.
   EXPECT_EQ(received_of(929).size(), 1u);
}

TEST_P(Loopback, AHeartbeatGoesOutWhenNothingElseDoes)
{
   // The interval belongs to the class and not to one connection, so it is set before the router
   // is made.
   Qel::Messaging::Connection::set_heartbeat_interval(150);
   auto router = make_router();
   RecordingNode node(log);
   ASSERT_EQ(router->open_session(&node), 1u);
   auto query = testsupport::make_message(1, 5);
   router->send(query);
   ASSERT_TRUE(server_received(1));
   auto const heartbeat = received_of(1).front();
   // Length 8, session 0, type 1: a heartbeat has no body and belongs to no session.
   EXPECT_EQ(heartbeat.frame, (Bytes{0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 1}));
   auto const records = server->received();
   // At least two, not exactly two: more heartbeats may arrive before the records are copied.
   ASSERT_GE(records.size(), 2u);
   EXPECT_EQ(records[0].message.type, 5u);
   for(std::size_t i = 1; i < records.size(); ++i)
      EXPECT_EQ(records[i].message.type, 1u) << "only heartbeats after the query";
}

TEST_P(Loopback, TheServerDroppingTheConnectionFailsTheClients)
{
   auto router = make_router();
   TestClient client;
   client.set_account(L"admin", L"secret");
   client.start(router);
   ASSERT_TRUE(pump_for([&] { return client.started == 1; }));
   server->drop_connection();
   ASSERT_TRUE(pump_for([&] { return !client.failures.empty(); }));
   EXPECT_EQ(client.failures, std::vector<std::uint32_t>{2});
   // The loss alone takes the session from the client; finish() is called after it and must cope
   // with that.
   EXPECT_EQ(client.get_session(), 0u);
   client.finish();

   // and the router can be used again
   TestClient second;
   second.set_account(L"admin", L"secret");
   second.start(router);
   ASSERT_TRUE(pump_for([&] { return second.started == 1; }));
   // The first connection was dropped, so the second client's start must have opened another
   // through the same router.
   EXPECT_EQ(server->accepted_connections(), 2u);
}

TEST_P(Loopback, ConnectingToNothingReportsTheLoss)
{
   // a port with no listener: the connect fails on its own or asynchronously
   std::uint16_t const port = server->get_port();
   server.reset();
   Qel::SharedPtr<Router> router(new Router(new SocketConnection("127.0.0.1", port)));
   TestClient client;
   // Both outcomes are accepted. A connect that fails later arrives as failure 2 through the pump;
   // one that fails at once throws from start().
   try
   {
      client.start(router);
      ASSERT_TRUE(pump_for([&] { return !client.failures.empty(); }));
      EXPECT_EQ(client.failures, std::vector<std::uint32_t>{2});
   }
   catch(Qel::Win32::OsException &e)
   {
      // rfind() with position 0 finds a match at the very beginning or nowhere, so this tests how
      // the text starts and leaves the rest of the message open.
      EXPECT_EQ(std::string(e.what()).rfind("connect failure", 0), 0u) << e.what();
      // After the exception the client stands between states, neither back at 0 nor started, so
      // finish() has to clear it.
      EXPECT_EQ(client.get_state(), 1u);
      client.finish();
   }
   // Puts a server back in place, as SetUp() had left it.
   start_server(tdwlsim::Scenario());
}

namespace
{
   // Returns the port in host byte order.
   std::uint16_t free_port()
   {
      int const fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof(address);
      // The port in `address` is still 0, which makes the kernel choose an unused one;
      // getsockname() then reads back which it was.
      bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
      getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
      close(fd);
      return ntohs(address.sin_port);
   }
   // The program on a free port with the given options, its first line read.
   struct Program
   {
      std::uint16_t port = 0;
      pid_t pid = -1;
      FILE *output = nullptr;
      std::string first_line;

      // descriptors: the program's limit of open files, 0 for the test's own
      explicit Program(std::vector<std::string> const &options, rlim_t descriptors = 0)
      {
         port = free_port();
         std::vector<std::string> arguments{"tdwlsim", "--port", std::to_string(port)};
         arguments.insert(arguments.end(), options.begin(), options.end());
         std::string const program = testsupport::beside_test_program(TDWLSIM_PROGRAM_REL);
         int out[2];
         if(pipe(out) != 0)
            return;
         pid = fork();
         if(pid == 0)
         {
            // The pipe takes the place of standard output; both original descriptors are then
            // closed, so the program does not inherit them as extra open files.
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            // Set after the fork, so the limit holds for the program and not for the test process.
            if(descriptors > 0)
            {
               rlimit const limit{descriptors, descriptors};
               // _exit() and not exit(): the child is a copy of the test process and must not run
               // its exit handlers or flush its buffers. 126 marks a failed limit, 127 a failed
               // start.
               if(setrlimit(RLIMIT_NOFILE, &limit) != 0)
                  _exit(126);
            }
            // execv() wants an array of writable pointers closed by a null pointer. They point
            // into `arguments`, which must live until the call.
            std::vector<char *> argv;
            for(auto &argument: arguments)
               argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
         }
         // If the parent kept the writing end open, fgets() below would wait forever on a program
         // that ended without a word.
         close(out[1]);
         output = fdopen(out[0], "r");
         char line[128] = {};
         // fgets() keeps the line break, which is why the expected texts end with one.
         if(output != nullptr && fgets(line, sizeof(line), output) != nullptr)
            first_line = line;
      }

      // The exit status after SIGTERM.
      int stop()
      {
         int status = -1;
         if(pid > 0)
         {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
            pid = -1;
         }
         return status;
      }

      // The program is stopped before the reading end is closed, so it cannot be killed by writing
      // to a broken pipe.
      ~Program()
      {
         stop();
         if(output != nullptr)
            fclose(output);
      }
   };
}

namespace
{
   struct LogonResult
   {
      int started = 0;
      std::vector<std::uint32_t> failures;
      std::uint32_t access_level = 0;
   };

   // Makes one logon over a connection of its own and waits for either outcome, so a refusal
   // returns as quickly as a success.
   LogonResult log_on(std::uint16_t port, wchar_t const *name, wchar_t const *password)
   {
      Qel::SharedPtr<Router> router(new Router(new SocketConnection("localhost", port)));
      TestClient client;
      client.set_logon_name(Qel::StrUni(name));
      client.set_logon_password(Qel::StrUni(password));
      client.start(router);
      EXPECT_TRUE(pump_for([&] { return client.started == 1 || !client.failures.empty(); }));
      // Copied before finish(), while the client still holds what the logon gave it.
      LogonResult rtn{client.started, client.failures, client.get_access_level()};
      client.finish();
      return rtn;
   }
}

TEST_P(Loopback, TheProgramServesALogon)
{
   // Name, password and access level, separated by colons; the level is the 1500 checked below.
   Program program({"--account", "ops:pw:1500"});
   ASSERT_GT(program.pid, 0);
   EXPECT_EQ(program.first_line, "tdwlsim listening on 127.0.0.1:" + std::to_string(program.port) + "\n");

   auto const logon = log_on(program.port, L"ops", L"pw");
   EXPECT_EQ(logon.started, 1);
   EXPECT_EQ(logon.access_level, 1500u);

   int const status = program.stop();
   EXPECT_TRUE(WIFEXITED(status)) << status;
   EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_P(Loopback, TheProgramServesTheDemoScenario)
{
   Program program({"--scenario", testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")});
   ASSERT_GT(program.pid, 0);
   ASSERT_EQ(program.first_line, "tdwlsim listening on 127.0.0.1:" + std::to_string(program.port) + "\n");

   struct Case { wchar_t const *name; wchar_t const *password; std::uint32_t level; };
   for(auto const &account: {Case{L"demo", L"demo", 2000u}, Case{L"admin", L"admin", 5000u}})
   {
      auto const logon = log_on(program.port, account.name, account.password);
      EXPECT_EQ(logon.started, 1) << Qel::StrUni(account.name).to_utf8().c_str();
      EXPECT_EQ(logon.access_level, account.level);
   }
   EXPECT_EQ(log_on(program.port, L"demo", L"wrong").failures, std::vector<std::uint32_t>{1});

   // an option after the file overrides it: the file's demo account is gone
   Program overridden({"--scenario", testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml"), "--account", "ops:pw"});
   ASSERT_GT(overridden.pid, 0);
   EXPECT_EQ(log_on(overridden.port, L"demo", L"demo").failures, std::vector<std::uint32_t>{1});
   EXPECT_EQ(log_on(overridden.port, L"ops", L"pw").started, 1);
   EXPECT_EQ(program.stop(), 0);
}

namespace
{
   // User and system time of a process so far, in clock ticks.
   long cpu_ticks(pid_t pid)
   {
      std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
      std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // the fields after the command name, which is in parentheses
      std::istringstream fields(stat.substr(stat.rfind(')') + 2));
      std::string field;
      long utime = 0, stime = 0;
      // Fields are counted from 1 as the system does, so 14 is user time and 15 system time, and
      // reading can stop there.
      for(int i = 3; i <= 15 && fields >> field; ++i)
      {
         if(i == 14)
            utime = std::stol(field);
         else if(i == 15)
            stime = std::stol(field);
      }
      return utime + stime;
   }

   // Counts the entries of the process's fd directory, one for each open descriptor. Errors end
   // the count instead of throwing, so a process that is gone gives 0.
   std::size_t open_descriptors(pid_t pid)
   {
      std::error_code error;
      std::size_t rtn = 0;
      for(auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error);
          !error && it != std::filesystem::directory_iterator(); it.increment(error))
         ++rtn;
      return rtn;
   }

   // The socket does not block, so connect() returns before the connection stands. Its result is
   // not looked at, since some of these connections are meant to stay waiting. The caller closes
   // the descriptor.
   int connect_without_waiting(std::uint16_t port)
   {
      int const fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
      return fd;
   }

   using ProgramLimits = testsupport::DispatchFixture;
}

// Runs once and not in both serving modes, because the server under test is a separate program.
TEST_F(ProgramLimits, OutOfDescriptorsTheProgramWaitsIdleAndServesAgainOnceSomeClose)
{
   constexpr rlim_t limit = 64;
   Program program({"--account", "ops:pw"}, limit);
   ASSERT_GT(program.pid, 0);
   ASSERT_FALSE(program.first_line.empty());

   // One at a time until every descriptor is taken, so that no attempt waits
   // for the kernel's retry; then the rest, which wait in the backlog or
   // beyond it while the listener stays ready.
   std::vector<int> clients;
   // Polls every millisecond for up to 5 s, then looks once more, so the answer reflects the count
   // at the end and not the deadline.
   auto wait_for_descriptors = [&](std::size_t count) {
      auto const deadline = std::chrono::steady_clock::now() + 5s;
      while(open_descriptors(program.pid) < count && std::chrono::steady_clock::now() < deadline)
         std::this_thread::sleep_for(1ms);
      return open_descriptors(program.pid) >= count;
   };
   // The bound of 100 ends the loop even if the limit did not take hold; the check after it would
   // then fail.
   while(clients.size() < 100 && open_descriptors(program.pid) < limit)
   {
      // Read before connecting: an accepted client takes one descriptor, so with 20 open the wait
      // is for 21.
      std::size_t const open = open_descriptors(program.pid);
      clients.push_back(connect_without_waiting(program.port));
      ASSERT_TRUE(wait_for_descriptors(open + 1)) << clients.size() << " clients";
   }
   ASSERT_EQ(open_descriptors(program.pid), limit);
   while(clients.size() < 100)
      clients.push_back(connect_without_waiting(program.port));

   long const before = cpu_ticks(program.pid);
   std::this_thread::sleep_for(5s);
   long const spent = cpu_ticks(program.pid) - before;
   // sysconf() gives the ticks in a second, so the program may use less than one second of
   // processor time in five. At 100 ticks a second a busy loop would come near 500.
   EXPECT_LT(spent, sysconf(_SC_CLK_TCK)) << "ticks in 5 s: the listener must not spin";

   // Frees the program's descriptors. The logon that follows shows that it accepts again and was
   // not left idle for good.
   for(int const fd: clients)
      close(fd);
   auto const logon = log_on(program.port, L"ops", L"pw");
   EXPECT_EQ(logon.started, 1);
   EXPECT_EQ(program.stop(), 0);
}

namespace
{
   class DemoMapClient: public Ivra::Tdwl::DeviceMapperClient
   {
   public:
      void on_change_complete(Ivra::Tdwl::DeviceMapper *) override
      { ++changes; }
      void on_failure(Ivra::Tdwl::DeviceMapper *, std::uint32_t) override
      { }
      int changes = 0;
   };

   class DemoListClient: public Ivra::ZvRouter::NodesListerClient
   {
   public:
      void on_complete(Ivra::ZvRouter::NodesLister *, std::uint32_t outcome_, Ivra::ZvRouter::NodesListerHelpers::nodes_type const &nodes_) override
      {
         outcome = outcome_;
         nodes = nodes_.size();
      }
      // Stands for "not answered yet"; the test waits until it changes.
      std::uint32_t outcome = 99;
      std::size_t nodes = 0;
   };

   class DemoLinkClient: public Ivra::ZvRouter::LinksEnumeratorClient
   {
   public:
      void on_start(Ivra::ZvRouter::LinksEnumerator *) override
      { started = true; }
      void on_failure(Ivra::ZvRouter::LinksEnumerator *, std::uint32_t) override
      { }
      // Links reported before on_start() are the existing ones, those after it are changes over
      // time. The flag decides which counter goes up.
      void on_link_added(Ivra::ZvRouter::LinksEnumerator *, std::uint16_t, std::uint32_t, bool, std::uint16_t, std::uint32_t, bool, std::uint32_t) override
      { (started ? notices : links)++; }
      void on_link_changed(
         Ivra::ZvRouter::LinksEnumerator *, std::uint16_t, std::uint32_t, bool, std::uint16_t, std::uint32_t, bool, std::uint32_t) override
      { ++notices; }
      bool started = false;
      int links = 0;
      int notices = 0;
   };
}

TEST_P(Loopback, TheDemoProgramsNetworkChangesOverTime)
{
   Program program({"--scenario", testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")});
   ASSERT_GT(program.pid, 0);
   Qel::SharedPtr<Router> router(new Router(new SocketConnection("localhost", program.port)));
   DemoMapClient map_client;
   Ivra::Tdwl::DeviceMapper mapper;
   mapper.set_logon_name(Qel::StrUni(L"admin"));
   mapper.set_logon_password(Qel::StrUni(L"admin"));
   mapper.start(&map_client, router);
   // The first completed change means that the device list is filled.
   ASSERT_TRUE(pump_for([&] { return map_client.changes == 1; }));
   // the server, three routers, 26 stations, Tunewright's two stations, two on the server's own
   // router and four ports
   EXPECT_EQ(mapper.get_devices().size(), 38u);

   DemoListClient list_client;
   Ivra::ZvRouter::NodesLister lister;
   lister.set_router_name(Qel::StrUni(L"North"));
   // Started on the mapper and not on the router, so no name or password is given here; the mapper
   // has logged on already. The same holds for the links below.
   lister.start(&list_client, &mapper);
   DemoLinkClient link_client;
   Ivra::ZvRouter::LinksEnumerator links;
   links.set_router_name(Qel::StrUni(L"North"));
   links.start(&link_client, &mapper);
   ASSERT_TRUE(pump_for([&] { return list_client.outcome != 99 && link_client.started; }));
   EXPECT_EQ(list_client.outcome, 1u);
   EXPECT_GE(list_client.nodes, 10u);
   EXPECT_GE(link_client.links, 15);
   // the file's timed changes of North's links, from a second after the
   // start on, come as notices
   EXPECT_TRUE(pump_for([&] { return link_client.notices > 0; }, std::chrono::seconds(20)));
   // Finished in the reverse order of starting, the mapper last, because the other two were
   // started on it.
   links.finish();
   lister.finish();
   mapper.finish();
   EXPECT_EQ(program.stop(), 0);
}

TEST(TdwlsimProgram, RefusesABadScenarioFileWithItsPlace)
{
   testsupport::ScratchDir dir;
   std::string const file = (dir / "bad.xml").string();
   testsupport::write_file(file, "<scenario>\n  <server name=\"x\">\n</scenario>\n");
   // popen() passes on standard output alone; the redirection adds the error output to it.
   std::string const command = testsupport::beside_test_program(TDWLSIM_PROGRAM_REL) + " --scenario " + file + " 2>&1";
   FILE *from_program = popen(command.c_str(), "r");
   ASSERT_NE(from_program, nullptr);
   char line[512] = {};
   ASSERT_NE(fgets(line, sizeof(line), from_program), nullptr);
   // pclose() returns a wait status, from which the exit code has to be taken.
   int const status = pclose(from_program);
   EXPECT_EQ(std::string(line), "tdwlsim: " + file + ": line 3, column 11: End tag mismatch\n");
   EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_P(Loopback, ABlockedSendGoesOnWhenTheSocketTakesMore)
{
   // Fixed buffers at both ends, far smaller than the message, and a server
   // that reads nothing meanwhile make the block certain. (Tiny ones would
   // make the rest crawl: the peer delays the acknowledgement of a short
   // segment.)
   int const buffers = 64 * 1024;
   // 64 KiB at each end against a body of 16 times that, 1,048,576 bytes: the buffers together
   // cannot take it in.
   server->set_socket_buffers(buffers);
   // the big message goes before any logon, and however slow the machine,
   // the connection is not closed for the logon it never makes
   auto limits = server->get_limits();
   limits.pre_logon_frame_length = tdwlsim::FrameParser::max_frame_length;
   limits.logon_timeout = 0ms;
   server->set_limits(limits);
   // the waits below only bound a hang: each predicate decides
   constexpr auto hang = 60s;
   // released however the test ends, so the serving thread never stays held
   struct Release
   {
      std::promise<void> promise;
      bool done = false;
      void now()
      {
         // Setting a promise twice throws, and both the test and the destructor call this.
         if(!done)
            promise.set_value();
         done = true;
      }
      // Runs at the end of the test body, before the fixture takes the server down, so the serving
      // thread is free by then.
      ~Release() { now(); }
   } release;
   std::shared_future<void> const released = release.promise.get_future().share();
   bool const held = !GetParam(); // on the pump the server reads only when we pump
   // The handler keeps the serving thread inside message 699 until the release. The shared future
   // is copied into it, and any session is admitted because this test never logs on.
   server->set_handler(699, [released](tdwlsim::Exchange &) { released.wait(); }, Server::Admits::any_session);

   auto router = make_router();
   RecordingNode node(log);
   ASSERT_TRUE(open_and_query(*router, node, hang));
   auto *connection = static_cast<SocketConnection *>(router->get_connection());
   // Set on the client's socket once the connection stands, since the option needs an existing
   // socket.
   ASSERT_EQ(setsockopt(connection->get_socket(), SOL_SOCKET, SO_SNDBUF, &buffers, sizeof(buffers)), 0);
   if(held)
   {
      auto hold = testsupport::make_message(1, 699);
      router->send(hold);
      // Once 699 is recorded the thread is held, so nothing sent after it is read before the
      // release.
      ASSERT_TRUE(server_received(699, 1, hang));
   }

   Qel::Messaging::Message big(1, 700);
   std::vector<unsigned char> body(16 * buffers);
   // Multiplying by 7 runs through all 256 byte values before repeating: byte 37 is 259, cut to 3.
   // A piece lost or moved by other than a multiple of 256 bytes changes the body.
   for(std::size_t i = 0; i < body.size(); ++i)
      body[i] = static_cast<unsigned char>(i * 7);
   big.add_bytes(body.data(), static_cast<std::uint32_t>(body.size()), false);
   router->send(big);
   auto after = testsupport::make_message(1, 701, {5});
   router->send(after);
   // Checked with no pumping since the sends, so the client has had no chance to write the rest.
   // The release has to come after these two checks.
   EXPECT_TRUE(connection->is_write_blocked());
   EXPECT_GT(connection->pending_output(), 0u);
   release.now();

   // a megabyte through a loaded machine's loopback
   ASSERT_TRUE(server_received(701, 1, hang));
   EXPECT_EQ(server->received_of_type(701).size(), 1u);
   // a slow transfer outlasts the heartbeat interval, and a heartbeat may
   // come after 701 in the same read: the order of 700 and 701 is what counts
   auto const records = server->received();
   // Finds the first record of a type in the copy taken above, so the iterators stay valid while
   // the server goes on receiving.
   auto const at = [&](std::uint32_t type) {
      return std::find_if(records.begin(), records.end(), [&](auto const &r) { return r.message.type == type; });
   };
   auto const big_at = at(700);
   auto const after_at = at(701);
   ASSERT_NE(big_at, records.end());
   ASSERT_NE(after_at, records.end());
   EXPECT_LT(big_at, after_at);
   EXPECT_TRUE(big_at->message.body == Bytes(body.begin(), body.end()));
   for(auto r = big_at + 1; r != after_at; ++r)
      EXPECT_EQ(r->message.type, 1u) << "only heartbeats between them";
   EXPECT_EQ(connection->pending_output(), 0u);
   EXPECT_FALSE(connection->is_write_blocked());
}

TEST_P(Loopback, HeartbeatsFromTheServerNeverReachTheRouter)
{
   auto router = make_router();
   EXPECT_EQ(router->get_remote_address().length(), 0u) << "not connected yet";
   RecordingNode node(log);
   ASSERT_TRUE(open_and_query(*router, node));
   EXPECT_EQ(router->get_remote_address(), Qel::StrAsc(("127.0.0.1:" + std::to_string(server->get_port())).c_str()));

   // a heartbeat handed to the router would be answered as a message on an
   // unknown session; the message behind it shows that it was read
   server->send_message(0, 1);
   server->send_message(1, 600, ByteWriter().u4(3).take());
   // The first answer and message 600 make two entries; the heartbeat must add none.
   ASSERT_TRUE(pump_for([&] { return log.size() == 2; }));
   // A type 4 answer to the heartbeat would have gone out ahead of this query on the same
   // connection. When the query's answer is heard, the server would already have it, so the empty
   // list below is certain.
   auto query = testsupport::make_message(1, 5);
   router->send(query);
   ASSERT_TRUE(pump_for([&] { return log.size() == 3; }));
   EXPECT_TRUE(received_of(4).empty());
}

// Runs every TEST_P above twice: false serves on a separate thread, true on the message pump.
INSTANTIATE_TEST_SUITE_P(Simulator, Loopback, ::testing::Values(false, true), testsupport::serving_mode_name);
