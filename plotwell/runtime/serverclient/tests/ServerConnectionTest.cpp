// The connection components and their shared controller without a server:
// settings, who may change them, observers; and the server version's
// reading and order.
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/runtime/serverclient/TServerConnection.h"
#include "plotwell/runtime/serverclient/TServerVersion.h"

#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/TraceChannels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::chrono_literals;

namespace
{
   struct VersionCase
   {
      char const *text;
      TServerVersion parts;
   };

   class ServerVersionReading: public ::testing::TestWithParam<VersionCase>
   {
   };

   // Compares all four parts at once against the table below.
   TEST_P(ServerVersionReading, ReadsTheParts)
   {
      EXPECT_EQ(TServerVersion::FromText(GetParam().text), GetParam().parts);
   }

   INSTANTIATE_TEST_SUITE_P(Texts, ServerVersionReading,
      ::testing::Values(VersionCase{"1.3.13.1", {1, 3, 13, 1}}, VersionCase{"1.3", {1, 3, 3, 3}},
         VersionCase{"3", {3, 3, 3, 3}}, VersionCase{"1.3.12.20", {1, 3, 12, 20}}, VersionCase{"", {0, 0, 0, 0}},
         VersionCase{"1.x.5.2", {1, 0, 5, 2}}, VersionCase{"1..2", {1, 0, 2, 2}},
         VersionCase{"1.2.3.4.5", {1, 2, 3, 4}}, VersionCase{"99999999999.1.1.1", {0xFFFFFFFFu, 1, 1, 1}}));

   TEST(ServerVersion, ValuePacksFourBitsAPart)
   {
      EXPECT_EQ((TServerVersion{1, 3, 13, 1}).value(), 0x13D1u);
      EXPECT_EQ((TServerVersion{1, 3, 12, 20}).value(), 0x13D4u);
      EXPECT_EQ((TServerVersion{1, 3, 6, 16}).ToText(), "1.3.6.16");
   }

   TEST(ServerVersion, ComparesPartByPart)
   {
      struct Case
      {
         TServerVersion a, b;
         bool less;
      };
      // The packed values of the first two order the other way round.
      Case const cases[] = {
         {{1, 3, 12, 20}, {1, 3, 13, 1}, true},
         {{1, 3, 13, 1}, {1, 3, 16, 0}, true},
         {{1, 3, 6, 15}, {1, 3, 6, 16}, true},
         {{1, 3, 6, 16}, {1, 3, 6, 16}, false},
         {{2, 0, 0, 0}, {1, 15, 15, 15}, false},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.a.ToText() + " " + c.b.ToText());
         // Asks the question both ways round, so < and > have to agree; for equal versions both
         // must be false.
         EXPECT_EQ(c.a < c.b, c.less);
         EXPECT_EQ(c.b > c.a, c.less);
      }
   }

   // An observer that writes down what it hears.
   struct Hearing: TStaticInterfacedObject, iObserver
   {
      TMessageSet set;
      std::vector<std::pair<std::uint32_t, TObserverTag>> heard;

      explicit Hearing(TMessageSet s): set(s) {}
      // Keeps the message number and tag in order of arrival and ignores the sender.
      void ObserverNotify(TObject *, std::uint32_t msg, TObserverTag tag) override { heard.emplace_back(msg, tag); }
      TMessageSet GetSubscribedMessages() override { return set; }
   };

   struct ServerConnectionTest: testsupport::plotwell::MessageServicesFixture
   {
   };

   TEST_F(ServerConnectionTest, Defaults)
   {
      TServerConnection const c;
      EXPECT_TRUE(c.Controlling());
      EXPECT_EQ(c.Host(), "Localhost");
      EXPECT_EQ(c.Port(), 6789);
      EXPECT_EQ(c.MinimumServerVersion(), (TServerVersion{1, 3, 6, 16}));
      EXPECT_FALSE(c.EnforceMinimumServerVersion());
      EXPECT_FALSE(c.AutoReconnect());
      EXPECT_EQ(c.AutoReconnectInterval(), 30000u);
      EXPECT_FALSE(c.AutoLogin());
      EXPECT_EQ(c.AutoLoginInterval(), 15000u);
      EXPECT_FALSE(c.UseLoopbackConnection());
      EXPECT_EQ(c.DLLFilename(), "libivralib3d.so");
      EXPECT_EQ(c.ConnectionStatus(), scNotYetConnected);
      EXPECT_FALSE(c.Connected());
      EXPECT_FALSE(c.Paused());
      EXPECT_EQ(c.ServerProxy(), nullptr);
   }

   // Components share one controller, and the first one created controls it. Setters called on
   // another component are ignored without an error, while its getters show the shared values.
   TEST_F(ServerConnectionTest, OnlyTheFirstComponentControls)
   {
      auto first = std::make_unique<TServerConnection>();
      TServerConnection second;
      EXPECT_TRUE(first->Controlling());
      EXPECT_FALSE(second.Controlling());
      EXPECT_EQ(second.ReferenceCount(), 2);
      EXPECT_EQ(first->Controller(), second.Controller());

      second.SetHost("elsewhere");
      second.SetPort(1);
      second.SetUsername("u");
      second.SetAutoReconnect(true);
      second.SetUseLoopbackConnection(true);
      EXPECT_EQ(first->Host(), "Localhost");
      EXPECT_EQ(first->Port(), 6789);
      EXPECT_EQ(first->Username(), "");
      EXPECT_FALSE(first->AutoReconnect());
      EXPECT_FALSE(first->UseLoopbackConnection());
      // These two any component may set.
      second.SetEnforceMinimumServerVersion(true);
      second.SetMinimumServerVersion({1, 4, 0, 0});
      EXPECT_TRUE(first->EnforceMinimumServerVersion());
      EXPECT_EQ(first->MinimumServerVersion(), (TServerVersion{1, 4, 0, 0}));

      // The brackets around an IPv6 address are taken off when it is stored. Reading it through
      // the second component shows that the setting is shared.
      first->SetHost("[::1]");
      EXPECT_EQ(second.Host(), "::1");
      // Control does not pass on: the second component keeps the controller alive but still does
      // not control it.
      first.reset();
      EXPECT_EQ(second.ReferenceCount(), 1);
      EXPECT_FALSE(second.Controlling());
   }

   // The inner block ends the only component, and the shared instance goes with it. The next
   // component therefore starts with a new controller and controls it.
   TEST_F(ServerConnectionTest, TheControllerGoesWithTheLastComponent)
   {
      {
         TServerConnection c;
         EXPECT_EQ(TServerController::Instance(), c.Controller());
      }
      EXPECT_EQ(TServerController::Instance(), nullptr);
      TServerConnection again;
      EXPECT_TRUE(again.Controlling());
   }

   TEST_F(ServerConnectionTest, SubscribingTellsTheStatusAtOnce)
   {
      TServerConnection c;
      // The observers subscribe to message 45, to 44 and to nothing, yet each is told the status
      // as message 45 on subscribing and again on request.
      for(TMessageSet set: {TMessageSet{45}, TMessageSet{44}, TMessageSet{}})
      {
         Hearing observer(set);
         c.Subscribe(&observer);
         ASSERT_EQ(observer.heard.size(), 1u);
         EXPECT_EQ(observer.heard[0], (std::pair<std::uint32_t, TObserverTag>{45, scNotYetConnected}));
         c.PromptConnectionStatus(&observer);
         EXPECT_EQ(observer.heard.size(), 2u);
         // The observer ends with this round, so it has to be taken off the list first.
         c.UnSubscribe(&observer);
      }
   }

   TEST_F(ServerConnectionTest, AutoReconnectIsTraced)
   {
      testsupport::plotwell::TraceChannels channels;
      TTraceListener trace("trace");
      // Without a working listener the list of lines would just be empty, so the test stops here
      // with the real cause.
      ASSERT_TRUE(trace.Listening());
      TServerConnection c;
      TServerConnection other;
      c.SetAutoReconnect(true);
      c.SetAutoReconnect(false);
      other.SetAutoReconnect(true);
      std::vector<std::string> lines;
      // A wait of 0 ms takes what has already arrived and ends at the first empty answer. The call
      // through the second component leaves no line, as it does not control.
      while(auto line = trace.Receive(0ms))
         lines.push_back(*line);
      EXPECT_EQ(lines, (std::vector<std::string>{"AutoReconnect = True", "AutoReconnect = False"}));
   }
}
