/*
 * Plays the server to a TQelTdwlProxy and checks which event a delivered message raises, with
 * which arguments, and how far into the message the handler has read. Hear builds a recorder that
 * turns an event's arguments into words through the Text overloads and appends one line to heard.
 * A test assigns recorders, sends a hand-built Body through the fake connection to the proxy's
 * session, and compares heard with the expected lines. The last two tests need no session, as they
 * call static functions of the proxy directly.
 */
#include "plotwell/runtime/serverclient/TQelTdwlProxy.h"
#include "plotwell/runtime/serverclient/TdwlMsgType.h"

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsgRouter.h"

#include "testsupport/plotwell/FakeQelConnection.h"

#include "ProxyTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Plotwell;
using serverclient_tests::Body;

namespace
{
   using P = TQelTdwlProxy;
   namespace T = TdwlMsgType;

   // The overload is picked by the argument's exact type, so a flag prints as true or false and
   // not as 1 or 0. All overloads have to stand before Hear: its generic lambda finds them for
   // built-in and std types only if they are declared ahead of it.
   std::string Text(std::uint32_t v) { return std::to_string(v); }
   std::string Text(std::int32_t v) { return std::to_string(v); }
   std::string Text(bool v) { return v ? "true" : "false"; }
   std::string Text(std::string const &v) { return "'" + v + "'"; }
   // Narrows each UTF-16 unit to one char, which gives readable text for ASCII only; the strings
   // the tests pass through here stay within that.
   std::string Text(std::u16string const &v) { return "'" + std::string(v.begin(), v.end()) + "'"; }
   // Where the handler left the message, of its size; and its type when
   // that is not the one delivered.
   std::string Text(TQelMsg *msg)
   {
      // For example "msg 147@8/11" is a message of type 147 with 8 of its 11 bytes read, so 3 are
      // left for the listener.
      return "msg " + std::to_string(msg->msgType) + "@" + std::to_string(msg->Position()) + "/" + std::to_string(msg->Size());
   }
   // Two lowercase hex digits a byte, the high half first, so a byte 0xA0 gives "a0" and 16 bytes
   // give 32 digits.
   std::string Text(TMD5Digest const &digest)
   {
      static char const hex[] = "0123456789abcdef";
      std::string out;
      for(std::uint8_t b: digest)
         out += {hex[b >> 4], hex[b & 15]};
      return out;
   }

   // What reached the events, one line each: the event's name (without
   // "On") and its arguments.
   struct ProxyHandlersTest: serverclient_tests::ProxyFixture
   {
      // Lines are appended in the order the events are raised. Nothing empties it between
      // deliveries except the tests themselves.
      std::vector<std::string> heard;

      // The base fixture is constructed first and has already brought the connection up, so the
      // session opens over a live connection.
      ProxyHandlersTest() { proxy.openSession(router.get()); }
      // Runs before any member is destroyed, so the session closes while heard, the router and the
      // connection still exist.
      ~ProxyHandlersTest() override { proxy.closeSession(); }

      // Returns one generic callable that fits an event of any signature, so no recorder has to be
      // written by hand for each event type. The name is copied into it, but the fixture is held
      // by pointer, so a proxy carrying such a recorder must raise nothing once the fixture is
      // gone. Hear("AddDeviceAck") called with 7 and 2 records "AddDeviceAck 7 2".
      auto Hear(std::string const &name)
      {
         return [this, name](auto const &...args) {
            // The fold over the comma operator runs left to right, which keeps the arguments in
            // the order of the event's signature. An event without arguments leaves the bare name.
            std::string line = name;
            ((line += " " + Text(args)), ...);
            heard.push_back(line);
         };
      }

      // Gives each event its own name in heard, so a handler that raises the wrong event shows up
      // as a wrong line instead of passing in silence. An event missing here would go unnoticed,
      // so a new event of the proxy needs its line too.
      void HearEverything(P &p)
      {
         p.OnLogonAck = Hear("LogonAck");
         p.OnLogonExChallenge = Hear("LogonExChallenge");
         p.OnSettingsNotification = Hear("SettingsNotification");
         p.OnSetSettingsAck = Hear("SetSettingsAck");
         p.OnNetworkMapNotification = Hear("NetworkMapNotification");
         p.OnLockNetworkStartAck = Hear("LockNetworkStartAck");
         p.OnLockNetworkStoppedNotification = Hear("LockNetworkStoppedNotification");
         p.OnBatchModeStartAck = Hear("BatchModeStartAck");
         p.OnBatchModeStopAck = Hear("BatchModeStopAck");
         p.OnDataBrokersEnumerateNotification = Hear("DataBrokersEnumerateNotification");
         p.OnOpenDataBrokerSessionAck = Hear("OpenDataBrokerSessionAck");
         p.OnOpenActiveDataBrokerSessionAck = Hear("OpenActiveDataBrokerSessionAck");
         p.OnOpenSecuritySessionAck = Hear("OpenSecuritySessionAck");
         p.OnAnnounceAccessLevel = Hear("AnnounceAccessLevel");
         p.OnAddDeviceAck = Hear("AddDeviceAck");
         p.OnRenameDeviceAck = Hear("RenameDeviceAck");
         p.OnDeleteBranchAck = Hear("DeleteBranchAck");
         p.OnMoveBranchAck = Hear("MoveBranchAck");
         p.OnLogAdviseNotification = Hear("LogAdviseNotification");
         p.OnAddLogMessageAck = Hear("AddLogMessageAck");
         p.OnModemEnumerateAck = Hear("ModemEnumerateAck");
         p.OnModemGetInformationAck = Hear("ModemGetInformationAck");
         p.OnModemChangeAck = Hear("ModemChangeAck");
         p.OnModemChangedNotification = Hear("ModemChangedNotification");
         p.OnModemAddAck = Hear("ModemAddAck");
         p.OnModemDeleteAck = Hear("ModemDeleteAck");
         p.OnGetServerClockAck = Hear("GetServerClockAck");
         p.OnDescribeDeviceRelationsAck = Hear("DescribeDeviceRelationsAck");
         p.OnDescribeDeviceRelationsExAck = Hear("DescribeDeviceRelationsExAck");
         p.OnEnumerateTAPILinesStartedNotification = Hear("EnumerateTAPILinesStartedNotification");
         p.OnEnumerateTAPILinesLineAddedNotification = Hear("EnumerateTAPILinesLineAddedNotification");
         p.OnEnumerateTAPILinesLineRemovedNotification = Hear("EnumerateTAPILinesLineRemovedNotification");
         p.OnEnumerateTAPILinesStoppedNotification = Hear("EnumerateTAPILinesStoppedNotification");
         p.OnEnumerateCountriesAck = Hear("EnumerateCountriesAck");
         p.OnGetCurrentLocaleAck = Hear("GetCurrentLocaleAck");
         p.OnTranslateDialingStringAck = Hear("TranslateDialingStringAck");
         p.OnEnumerateZarvelRoutersStartAck = Hear("EnumerateZarvelRoutersStartAck");
         p.OnEnumerateZarvelRoutersNotification = Hear("EnumerateZarvelRoutersNotification");
         p.OnEnumerateZarvelRoutersStoppedNotification = Hear("EnumerateZarvelRoutersStoppedNotification");
         p.OnOpenZarvelRouterSessionAck = Hear("OpenZarvelRouterSessionAck");
         p.OnListComPortsAck = Hear("ListComPortsAck");
         p.OnListDeviceDefaultSettingsAck = Hear("ListDeviceDefaultSettingsAck");
         p.OnEnumerateZarvelRouterNamesStartAck = Hear("EnumerateZarvelRouterNamesStartAck");
         p.OnEnumerateZarvelRouterNamesNotification = Hear("EnumerateZarvelRouterNamesNotification");
         p.OnEnumerateZarvelRouterNamesStoppedNotification = Hear("EnumerateZarvelRouterNamesStoppedNotification");
         p.OnOpenNamedZarvelRouterSessionAck = Hear("OpenNamedZarvelRouterSessionAck");
         p.OnOpenDeviceSessionByIdAck = Hear("OpenDeviceSessionByIdAck");
         p.OnListDiscsAck = Hear("ListDiscsAck");
         p.OnListDirectoryFilesAck = Hear("ListDirectoryFilesAck");
         p.OnCreateDirectoryAck = Hear("CreateDirectoryAck");
         p.OnCreateBackupFileAck = Hear("CreateBackupFileAck");
         p.OnRestoreSnapshotAck = Hear("RestoreSnapshotAck");
         p.OnClearLogFilesAck = Hear("ClearLogFilesAck");
         p.OnZipLogFilesAck = Hear("ZipLogFilesAck");
         p.OnRetrieveFileAck = Hear("RetrieveFileAck");
         p.OnRetrieveFileFragmentAck = Hear("RetrieveFileFragmentAck");
         p.OnMonitorPooledResourcesStartAck = Hear("MonitorPooledResourcesStartAck");
         p.OnMonitorPooledResourcesNotification = Hear("MonitorPooledResourcesNotification");
         p.OnMonitorPooledResourcesStoppedNotification = Hear("MonitorPooledResourcesStoppedNotification");
         p.OnMonitorOperationsStartAck = Hear("MonitorOperationsStartAck");
         p.OnMonitorOperationsAddedNotification = Hear("MonitorOperationsAddedNotification");
         p.OnMonitorOperationsChangedNotification = Hear("MonitorOperationsChangedNotification");
         p.OnMonitorOperationsDeletedNotification = Hear("MonitorOperationsDeletedNotification");
         p.OnOpenTasksSessionAck = Hear("OpenTasksSessionAck");
         p.OnEnumerateViewsNotification = Hear("EnumerateViewsNotification");
         p.OnEnumerateViewsStoppedNotification = Hear("EnumerateViewsStoppedNotification");
         p.OnAddViewAck = Hear("AddViewAck");
         p.OnChangeViewAck = Hear("ChangeViewAck");
         p.OnRemoveViewAck = Hear("RemoveViewAck");
         p.OnMonitorViewNotification = Hear("MonitorViewNotification");
         p.OnMonitorViewStoppedNotification = Hear("MonitorViewStoppedNotification");
         p.OnEnumerateViewMapNotification = Hear("EnumerateViewMapNotification");
         p.OnEnumerateViewMapStoppedNotification = Hear("EnumerateViewMapStoppedNotification");
         p.OnGetDefaultSettingsAck = Hear("GetDefaultSettingsAck");
         // The tests expect T::LogonExAck to raise OnLogonAck. Recording this event under a name
         // of its own makes the two distinguishable, should a handler raise it instead.
         p.OnLogonExAck = Hear("LogonExAck");
         p.OnMessageRejectedNotification = Hear("MessageRejectedNotification");
         p.OnSessionClosedNotification = Hear("SessionClosedNotification");
         p.OnQueryServerResponse = Hear("QueryServerResponse");
         // Collects the types that neither the proxy nor its base handles; a type that lost its
         // handler would be recorded under this name.
         p.OnMessageNotHandledNotification = Hear("MessageNotHandledNotification");
      }

      // Addresses the message to the fixture's own session, with an empty body by default. The
      // tests look at heard right after the call, so they depend on the event being raised before
      // Deliver returns.
      void Deliver(std::int32_t type, Body const &body = {})
      {
         connection->Deliver(type, proxy.SessionNumber(), body.bytes);
      }
   };

   // Delivers each type in the table and expects one event of the paired name. Two types share an
   // event: both 125 and 930 raise LogonAck. The table is in ascending order and doubles as the
   // expected result of HandledTypes, so a new handler needs a row at its place in that order, not
   // just anywhere.
   TEST_F(ProxyHandlersTest, EveryHandledTypeRaisesItsOwnEventAndNoOther)
   {
      struct Case
      {
         std::int32_t type;
         char const *event;
      } const cases[] = {
         {102, "SettingsNotification"},
         {105, "NetworkMapNotification"},
         {107, "AddDeviceAck"},
         {111, "RenameDeviceAck"},
         {113, "DeleteBranchAck"},
         {116, "LogAdviseNotification"},
         {120, "MoveBranchAck"},
         {123, "SetSettingsAck"},
         {125, "LogonAck"},
         {129, "ModemEnumerateAck"},
         {131, "ModemGetInformationAck"},
         {133, "ModemChangedNotification"},
         {134, "ModemChangeAck"},
         {136, "ModemAddAck"},
         {138, "ModemDeleteAck"},
         {141, "AddLogMessageAck"},
         {145, "GetServerClockAck"},
         {147, "DataBrokersEnumerateNotification"},
         {150, "OpenDataBrokerSessionAck"},
         {152, "OpenActiveDataBrokerSessionAck"},
         {154, "DescribeDeviceRelationsAck"},
         {156, "EnumerateTAPILinesStartedNotification"},
         {157, "EnumerateTAPILinesLineAddedNotification"},
         {158, "EnumerateTAPILinesLineRemovedNotification"},
         {160, "EnumerateTAPILinesStoppedNotification"},
         {162, "EnumerateCountriesAck"},
         {170, "BatchModeStartAck"},
         {172, "BatchModeStopAck"},
         {174, "GetCurrentLocaleAck"},
         {176, "TranslateDialingStringAck"},
         {178, "EnumerateZarvelRoutersStartAck"},
         {179, "EnumerateZarvelRoutersNotification"},
         {181, "EnumerateZarvelRoutersStoppedNotification"},
         {183, "OpenZarvelRouterSessionAck"},
         {186, "ListDeviceDefaultSettingsAck"},
         {188, "OpenSecuritySessionAck"},
         {189, "AnnounceAccessLevel"},
         {191, "ListComPortsAck"},
         {193, "EnumerateZarvelRouterNamesStartAck"},
         {194, "EnumerateZarvelRouterNamesNotification"},
         {196, "EnumerateZarvelRouterNamesStoppedNotification"},
         {198, "OpenNamedZarvelRouterSessionAck"},
         {902, "LockNetworkStartAck"},
         {904, "LockNetworkStoppedNotification"},
         {906, "OpenDeviceSessionByIdAck"},
         {908, "ListDiscsAck"},
         {910, "ListDirectoryFilesAck"},
         {912, "CreateDirectoryAck"},
         {914, "DescribeDeviceRelationsExAck"},
         {916, "CreateBackupFileAck"},
         {918, "RestoreSnapshotAck"},
         {920, "ClearLogFilesAck"},
         {922, "ZipLogFilesAck"},
         {924, "RetrieveFileAck"},
         {926, "RetrieveFileFragmentAck"},
         {928, "LogonExChallenge"},
         {930, "LogonAck"},
         {932, "MonitorOperationsStartAck"},
         {933, "MonitorOperationsAddedNotification"},
         {934, "MonitorOperationsChangedNotification"},
         {935, "MonitorOperationsDeletedNotification"},
         {939, "MonitorPooledResourcesStartAck"},
         {940, "MonitorPooledResourcesNotification"},
         {942, "MonitorPooledResourcesStoppedNotification"},
         {944, "OpenTasksSessionAck"},
         {946, "EnumerateViewsNotification"},
         {948, "EnumerateViewsStoppedNotification"},
         {950, "MonitorViewNotification"},
         {952, "MonitorViewStoppedNotification"},
         {954, "AddViewAck"},
         {956, "ChangeViewAck"},
         {958, "RemoveViewAck"},
         {960, "EnumerateViewMapNotification"},
         {962, "EnumerateViewMapStoppedNotification"},
         {964, "GetDefaultSettingsAck"},
      };
      HearEverything(proxy);
      std::vector<std::int32_t> types;
      for(Case const &c: cases)
      {
         types.push_back(c.type);
         heard.clear();
         // Sixteen bytes that read as the big-endian numbers 1, 2, 3 and 4. One body serves all
         // types because only the event's name is compared here; the values are the business of
         // the next test.
         Deliver(c.type, Body().raw({0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4}));
         // An assertion that ends the test, as the next line reads heard[0] and there must be one.
         // The count also catches a handler that raises a second event.
         ASSERT_EQ(heard.size(), 1u) << c.type;
         // Cuts the line at the first space to leave the name. If there is no space, find returns
         // npos and substr keeps the whole line.
         EXPECT_EQ(heard[0].substr(0, heard[0].find(' ')), c.event) << c.type;
         EXPECT_TRUE(P::IsHandledType(c.type));
      }
      // Compares content and order, so a type that HandledTypes reports but the table lacks fails
      // here, although the loop above could not notice it.
      EXPECT_EQ(P::HandledTypes(), types);
   }

   // Checks the exact arguments of an event and, where the message is passed on, its position
   // behind the fields already read. SetSettingsAck with a body of 4 + 2 bytes hands on "msg
   // 123@4/6": the transaction number is consumed and two bytes remain. SettingsNotification reads
   // nothing ahead, so its message arrives at 0.
   TEST_F(ProxyHandlersTest, TheLeadingFieldsAreReadAndTheMessageFollowsBehindThem)
   {
      TMD5Digest digest;
      // Fills the digest with A0, A1 and so on up to AF, all different, so a shifted or reversed
      // read would change the text.
      for(std::size_t i = 0; i < digest.size(); ++i)
         digest[i] = static_cast<std::uint8_t>(0xA0 + i);
      // Transaction number 7, then the token 02 00 00 00, which is 2 in little-endian order, then
      // the array's length 16 in big-endian order, then its bytes. Read big-endian, the token
      // would come out as 0x02000000.
      Body challenge = Body().u4(7).raw({0x02, 0, 0, 0}).u4(16);
      challenge.bytes.insert(challenge.bytes.end(), digest.begin(), digest.end());
      // Besides complete bodies, the rows hold the short ones. A response code with three of its
      // four bytes present, 00 00 03, counts as absent and gives 0, not a partial number. The
      // optional flag of the logon answers takes a single byte, where 01 counts as true just like
      // the FF that Body::b writes. An empty body still raises the event, with zeros and false.
      struct Case
      {
         std::int32_t type;
         Body body;
         std::string heard;
      } const cases[] = {
         {T::SettingsNotification, Body().raw({1, 2, 3}), "SettingsNotification msg 102@0/3"},
         {T::AddDeviceAck, Body().u4(7).u4(2), "AddDeviceAck 7 2"},
         {T::DataBrokersEnumerateNotification, Body().u4(7).u4(2).raw({1, 2, 3}), "DataBrokersEnumerateNotification 7 2 msg 147@8/11"},
         {T::GetDefaultSettingsAck, Body().u4(7).u4(5).raw({9}), "GetDefaultSettingsAck 7 5 msg 964@8/9"},
         {T::OpenSecuritySessionAck, Body().u4(7).u4(2).u4(9), "OpenSecuritySessionAck 7 2 9"},
         {T::LockNetworkStartAck, Body().u4(7), "LockNetworkStartAck 7"},
         {T::SetSettingsAck, Body().u4(7).raw({1, 2}), "SetSettingsAck 7 msg 123@4/6"},
         // A response code only when four more bytes are there.
         {T::BatchModeStartAck, Body().u4(7), "BatchModeStartAck 7 0"},
         {T::BatchModeStartAck, Body().u4(7).u4(3), "BatchModeStartAck 7 3"},
         {T::EnumerateZarvelRoutersStoppedNotification, Body().u4(7).raw({0, 0, 3}), "EnumerateZarvelRoutersStoppedNotification 7 0"},
         {T::EnumerateZarvelRoutersStoppedNotification, Body().u4(7).u4(3), "EnumerateZarvelRoutersStoppedNotification 7 3"},
         {T::LogAdviseNotification, Body().u4(7).raw({1, 5, 6}), "LogAdviseNotification 7 true msg 116@5/7"},
         {T::LogAdviseNotification, Body().u4(7).b(false), "LogAdviseNotification 7 false msg 116@5/5"},
         // AdminServer only when a byte follows Status.
         {T::LogOnAck, Body().u4(7).b(true), "LogonAck 7 true false"},
         {T::LogOnAck, Body().u4(7).b(true).b(true), "LogonAck 7 true true"},
         {T::LogonExAck, Body().u4(7).b(false).raw({1}), "LogonAck 7 false true"},
         {T::LogonExAck, Body().u4(7).b(true), "LogonAck 7 true false"},
         {T::AnnounceAccessLevel, Body().u4(3), "AnnounceAccessLevel 3"},
         // The server token little-endian, then a 16-byte array.
         {T::LogonExChallenge, challenge, "LogonExChallenge 7 2 " + Text(digest)},
         {T::LogonExChallenge, Body().u4(7), "LogonExChallenge 7 0 00000000000000000000000000000000"},
         // Past the end of a short message: zeros.
         {T::AddDeviceAck, Body().u4(7).raw({0, 0}), "AddDeviceAck 7 0"},
         {T::OpenSecuritySessionAck, Body(), "OpenSecuritySessionAck 0 0 0"},
         {T::LogOnAck, Body(), "LogonAck 0 false false"},
      };
      HearEverything(proxy);
      for(Case const &c: cases)
      {
         heard.clear();
         Deliver(c.type, c.body);
         // Comparing the whole vector also proves that no further event was raised beside the
         // expected one.
         EXPECT_EQ(heard, std::vector<std::string>{c.heard}) << c.type;
      }
   }

   // Assigns a single event on a fresh proxy and then delivers all four types, so three of them
   // meet an event that nobody has assigned. Those three must pass quietly, without calling an
   // empty function or borrowing the event that is assigned.
   TEST_F(ProxyHandlersTest, EachMonitorOperationsHandlerRaisesItsOwnEventOnlyWhenAssigned)
   {
      struct Case
      {
         // In each row one of the two member pointers is set and the other is null, because the
         // start answer and the notifications have different event signatures. The loop tests ack
         // to choose between them.
         std::int32_t type;
         TDefaultEvent P::*ack;
         TTransactionMsgEvent P::*notification;
      } const cases[] = {
         {T::MonitorOperationsStartAck, &P::OnMonitorOperationsStartAck, nullptr},
         {T::MonitorOperationsAddedNotification, nullptr, &P::OnMonitorOperationsAddedNotification},
         {T::MonitorOperationsChangedNotification, nullptr, &P::OnMonitorOperationsChangedNotification},
         {T::MonitorOperationsDeletedNotification, nullptr, &P::OnMonitorOperationsDeletedNotification},
      };
      for(Case const &assigned: cases)
      {
         P p;
         // The second proxy shares the router with the fixture's own and has its own session
         // number, which is why the messages below go straight to the connection and not through
         // Deliver.
         p.openSession(router.get());
         if(assigned.ack != nullptr)
            p.*assigned.ack = Hear("ack " + std::to_string(assigned.type));
         else
            p.*assigned.notification = Hear("notification " + std::to_string(assigned.type));
         heard.clear();
         for(Case const &c: cases)
            connection->Deliver(c.type, p.SessionNumber(), Body().u4(7).u4(1).bytes);
         // The body holds 7 and 1. The answer reads both and yields "7 1"; a notification reads
         // the first and passes the message on at 4 of 8 bytes, with the 1 unread.
         std::string const expected = assigned.ack != nullptr
            ? "ack " + std::to_string(assigned.type) + " 7 1"
            : "notification " + std::to_string(assigned.type) + " 7 msg " + std::to_string(assigned.type) + "@4/8";
         EXPECT_EQ(heard, std::vector<std::string>{expected});
         // The proxy ends with this round of the loop, so its session is closed first, while the
         // router is still there.
         p.closeSession();
      }
   }

   // Covers what lies outside the table of handled types. The heard lines are not cleared between
   // the deliveries, so the final comparison also checks that the events come in the order of the
   // messages.
   TEST_F(ProxyHandlersTest, OtherTypesReachTheBaseProxyOrTheNotHandledEvent)
   {
      HearEverything(proxy);
      Deliver(QelMsgType::QueryServerAck, Body().utf16(u"srv").utf16(u"4.2"));
      // The fourth number, 77, becomes the type of the message passed to the event, and the bytes
      // behind it become its body: the single 5 gives "msg 77@0/1", rewound and unread. The first
      // number, 1, arrives as the code, along with its text.
      Deliver(QelMsgType::MessageRejectedNotification, Body().u4(1).u4(0).u4(0).u4(77).raw({5}));
      // A type without a handler reaches the event whole, with the position still at 0.
      Deliver(999, Body().raw({1}));
      Deliver(T::GetSettingsCmd);   // a type the proxy only sends
      Deliver(QelMsgType::SessionClosedNotification, Body().u4(2));
      EXPECT_EQ(heard, (std::vector<std::string>{
                          "QueryServerResponse 'srv' '4.2'",
                          "MessageRejectedNotification msg 77@0/1 1 'unsupported message type.'",
                          "MessageNotHandledNotification msg 999@0/1",
                          "MessageNotHandledNotification msg 101@0/0",
                          "SessionClosedNotification 2 'insufficient resources to open session'",
                       }));
   }

   // The hashed bytes are 4 for each token and 2 for each UTF-16 unit of the password, with no
   // length and no terminator: 4 + 4 + 2 * 2 = 12 for the first case. The byte orders differ
   // between the parts, so changing either one changes the digest. An empty password adds nothing,
   // which leaves just the 8 token bytes.
   TEST(ProxyDigest, TheDigestCoversBothTokensLittleEndianThenThePasswordAsUtf16BigEndian)
   {
      struct Case
      {
         std::uint32_t client;
         std::uint32_t server;
         std::u16string password;
         char const *md5;
      } const cases[] = {
         // MD5 of 01 00 00 00 02 00 00 00 00 61 00 62
         {1, 2, u"ab", "93fec38f77308eb6138b2af493e3dea5"},
         // MD5 of "abcdefgh": the tokens alone, in the order their bytes go
         {0x64636261, 0x68676665, u"", "e8dc4081b13434b45189a720b77b6818"},
         // MD5 of eight FF bytes, then 00 E9 20 AC
         {0xFFFFFFFF, 0xFFFFFFFF, u"\u00E9\u20AC", "1c25caf77455defc91c8a96e17ae6c27"},
      };
      for(Case const &c: cases)
         EXPECT_EQ(Text(P::MD5Digest(c.client, c.server, c.password)), c.md5);
   }

   // The two forms are told apart by the type of the last argument: a 32-bit response code or a
   // one-byte flag. Both read from the current position and not from the start of the message.
   TEST(ProxyMessageInfo, BothFormsReadTheTransactionNumberAndWhatFollows)
   {
      TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(T::AddDeviceAck));
      // The 9 is the body's length, 4 + 4 + 1, and has to follow any change to it. The temporary
      // Body lives until the end of the statement, so the pointer stays valid during the write.
      msg->Write(Body().u4(7).u4(3).raw({0xFF}).bytes.data(), 9);
      msg->rewind();
      std::uint32_t transNum = 0;
      std::uint32_t respCode = 0;
      P::GetMessageInfo(msg.get(), transNum, respCode);
      EXPECT_EQ(transNum, 7u);
      EXPECT_EQ(respCode, 3u);
      // Starting at byte 4, the second number is taken as the transaction number, 3, and the FF
      // behind it as the flag.
      msg->Seek(4);
      bool flag = true;
      P::GetMessageInfo(msg.get(), transNum, flag);
      EXPECT_EQ(transNum, 3u);
      EXPECT_TRUE(flag);
      // From the start again, the flag is now byte 4, the leading 00 of the big-endian 3, hence
      // false. Position 5 shows that the flag consumed one byte and not four.
      msg->rewind();
      P::GetMessageInfo(msg.get(), transNum, flag);
      EXPECT_FALSE(flag);
      EXPECT_EQ(msg->Position(), 5u);
   }
}
