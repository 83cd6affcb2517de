// Bytes from the launcher's socket: the socket thread's frame reading over
// arbitrary bytes cut into arbitrary pieces, each message then handed to the
// launcher client's handlers as its router would. Reading must stay bounded
// by the input and never size anything by a length it was not given.
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelFrameReader.h"
#include "plotwell/runtime/TQelMsgRouter.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/TQelSocketIPCClient.h"
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

#include "platform/MessageLoop.h"
#include "testsupport/plotwell/FakeQelConnection.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
   void check(bool condition)
   {
      if(!condition)
         std::abort();
   }

   struct Services
   {
      Services() { Plotwell::StartQelMessageServices(); }
   };

   void bind_events(Plotwell::TQelSocketIPCClient &client)
   {
      client.OnHide = [](bool &success) { success = false; };
      client.OnRestore = [](bool &) {};
      client.OnShow = [](bool &) {};
      client.OnCloseQuery = [](Plotwell::TIPCCloseResponse &response) { response = Plotwell::crCancel; };
      client.OnForwardedMsg = [](std::string const &source, Plotwell::TQelMsg *msg) {
         check(source.size() < 1u << 20);
         msg->readAsciiString();
      };
      client.OnClientListUpdate = [](Plotwell::TQelSocketIPCClient *c) {
         check(c->RegisteredClients().size() < 1u << 18);
      };
      client.OnError = [](std::uint32_t, std::string const &) {};
      client.OnDisconnected = [](std::uint32_t, std::string const &) {};
      client.OnThemeChanged = [](std::string const &name) { check(name.size() < 1u << 20); };
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   static Services const services;
   if(size < 1 || size > 1 << 20)
      return 0;
   // The first byte picks the size of the pieces the bytes come in.
   std::size_t const piece = 1 + data[0] % 64;
   data += 1;
   size -= 1;

   testsupport::plotwell::FakeQelLink link;
   auto *const connection = new testsupport::plotwell::FakeQelConnection(link);
   {
      Plotwell::TQelSocketIPCClient client;
      bind_events(client);
      client.ActivateOver(connection);
      connection->Connect();
      Plotwell::TQelFrameReader reader;
      for(std::size_t at = 0; at < size && !reader.Broken(); at += piece)
      {
         std::size_t const count = std::min(piece, size - at);
         reader.Feed(data + at, count);
         // Never more than one frame and a piece are held.
         check(reader.Buffered() <= Plotwell::TQelFrameReader::MaxFrameLength + 4 + piece);
         Plotwell::TQelMsg *msg = nullptr;
         while(reader.Next(msg) == Plotwell::TQelFrameReader::frMessage)
         {
            Plotwell::TQelMsgHold<Plotwell::TQelMsg> const hold(msg);
            check(msg->Size() <= size);
            // Most frames go to the client's own session, as the launcher's do.
            if(msg->sesNbr != 0 && client.Router() != nullptr)
               msg->sesNbr = client.SessionNumber();
            if(client.Router() != nullptr)
               client.Router()->onMsgReceived(msg);
         }
      }
      // The client's report to itself of a closed session.
      platform::pump_until(
         [] { return Plotwell::QelAsynchronousRouter()->Queued() == 0; }, std::chrono::milliseconds(1000));
   }
   Plotwell::TQelOneShot::ExecuteAll();
   return 0;
}
