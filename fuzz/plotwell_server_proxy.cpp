// Messages from the server through the proxy of its top-level session:
// every type the proxy handles, the base proxy's own and any other, with
// arbitrary bodies, every event assigned. Handlers read within the body,
// hand on the message positioned inside it, and a reply sent from an event
// goes out whole.
#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/serverclient/TQelDLLConnection.h"
#include "plotwell/runtime/serverclient/TQelTdwlProxy.h"
#include "plotwell/runtime/serverclient/TdwlMsgType.h"

#include "platform/MessageLoop.h"
#include "testsupport/plotwell/FakeQelConnection.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   using Plotwell::TMD5Digest;
   using Plotwell::TQelMsg;
   using Plotwell::TQelTdwlProxy;
   using u4 = std::uint32_t;

   void check(bool condition)
   {
      if(!condition)
         std::abort();
   }

   void CheckMsg(TQelMsg *msg)
   {
      check(msg != nullptr);
      check(msg->Position() <= msg->Size());
   }

   // The rest of a message as the application would read it.
   void ReadRest(TQelMsg *msg)
   {
      CheckMsg(msg);
      std::size_t const before = msg->Remaining();
      check(msg->readUnicodeString().size() * 2 <= before);
      check(msg->readAsciiString().size() <= before);
      check(msg->readUint31Array().size() * 4 <= before);
      CheckMsg(msg);
   }

   void AssignAll(TQelTdwlProxy &p)
   {
      auto const msgEvent = [](TQelMsg *msg) { ReadRest(msg); };
      auto const defaultEvent = [](u4, u4) {};
      auto const defaultMsgEvent = [](u4, u4, TQelMsg *msg) { ReadRest(msg); };
      auto const transactionEvent = [](u4) {};
      auto const transactionMsgEvent = [](u4, TQelMsg *msg) { ReadRest(msg); };

      p.OnLogonAck = [](u4, bool, bool) {};
      p.OnLogonExAck = [](u4, bool, bool) { check(false); };   // nothing raises it
      // Answers as the logon would, from whatever the challenge held.
      p.OnLogonExChallenge = [&p](u4 transNum, u4 serverToken, TMD5Digest const &digest) {
         std::u16string const password(digest.begin(), digest.begin() + digest[0] % 17);
         p.LogonExResponse(transNum, u"account", serverToken ^ 0x5A5A5A5A, TQelTdwlProxy::MD5Digest(1, serverToken, password));
      };
      p.OnSettingsNotification = msgEvent;
      p.OnSetSettingsAck = transactionMsgEvent;
      p.OnNetworkMapNotification = msgEvent;
      p.OnLockNetworkStartAck = transactionEvent;
      p.OnLockNetworkStoppedNotification = defaultMsgEvent;
      p.OnBatchModeStartAck = defaultEvent;
      p.OnBatchModeStopAck = transactionEvent;
      p.OnDataBrokersEnumerateNotification = defaultMsgEvent;
      p.OnOpenDataBrokerSessionAck = defaultEvent;
      p.OnOpenActiveDataBrokerSessionAck = defaultEvent;
      p.OnOpenSecuritySessionAck = [](u4, u4, u4) {};
      p.OnAnnounceAccessLevel = [](u4) {};
      p.OnAddDeviceAck = defaultEvent;
      p.OnRenameDeviceAck = defaultEvent;
      p.OnDeleteBranchAck = defaultEvent;
      p.OnMoveBranchAck = defaultEvent;
      p.OnLogAdviseNotification = [](u4, bool, TQelMsg *msg) { ReadRest(msg); };
      p.OnAddLogMessageAck = defaultEvent;
      p.OnModemEnumerateAck = transactionMsgEvent;
      p.OnModemGetInformationAck = transactionMsgEvent;
      p.OnModemChangeAck = defaultEvent;
      p.OnModemChangedNotification = msgEvent;
      p.OnModemAddAck = defaultEvent;
      p.OnModemDeleteAck = defaultEvent;
      p.OnGetServerClockAck = transactionMsgEvent;
      p.OnDescribeDeviceRelationsAck = transactionMsgEvent;
      p.OnDescribeDeviceRelationsExAck = transactionMsgEvent;
      p.OnEnumerateTAPILinesStartedNotification = transactionEvent;
      p.OnEnumerateTAPILinesLineAddedNotification = transactionMsgEvent;
      p.OnEnumerateTAPILinesLineRemovedNotification = transactionMsgEvent;
      p.OnEnumerateTAPILinesStoppedNotification = defaultEvent;
      p.OnEnumerateCountriesAck = defaultMsgEvent;
      p.OnGetCurrentLocaleAck = transactionMsgEvent;
      p.OnTranslateDialingStringAck = defaultMsgEvent;
      p.OnEnumerateZarvelRoutersStartAck = defaultMsgEvent;
      p.OnEnumerateZarvelRoutersNotification = defaultMsgEvent;
      p.OnEnumerateZarvelRoutersStoppedNotification = defaultEvent;
      p.OnOpenZarvelRouterSessionAck = defaultEvent;
      p.OnListComPortsAck = defaultMsgEvent;
      p.OnListDeviceDefaultSettingsAck = defaultMsgEvent;
      p.OnEnumerateZarvelRouterNamesStartAck = transactionEvent;
      p.OnEnumerateZarvelRouterNamesNotification = defaultMsgEvent;
      p.OnEnumerateZarvelRouterNamesStoppedNotification = transactionEvent;
      p.OnOpenNamedZarvelRouterSessionAck = defaultEvent;
      p.OnOpenDeviceSessionByIdAck = transactionEvent;
      p.OnListDiscsAck = transactionMsgEvent;
      p.OnListDirectoryFilesAck = defaultMsgEvent;
      p.OnCreateDirectoryAck = defaultMsgEvent;
      p.OnCreateBackupFileAck = defaultMsgEvent;
      p.OnRestoreSnapshotAck = defaultMsgEvent;
      p.OnClearLogFilesAck = defaultEvent;
      p.OnZipLogFilesAck = defaultMsgEvent;
      p.OnRetrieveFileAck = defaultMsgEvent;
      p.OnRetrieveFileFragmentAck = defaultMsgEvent;
      p.OnMonitorPooledResourcesStartAck = transactionEvent;
      p.OnMonitorPooledResourcesNotification = transactionMsgEvent;
      p.OnMonitorPooledResourcesStoppedNotification = defaultEvent;
      p.OnMonitorOperationsStartAck = defaultEvent;
      p.OnMonitorOperationsAddedNotification = transactionMsgEvent;
      p.OnMonitorOperationsChangedNotification = transactionMsgEvent;
      p.OnMonitorOperationsDeletedNotification = transactionMsgEvent;
      p.OnOpenTasksSessionAck = defaultEvent;
      p.OnEnumerateViewsNotification = transactionMsgEvent;
      p.OnEnumerateViewsStoppedNotification = defaultEvent;
      p.OnAddViewAck = defaultMsgEvent;
      p.OnChangeViewAck = defaultEvent;
      p.OnRemoveViewAck = defaultEvent;
      p.OnMonitorViewNotification = transactionMsgEvent;
      p.OnMonitorViewStoppedNotification = defaultEvent;
      p.OnEnumerateViewMapNotification = transactionMsgEvent;
      p.OnEnumerateViewMapStoppedNotification = defaultEvent;
      p.OnGetDefaultSettingsAck = [](u4, u4, TQelMsg *msg) { ReadRest(msg); };
      p.OnMessageRejectedNotification = [](TQelMsg *msg, std::int32_t, std::string const &) { ReadRest(msg); };
      p.OnSessionClosedNotification = [](std::int32_t, std::string const &) {};
      p.OnQueryServerResponse = [](std::u16string const &name, std::u16string const &version) {
         check(name.size() + version.size() < 1u << 16);
      };
      p.OnMessageNotHandledNotification = [](TQelMsg *msg) {
         check(!TQelTdwlProxy::IsHandledType(msg->msgType));
         ReadRest(msg);
      };
   }
}

// Frames of: a type byte (below 0xF0 the handled type of that index, taken
// round; otherwise the next two bytes are the type), a body length byte, the
// body. The connection closes and comes back after a frame whose type byte is
// 0xFF. A type byte of 0xFE is followed by a length byte and a buffer as the
// loopback library hands it over (session, type, body; any length), posted
// to a loopback connection without a library, which unpacks it for its router.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   static std::vector<std::int32_t> const handled = TQelTdwlProxy::HandledTypes();
   testsupport::plotwell::FakeQelLink link;
   auto *const connection = new testsupport::plotwell::FakeQelConnection(link);
   Plotwell::TQelMsgRouter router(connection);
   TQelTdwlProxy proxy;
   AssignAll(proxy);
   connection->Connect();
   // One without a session hears the same messages straight from the caller.
   TQelTdwlProxy detached;
   AssignAll(detached);

   // No library: the buffers stay the caller's, as none is deleted without one.
   auto *const loopback = new Plotwell::TQelDLLConnection(std::string());
   Plotwell::TQelMsgRouter loopbackRouter(loopback);
   check(!loopback->Connected());
   std::vector<std::vector<std::uint8_t>> buffers;

   std::size_t at = 0;
   while(at < size)
   {
      if(data[at] == 0xFE)
      {
         ++at;
         if(at >= size)
            break;
         // the length byte is taken before what is left is measured
         std::size_t const wanted = data[at++];
         std::size_t const length = std::min(wanted, size - at);
         buffers.emplace_back(data + at, data + at + length);
         at += length;
         std::vector<std::uint8_t> &buffer = buffers.back();
         platform::post_message(loopback->Window(), Plotwell::DLLWindowMessage::MessageReceived, buffer.size(),
            reinterpret_cast<std::intptr_t>(buffer.empty() ? nullptr : buffer.data()));
         auto const loop = platform::MessageLoop::current();
         check(platform::pump_until([&] { return loop->queued() == 0; }, std::chrono::seconds(5)));
         continue;
      }
      // A Session Closed Notification deregisters the session.
      if(router.getHandler(proxy.SessionNumber()) != &proxy)
      {
         proxy.closeSession();
         proxy.openSession(&router);
      }
      std::uint8_t const selector = data[at++];
      std::int32_t type = 0;
      if(selector < 0xF0)
         type = handled[selector % handled.size()];
      else
      {
         if(size - at < 2)
            break;
         type = static_cast<std::int16_t>(data[at] << 8 | data[at + 1]);
         at += 2;
      }
      if(at >= size)
         break;
      std::size_t const wanted = data[at++];
      std::size_t const length = std::min(wanted, size - at);
      std::vector<std::uint8_t> const body(data + at, data + at + length);
      at += length;

      std::size_t const sent = link.sent.size();
      connection->Deliver(type, proxy.SessionNumber(), body);
      // The challenge answers, the closed session withdraws: one message at most.
      check(link.sent.size() - sent <= 1);
      if(type != Plotwell::QelMsgType::SessionClosedNotification && type != Plotwell::TdwlMsgType::LogonExChallenge)
         check(link.sent.size() == sent);

      Plotwell::TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(type));
      msg->Write(body.data(), body.size());
      msg->rewind();
      msg->incRefCnt();   // receive takes the reference it is handed
      detached.receive(msg.get());
      check(msg->debuggetrefcnt() == 1);
      if(selector == 0xFF)
      {
         connection->Close(3, "closed");
         connection->Connect();
      }
   }
   proxy.closeSession();
   return 0;
}
