/*
 * Forwards a component's settings and commands to the one shared TServerController. Settings go
 * straight into the controller's fields, and a setter called on a component that is not
 * controlling returns without effect. Connect, Disconnect and SetPaused carry no such check, so
 * any component can act on the connection they all share. Host, port and transport choice are read
 * when the controller next connects, so changing them leaves a live connection alone.
 */
#include "plotwell/runtime/serverclient/TServerConnection.h"

#include "plotwell/runtime/TSockConnection.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>

namespace Plotwell
{
   // The role is fixed here and never handed on. A, made first, sees a count of 1 and controls; B
   // sees 2 and does not. If A is destroyed while B lives, a new C sees 2 again, so nobody
   // controls until the controller has gone and been rebuilt.
   TServerConnection::TServerConnection():
      FController(TServerController::Acquire(this)), FControlling(FController->RefCount() == 1)
   {
   }

   TServerConnection::~TServerConnection() { FController->Release(this); }

   void TServerConnection::SetHost(std::string const &host)
   {
      if(!FControlling)
         return;
      std::string bare = host;
      bare.erase(std::remove_if(bare.begin(), bare.end(), [](char c) { return c == '[' || c == ']'; }), bare.end());
      FController->FHost = std::move(bare);
   }

   void TServerConnection::SetPort(std::int32_t port)
   {
      if(FControlling)
         FController->FPort = port;
   }

   void TServerConnection::SetUsername(std::string const &name)
   {
      if(FControlling)
         FController->FUsername = name;
   }

   void TServerConnection::SetPassword(std::string const &password)
   {
      if(FControlling)
         FController->FPassword = password;
   }

   void TServerConnection::SetApplicationName(std::string const &name)
   {
      if(FControlling)
         FController->FApplicationName = name;
   }

   void TServerConnection::SetAutoReconnect(bool value)
   {
      if(!FControlling)
         return;
      FController->FAutoReconnect = value;
      trace(std::string("AutoReconnect = ") + (FController->FAutoReconnect ? "True" : "False"));
   }

   void TServerConnection::SetAutoReconnectInterval(std::uint32_t ms)
   {
      if(FControlling)
         FController->FAutoReconnectInterval = ms;
   }

   void TServerConnection::SetAutoLogin(bool value)
   {
      if(FControlling)
         FController->FAutoLogin = value;
   }

   void TServerConnection::SetAutoLoginInterval(std::uint32_t ms)
   {
      if(FControlling)
         FController->FAutoLoginInterval = ms;
   }

   void TServerConnection::SetUseLoopbackConnection(bool value)
   {
      if(FControlling)
         FController->FUseLoopBackConnection = value;
   }

   void TServerConnection::SetDLLFilename(std::string const &file)
   {
      if(FControlling)
         FController->FDLLFilename = file;
   }

   bool TServerConnection::Paused() const { return FController->GetPaused(); }

   void TServerConnection::SetPaused(bool paused) { FController->SetPaused(paused); }

   void TServerConnection::Connect()
   {
      trace("TServerConnection.Connect");
      if(!FController->Connected())
      {
         FController->Connect();
         return;
      }
      TSockConnection const *socket = FController->SocketConnection();
      // Over the loopback library there is nothing to compare.
      if(socket == nullptr)
         return;
      // A live socket is kept if it already goes to the wanted place. Connected on port 4000 with
      // Port() now 4001, it is dropped and reopened.
      if(socket->IpAddr() == Host() && socket->IpPort() == Port())
         return;
      FController->Disconnect();
      FController->Connect();
   }
}
