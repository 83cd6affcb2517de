/*
 * Runs the one connection and logon that all components share. Connect builds a transport and a
 * proxy; once the link is up the proxy queries the server, the version in the answer picks the
 * form of logon, and a good acknowledgement sets the status to scConnected. Results go to
 * component handlers through ForEachComponent, to observers through NotifySubscribers, or to both.
 * Failed logons and session closes are finished later, through a hidden window's messages or the
 * asynchronous router, because their callbacks arrive with the proxy still on the stack. A
 * one-shot timer calls Connect again for retries.
 */
#include "plotwell/runtime/serverclient/TServerController.h"

#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TSockConnection.h"
#include "plotwell/runtime/TextEncoding.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"
#include "plotwell/runtime/WindowMessages.h"
#include "plotwell/runtime/serverclient/TQelDLLConnection.h"
#include "plotwell/runtime/serverclient/TServerConnection.h"

#include "platform/Clock.h"
#include "platform/Random.h"

#include <algorithm>
#include <utility>

namespace Plotwell
{
   namespace
   {
      constexpr char window_class[] = "TServerControllerWindow";
      constexpr char incompatible_text[] = "This program is not compatible with the server specified.";
      constexpr char logon_failed_text[] = "Logon Failed";
      constexpr char unhandled_text[] = "Unhandled message, check server version.";
      // Client tokens are drawn from 0 up to this, inclusive.
      constexpr std::uint32_t max_client_token = 2147483646;

      // Set by Acquire when the first component arrives and cleared by Release when the last one
      // leaves.
      TServerController *instance = nullptr;

      std::u16string Wide(std::string const &text)
      {
         std::size_t replaced = 0;
         return Utf8ToUtf16(text, replaced);
      }

      std::string Narrow(std::u16string const &text)
      {
         std::string bytes;
         bytes.reserve(text.size() * 2);
         // The converter takes bytes, so each unit is split low byte first: 0x20AC becomes AC,
         // then 20.
         for(char16_t c: text)
         {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
         }
         std::size_t replaced = 0;
         return Utf16ToUtf8(bytes, false, replaced);
      }
   }

   TServerController *TServerController::Instance() noexcept { return instance; }

   // The router callbacks and the window both hold this object's address, so the destructor has to
   // take down the router and the window before the object is gone.
   TServerController::TServerController(): FRouter(std::make_unique<TQelMsgRouter>())
   {
      FRouter->SetOnConnected([this](TQelMsgRouter *) { RouterConnected(); });
      FRouter->SetOnConnectionClosed(
         [this](std::int32_t code, std::string const &text) { RouterConnectionClosed(code, text); });
      FWindow = CreateHiddenWindow(window_class, &WindowProc, this);
   }

   TServerController::~TServerController()
   {
      if(Connected())
      {
         // With the observers cleared first, the status broadcasts below reach nobody while the
         // controller is being torn down.
         FSubscribers.Clear();
         Disconnect();
         BroadcastStatus(FConnectionStatus);
      }
      // The timer holds a pointer to this object and would otherwise call Connect on freed memory.
      CancelConnectTimer();
      // The router neither delivers nor frees what it flushes.
      FlushQelAsynchronousMessagesFor(this);
      // These are close reports that were sent but not yet received. receive takes each one off
      // the list before freeing it, so none is deleted twice.
      for(TQelStream *packed: FPendingClosed)
         delete packed;
      FPendingClosed.clear();
      // The proxy was opened on the router, so it goes first.
      FMainProxy.reset();
      FRouter.reset();
      FSocketConnection = nullptr;
      FDLLConnection = nullptr;
      FConnectionStatus = scDestroying;
      FServerConnectComponents.clear();
      DestroyHiddenWindow(FWindow, window_class);
   }

   TServerController *TServerController::Acquire(TServerConnection *component)
   {
      if(instance == nullptr)
         instance = new TServerController;
      ++instance->FReferenceCount;
      instance->FServerConnectComponents.push_back(component);
      return instance;
   }

   // Takes the component off the list before anything else, so no later event can reach it. The
   // call may delete the controller, and the caller must not touch it afterwards.
   void TServerController::Release(TServerConnection *component)
   {
      auto &list = FServerConnectComponents;
      list.erase(std::remove(list.begin(), list.end(), component), list.end());
      if(--FReferenceCount <= 0)
      {
         // Cleared before the delete so that Instance() does not hand out a controller that is
         // being destroyed.
         instance = nullptr;
         delete this;
      }
   }

   void TServerController::ForEachComponent(std::function<void(TServerConnection &)> const &call)
   {
      // A copy: a handler may free a component (or make one).
      std::vector<TServerConnection *> const components = FServerConnectComponents;
      for(TServerConnection *component: components)
      {
         // Looked up again before each call because an earlier handler may have freed this
         // component. With A, B and C copied and A's handler freeing B, only A and C are called. A
         // component made during the walk is not in the copy and misses this event.
         auto const &live = FServerConnectComponents;
         if(std::find(live.begin(), live.end(), component) != live.end())
            call(*component);
      }
   }

   // Tells whether the router has a live transport, whatever the state of the logon;
   // FConnectionStatus covers the logon.
   bool TServerController::Connected() const
   {
      return FRouter != nullptr && FRouter->Connection() != nullptr && FRouter->Connected();
   }

   // Announces the attempt, then replaces the transport and the proxy and opens a session. It is
   // also the method the retry timer calls. The old transport is freed by the router inside
   // SetConnection, so both typed pointers are cleared before that call and set again only once
   // the new transport is accepted.
   void TServerController::Connect()
   {
      trace("TServerController.Connect");
      ForEachComponent([this](TServerConnection &c) {
         if(c.OnAttemptingConnection)
            c.OnAttemptingConnection(this);
      });
      NotifySubscribers(this, ServerObsMessage::AttemptingConnection, 0);
      NotifySubscribers(this, ServerObsMessage::ConnectionStatus, sc_Connecting);

      TQelConnection *transport = nullptr;
      TSockConnection *socket = nullptr;
      TQelDLLConnection *loopback = nullptr;
      if(FUseLoopBackConnection)
         transport = loopback = new TQelDLLConnection(FDLLFilename);
      else
         transport = socket = TSockConnection::createClientSide(FHost, FPort, true, false);
      // The router frees the transport it held.
      FSocketConnection = nullptr;
      FDLLConnection = nullptr;
      // A refused transport still belongs to this method, so it is deleted here; an accepted one
      // belongs to the router.
      if(!FRouter->SetConnection(transport))
      {
         delete transport;
         return;
      }
      FSocketConnection = socket;
      FDLLConnection = loopback;

      FMainProxy = std::make_unique<TQelTdwlProxy>();
      BindProxy();
      // Allows one logon for the new attempt; QueryServerResponse sets it again at the first
      // answer.
      FLogonStarted = false;
      // A transport that connects at once reports inside openSession,
      // before the proxy knows its session: the query waits until after.
      FOpening = true;
      FQueryPending = false;
      FMainProxy->openSession(FRouter.get());
      FOpening = false;
      // The proxy now knows its session, so a query held back by RouterConnected can go out.
      if(FQueryPending && FMainProxy != nullptr)
      {
         FQueryPending = false;
         FMainProxy->querySvrCmd();
      }
      // The loopback library is opened only after the session exists. If this reports a
      // connection, FOpening is already false and RouterConnected sends the query at once.
      if(FDLLConnection != nullptr)
         FDLLConnection->Open();
   }

   // Points the proxy's callbacks at this controller. Both logon forms share one acknowledgement
   // handler, so LogOnAck is the single end of either path. Each new proxy starts without
   // handlers, so this must run before openSession.
   void TServerController::BindProxy()
   {
      TQelTdwlProxy &proxy = *FMainProxy;
      proxy.OnLogonAck = [this](std::uint32_t t, bool s, bool a) { LogOnAck(t, s, a); };
      proxy.OnLogonExAck = proxy.OnLogonAck;
      proxy.OnLogonExChallenge = [this](std::uint32_t t, std::uint32_t token, TMD5Digest const &d) {
         LogonExChallenge(t, token, d);
      };
      proxy.OnSessionClosedNotification = [this](std::int32_t code, std::string const &text) {
         SessionClosed(code, text);
      };
      proxy.OnMessageRejectedNotification = [this](TQelMsg *msg, std::int32_t code, std::string const &text) {
         MessageRejected(msg, code, text);
      };
      proxy.OnMessageNotHandledNotification = [this](TQelMsg *msg) { MessageNotHandled(msg); };
      proxy.OnQueryServerResponse = [this](std::u16string const &name, std::u16string const &version) {
         QueryServerResponse(name, version);
      };
      proxy.OnAnnounceAccessLevel = [this](std::uint32_t level) { AnnounceAccessLevel(level); };
   }

   // Releases the transport and destroys the proxy, so it must not run from inside a proxy
   // callback; those post DisconnectMessage instead. Without a connection it returns and
   // broadcasts nothing.
   void TServerController::Disconnect()
   {
      if(FRouter == nullptr || FRouter->Connection() == nullptr)
         return;
      if(FOpening)
      {
         // Connect is still inside the proxy and the transport: later.
         platform::post_message(FWindow, DisconnectMessage, 0, 0);
         return;
      }
      // Only an accepted logon turns into scDisconnected. An attempt that never got that far keeps
      // its status, such as scNotYetConnected, which RouterConnectionClosed tests before it
      // retries.
      if(FConnectionStatus == scConnected)
         FConnectionStatus = scDisconnected;
      BroadcastStatus(FConnectionStatus);
      FRouter->ReleaseConnection();
      FSocketConnection = nullptr;
      FDLLConnection = nullptr;
      FMainProxy.reset();
   }

   // Gives up an attempt. The proxy object stays, but its logon, query and error handlers are
   // removed so that a late answer cannot carry the logon on. Observers get ConnectionCancelled
   // rather than a status change.
   void TServerController::CancelConnection()
   {
      if(FMainProxy != nullptr)
      {
         FMainProxy->OnLogonAck = nullptr;
         FMainProxy->OnLogonExAck = nullptr;
         FMainProxy->OnMessageRejectedNotification = nullptr;
         FMainProxy->OnMessageNotHandledNotification = nullptr;
         FMainProxy->OnQueryServerResponse = nullptr;
         FMainProxy->OnAnnounceAccessLevel = nullptr;
      }
      // The loopback transport cannot be abandoned: it is finalised instead.
      FRouter->CancelConnection();
      FSocketConnection = nullptr;
      FDLLConnection = nullptr;
      NotifySubscribers(this, ServerObsMessage::ConnectionCancelled, 0);
   }

   // A repeated subscription is stored once, yet the observer is told the current status each
   // time. A new observer therefore need not wait for the next change to learn the state.
   void TServerController::Subscribe(iObserver *Observer)
   {
      if(Observer == nullptr)
         return;
      if(!FSubscribers.Contains(Observer))
         FSubscribers.Append(Observer);
      PromptConnectionStatus(Observer);
   }

   void TServerController::UnSubscribe(iObserver *Observer)
   {
      FSubscribers.RemoveFirst(Observer);
   }

   void TServerController::NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      FSubscribers.Notify(Sender, ObsMessage, tag);
   }

   void TServerController::PromptConnectionStatus(iObserver *Observer)
   {
      if(Observer != nullptr)
         Observer->ObserverNotify(this, ServerObsMessage::ConnectionStatus, FConnectionStatus);
   }

   void TServerController::BroadcastStatus(TConnectionStatus status)
   {
      NotifySubscribers(this, ServerObsMessage::ConnectionStatus, status);
   }

   bool TServerController::GetPaused() const
   {
      return Connected() && FRouter->Connection()->GetPaused();
   }

   void TServerController::SetPaused(bool paused)
   {
      if(Connected())
         FRouter->Connection()->SetPaused(paused);
   }

   // A pending call is identified by this object together with Connect, which is how
   // CancelConnectTimer finds it. Pass true for cancelPending to replace a waiting retry with the
   // new interval.
   void TServerController::StartConnectTimer(std::uint32_t interval, bool cancelPending)
   {
      if(cancelPending)
         CancelConnectTimer();
      TQelOneShot::start(TQelOneShotMethod(this, &TServerController::Connect), interval);
   }

   void TServerController::CancelConnectTimer()
   {
      TQelOneShot::cancel(TQelOneShotMethod(this, &TServerController::Connect));
   }

   void TServerController::RouterConnected()
   {
      // A retry still waiting would call Connect again and replace the connection that has just
      // come up.
      CancelConnectTimer();
      if(FOpening)
         FQueryPending = true;
      else if(FMainProxy != nullptr)
         FMainProxy->querySvrCmd();
   }

   // Handles a close reported by the router. A failed connect is retried if automatic reconnection
   // is on and the status has moved past scNotYetConnected; otherwise observers hear of the
   // failure. Whatever the code, the connection is then released.
   void TServerController::RouterConnectionClosed(std::int32_t code, std::string const &)
   {
      if(code == static_cast<std::int32_t>(ServerReason::ConnectFailed))
      {
         if(FAutoReconnect && FConnectionStatus != scNotYetConnected)
         {
            FAutoReconnecting = true;
            StartConnectTimer(FAutoReconnectInterval, false);
         }
         else
            NotifySubscribers(this, ServerObsMessage::ConnectionFailed, static_cast<TObserverTag>(code));
      }
      Disconnect();
   }

   void TServerController::QueryServerResponse(std::u16string const &serverName, std::u16string const &releaseVersion)
   {
      // Stored before the FLogonStarted test, so a second answer still refreshes the name and
      // version but starts no second logon.
      FServerName = Narrow(serverName);
      FServerVersionString = Narrow(releaseVersion);
      FServerVersion = TServerVersion::FromText(FServerVersionString);
      // Over the loopback library the query goes out at both openings and
      // both answers may come back: one logon per attempt, or the second
      // challenge would void the first.
      if(FLogonStarted)
         return;
      FLogonStarted = true;
      if(FEnforceMinimumServerVersion && FServerVersion < FMinimumServerVersion)
      {
         ForEachComponent([this](TServerConnection &c) {
            if(c.OnConnectionFailed)
               c.OnConnectionFailed(this, ServerReason::Incompatible, incompatible_text);
         });
         NotifySubscribers(this, ServerObsMessage::ConnectionFailed, ServerReason::Incompatible);
         // Posted, not called: Disconnect would destroy the proxy whose callback is running.
         platform::post_message(FWindow, DisconnectMessage, 0, 0);
         return;
      }
      if(FMainProxy == nullptr)
         return;
      // From ChallengeLogonVersion() upwards the logon starts without the password and waits for
      // LogonExChallenge. Older servers get name and password in a single command.
      if(FServerVersion >= ChallengeLogonVersion())
         FMainProxy->LogonExStartCmd(platform::tick_count(), Wide(FUsername), Wide(FApplicationName));
      else
         FMainProxy->LogOnCmd(0, Wide(FUsername), Wide(FPassword), Wide(FApplicationName));
   }

   // Second step of the challenge logon. The digest mixes a fresh client token, the server's token
   // and the password; the reply carries the user name, the client token and the digest. The
   // transaction number is passed back unchanged so the reply matches its challenge.
   void TServerController::LogonExChallenge(
      std::uint32_t TransactionNumber, std::uint32_t serverToken, TMD5Digest const &)
   {
      if(FMainProxy == nullptr)
         return;
      std::uint32_t drawn = 0;
      platform::fill_random(&drawn, sizeof drawn);
      // The remainder keeps the token within 0 to 2147483646: a draw of 2147483647 gives 0, and
      // 4294967295 gives 1.
      std::uint32_t const clientToken = drawn % (max_client_token + 1);
      TMD5Digest const digest = TQelTdwlProxy::MD5Digest(clientToken, serverToken, Wide(FPassword));
      FMainProxy->LogonExResponse(TransactionNumber, Wide(FUsername), clientToken, digest);
   }

   void TServerController::LogOnAck(std::uint32_t, bool Status, bool AdminServer)
   {
      if(!Status)
      {
         // The order matters: the connection is released first, so a failure handler that calls
         // Connect starts afresh instead of having its new attempt torn down by the waiting
         // disconnect.
         platform::post_message(FWindow, DisconnectMessage, 0, 0);
         platform::post_message(FWindow, LogonFailedMessage, 0, 0);
         return;
      }
      FAdminServer = AdminServer;
      // A completed logon ends the retry phase, so a later failure may start the automatic logon
      // timer again.
      FAutoReconnecting = false;
      // Set before observers and handlers are called, so one that asks for the status already sees
      // scConnected.
      FConnectionStatus = scConnected;
      BroadcastStatus(FConnectionStatus);
      ForEachComponent([this](TServerConnection &c) {
         if(c.OnConnected)
            c.OnConnected(this);
      });
   }

   void TServerController::LogonFailed()
   {
      ForEachComponent([this](TServerConnection &c) {
         if(c.OnConnectionFailed)
            c.OnConnectionFailed(this, ServerReason::LogonFailed, logon_failed_text);
      });
      NotifySubscribers(this, ServerObsMessage::ConnectionFailed, ServerReason::LogonFailed);
   }

   void TServerController::SessionClosed(std::int32_t code, std::string const &text)
   {
      // The rest waits for the main thread's next turn: the router and the
      // transport are still on the stack here.
      auto *packed = new TQelStream;
      // receive reads the code and then the text, so the order here must match.
      packed->appendUInt31(static_cast<std::uint32_t>(code));
      packed->appendAsciiString(text);
      // Remembered until receive gets it, so the destructor can free a report that was never
      // delivered.
      FPendingClosed.push_back(packed);
      SendQELAsynchronousMessage(this, packed);
      if(code == static_cast<std::int32_t>(ServerReason::ConnectFailed) && FAutoReconnect)
      {
         // Set before the report is delivered, so receive sees a retry under way and does not
         // replace it with the automatic logon timer.
         FAutoReconnecting = true;
         StartConnectTimer(FAutoReconnectInterval, false);
      }
   }

   // Finishes on a later turn what SessionClosed began. It owns the object from the first line, so
   // the object is freed on every path, including when it is not a TQelStream.
   void TServerController::receive(TObject *obj)
   {
      std::unique_ptr<TObject> const owned(obj);
      auto *packed = dynamic_cast<TQelStream *>(obj);
      FPendingClosed.erase(std::remove(FPendingClosed.begin(), FPendingClosed.end(), packed), FPendingClosed.end());
      if(packed == nullptr)
         return;
      packed->rewind();
      std::uint32_t const code = packed->readUInt31();
      std::string const text = packed->readAsciiString();
      // Changed before the handlers run, and for unknown codes too, although those call no
      // handler.
      FConnectionStatus = scDisconnected;
      switch(code)
      {
      // Codes 1 and 8 are reported as failed connections, to handlers and observers alike. With
      // FAutoLogin set and no reconnect under way, a code 8 starts a new attempt after
      // FAutoLoginInterval.
      case 1:
      case 8:
         ForEachComponent([&](TServerConnection &c) {
            if(c.OnConnectionFailed)
               c.OnConnectionFailed(this, code, text);
         });
         NotifySubscribers(this, ServerObsMessage::ConnectionFailed, code);
         if(FAutoLogin && !FAutoReconnecting)
            StartConnectTimer(FAutoLoginInterval, true);
         break;
      // These codes are reported as closed connections and lead to a retry if FAutoReconnect is
      // set. The true argument clears any waiting retry first, so only the new interval counts.
      case 2:
      case 3:
      case 5:
      case 6:
      case 7:
         ForEachComponent([&](TServerConnection &c) {
            if(c.OnConnectionClosed)
               c.OnConnectionClosed(this, code, text);
         });
         if(FAutoReconnect)
         {
            FAutoReconnecting = true;
            StartConnectTimer(FAutoReconnectInterval, true);
         }
         break;
      // Closed without a retry: after a code 4 the controller stays disconnected even with
      // FAutoReconnect set, unless an earlier timer is still pending.
      case 4:
      case 9:
         ForEachComponent([&](TServerConnection &c) {
            if(c.OnConnectionClosed)
               c.OnConnectionClosed(this, code, text);
         });
         break;
      default:
         break;
      }
   }

   // Passes the rejection to the components' OnError handlers only; the status and the connection
   // stay as they are.
   void TServerController::MessageRejected(TQelMsg *, std::int32_t code, std::string const &text)
   {
      ForEachComponent([&](TServerConnection &c) {
         if(c.OnError)
            c.OnError(this, static_cast<std::uint32_t>(code), text);
      });
   }

   void TServerController::MessageNotHandled(TQelMsg *)
   {
      ForEachComponent([this](TServerConnection &c) {
         if(c.OnError)
            c.OnError(this, ServerReason::LogonFailed, unhandled_text);
      });
   }

   void TServerController::AnnounceAccessLevel(std::uint32_t level)
   {
      ForEachComponent([level](TServerConnection &c) {
         if(c.OnAnnounceAccessLevel)
            c.OnAnnounceAccessLevel(level);
      });
   }

   // Runs posted work once the callback that posted it has returned. The owner is looked up from
   // the window because this is a static procedure; with no owner, or for other messages, the
   // platform's default handling applies.
   std::intptr_t TServerController::WindowProc(
      platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *const self = HiddenWindowOwner<TServerController>(window);
      if(self == nullptr)
         return platform::default_window_proc(window, message, wparam, lparam);
      switch(message)
      {
      case DisconnectMessage:
         self->Disconnect();
         return 0;
      case LogonFailedMessage:
         self->LogonFailed();
         return 0;
      default:
         return platform::default_window_proc(window, message, wparam, lparam);
      }
   }
}
