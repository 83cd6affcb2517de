/*
 * Declares the component through which application code reaches the shared server connection.
 * Getters read the controller's fields at the time of the call, so every component reports the
 * same settings and state. Events travel the other way: the controller walks its list of
 * components and calls the handlers that are set. Building a component registers it with the
 * controller and destroying it takes it off that list, and the last one to go takes the controller
 * with it.
 */
#ifndef PLOTWELL_RUNTIME_SERVERCLIENT_TSERVERCONNECTION_H
#define PLOTWELL_RUNTIME_SERVERCLIENT_TSERVERCONNECTION_H

#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iSubject.h"
#include "plotwell/runtime/serverclient/TServerController.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   // A place in the application that needs the server: every component
   // shares the process's one TServerController. The settings live in the
   // controller; only the component made while no other existed (the
   // controlling one) may change them. GUI thread only.
   class TServerConnection: public TStaticInterfacedObject, public iSubject
   {
   public:
      TServerConnection();
      ~TServerConnection() override;
      TServerConnection(TServerConnection const &) = delete;
      TServerConnection &operator=(TServerConnection const &) = delete;

      // An empty handler is skipped. Handlers run from inside the controller's walk over its
      // components, and one of them may free another component, which is then not called.
      TNotifyEvent OnConnected;
      TConnectEvent OnConnectionFailed;
      TConnectEvent OnConnectionClosed;
      TNotifyEvent OnAttemptingConnection;
      TConnectEvent OnError;
      TAccessLevelEvent OnAnnounceAccessLevel;

      // The string getters return references into the controller, so copy the text if it must
      // outlive the components or a later change.
      std::string const &Host() const { return FController->FHost; }
      // Brackets of an IPv6 literal are dropped: "[::1]" is kept as "::1".
      void SetHost(std::string const &host);
      std::int32_t Port() const { return FController->FPort; }
      void SetPort(std::int32_t port);
      std::string const &Username() const { return FController->FUsername; }
      void SetUsername(std::string const &name);
      std::string const &Password() const { return FController->FPassword; }
      void SetPassword(std::string const &password);
      std::string const &ApplicationName() const { return FController->FApplicationName; }
      void SetApplicationName(std::string const &name);
      bool AutoReconnect() const { return FController->FAutoReconnect; }
      // Traces "AutoReconnect = True" or "... False" (the value it then has).
      void SetAutoReconnect(bool value);
      std::uint32_t AutoReconnectInterval() const { return FController->FAutoReconnectInterval; }
      void SetAutoReconnectInterval(std::uint32_t ms);
      bool AutoLogin() const { return FController->FAutoLogin; }
      void SetAutoLogin(bool value);
      std::uint32_t AutoLoginInterval() const { return FController->FAutoLoginInterval; }
      void SetAutoLoginInterval(std::uint32_t ms);
      bool UseLoopbackConnection() const { return FController->FUseLoopBackConnection; }
      void SetUseLoopbackConnection(bool value);
      std::string const &DLLFilename() const { return FController->FDLLFilename; }
      void SetDLLFilename(std::string const &file);

      // Any component may change these two.
      TServerVersion MinimumServerVersion() const { return FController->FMinimumServerVersion; }
      // Compared only when the server answers the version query, so a change during a session does
      // not end it.
      void SetMinimumServerVersion(TServerVersion version) { FController->FMinimumServerVersion = version; }
      bool EnforceMinimumServerVersion() const { return FController->FEnforceMinimumServerVersion; }
      void SetEnforceMinimumServerVersion(bool value) { FController->FEnforceMinimumServerVersion = value; }

      TConnectionStatus ConnectionStatus() const { return FController->ConnectionStatus(); }
      // True only after the server has accepted the logon. The controller's own Connected() asks
      // the router instead, and can already be true while the logon is still running.
      bool Connected() const { return ConnectionStatus() == scConnected; }
      // Do not keep this pointer: the controller destroys its proxy in Disconnect and replaces it
      // in Connect.
      TQelTdwlProxy *ServerProxy() const { return FController->ServerProxy(); }
      // Name and version come from the server's answer to the query and keep their last values
      // after a disconnect.
      std::string const &ServerName() const { return FController->FServerName; }
      std::string const &ServerVersionString() const { return FController->FServerVersionString; }
      TServerVersion ServerVersion() const { return FController->FServerVersion; }
      // The transport's pause while connected; false otherwise.
      bool Paused() const;
      void SetPaused(bool paused);
      bool Controlling() const noexcept { return FControlling; }
      bool AdminServer() const { return FController->FAdminServer; }
      std::int32_t ReferenceCount() const { return FController->RefCount(); }
      TServerController *Controller() const noexcept { return FController; }

      void Connect();
      void Disconnect() { FController->Disconnect(); }
      void CancelConnection() { FController->CancelConnection(); }
      void Subscribe(iObserver *Observer) override { FController->Subscribe(Observer); }
      void UnSubscribe(iObserver *Observer) override { FController->UnSubscribe(Observer); }
      // The controller notifies; a component does not.
      void NotifySubscribers(TObject *, std::uint32_t, TObserverTag) override {}
      void PromptConnectionStatus(iObserver *Observer) { FController->PromptConnectionStatus(Observer); }

   private:
      // Must stay declared before FControlling, whose initialiser reads the reference count
      // through it.
      TServerController *FController;
      bool FControlling;
   };
}

#endif
