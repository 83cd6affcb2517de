/*
 * Connects a client program to its launcher over a local socket and turns the launcher's messages
 * into events for the owner. The IPC map supplies the port and settings; activation builds a
 * router and a session over the connection, fills the handler table and registers the client by
 * name and program path. The acknowledgement brings further settings and, after a short delay, a
 * request for the client list. Events may free this object, so handlers that go on to use it
 * afterwards test the alive flag first. A closed session is reported to the owner at once but
 * acted on later, through a message the client posts to itself.
 */
#include "plotwell/runtime/TQelSocketIPCClient.h"

#include "plotwell/runtime/TQelConnection.h"
#include "plotwell/runtime/TQelIPCMap.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TQelSession.h"
#include "plotwell/runtime/TSockConnection.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr char launcher_host[] = "localhost";
      constexpr std::uint32_t enumerate_delay_ms = 250;
      constexpr char not_handled_text[] = "Message not handled";

   }

   // The stream a closed session sends the client.
   class TQelSocketIPCClient::TClosedReport: public TQelStream
   {
   };

   std::string RunningProgramPath()
   {
      std::string path(4096, '\0');
      ssize_t const got = ::readlink("/proc/self/exe", path.data(), path.size());
      // A failed read gives an empty path. On success the returned length cuts the string, since
      // readlink writes no terminator.
      if(got <= 0)
         return {};
      path.resize(static_cast<std::size_t>(got));
      return path;
   }

   TQelSocketIPCClient::TQelSocketIPCClient(TObject *AOwner):
      FOwner(AOwner),
      FIPCMap(std::make_unique<TQelIPCMap>(this, false))
   {
      // Without an active map the settings keep their initial values.
      if(FIPCMap->IPCActive())
      {
         FIpPort = static_cast<std::int32_t>(FIPCMap->TBPort());
         FHostIP = FIPCMap->Host();
         FHostPort = static_cast<std::int32_t>(FIPCMap->Port());
         FServerWorkingDirectory = FIPCMap->WorkingDirectory();
         FApplicationDirectory = FIPCMap->ApplicationDirectory();
         FOperationMode = FIPCMap->OperationMode();
      }
   }

   TQelSocketIPCClient::~TQelSocketIPCClient()
   {
      *alive = false;
      if(FActive)
         SetActive(false);
      // Needed for an inactive client too: a call still queued would hold a pointer to a freed
      // object.
      TQelOneShot::cancel(TQelOneShotMethod(this, &TQelSocketIPCClient::SendEnumerateClients));
      FlushQelAsynchronousMessagesFor(this);
   }

   bool TQelSocketIPCClient::IPCServerActive() const noexcept
   {
      return FIPCMap->IPCActive();
   }

   void TQelSocketIPCClient::ResetSettings()
   {
      // Takes the values from the map again, replacing what a registration acknowledgement may
      // have stored. The operation mode is left as it is.
      FIpPort = static_cast<std::int32_t>(FIPCMap->TBPort());
      FHostIP = FIPCMap->Host();
      FHostPort = static_cast<std::int32_t>(FIPCMap->Port());
      FServerWorkingDirectory = FIPCMap->WorkingDirectory();
      FApplicationDirectory = FIPCMap->ApplicationDirectory();
   }

   bool TQelSocketIPCClient::LaunchedAsClient()
   {
      char const *const value = std::getenv(PortVariable);
      // A variable that is set but empty counts as not launched.
      return value != nullptr && *value != '\0';
   }

   std::uint32_t TQelSocketIPCClient::SessionNumber() const noexcept
   {
      return FSession != nullptr ? FSession->SessionNumber() : 0;
   }

   void TQelSocketIPCClient::SetActive(bool value)
   {
      if(value == FActive)
         return;
      if(value)
      {
         ActivateOver(TSockConnection::createClientSide(launcher_host, FIpPort, false, true));
         return;
      }
      // Cleared first, so that a nested SetActive(false), from an event raised during the
      // shut-down, returns at once.
      FActive = false;
      TQelOneShot::cancel(TQelOneShotMethod(this, &TQelSocketIPCClient::SendEnumerateClients));
      // The session deregisters with the router, so it has to close while the router still exists.
      FSession->closeSession();
      if(FRouter->Connected())
         FRouter->Connection()->finalizeConnectionCommunication();
      // Only a second pointer to the connection, dropped before the router goes.
      FSockConnection = nullptr;
      // exchange clears the member before the object is freed, so code reached from the destructor
      // finds null and not a dying session.
      delete std::exchange(FSession, nullptr);
      delete std::exchange(FRouter, nullptr);
      FRegistered = false;
   }

   void TQelSocketIPCClient::ActivateOver(TQelConnection *connection)
   {
      if(FActive)
      {
         // The caller hands the connection over in either case, so one that is not needed is freed
         // here.
         delete connection;
         return;
      }
      FActive = true;
      // Null when the connection is of another kind; the router works on the general one.
      FSockConnection = dynamic_cast<TSockConnection *>(connection);
      FRouter = new TQelMsgRouter(connection);
      FSession = new TQelSession;
      FSession->OnClosedSessionNotification = [this](std::int32_t code, std::string const &text) {
         OnSessionClosed(code, text);
      };
      FSession->OnMessageRejectedNotification = [this](TQelMsg *, std::int32_t code, std::string const &text) {
         if(OnError)
            OnError(static_cast<std::uint32_t>(code), text);
      };
      FSession->OnMessageNotHandledNotification = [this](TQelMsg *) {
         if(OnError)
            OnError(0, not_handled_text);
      };
      // The callbacks and the table are complete before the session opens, so no message can
      // arrive ahead of its handler.
      RegisterHandlers();
      FSession->openSession(FRouter);
      TQelMsgHold<TQelMsg> const hello(TQelMsg::createMsg(IpcMsgType::RegisterClientCmd));
      // The order is part of the message: client name first, then program path.
      hello->appendAsciiString(FClientName);
      hello->appendAsciiString(RunningProgramPath());
      Send(hello.get());
   }

   void TQelSocketIPCClient::RegisterHandlers()
   {
      // The wrappers keep this object's pointer. They live in the session's table, and the
      // destructor frees an active session before the object goes.
      auto bind = [this](void (TQelSocketIPCClient::*handler)(TQelMsg *)) {
         return [this, handler](TQelMsg *msg) { (this->*handler)(msg); };
      };
      FSession->AddMessage(IpcMsgType::SetWindowStateCmd, bind(&TQelSocketIPCClient::OnSetWindowState));
      FSession->AddMessage(IpcMsgType::RegisterClientAck, bind(&TQelSocketIPCClient::OnRegisterClientAck));
      FSession->AddMessage(IpcMsgType::CloseCmd, bind(&TQelSocketIPCClient::OnCloseCmd));
      FSession->AddMessage(IpcMsgType::ForwardedMessageNotification, bind(&TQelSocketIPCClient::OnForwardedMessage));
      FSession->AddMessage(IpcMsgType::EnumerateClientsNotification, bind(&TQelSocketIPCClient::OnEnumerateClients));
      FSession->AddMessage(IpcMsgType::ForwardMessageAck, bind(&TQelSocketIPCClient::OnForwardAck));
      FSession->AddMessage(IpcMsgType::ThemeChanged, bind(&TQelSocketIPCClient::OnTheme));
   }

   void TQelSocketIPCClient::Send(TQelMsg *msg)
   {
      // Without a session the message is dropped silently. The session leaves the caller its
      // reference, which is why the senders here wrap their messages in a hold.
      if(FSession != nullptr)
         FSession->sendMsg(msg);
   }

   void TQelSocketIPCClient::SendEmpty(std::int32_t type)
   {
      TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(type));
      Send(msg.get());
   }

   void TQelSocketIPCClient::SendEnumerateClients()
   {
      // Takes no arguments so that it can serve as a one-shot call; cancelling has to name this
      // same object and method.
      SendEmpty(IpcMsgType::EnumerateClientsStartCmd);
   }

   void TQelSocketIPCClient::RestoreClient(std::string const &clientname)
   {
      TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(IpcMsgType::RestoreClientCmd));
      msg->appendAsciiString(clientname);
      Send(msg.get());
   }

   void TQelSocketIPCClient::SendClientMessage(std::string const &clientname, TQelMsg *msg)
   {
      if(FSession == nullptr)
         return;
      TQelMsgHold<TQelMsg> const forward(TQelMsg::createMsg(IpcMsgType::ForwardMessage));
      forward->appendAsciiString(clientname);
      // Raised before use: with the last number at 7, a broadcast to three clients sends 8, 9 and
      // 10. The number returns in OnForwardAck, which lets the owner match the answer.
      forward->appendInt4(++FLastTranNo);
      forward->Write(msg->Memory(), msg->Size());
      Send(forward.get());
   }

   void TQelSocketIPCClient::BroadcastClientMessage(TQelMsg *msg)
   {
      // A copy: a handler may change the list meanwhile.
      std::vector<std::string> const names = FRegisteredClients;
      for(std::string const &name: names)
      {
         TQelMsgHold<TQelMsg> const copy(TQelMsg::createMsg(msg->msgType));
         copy->Write(msg->Memory(), msg->Size());
         SendClientMessage(name, copy.get());
      }
   }

   void TQelSocketIPCClient::SendCloseAcknowledgement()
   {
      SendEmpty(IpcMsgType::CloseCmdReceived);
   }

   void TQelSocketIPCClient::SendCloseResponse(TIPCCloseResponse Resp)
   {
      // Leaves before a message is created that nobody could send.
      if(FSession == nullptr)
         return;
      TQelMsgHold<TQelMsg> const msg(TQelMsg::createMsg(IpcMsgType::CloseResp));
      msg->appendInt4(Resp);
      Send(msg.get());
   }

   void TQelSocketIPCClient::OnRegisterClientAck(TQelMsg *msg)
   {
      FRegistered = msg->readBool();
      FServerWorkingDirectory = msg->readAsciiString();
      // The acknowledgement may end here or before the application directory. Fields that are
      // absent keep the values they had, such as those from the IPC map.
      if(msg->Remaining() > 0)
      {
         FHostIP = msg->readAsciiString();
         FHostPort = msg->readInt4();
         FUserName = msg->readUnicodeString();
         FPassword = msg->readUnicodeString();
         // Only the low byte is kept, so 258 would be stored as 2.
         FOperationMode = static_cast<std::uint8_t>(msg->readInt4());
         if(msg->Remaining() > 0)
            FApplicationDirectory = msg->readAsciiString();
      }
      // The event may free this client. The weak pointer is tested first, because reading alive
      // itself would touch a freed object; the flag covers a destructor already under way.
      std::weak_ptr<bool> const still(alive);
      if(OnReceivedWorkingDirectory)
         OnReceivedWorkingDirectory(this);
      if(still.expired() || !*alive)
         return;
      TQelOneShot::start(TQelOneShotMethod(this, &TQelSocketIPCClient::SendEnumerateClients), enumerate_delay_ms, 0);
   }

   void TQelSocketIPCClient::OnSetWindowState(TQelMsg *msg)
   {
      std::function<void(bool &)> const *event = nullptr;
      // Only the low byte selects the order: 257 is 0x101 and counts as 1, restore. An unknown
      // order, or one without a handler, gets no acknowledgement.
      switch(msg->readInt4() & 0xFF)
      {
      case 0: event = &OnHide; break;
      case 1: event = &OnRestore; break;
      case 2: event = &OnShow; break;
      default: return;
      }
      if(!*event)
         return;
      // The shell's handlers carry the order out and leave the flag alone.
      bool success = true;
      std::weak_ptr<bool> const still(alive);
      (*event)(success);
      if(still.expired() || !*alive)
         return;
      TQelMsgHold<TQelMsg> const ack(TQelMsg::createMsg(IpcMsgType::SetWindowStateAck));
      // Carries whatever the handler left in the flag, which is true unless it was changed.
      ack->appendBool(success);
      Send(ack.get());
   }

   void TQelSocketIPCClient::OnCloseCmd(TQelMsg *)
   {
      // Goes out before any event runs, so the launcher need not wait for the owner's answer to
      // learn that the order arrived.
      SendCloseAcknowledgement();
      FClosing = true;
      // Stays crOk when nobody asks, so a client without OnCloseQuery goes straight on to OnClose.
      TIPCCloseResponse response = crOk;
      std::weak_ptr<bool> const still(alive);
      // Asked after every event below. Once it is true, no member may be touched, so the early
      // returns leave FClosing alone.
      auto gone = [&] { return still.expired() || !*alive; };
      if(OnCloseQuery)
      {
         // The window is to be seen while it asks.
         if(OnRestore)
         {
            bool success = true;
            OnRestore(success);
            if(gone())
               return;
         }
         OnCloseQuery(response);
         if(gone())
            return;
      }
      // Any other answer from the query skips OnClose but is still sent as the response.
      if(response == crOk && OnClose)
      {
         OnClose(this);
         if(gone())
            return;
      }
      // With the automatic response off, the owner has to call SendCloseResponse itself.
      if(FAutoCloseResponse)
         SendCloseResponse(response);
      FClosing = false;
   }

   void TQelSocketIPCClient::OnEnumerateClients(TQelMsg *msg)
   {
      // The new list replaces the old one; a count of zero or less leaves it empty.
      FRegisteredClients.clear();
      std::int32_t const count = msg->readInt4();
      // Each name takes four bytes at least: a count beyond what the body
      // holds ends with the body.
      for(std::int32_t i = 0; i < count && msg->Remaining() >= 4; ++i)
         FRegisteredClients.push_back(msg->readAsciiString());
      if(OnClientListUpdate)
         OnClientListUpdate(this);
   }

   void TQelSocketIPCClient::OnForwardedMessage(TQelMsg *msg)
   {
      std::string const source = msg->readAsciiString();
      std::int32_t const tranNo = msg->readInt4();
      TQelMsgHold<TQelMsg> const ack(TQelMsg::createMsg(IpcMsgType::ForwardMessageNotificationAck));
      // Echoes the sender's number. The acknowledgement leaves before the event, so it confirms
      // arrival, not the outcome of the handling.
      ack->appendInt4(tranNo);
      Send(ack.get());
      // The source and number have been read by now, so only the bytes behind them are copied. The
      // handler gets a message holding just the forwarded body, valid until this method returns.
      TQelMsgHold<TQelMsg> const forwarded(TQelMsg::createMsg(msg->msgType));
      if(msg->Remaining() > 0)
         forwarded->Write(msg->Memory() + msg->Position(), msg->Remaining());
      // Set back to the start, so that the handler reads the body from its first byte.
      forwarded->rewind();
      if(OnForwardedMsg)
         OnForwardedMsg(source, forwarded.get());
   }

   void TQelSocketIPCClient::OnForwardAck(TQelMsg *msg)
   {
      std::int32_t const tranNo = msg->readInt4();
      std::int32_t const respCode = msg->readInt4();
      if(OnForwardedMessageAck)
         OnForwardedMessageAck(tranNo, respCode);
   }

   void TQelSocketIPCClient::OnTheme(TQelMsg *msg)
   {
      // Stored before the event, so a handler that asks the client already sees the new style.
      FStyleName = msg->readAsciiString();
      if(OnThemeChanged)
         OnThemeChanged(FStyleName);
   }

   void TQelSocketIPCClient::OnSessionClosed(std::int32_t code, std::string const &text)
   {
      std::weak_ptr<bool> const still(alive);
      if(OnDisconnected)
         OnDisconnected(static_cast<std::uint32_t>(code), text);
      if(still.expired() || !*alive)
         return;
      // Deactivating here would free the router that is telling us.
      auto report = std::make_unique<TClosedReport>();
      // The code comes first because receive reads nothing else.
      report->appendInt4(code);
      report->appendAsciiString(text);
      // Kept until it arrives: one still on its way when we go is freed
      // with us, as the router frees nothing it passes over.
      TClosedReport *const sent = report.get();
      // sent was taken beforehand, as the move leaves report empty. The vector owns the report
      // while the posted message carries only its address.
      pendingReports.push_back(std::move(report));
      SendQELAsynchronousMessage(this, sent);
   }

   void TQelSocketIPCClient::receive(TObject *obj)
   {
      // Matched by address alone, so an unknown object is never read as a report.
      auto const found = std::find_if(pendingReports.begin(), pendingReports.end(),
         [obj](std::unique_ptr<TClosedReport> const &pending) { return pending.get() == obj; });
      if(found == pendingReports.end())
      {
         // Ours from now on, though we know nothing of it.
         delete obj;
         return;
      }
      // Taken out of the list before anything else happens, so the report is freed once, on
      // leaving this method.
      std::unique_ptr<TClosedReport> const report = std::move(*found);
      pendingReports.erase(found);
      // Appending left the position behind the text; reading has to begin at the code.
      report->rewind();
      std::int32_t const code = report->readInt4();
      // Only a failed connect deactivates the client here, now that the router's own call has
      // returned. Any other code changes nothing, the owner having heard it through
      // OnDisconnected.
      if(code == SockCloseReason::ConnectFailed)
         SetActive(false);
   }
}
