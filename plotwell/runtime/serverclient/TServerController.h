#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TSERVERCONTROLLER_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TSERVERCONTROLLER_H

#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iQelReceiver.h"
#include "plotwell/runtime/iSubject.h"
#include "plotwell/runtime/serverclient/TQelTdwlProxy.h"
#include "plotwell/runtime/serverclient/TServerVersion.h"

#include "platform/MessageWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TQelDLLConnection;
   class TQelMsgRouter;
   class TQelStream;
   class TServerConnection;
   class TSockConnection;

   enum TConnectionStatus : std::uint8_t
   {
      scNotYetConnected = 0,
      sc_Connecting = 1,
      scConnected = 2,
      scDisconnected = 3,
      scDestroying = 4
   };

   using TConnectEvent = std::function<void(TObject *Sender, std::uint32_t reasonCode, std::string const &reasonText)>;
   using TNotifyEvent = std::function<void(TObject *Sender)>;
   using TAccessLevelEvent = std::function<void(std::uint32_t level)>;

   // What the controller tells its observers (Sender: the controller).
   namespace ServerObsMessage
   {
      constexpr std::uint32_t AttemptingConnection = 44;
      constexpr std::uint32_t ConnectionStatus = 45;   // tag: the TConnectionStatus
      constexpr std::uint32_t ConnectionFailed = 46;   // tag: the reason code
      constexpr std::uint32_t ConnectionCancelled = 49;
   }

   // Reason codes of the controller's reports beyond the transports' own.
   namespace ServerReason
   {
      constexpr std::uint32_t OpenFailed = 1;
      constexpr std::uint32_t ConnectFailed = 8;
      constexpr std::uint32_t ManuallyDisconnected = 9;
      constexpr std::uint32_t LogonFailed = 10;
      constexpr std::uint32_t Incompatible = 11;
   }

   // The process's one connection to the Tidewell server, behind every
   // TServerConnection: connects over TCP (or the loopback library), checks
   // the server's version, logs on, reconnects and reports. Made with the
   // first component and freed with the last. GUI thread only.
   class TServerController: public TStaticInterfacedObject, public iQelReceiver, public iSubject
   {
   public:
      static constexpr std::uint32_t DisconnectMessage = 1841;
      static constexpr std::uint32_t LogonFailedMessage = 1842;
      // From this version on the server speaks the challenge logon.
      static TServerVersion ChallengeLogonVersion() { return TServerVersion{1, 3, 13, 1}; }

      // The one controller; none while no component exists.
      static TServerController *Instance() noexcept;

      void Connect();
      void Disconnect();
      void CancelConnection();
      bool Connected() const;

      void Subscribe(iObserver *Observer) override;
      void UnSubscribe(iObserver *Observer) override;
      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      void PromptConnectionStatus(iObserver *Observer);

      bool GetPaused() const;
      void SetPaused(bool paused);
      std::int32_t RefCount() const noexcept { return FReferenceCount; }

      void receive(TObject *obj) override;

      TConnectionStatus ConnectionStatus() const noexcept { return FConnectionStatus; }
      TQelTdwlProxy *ServerProxy() const noexcept { return FMainProxy.get(); }
      TQelMsgRouter *Router() const noexcept { return FRouter.get(); }
      // The transport in use; none after a disconnect.
      TSockConnection *SocketConnection() const noexcept { return FSocketConnection; }
      TQelDLLConnection *DLLConnection() const noexcept { return FDLLConnection; }

      std::string FHost = "Localhost";
      std::int32_t FPort = 6789;
      std::string FUsername;
      std::string FPassword;
      std::string FApplicationName;
      std::string FServerName;
      std::string FServerVersionString;
      TServerVersion FServerVersion;
      TServerVersion FMinimumServerVersion{1, 3, 6, 16};
      bool FEnforceMinimumServerVersion = false;
      bool FAdminServer = false;
      bool FAutoReconnect = false;
      std::uint32_t FAutoReconnectInterval = 30000;
      bool FAutoReconnecting = false;
      bool FAutoLogin = false;
      std::uint32_t FAutoLoginInterval = 15000;
      bool FUseLoopBackConnection = false;
      std::string FDLLFilename = "libivralib3d.so";

   private:
      friend class TServerConnection;

      TServerController();
      ~TServerController() override;
      TServerController(TServerController const &) = delete;
      TServerController &operator=(TServerController const &) = delete;

      static TServerController *Acquire(TServerConnection *component);
      void Release(TServerConnection *component);

      static std::intptr_t WindowProc(
         platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);
      void BindProxy();
      void BroadcastStatus(TConnectionStatus status);
      void StartConnectTimer(std::uint32_t interval, bool cancelPending);
      void CancelConnectTimer();
      void ForEachComponent(std::function<void(TServerConnection &)> const &call);

      // Handlers of the router's and the main proxy's events.
      void RouterConnected();
      void RouterConnectionClosed(std::int32_t code, std::string const &text);
      void QueryServerResponse(std::u16string const &serverName, std::u16string const &releaseVersion);
      void LogonExChallenge(std::uint32_t TransactionNumber, std::uint32_t serverToken, TMD5Digest const &digest);
      void LogOnAck(std::uint32_t transNum, bool Status, bool AdminServer);
      void SessionClosed(std::int32_t code, std::string const &text);
      void MessageRejected(TQelMsg *msg, std::int32_t code, std::string const &text);
      void MessageNotHandled(TQelMsg *msg);
      void AnnounceAccessLevel(std::uint32_t level);
      void LogonFailed();

      std::unique_ptr<TQelMsgRouter> FRouter;
      TSockConnection *FSocketConnection = nullptr;
      TQelDLLConnection *FDLLConnection = nullptr;
      std::unique_ptr<TQelTdwlProxy> FMainProxy;
      TObserverList FSubscribers;
      std::vector<TServerConnection *> FServerConnectComponents;
      TConnectionStatus FConnectionStatus = scNotYetConnected;
      platform::WindowHandle FWindow = platform::WindowHandle::none;
      std::int32_t FReferenceCount = 0;
      // Connect is opening the session: the router may report now, inside it.
      bool FOpening = false;
      bool FQueryPending = false;
      // Packed session closes sent to ourselves and not yet received.
      std::vector<TQelStream *> FPendingClosed;
      // This attempt's logon (or refusal) has begun.
      bool FLogonStarted = false;
   };
}

#endif
