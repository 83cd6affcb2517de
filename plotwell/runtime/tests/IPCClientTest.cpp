// The launcher link against the simulated launcher over loopback, the
// launcher serving on its own thread and from the test's own pump.
#include "plotwell/runtime/TQelIPCMap.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/SlicedPump.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "tools/launchersim/Launcher.h"
#include "tools/launchersim/Record.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;
using launchersim::Launcher;
using launchersim::Registration;
using tdwlsim::ByteReader;
using tdwlsim::Bytes;
using tdwlsim::ByteWriter;

namespace
{
   using Heard = std::vector<std::string>;

   // Narrows each unit to a single byte, which is correct for plain ASCII only; the user and
   // password in these tests are.
   std::string Utf8(std::u16string const &text)
   {
      return std::string(text.begin(), text.end());
   }

   // A loopback port where nothing listens.
   std::uint16_t ClosedPort()
   {
      // The address leaves the port at 0, so the system picks a free one in bind and getsockname
      // tells which. The socket never listens and is closed again, so a connection to that port is
      // refused.
      int const fd = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t size = sizeof address;
      ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
      ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
      ::close(fd);
      return ntohs(address.sin_port);
   }

   // The parameter chooses how the launcher is served: true from the test's own pump, false on a
   // separate thread. Each test creates its launcher and client through the helpers, waits by
   // pumping until something was heard or received, and then compares the whole log.
   struct IPCClientTest: testsupport::plotwell::MessageServicesFixture, ::testing::WithParamInterface<bool>
   {
      // A runtime folder of our own: no launcher's record but the test's.
      testsupport::plotwell::TraceChannels channels;
      std::unique_ptr<Launcher> launcher;
      std::unique_ptr<TQelSocketIPCClient> client;
      // What the client's events reported, in order. Waits count its entries, so a test clears it
      // before each new stretch it wants to judge.
      Heard heard;
      Bytes forwardedBody;

      // The client goes first, while the launcher it is connected to still exists. Doing this by
      // hand also matters because heard is declared after client and would be destroyed before it,
      // leaving the event handlers with a log that is gone.
      ~IPCClientTest() override
      {
         client.reset();
         launcher.reset();
      }

      // Keeps messages moving until the condition holds and returns false if it gave up, so
      // callers assert the result. Nothing the client does on arrival of a message can be expected
      // without it.
      static bool Pump(std::function<bool()> const &until) { return testsupport::plotwell::PumpInSlices(until); }

      void StartLauncher(Registration registration = {})
      {
         launcher = std::make_unique<Launcher>(std::move(registration));
         if(GetParam())
            launcher->attach_to_loop();
         else
            launcher->start();
      }

      // A client with every event bound, each writing down what it heard.
      void MakeClient()
      {
         // Replaces any earlier client together with its handlers. OnCloseQuery is the one left
         // out here, because a close order behaves differently without it and the close test binds
         // it itself.
         client = std::make_unique<TQelSocketIPCClient>();
         auto &h = heard;
         // The window handlers leave their flag as it came, so the acknowledgement shows the value
         // the client starts with.
         client->OnHide = [&h](bool &) { h.push_back("hide"); };
         client->OnRestore = [&h](bool &) { h.push_back("restore"); };
         client->OnShow = [&h](bool &) { h.push_back("show"); };
         client->OnClose = [&h](TQelSocketIPCClient *) { h.push_back("close"); };
         client->OnReceivedWorkingDirectory = [&h](TQelSocketIPCClient *c) {
            h.push_back("directory " + c->ServerWorkingDirectory());
         };
         client->OnForwardedMsg = [this](std::string const &source, TQelMsg *msg) {
            heard.push_back("forwarded " + source + " " + std::to_string(msg->msgType));
            // Kept apart from the log, which only notes the sender and the type.
            forwardedBody = msg->Bytes();
         };
         client->OnClientListUpdate = [&h](TQelSocketIPCClient *c) {
            std::string names;
            for(std::string const &name: c->RegisteredClients())
               names += " " + name;
            h.push_back("list" + names);
         };
         client->OnDisconnected = [&h](std::uint32_t code, std::string const &reason) {
            h.push_back("disconnected " + std::to_string(code) + " " + reason);
         };
         client->OnForwardedMessageAck = [&h](std::int32_t tranNo, std::int32_t code) {
            h.push_back("ack " + std::to_string(tranNo) + " " + std::to_string(code));
         };
         client->OnError = [&h](std::uint32_t code, std::string const &reason) {
            h.push_back("error " + std::to_string(code) + " " + reason);
         };
         client->OnThemeChanged = [&h](std::string const &name) { h.push_back("theme " + name); };
      }

      // Registered as "Plotwell" with a launcher that answers so.
      void Register(Registration registration = {})
      {
         // The launcher comes first because its port is needed for the client. An existing client
         // is kept, so a test may prepare one before calling this.
         StartLauncher(std::move(registration));
         if(!client)
            MakeClient();
         client->SetClientName("Plotwell");
         client->SetIpPort(launcher->get_port());
         client->SetActive(true);
         // Waits for the first event, whichever it is, and then insists on the answer to the
         // registration. The log must therefore be empty on entry, or the wait ends at once on an
         // old entry. It is cleared afterwards so that tests count from their own first event.
         ASSERT_TRUE(Pump([&] { return !heard.empty(); }));
         ASSERT_EQ(heard.back().rfind("directory", 0), 0u) << heard.back();
         heard.clear();
      }

      // The bodies the launcher received for one message type, in order of arrival and without
      // their headers.
      std::vector<Bytes> BodiesOf(std::uint32_t type) const
      {
         std::vector<Bytes> rtn;
         for(auto const &record: launcher->received_of_type(type))
            rtn.push_back(record.message.body);
         return rtn;
      }

      // The count is a total since the launcher started, not an increase; a caller that expects
      // one more passes the earlier number plus one.
      bool Received(std::uint32_t type, std::size_t count = 1)
      {
         return Pump([&] { return launcher->received_of_type(type).size() >= count; });
      }

      // Satisfied by at least that many events, so tests compare the full log afterwards to notice
      // any surplus.
      bool HeardCount(std::size_t count)
      {
         return Pump([&] { return heard.size() >= count; });
      }

      // A restore order for an application the launcher need not know: once
      // it arrives, everything the client sent before it has.
      void Probe()
      {
         // Counts first, so the probe works repeatedly in one test. It is the means of showing
         // that something was not sent: the link keeps its order, so an unwanted message would
         // have arrived ahead of the probe.
         std::size_t const before = launcher->received_of_type(1519).size();
         client->RestoreClient("probe");
         ASSERT_TRUE(Received(1519, before + 1));
      }

      // Needs a client that is registered at the moment, since the optional is read without a
      // check.
      std::uint32_t Session() const { return launcher->registered()->session; }

      // Values unlike the client's defaults, so that a field not taken over shows. The mode 0x0301
      // is read back as 1, its low byte.
      static launchersim::RecordContents RecordOf(std::uint16_t port)
      {
         launchersim::RecordContents contents;
         contents.working_directory = "/rec/work";
         contents.host = "rec.host";
         contents.server_port = 7000;
         contents.launcher_port = port;
         contents.application_directory = "/rec/apps";
         contents.mode = 0x0301;
         return contents;
      }
   };

   // Supplies the ending of each test's name, so a failure tells which way of serving it happened
   // with.
   std::string ServingMode(::testing::TestParamInfo<bool> const &info)
   {
      return info.param ? "OnThePump" : "OnItsThread";
   }
}

TEST_P(IPCClientTest, WithoutARecordTheDefaultsStand)
{
   MakeClient();
   EXPECT_EQ(client->IpPort(), 8005);
   EXPECT_EQ(client->HostIp(), "Localhost");
   EXPECT_EQ(client->HostPort(), 6789);
   EXPECT_EQ(client->ClientName(), "Client");
   EXPECT_FALSE(client->IPCServerActive());
   EXPECT_FALSE(client->Active());
   EXPECT_TRUE(client->AutoCloseResponse());
   EXPECT_EQ(client->OperationMode(), 0);
   // Resetting goes back to the record and not to the values a new client starts with: without a
   // record the port becomes 0, not 8005.
   client->ResetSettings();
   EXPECT_EQ(client->IpPort(), 0) << "the record's default";
}

TEST_P(IPCClientTest, TheLaunchersRecordGivesPortHostAndDirectories)
{
   StartLauncher();
   // Must exist before the client is made, and needs the launcher's port, which fixes the order of
   // these three steps.
   launchersim::Record const record(RecordOf(launcher->get_port()));
   MakeClient();
   EXPECT_TRUE(client->IPCServerActive());
   EXPECT_EQ(client->IpPort(), launcher->get_port());
   EXPECT_EQ(client->HostIp(), "rec.host");
   EXPECT_EQ(client->HostPort(), 7000);
   EXPECT_EQ(client->ServerWorkingDirectory(), "/rec/work");
   EXPECT_EQ(client->ApplicationDirectory(), "/rec/apps");
   EXPECT_EQ(client->OperationMode(), 1);
   // Sets a wrong port so that the reset has something to put right.
   client->SetIpPort(1);
   client->ResetSettings();
   EXPECT_EQ(client->IpPort(), launcher->get_port());
}

TEST_P(IPCClientTest, ActiveRegistersByNameAndTheProgramsFullPath)
{
   Register();
   auto const registered = launcher->registered();
   ASSERT_TRUE(registered.has_value());
   EXPECT_EQ(registered->name, "Plotwell");
   ASSERT_TRUE(registered->path.has_value());
   std::filesystem::path const path(*registered->path);
   // The client sends the full path of the running program, which is this test binary; the checks
   // avoid fixing the folder it was built in.
   EXPECT_TRUE(path.is_absolute()) << *registered->path;
   EXPECT_EQ(path.filename(), "plotwell_runtime_tests");
   EXPECT_TRUE(std::filesystem::is_regular_file(path));
   EXPECT_TRUE(client->Registered());
   EXPECT_TRUE(client->Active());

   client->SetActive(false);
   EXPECT_FALSE(client->Registered());
   EXPECT_EQ(client->SockConnection(), nullptr);
   // On the client's side the deactivation is complete when the call returns, but the launcher
   // learns of it through the link and has to be waited for.
   EXPECT_TRUE(Pump([&] { return !launcher->registered().has_value(); })) << "the session's close reached it";
}

TEST_P(IPCClientTest, TheRegistrationAnswerTakesWhatItCarries)
{
   struct Case
   {
      char const *what;
      bool accept;
      bool tail;
      // Absent means the answer carries no application directory, and the one from the record
      // stays.
      std::optional<std::string> applications;
      // host, port, user, password, mode, application directory after it
      std::string expected;
   };
   // Where user and password are empty, the joined text shows three blanks in a row before the
   // mode. The tail's mode 0x0103 comes out as 3, again the low byte.
   std::vector<Case> const cases{
      {"no tail: as they were", true, false, std::nullopt, "rec.host 7000   1 /rec/apps"},
      {"refused", false, false, std::nullopt, "rec.host 7000   1 /rec/apps"},
      {"a tail", true, true, std::nullopt, "10.1.2.3 6800 user secret 3 /rec/apps"},
      {"a tail and the applications", true, true, "/apps", "10.1.2.3 6800 user secret 3 /apps"},
   };
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.what);
      // The previous case left its entries, and the wait below counts from an empty log.
      heard.clear();
      Registration registration;
      registration.accept = c.accept;
      registration.working_directory = "/w";
      if(c.tail)
         registration.tail = launchersim::RegistrationTail{
            "10.1.2.3", 6800, Qel::StrUni("user"), Qel::StrUni("secret"), 0x0103, c.applications};
      StartLauncher(registration);
      // Gives the client known values beforehand, so a case without a tail can show that they were
      // left alone.
      launchersim::Record const record(RecordOf(launcher->get_port()));
      MakeClient();
      client->SetActive(true);
      ASSERT_TRUE(HeardCount(1));
      // A refusal raises the same event as an acceptance, but with an empty directory; the "/w"
      // set for the launcher does not reach the client.
      EXPECT_EQ(heard, (Heard{c.accept ? "directory /w" : "directory "}));
      EXPECT_EQ(client->Registered(), c.accept);
      EXPECT_EQ(client->HostIp() + " " + std::to_string(client->HostPort()) + " " + Utf8(client->UserName()) + " "
            + Utf8(client->Password()) + " " + std::to_string(client->OperationMode()) + " "
            + client->ApplicationDirectory(),
         c.expected);
      client.reset();
      launcher.reset();
   }
}

TEST_P(IPCClientTest, TheListOfApplicationsIsAsked250MsAfterTheRegistrationAnswer)
{
   for(bool const accept: {true, false})
   {
      SCOPED_TRACE(accept ? "accepted" : "refused");
      Registration registration;
      registration.accept = accept;
      heard.clear();
      StartLauncher(registration);
      MakeClient();
      client->SetClientName("Plotwell");
      client->SetIpPort(launcher->get_port());
      client->SetActive(true);
      ASSERT_TRUE(HeardCount(1));
      // The answer to the registration starts a one-shot timer, accepted or not. It is the single
      // one waiting.
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
      // Time here moves only by hand: 249 ms leave the timer waiting, and the 250th makes it due
      // in the next timer pass.
      clock.advance(249);
      TimerPass();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u) << "not yet";
      clock.advance(1);
      TimerPass();
      EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 0u);
      ASSERT_TRUE(Received(1509));
      // The request for the list carries no body.
      EXPECT_EQ(BodiesOf(1509), std::vector<Bytes>{Bytes{}});
      ASSERT_TRUE(HeardCount(2));
      // A refused client asks for the list all the same and is told of no applications, since it
      // was not entered itself.
      EXPECT_EQ(heard[1], accept ? "list Plotwell" : "list");
      client.reset();
      launcher.reset();
   }
}

TEST_P(IPCClientTest, WindowOrdersCallTheirEventAndAreAcknowledged)
{
   struct Case
   {
      std::uint32_t order;
      char const *event;
   };
   Register();
   // 0x00000100 hides just as 0 does, its low byte being 0.
   for(Case const c: {Case{0, "hide"}, Case{0x00000100, "hide"}, Case{1, "restore"}, Case{2, "show"}})
   {
      heard.clear();
      // Acknowledgements add up over the cases, so each one waits for one more than there were.
      std::size_t const acks = BodiesOf(1504).size();
      ASSERT_TRUE(launcher->send_order(c.order));
      ASSERT_TRUE(Received(1504, acks + 1)) << c.order;
      EXPECT_EQ(heard, (Heard{c.event})) << c.order;
      // True is sent as the byte FF, and false, further down, as 00.
      EXPECT_EQ(BodiesOf(1504).back(), (Bytes{0xFF})) << "the flag the handler left";
   }

   // An order of no known state, and one whose event is not bound, go
   // unanswered: only the show after them is.
   heard.clear();
   client->OnHide = nullptr;
   std::size_t const acks = BodiesOf(1504).size();
   ASSERT_TRUE(launcher->send_order(3));
   ASSERT_TRUE(launcher->send_order(0));
   ASSERT_TRUE(launcher->send_order(2));
   ASSERT_TRUE(Received(1504, acks + 1));
   // The wait above ends with the first acknowledgement it sees. The probe makes sure that none
   // for the two ignored orders is still on its way before they are counted.
   Probe();
   EXPECT_EQ(heard, (Heard{"show"}));
   EXPECT_EQ(BodiesOf(1504).size(), acks + 1);

   // The handler's answer is what goes.
   client->OnShow = [](bool &success) { success = false; };
   ASSERT_TRUE(launcher->send_order(2));
   ASSERT_TRUE(Received(1504, acks + 2));
   // The handler set the flag to false, and that value is what the launcher gets.
   EXPECT_EQ(BodiesOf(1504).back(), (Bytes{0x00}));
}

TEST_P(IPCClientTest, ACloseOrderIsAcknowledgedAskedCarriedOutAndAnswered)
{
   // One close order and what should follow: the events in order and the bodies of the answers
   // sent back.
   struct Case
   {
      char const *what;
      bool autoResponse;
      std::optional<TIPCCloseResponse> query;   // none: OnCloseQuery not bound
      Heard expected;
      std::vector<Bytes> responses;
   };
   // With a query bound, the client first raises restore, then asks, and closes only on crOk. The
   // answer to the launcher depends on the automatic response: its last byte is 0 for closing and
   // 2 for a cancel, and with the response switched off nothing is sent.
   std::vector<Case> const cases{
      {"no query, no automatic answer", false, std::nullopt, {"close"}, {}},
      {"no query, automatic answer", true, std::nullopt, {"close"}, {Bytes{0, 0, 0, 0}}},
      {"cancelled", true, crCancel, {"restore", "query", "closing"}, {Bytes{0, 0, 0, 2}}},
      {"cannot close", false, crCannotClose, {"restore", "query", "closing"}, {}},
      {"may close", true, crOk, {"restore", "query", "closing", "close"}, {Bytes{0, 0, 0, 0}}},
   };
   for(Case const &c: cases)
   {
      SCOPED_TRACE(c.what);
      // Register waits for a log that is not empty, so entries of the case before would end that
      // wait too early.
      heard.clear();
      Register();
      client->SetAutoCloseResponse(c.autoResponse);
      if(c.query)
         client->OnCloseQuery = [this, answer = *c.query](TIPCCloseResponse &response) {
            heard.push_back("query");
            // Notes whether the client counts as closing while the question is being asked; the
            // check after the probe shows that this ends whatever the answer was.
            if(client->Closing())
               heard.push_back("closing");
            response = answer;
         };
      ASSERT_TRUE(launcher->request_close());
      // The acknowledgement with an empty body goes out in all five cases, including those in
      // which the window stays open.
      ASSERT_TRUE(Received(1521));
      EXPECT_EQ(BodiesOf(1521), std::vector<Bytes>{Bytes{}});
      Probe();
      EXPECT_EQ(heard, c.expected);
      EXPECT_EQ(BodiesOf(1506), c.responses);
      EXPECT_FALSE(client->Closing());
      // Each case needs a fresh client, as a query handler bound in one would still be there in
      // the next.
      client.reset();
      launcher.reset();
   }
}

TEST_P(IPCClientTest, ForwardedMessagesBothWays)
{
   Register();
   TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(77));
   msg->appendAsciiString("payload");
   client->SendClientMessage("Other", msg.get());
   // The same message goes out a second time, to show that sending does not use it up and that the
   // number in front of the payload rises from 1 to 2.
   client->SendClientMessage("Other", msg.get());
   ASSERT_TRUE(Received(1515, 2));
   Bytes const payload = ByteWriter().text("payload").take();
   // A forwarded body is the receiver's name, the running number and the payload. The type 77 is
   // not part of it.
   EXPECT_EQ(BodiesOf(1515), (std::vector<Bytes>{ByteWriter().text("Other").u4(1).raw(payload).take(),
                                ByteWriter().text("Other").u4(2).raw(payload).take()}));
   EXPECT_EQ(msg->msgType, 77) << "the caller's message stays";

   ASSERT_TRUE(launcher->forward("Sender", 41, 4, Launcher::file_payload("a.dat")));
   ASSERT_TRUE(Received(1518));
   // The acknowledgement returns the number 41 that the launcher gave this message.
   EXPECT_EQ(BodiesOf(1518), std::vector<Bytes>{ByteWriter().u4(41).take()});
   ASSERT_TRUE(HeardCount(1));
   EXPECT_EQ(heard, (Heard{"forwarded Sender 1516"}));
   // The sender's name and the number 41 are taken off before the handler sees the message. The 4
   // that follows still belongs to what it gets.
   EXPECT_EQ(forwardedBody, ByteWriter().u4(4).raw(Launcher::file_payload("a.dat")).take()) << "the rest of the body";

   ASSERT_TRUE(launcher->acknowledge_forward(2, 0xFFFFFFFF));
   ASSERT_TRUE(launcher->use_style("Carbon"));
   ASSERT_TRUE(HeardCount(3));
   // The code FFFFFFFF is reported as a signed number, hence -1.
   EXPECT_EQ(heard, (Heard{"forwarded Sender 1516", "ack 2 -1", "theme Carbon"}));
   EXPECT_EQ(client->StyleName(), "Carbon");
}

TEST_P(IPCClientTest, BroadcastGoesToEveryRegisteredApplication)
{
   Register();
   // The broadcast goes to the names on the client's list, so the list has to be fetched first,
   // which happens 250 ms after registration.
   clock.advance(250);
   TimerPass();
   ASSERT_TRUE(HeardCount(1));
   ASSERT_EQ(client->RegisteredClients(), std::vector<std::string>{"Plotwell"});
   TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(5));
   msg->appendByte(9);
   client->BroadcastClientMessage(msg.get());
   ASSERT_TRUE(Received(1515));
   // The list holds just this client, so exactly one message goes out, addressed to itself and
   // numbered 1.
   EXPECT_EQ(BodiesOf(1515), std::vector<Bytes>{ByteWriter().text("Plotwell").u4(1).u1(9).take()});
}

TEST_P(IPCClientTest, RejectedAndUnknownMessagesAreErrors)
{
   Register();
   // Two ways to an error event: the launcher's rejection, type 4, is reported with code 1, and a
   // message of a type the client does not handle with code 0. Neither ends the session.
   launcher->send_message(Session(), 4, ByteWriter().u4(1).u4(0).u4(0).u4(1599).take());
   launcher->send_message(Session(), 1599, ByteWriter().u4(1).take());
   ASSERT_TRUE(HeardCount(2));
   EXPECT_EQ(heard, (Heard{"error 1 unsupported message type", "error 0 Message not handled"}));
   EXPECT_TRUE(client->Active());
}

TEST_P(IPCClientTest, NoLauncherListeningDisconnectsWith8AndDeactivates)
{
   MakeClient();
   client->SetIpPort(ClosedPort());
   client->SetActive(true);
   // Waits for the deactivation and not for the event, because the event comes first and the
   // client turns inactive only when a later message to itself is delivered.
   ASSERT_TRUE(Pump([&] { return !client->Active(); }));
   EXPECT_EQ(heard, (Heard{"disconnected 8 Connect Failed"}));
   EXPECT_EQ(client->SockConnection(), nullptr);
}

TEST_P(IPCClientTest, AClientFreedWhileItsClosedReportIsOnItsWayLeavesNothingBehind)
{
   MakeClient();
   client->SetIpPort(ClosedPort());
   client->SetActive(true);
   // Pumping stops as soon as the event is heard, which is the moment between the event and the
   // client's own queued report. The next check confirms that the report is still in the queue
   // when the client is freed.
   ASSERT_TRUE(HeardCount(1));
   EXPECT_EQ(heard, (Heard{"disconnected 8 Connect Failed"}));
   ASSERT_EQ(QelAsynchronousRouter()->Queued(), 1u) << "the report to itself waits";
   client.reset();
   // The router passes the report over; the client freed it (the sanitizer's
   // leak check shows the fault).
   EXPECT_TRUE(Pump([] { return QelAsynchronousRouter()->Queued() == 0; }));
}

TEST_P(IPCClientTest, AfterTheLauncherDroppedTheLinkTheClientStaysActiveAndReconnects)
{
   Register();
   launcher->drop_connection();
   ASSERT_TRUE(HeardCount(1));
   EXPECT_EQ(heard, (Heard{"disconnected 3 Server object was deleted or shut down."}));
   // Gives pending work a chance to run before the client is seen to be still active. This differs
   // from a failed connection, after which it turns itself off.
   TimerPass();
   EXPECT_TRUE(client->Active());
   // Sending without a session is reported, not lost silently.
   client->RestoreClient("x");
   ASSERT_TRUE(HeardCount(2));
   EXPECT_EQ(heard[1], "disconnected 4 Session is not open");

   heard.clear();
   // The client still counts as active after the loss, so it is switched off before being switched
   // on again to open a new connection.
   client->SetActive(false);
   client->SetActive(true);
   ASSERT_TRUE(HeardCount(1));
   // A default registration has no working directory, so nothing follows the word; the event
   // itself shows that the registration went through again.
   EXPECT_EQ(heard, (Heard{"directory "}));
   EXPECT_EQ(launcher->accepted_connections(), 2u);
}

// Runs each test of the fixture twice, once per way of serving the launcher.
INSTANTIATE_TEST_SUITE_P(Launcher, IPCClientTest, ::testing::Values(false, true), ServingMode);

TEST(IPCClient, LaunchedAsClientWhenThePortVariableHoldsAnything)
{
   struct Case
   {
      char const *value;   // none: unset
      bool launched;
   };
   // A variable that is set but empty counts like one that is missing, and "x" counts as launched,
   // so the content is not read as a port here.
   for(Case const c: {Case{nullptr, false}, Case{"", false}, Case{"8005", true}, Case{"x", true}})
   {
      // Made anew for each case, so one value is undone before the next is set.
      testsupport::EnvGuard guard(TQelSocketIPCClient::PortVariable, c.value);
      EXPECT_EQ(TQelSocketIPCClient::LaunchedAsClient(), c.launched) << (c.value ? c.value : "unset");
   }
}
