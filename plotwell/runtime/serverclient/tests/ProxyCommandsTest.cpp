/*
 * Checks what TQelTdwlProxy puts on the connection for each command in one shared table, and what
 * it does when there is no session to send on. The table pairs a call with its message type and
 * exact body bytes; one test runs it over an open session and compares what the fake link
 * recorded, another runs it without a session and compares the reports collected by the fixture.
 * Two further tests cover a proxy cloned from another. A new row in the table is thereby tested
 * both ways.
 */
#include "plotwell/runtime/serverclient/TQelTdwlProxy.h"
#include "plotwell/runtime/serverclient/TdwlMsgType.h"

#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelStream.h"

#include "testsupport/plotwell/FakeQelConnection.h"

#include "ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using serverclient_tests::Body;
using testsupport::plotwell::FakeQelLink;

namespace
{
   using P = TQelTdwlProxy;
   namespace T = TdwlMsgType;
   using Sent = FakeQelLink::Sent;

   // Adds a record of session-closed reports to the base fixture, which supplies the proxy, router
   // and link used below. GoogleTest builds a new fixture for each test, so the record starts
   // empty.
   struct ProxyCommandsTest: serverclient_tests::ProxyFixture
   {
      // One entry for each report, the code and the text joined by a space: code 4 with "Session
      // is not open" becomes "4 Session is not open".
      std::vector<std::string> closed;

      ProxyCommandsTest()
      {
         // Set on the fixture's proxy alone, so reports of other proxies in a test don't land in
         // the record. The handler keeps a pointer to the fixture and must not be called once the
         // record is gone.
         proxy.OnSessionClosedNotification = [this](std::int32_t code, std::string const &text) {
            closed.push_back(std::to_string(code) + " " + text);
         };
      }
   };

   // One call and the message it must produce. The same row serves with and without a session, so
   // it must not depend on either.
   struct CommandCase
   {
      // Shown when a row fails. Rows that send the same command with other arguments add a few
      // words to tell them apart.
      char const *name;
      // Takes the proxy as an argument instead of capturing one, so the table can outlive each
      // test's proxy.
      std::function<void(P &)> send;
      std::int32_t type;
      // The whole expected body, number by number. A text is a four-byte count followed by its
      // characters: u"ab" goes out as 0, 0, 0, 2, 0, 'a', 0, 'b', so the count is of 16-bit units
      // and not of bytes. Some rows spell the bytes out raw, which keeps a mistake in the helper
      // from hiding the same mistake in the proxy.
      Body body;
   };

   // Returns a reference to a static table, built on the first call and used again by the later
   // test.
   std::vector<CommandCase> const &Commands()
   {
      // Static because the lambda for SetSettingsCmd uses it without capturing it, and may run
      // after this function has returned; an ordinary local could be neither used that way nor
      // still exist by then.
      static TQelStream const settings = [] {
         // Gives nine bytes: A1 B2 C3 D4, then the text's count 0, 0, 0, 1 and the 'x'. The row
         // for SetSettingsCmd expects them after the transaction number, with no length of their
         // own in front.
         TQelStream s;
         s.appendUInt4(0xA1B2C3D4);
         s.appendAsciiString("x");
         return s;   // position at the end: the whole stream goes all the same
      }();
      // The four bytes of 0x01020304 all differ, so a wrong byte order shows. Other rows give
      // neighbouring fields different values, so swapped fields show too. The signed -2 of
      // AddLogMessageCmd fills eight bytes, FF up to a final FE. For CreateBackupFileCmd a CR LF
      // is one line break and a lone CR another, so "a\r\n\rb" gives "a", an empty name and "b",
      // while the break ending "a\nb\n" adds no third name.
      static std::vector<CommandCase> const cases = {
         {"LogAdviseContinueCmd", [](P &p) { p.LogAdviseContinueCmd(0x01020304); }, T::LogAdviseContinueCmd, Body().u4(0x01020304)},
         {"LogAdviseStopCmd", [](P &p) { p.LogAdviseStopCmd(0x01020304); }, T::LogAdviseStopCmd, Body().u4(0x01020304)},
         {"ModemEnumerateCmd", [](P &p) { p.ModemEnumerateCmd(0x01020304); }, T::ModemEnumerateCmd, Body().u4(0x01020304)},
         {"GetServerClockCmd", [](P &p) { p.GetServerClockCmd(0x01020304); }, T::GetServerClockCmd, Body().u4(0x01020304)},
         {"DataBrokersEnumerateCmd", [](P &p) { p.DataBrokersEnumerateCmd(0x01020304); }, T::DataBrokersEnumerateCmd, Body().u4(0x01020304)},
         {"DataBrokersEnumerateStopCmd", [](P &p) { p.DataBrokersEnumerateStopCmd(0x01020304); }, T::DataBrokersEnumerateStopCmd, Body().u4(0x01020304)},
         {"DescribeDeviceRelationsCmd", [](P &p) { p.DescribeDeviceRelationsCmd(0x01020304); }, T::DescribeDeviceRelationsCmd, Body().u4(0x01020304)},
         {"EnumerateTAPILinesStartCmd", [](P &p) { p.EnumerateTAPILinesStartCmd(0x01020304); }, T::EnumerateTAPILinesStartCmd, Body().u4(0x01020304)},
         {"EnumerateTAPILinesStopCmd", [](P &p) { p.EnumerateTAPILinesStopCmd(0x01020304); }, T::EnumerateTAPILinesStopCmd, Body().u4(0x01020304)},
         {"EnumerateCountriesCmd", [](P &p) { p.EnumerateCountriesCmd(0x01020304); }, T::EnumerateCountriesCmd, Body().u4(0x01020304)},
         {"BatchModeStartCmd", [](P &p) { p.BatchModeStartCmd(0x01020304); }, T::BatchModeStartCmd, Body().u4(0x01020304)},
         {"BatchModeStopCmd", [](P &p) { p.BatchModeStopCmd(0x01020304); }, T::BatchModeStopCmd, Body().u4(0x01020304)},
         {"GetCurrentLocaleCmd", [](P &p) { p.GetCurrentLocaleCmd(0x01020304); }, T::GetCurrentLocaleCmd, Body().u4(0x01020304)},
         {"EnumerateZarvelRoutersStartCmd", [](P &p) { p.EnumerateZarvelRoutersStartCmd(0x01020304); }, T::EnumerateZarvelRoutersStartCmd, Body().u4(0x01020304)},
         {"EnumerateZarvelRoutersStopCmd", [](P &p) { p.EnumerateZarvelRoutersStopCmd(0x01020304); }, T::EnumerateZarvelRoutersStopCmd, Body().u4(0x01020304)},
         {"EnumerateZarvelRouterNamesStartCommand", [](P &p) { p.EnumerateZarvelRouterNamesStartCommand(0x01020304); }, T::EnumerateZarvelRouterNamesStartCommand, Body().u4(0x01020304)},
         {"EnumerateZarvelRouterNamesStopCommand", [](P &p) { p.EnumerateZarvelRouterNamesStopCommand(0x01020304); }, T::EnumerateZarvelRouterNamesStopCommand, Body().u4(0x01020304)},
         {"LockNetworkStartCmd", [](P &p) { p.LockNetworkStartCmd(0x01020304); }, T::LockNetworkStartCmd, Body().u4(0x01020304)},
         {"LockNetworkStopCmd", [](P &p) { p.LockNetworkStopCmd(0x01020304); }, T::LockNetworkStopCmd, Body().u4(0x01020304)},
         {"ListDiscsCmd", [](P &p) { p.ListDiscsCmd(0x01020304); }, T::ListDiscsCmd, Body().u4(0x01020304)},
         {"DescribeDeviceRelationsExCmd", [](P &p) { p.DescribeDeviceRelationsExCmd(0x01020304); }, T::DescribeDeviceRelationsExCmd, Body().u4(0x01020304)},
         {"ClearLogFilesCmd", [](P &p) { p.ClearLogFilesCmd(0x01020304); }, T::ClearLogFilesCmd, Body().u4(0x01020304)},
         {"MonitorOperationsStartCmd", [](P &p) { p.MonitorOperationsStartCmd(0x01020304); }, T::MonitorOperationsStartCmd, Body().u4(0x01020304)},
         {"MonitorOperationsStopCmd", [](P &p) { p.MonitorOperationsStopCmd(0x01020304); }, T::MonitorOperationsStopCmd, Body().u4(0x01020304)},
         {"MonitorPooledResourcesStartCmd", [](P &p) { p.MonitorPooledResourcesStartCmd(0x01020304); }, T::MonitorPooledResourcesStartCmd, Body().u4(0x01020304)},
         {"MonitorPooledResourcesStopCmd", [](P &p) { p.MonitorPooledResourcesStopCmd(0x01020304); }, T::MonitorPooledResourcesStopCmd, Body().u4(0x01020304)},
         {"EnumerateViewsStartCmd", [](P &p) { p.EnumerateViewsStartCmd(0x01020304); }, T::EnumerateViewsStartCmd, Body().u4(0x01020304)},
         {"EnumerateViewsStopCmd", [](P &p) { p.EnumerateViewsStopCmd(0x01020304); }, T::EnumerateViewsStopCmd, Body().u4(0x01020304)},
         {"MonitorViewStopCmd", [](P &p) { p.MonitorViewStopCmd(0x01020304); }, T::MonitorViewStopCmd, Body().u4(0x01020304)},
         {"EnumerateViewMapStopCmd", [](P &p) { p.EnumerateViewMapStopCmd(0x01020304); }, T::EnumerateViewMapStopCmd, Body().u4(0x01020304)},
         {"GetDefaultSettingsCmd", [](P &p) { p.GetDefaultSettingsCmd(0x01020304); }, T::GetDefaultSettingsCmd, Body().u4(0x01020304)},
         {"GetSettingsCmd", [](P &p) { p.GetSettingsCmd(); }, T::GetSettingsCmd, Body()},
         {"SetSettingsCmd", [](P &p) { p.SetSettingsCmd(7, settings); }, T::SetSettingsCmd,
            Body().u4(7).raw({0xA1, 0xB2, 0xC3, 0xD4, 0, 0, 0, 1, 'x'})},
         {"EnumerateNetworkMapCmd", [](P &p) { p.EnumerateNetworkMapCmd(); }, T::EnumerateNetworkMapCmd, Body()},
         {"AddDeviceCmd", [](P &p) { p.AddDeviceCmd(7, 12, u"Root", 3, ldiMarrick, u"CR"); }, T::AddDeviceCmd,
            Body().u4(7).u4(12).utf16(u"Root").u4(3).raw({0, 0, 0, 44}).utf16(u"CR")},
         {"RenameDeviceCmd", [](P &p) { p.RenameDeviceCmd(7, 12, u"old", u"new"); }, T::RenameDeviceCmd,
            Body().u4(7).u4(12).utf16(u"old").utf16(u"new")},
         {"DeleteBranchCmd", [](P &p) { p.DeleteBranchCmd(7, 12, u"dev"); }, T::DeleteBranchCmd,
            Body().u4(7).u4(12).utf16(u"dev")},
         // No transaction number.
         {"OpenDeviceSessionCmd", [](P &p) { p.OpenDeviceSessionCmd(u"ab", 5); }, T::OpenDeviceSessionCmd,
            Body().raw({0, 0, 0, 2, 0, 'a', 0, 'b', 0, 0, 0, 5})},
         {"LogAdviseStartCmd", [](P &p) { p.LogAdviseStartCmd(7, 1, 100, 2, true); }, T::LogAdviseStartCmd,
            Body().u4(7).u4(1).u4(100).u4(2).b(true)},
         {"MoveBranchCmd", [](P &p) { p.MoveBranchCmd(7, 12, u"dev", u"anchor", 9); }, T::MoveBranchCmd,
            Body().u4(7).u4(12).utf16(u"dev").utf16(u"anchor").u4(9)},
         {"LogOnCmd", [](P &p) { p.LogOnCmd(7, u"acct", u"pw", u"client"); }, T::LogOnCmd,
            Body().u4(7).utf16(u"acct").utf16(u"pw").utf16(u"client")},
         {"CloneSessionCmd", [](P &p) { p.CloneSessionCmd(9); }, T::CloneSessionCmd, Body().u4(9)},
         {"CloneSession", [](P &p) { p.CloneSession(9); }, T::CloneSessionCmd, Body().u4(9)},
         {"ModemGetInformationCmd", [](P &p) { p.ModemGetInformationCmd(7, u"m"); }, T::ModemGetInformationCmd,
            Body().u4(7).utf16(u"m")},
         {"ModemChangeCmd", [](P &p) { p.ModemChangeCmd(7, u"m", "ATZ", "AT&F"); }, T::ModemChangeCmd,
            Body().u4(7).utf16(u"m").utf8("ATZ").utf8("AT&F")},
         {"ModemAddCmd", [](P &p) { p.ModemAddCmd(7, u"m", "ATZ", ""); }, T::ModemAddCmd,
            Body().u4(7).utf16(u"m").utf8("ATZ").utf8("")},
         {"ModemDeleteCmd", [](P &p) { p.ModemDeleteCmd(7, u"m"); }, T::ModemDeleteCmd, Body().u4(7).utf16(u"m")},
         {"AddLogMessageCmd", [](P &p) { p.AddLogMessageCmd(7, 2, -2, "h\xC3\xA9"); }, T::AddLogMessageCmd,
            Body().u4(7).u4(2).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}).utf8("h\xC3\xA9")},
         {"OpenDataBrokerSessionCmd", [](P &p) { p.OpenDataBrokerSessionCmd(7, 3, 4); }, T::OpenDataBrokerSessionCmd,
            Body().u4(7).u4(3).u4(4)},
         {"OpenActiveDataBrokerSessionCmd", [](P &p) { p.OpenActiveDataBrokerSessionCmd(7, u"d", 4); },
            T::OpenActiveDataBrokerSessionCmd, Body().u4(7).utf16(u"d").u4(4)},
         {"DescribeDeviceRelationsCmd with slots", [](P &p) { p.DescribeDeviceRelationsCmd(7, true); },
            T::DescribeDeviceRelationsCmd, Body().u4(7).b(true)},
         {"TranslateDialingStringCmd", [](P &p) { p.TranslateDialingStringCmd(7, "line", 44, "01", "234"); },
            T::TranslateDialingStringCmd, Body().u4(7).utf8("line").u4(44).utf8("01").utf8("234")},
         {"OpenZarvelRouterSessionCmd", [](P &p) { p.OpenZarvelRouterSessionCmd(7, 0x0102, 4); },
            T::OpenZarvelRouterSessionCmd, Body().u4(7).raw({1, 2}).u4(4)},
         // An empty list sends only the transaction number.
         {"ListDeviceDefaultSettingsCmd empty", [](P &p) { p.ListDeviceDefaultSettingsCmd(7, {}); },
            T::ListDeviceDefaultSettingsCmd, Body().raw({0, 0, 0, 7})},
         {"ListDeviceDefaultSettingsCmd", [](P &p) { p.ListDeviceDefaultSettingsCmd(7, {8, 44}); },
            T::ListDeviceDefaultSettingsCmd, Body().u4(7).u4(2).u4(8).u4(44)},
         {"OpenSecuritySessionCmd", [](P &p) { p.OpenSecuritySessionCmd(7, 4); }, T::OpenSecuritySessionCmd,
            Body().u4(7).u4(4)},
         {"ListComPortsCmd", [](P &p) { p.ListComPortsCmd(7, false); }, T::ListComPortsCmd, Body().u4(7).b(false)},
         {"OpenNamedZarvelRouterSessionCommand", [](P &p) { p.OpenNamedZarvelRouterSessionCommand(7, u"net", 4); },
            T::OpenNamedZarvelRouterSessionCommand, Body().u4(7).utf16(u"net").u4(4)},
         {"OpenDeviceSessionByIdCmd", [](P &p) { p.OpenDeviceSessionByIdCmd(7, 99, 4); }, T::OpenDeviceSessionByIdCmd,
            Body().u4(7).u4(99).u4(4)},
         {"ListDirectoryFilesCmd", [](P &p) { p.ListDirectoryFilesCmd(7, "C:\\", true); }, T::ListDirectoryFilesCmd,
            Body().u4(7).utf8("C:\\").b(true)},
         {"CreateDirectoryCmd", [](P &p) { p.CreateDirectoryCmd(7, "d"); }, T::CreateDirectoryCmd, Body().u4(7).utf8("d")},
         // The added names: a count, then one string a line.
         {"CreateBackupFileCmd no names", [](P &p) { p.CreateBackupFileCmd(7, "f", true, ""); }, T::CreateBackupFileCmd,
            Body().u4(7).utf8("f").b(true).raw({0, 0, 0, 0})},
         {"CreateBackupFileCmd two names", [](P &p) { p.CreateBackupFileCmd(7, "f", false, "a\nb\n"); },
            T::CreateBackupFileCmd, Body().u4(7).utf8("f").b(false).u4(2).utf8("a").utf8("b")},
         {"CreateBackupFileCmd CR LF and a last line without a break",
            [](P &p) { p.CreateBackupFileCmd(7, "f", false, "a\r\n\rb"); }, T::CreateBackupFileCmd,
            Body().u4(7).utf8("f").b(false).u4(3).utf8("a").utf8("").utf8("b")},
         {"RestoreSnapshotCmd", [](P &p) { p.RestoreSnapshotCmd(7, "f", true); }, T::RestoreSnapshotCmd,
            Body().u4(7).utf8("f").b(true)},
         {"ZipLogFilesCmd", [](P &p) { p.ZipLogFilesCmd(7, "z"); }, T::ZipLogFilesCmd, Body().u4(7).utf8("z")},
         {"RetrieveFileCmd", [](P &p) { p.RetrieveFileCmd(7, "r"); }, T::RetrieveFileCmd, Body().u4(7).utf8("r")},
         {"RetrieveFileContinueCmd", [](P &p) { p.RetrieveFileContinueCmd(7, true); }, T::RetrieveFileContinueCmd,
            Body().u4(7).b(true)},
         {"LogonExStartCmd", [](P &p) { p.LogonExStartCmd(7, u"acct", u"app"); }, T::LogonExStartCmd,
            Body().u4(7).utf16(u"acct").utf16(u"app")},
         // The client token little-endian, the digest's count big-endian.
         {"LogonExResponse",
            [](P &p) {
               // The expected body has 0x10 as the digest's count, so it is sixteen bytes long.
               TMD5Digest digest;
               // Fills the digest with F0 to FF, each byte different, so a byte lost or out of
               // place is seen. The last is 0xF0 + 15, which still fits in eight bits.
               for(std::size_t i = 0; i < digest.size(); ++i)
                  digest[i] = static_cast<std::uint8_t>(0xF0 + i);
               // The values 7 and 1 make the two byte orders visible in one body: the transaction
               // number is 0, 0, 0, 7 while the token is 1, 0, 0, 0.
               p.LogonExResponse(7, u"a", 1, digest);
            },
            T::LogonExResponse,
            Body().raw({0, 0, 0, 7, 0, 0, 0, 1, 0, 'a', 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10})
               .raw({0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF})},
         {"OpenTasksSessionCmd", [](P &p) { p.OpenTasksSessionCmd(7, 4); }, T::OpenTasksSessionCmd, Body().u4(7).u4(4)},
         {"MonitorViewStartCmd", [](P &p) { p.MonitorViewStartCmd(7, 3); }, T::MonitorViewStartCmd, Body().u4(7).u4(3)},
         {"AddViewCmd", [](P &p) { p.AddViewCmd(7, "<v/>"); }, T::AddViewCmd, Body().u4(7).utf8("<v/>")},
         {"ChangeViewCmd", [](P &p) { p.ChangeViewCmd(7, 3, "<v/>"); }, T::ChangeViewCmd, Body().u4(7).u4(3).utf8("<v/>")},
         {"RemoveViewCmd", [](P &p) { p.RemoveViewCmd(7, 3); }, T::RemoveViewCmd, Body().u4(7).u4(3)},
         {"EnumerateViewMapStartCmd", [](P &p) { p.EnumerateViewMapStartCmd(7, 3, 1); }, T::EnumerateViewMapStartCmd,
            Body().u4(7).u4(3).u4(1)},
      };
      return cases;
   }

   // Compares the complete list of sent messages, so a wrong type, session, byte or an extra
   // message fails.
   TEST_F(ProxyCommandsTest, EachCommandSendsItsTypeAndFieldsInOrderOnTheProxysSession)
   {
      P first;   // so that the proxy's number is not 1
      // Must be opened before the fixture's proxy, since the numbers are given out in order and
      // the rows are compared against session 2.
      first.openSession(router.get());
      proxy.openSession(router.get());
      // Stops the test here if the number is another, because otherwise each row below would fail
      // for that one reason.
      ASSERT_EQ(proxy.SessionNumber(), 2u);
      for(CommandCase const &c: Commands())
      {
         // Leaves room for just the message of this row; without it the list would grow from row
         // to row and no comparison after the first could hold.
         link.sent.clear();
         c.send(proxy);
         // A recorded message is its type, its session number and its body, here for exactly one
         // message on session 2.
         EXPECT_EQ(link.sent, (std::vector<Sent>{{c.type, 2, c.body.bytes}})) << c.name;
      }
      // No command may have reported a closed session along the way. This is asked before the
      // sessions are closed below, so closing them can't affect the answer.
      EXPECT_TRUE(closed.empty());
      // Both sessions are closed while the router is still there; the first proxy is a local and
      // is destroyed before the fixture.
      proxy.closeSession();
      first.closeSession();
   }

   // The proxy is never opened here. A command must then report through the handler, not throw or
   // drop the call silently.
   TEST_F(ProxyCommandsTest, ACommandWithoutASessionSendsNothingAndReportsTheSessionNotOpen)
   {
      for(CommandCase const &c: Commands())
      {
         // Clears the last row's report, so the comparison below proves one report for each
         // command, neither none nor two.
         closed.clear();
         c.send(proxy);
         EXPECT_EQ(closed, std::vector<std::string>{"4 Session is not open"}) << c.name;
      }
      // Asked once after the loop, as the link is never cleared here: a message from any row would
      // still be in it.
      EXPECT_TRUE(link.sent.empty());
   }

   // The new session's request travels over the old one, since that is the session whose logon is
   // to be shared.
   TEST_F(ProxyCommandsTest, AProxyMadeByCloningOpensASessionAndTheOtherAsksForTheLogonToBeShared)
   {
      proxy.openSession(router.get());
      // The clone gets the router from the proxy it is made from, so none is passed in; the proxy
      // must already be open.
      std::unique_ptr<P> const clone = P::Create_via_clone(proxy);
      // Stops the test if no session was opened, as the checks below rely on its number.
      ASSERT_TRUE(clone->isConnected());
      EXPECT_EQ(clone->SessionNumber(), 2u);
      // The router must know the clone itself as the handler of session 2, so that messages for
      // that session reach it and not the first proxy.
      EXPECT_EQ(router->getHandler(2), clone.get());
      // Sent on session 1 with a body of 2, the clone's number. It is the only message recorded,
      // so opening a session adds nothing to this list.
      EXPECT_EQ(link.sent, (std::vector<Sent>{{T::CloneSessionCmd, 1, Body().u4(2).bytes}}));
      link.sent.clear();
      // Shows the clone works on its own: its command goes out on session 2, not on the session it
      // was cloned from.
      clone->GetServerClockCmd(3);
      EXPECT_EQ(link.sent, (std::vector<Sent>{{T::GetServerClockCmd, 2, Body().u4(3).bytes}}));
      // The clone is closed first and then its source, while the router of the fixture still
      // exists.
      clone->closeSession();
      proxy.closeSession();
   }

   // The proxy is not opened here, so there is no router to take over and no logon to share.
   TEST_F(ProxyCommandsTest, CloningAProxyWithoutASessionOpensNoneAndTheOtherReportsItself)
   {
      // Uses the constructor directly, which allows a const local; only isConnected is asked of
      // it.
      P const clone(P::TCloneOf{proxy});
      EXPECT_FALSE(clone.isConnected());
      // The report comes from the source, whose handler fills this record, because it is the
      // source that tries to send the clone request. There is just one.
      EXPECT_EQ(closed, std::vector<std::string>{"4 Session is not open"});
      // Nothing may go out, not even a clone request with a number that belongs to no session.
      EXPECT_TRUE(link.sent.empty());
   }
}
