#ifndef FUZZ_CLIENTFIXTURES_H
#define FUZZ_CLIENTFIXTURES_H

#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>

namespace fuzzing
{
   // A connection that takes everything and sends nothing.
   class NullConnection: public Qel::Messaging::Connection
   {
   public:
      void send(Qel::Messaging::Message &) override
      { }
   };

   // Plays a server of the interface that takes the client's plain logon.
   inline void log_on(
      Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ClientBase &client, wchar_t const *version = L"1.3.13")
   {
      namespace types = Qel::Messaging::MessageTypes;
      Qel::Messaging::Message reply(client.get_session(), types::interface_reply);
      reply.add_wstr(Qel::StrUni(L"S"));
      reply.add_wstr(Qel::StrUni(version));
      client.on_message(router.get_rep(), reply);
      Qel::Messaging::Message accepted(client.get_session(), types::plain_logon_reply);
      accepted.add_uint4(1, true);
      accepted.add_byte(1);
      client.on_message(router.get_rep(), accepted);
   }
}

namespace fuzzing
{
   // Hands the client a message of the type on the session, as the router
   // would; a session_closed closes the route first.
   inline void deliver(
      Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ClientBase &node, std::uint32_t session,
      std::uint32_t type, std::uint8_t const *body, std::uint32_t length)
   {
      namespace types = Qel::Messaging::MessageTypes;
      if(session == 0)
         return;
      Qel::Messaging::Message message(session, type);
      message.add_bytes(body, length, false);
      if(type == types::session_closed)
      {
         std::uint32_t reason = 0;
         message.try_read_uint4(reason);
         router->close_session(session);
         node.on_session_closed(router.get_rep(), session, reason, "closed");
      }
      else
         node.on_message(router.get_rep(), message);
   }
}

#endif
