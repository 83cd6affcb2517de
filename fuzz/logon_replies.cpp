// Plays arbitrary server replies to a client that is logging on: each record
// is one byte choosing the message type, one byte of body length, the body.
#include "fuzz/Records.h"
#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"

#include <cstdint>
#include <sstream>

namespace
{
   class NullConnection: public Qel::Messaging::Connection
   {
   public:
      void send(Qel::Messaging::Message &) override
      { }
   };

   class Client: public Ivra::ClientBase
   {
   public:
      void on_started() override
      { }
      void on_failure(std::uint32_t failure) override
      {
         std::ostringstream text;
         format_failure(text, failure);
      }
   };

   namespace types = Qel::Messaging::MessageTypes;

   // The order matters: the seed corpus picks a type by its index.
   std::uint32_t const replies[] = {
      types::interface_reply, types::challenge, types::plain_logon_reply, types::challenge_logon_reply,
      types::rejected, types::access_level, types::session_close, types::session_closed};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   static Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(new NullConnection));
   if(size > 4096)
      return 0;
   Client client;
   client.set_logon_name(Qel::StrUni(L"admin"));
   client.set_logon_password(Qel::StrUni(L"pw"));
   client.start(router);
   fuzzing::for_each_record(data, size, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      Qel::Messaging::Message message(client.get_session(), type);
      message.add_bytes(body, length, false);
      if(type == types::session_close || type == types::session_closed)
      {
         // as the router does: the route goes before the node hears
         router->close_session(client.get_session());
         client.on_session_closed(router.get_rep(), client.get_session(), Qel::Messaging::CloseReasons::remote_disconnect, "remote disconnect");
      }
      else
         client.on_message(router.get_rep(), message);
      return client.get_state() != 0;
   });
   client.finish();
   return 0;
}
