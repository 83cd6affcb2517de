#ifndef PLOTWELL_RUNTIME_TQELSOCKETIPCCLIENT_H
#define PLOTWELL_RUNTIME_TQELSOCKETIPCCLIENT_H

#include "plotwell/runtime/MessageTypeNames.h"
#include "plotwell/runtime/TqelInterfacedObject.h"
#include "plotwell/runtime/iQelReceiver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   class TQelConnection;
   class TQelIPCMap;
   class TQelMsg;
   class TQelMsgRouter;
   class TQelSession;
   class TSockConnection;

   // The messages of the launcher link.
   namespace IpcMsgType
   {
      constexpr std::int32_t RegisterClientCmd = 1501;
      constexpr std::int32_t RegisterClientAck = QelMsgType::IpcmRegisterClientAck;
      constexpr std::int32_t SetWindowStateCmd = 1503;
      constexpr std::int32_t SetWindowStateAck = 1504;
      constexpr std::int32_t CloseCmd = 1505;
      constexpr std::int32_t CloseResp = 1506;
      constexpr std::int32_t EnumerateClientsStartCmd = 1509;
      constexpr std::int32_t EnumerateClientsNotification = 1510;
      constexpr std::int32_t ForwardMessage = 1515;
      constexpr std::int32_t ForwardedMessageNotification = 1516;
      constexpr std::int32_t ForwardMessageAck = 1517;
      constexpr std::int32_t ForwardMessageNotificationAck = 1518;
      constexpr std::int32_t RestoreClientCmd = 1519;
      constexpr std::int32_t CloseCmdReceived = 1521;
      constexpr std::int32_t ThemeChanged = 1522;
   }

   enum TIPCCloseResponse : std::int32_t
   {
      crOk = 0,
      crCannotClose = 1,
      crCancel = 2
   };

   // The program's link with the launcher tool bar: registers under
   // ClientName with the launcher listening on the local machine at IpPort
   // and obeys its orders (hide, restore, show, close, a visual style)
   // through its events. Defaults come from the launcher's record.
   //
   // GUI thread; the message services run (StartQelMessageServices).
   class TQelSocketIPCClient: public TqelInterfacedObject, public iQelReceiver
   {
   public:
      // Each optional.
      std::function<void(bool &success)> OnHide;
      std::function<void(bool &success)> OnRestore;
      std::function<void(bool &success)> OnShow;
      std::function<void(TQelSocketIPCClient *client)> OnClose;
      std::function<void(TIPCCloseResponse &CloseResponse)> OnCloseQuery;
      std::function<void(TQelSocketIPCClient *client)> OnReceivedWorkingDirectory;
      std::function<void(std::string const &SourceClient, TQelMsg *msg)> OnForwardedMsg;
      std::function<void(TQelSocketIPCClient *client)> OnClientListUpdate;
      std::function<void(std::uint32_t Code, std::string const &Reason)> OnDisconnected;
      std::function<void(std::int32_t TranNo, std::int32_t RespCode)> OnForwardedMessageAck;
      std::function<void(std::uint32_t Code, std::string const &Reason)> OnError;
      std::function<void(std::string const &ThemeName)> OnThemeChanged;

      // The environment variable that holds the launcher's port.
      static constexpr char const *PortVariable = "ToolbarPort";
      static constexpr std::int32_t DefaultIpPort = 8005;

      explicit TQelSocketIPCClient(TObject *AOwner = nullptr);
      ~TQelSocketIPCClient() override;
      TQelSocketIPCClient(TQelSocketIPCClient const &) = delete;
      TQelSocketIPCClient &operator=(TQelSocketIPCClient const &) = delete;

      bool Active() const noexcept { return FActive; }
      // True: connects to "localhost" at IpPort over IPv4 without watchdog
      // and registers; false: closes the session and lets the connection go.
      void SetActive(bool value);

      // Active over a connection of the caller's, which the router takes:
      // for tests and fuzzing, which play the launcher in memory. Nothing
      // when already active.
      void ActivateOver(TQelConnection *connection);
      TQelMsgRouter *Router() const noexcept { return FRouter; }
      std::uint32_t SessionNumber() const noexcept;

      std::int32_t IpPort() const noexcept { return FIpPort; }
      void SetIpPort(std::int32_t value) noexcept { FIpPort = value; }
      std::string const &ClientName() const noexcept { return FClientName; }
      void SetClientName(std::string value) { FClientName = std::move(value); }
      bool AutoCloseResponse() const noexcept { return FAutoCloseResponse; }
      void SetAutoCloseResponse(bool value) noexcept { FAutoCloseResponse = value; }
      bool Closing() const noexcept { return FClosing; }
      bool Registered() const noexcept { return FRegistered; }
      std::string const &ServerWorkingDirectory() const noexcept { return FServerWorkingDirectory; }
      std::string const &ApplicationDirectory() const noexcept { return FApplicationDirectory; }
      std::string const &HostIp() const noexcept { return FHostIP; }
      std::int32_t HostPort() const noexcept { return FHostPort; }
      // The account the launcher gave; kept in memory only, never traced.
      std::u16string const &UserName() const noexcept { return FUserName; }
      std::u16string const &Password() const noexcept { return FPassword; }
      std::uint8_t OperationMode() const noexcept { return FOperationMode; }
      std::vector<std::string> const &RegisteredClients() const noexcept { return FRegisteredClients; }
      std::string const &StyleName() const noexcept { return FStyleName; }
      bool IPCServerActive() const noexcept;
      TSockConnection *SockConnection() const noexcept { return FSockConnection; }
      TObject *Owner() const noexcept { return FOwner; }

      // IpPort (from TBPort), host, server port and the directories from the
      // launcher's record again (its defaults without one).
      void ResetSettings();
      static bool LaunchedAsClient();
      void RestoreClient(std::string const &clientname);
      // A 1515 to the named application with the next transaction number
      // and the message's body; the caller's message is left as it was.
      void SendClientMessage(std::string const &clientname, TQelMsg *msg);
      void BroadcastClientMessage(TQelMsg *msg);
      void SendCloseAcknowledgement();
      void SendCloseResponse(TIPCCloseResponse Resp);

      // The closed-session report the client sends itself.
      void receive(TObject *obj) override;

   private:
      class TClosedReport;

      void Send(TQelMsg *msg);
      void SendEmpty(std::int32_t type);
      void SendEnumerateClients();
      void RegisterHandlers();
      void OnRegisterClientAck(TQelMsg *msg);
      void OnSetWindowState(TQelMsg *msg);
      void OnCloseCmd(TQelMsg *msg);
      void OnForwardedMessage(TQelMsg *msg);
      void OnEnumerateClients(TQelMsg *msg);
      void OnForwardAck(TQelMsg *msg);
      void OnTheme(TQelMsg *msg);
      void OnSessionClosed(std::int32_t code, std::string const &text);

      TObject *FOwner;
      TQelSession *FSession = nullptr;
      TQelMsgRouter *FRouter = nullptr;
      TSockConnection *FSockConnection = nullptr;
      bool FActive = false;
      std::unique_ptr<TQelIPCMap> FIPCMap;
      std::int32_t FIpPort = DefaultIpPort;
      std::string FClientName = "Client";
      bool FRegistered = false;
      std::string FServerWorkingDirectory;
      std::string FApplicationDirectory;
      std::string FHostIP = "Localhost";
      std::int32_t FHostPort = 6789;
      std::u16string FUserName;
      std::u16string FPassword;
      std::uint8_t FOperationMode = 0;
      std::vector<std::string> FRegisteredClients;
      std::int32_t FLastTranNo = 0;
      bool FAutoCloseResponse = true;
      bool FClosing = false;
      std::string FStyleName;
      // Closed-session reports on their way to us.
      std::vector<std::unique_ptr<TClosedReport>> pendingReports;
      // Cleared when the client goes: an event handler may free it.
      std::shared_ptr<bool> alive = std::make_shared<bool>(true);
   };

   // The full path of the running program.
   std::string RunningProgramPath();
}

#endif
