// Plays arbitrary server and launcher messages to the clients that read
// them: the routers enumerator, the router resetter (with its router-level
// base) and the launcher link. Each record is one byte choosing the message
// type, one byte of body length, the body; every client starts logged on.
#include "fuzz/Records.h"
#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"
#include "messaging/ToolbarCommunicator.h"
#include "messaging/tdwl/ZarvelRoutersEnumerator.h"
#include "messaging/zvrouter/RouterResetter.h"

#include <cstdint>

namespace
{
   namespace types = Qel::Messaging::MessageTypes;
   namespace toolbar = Qel::Messaging::ToolbarTypes;

   class NullConnection: public Qel::Messaging::Connection
   {
   public:
      // Drops whatever the clients ask for, so the only answers they see are the ones played to
      // them below.
      void send(Qel::Messaging::Message &) override
      { }
   };

   class EnumClient: public Ivra::Tdwl::ZarvelRoutersEnumeratorClient
   {
   public:
      void on_failure(Ivra::Tdwl::ZarvelRoutersEnumerator *, std::uint32_t) override
      { }
   };

   class ResetClient: public Ivra::ZvRouter::RouterResetterClient
   {
   public:
      void on_complete(Ivra::ZvRouter::RouterResetter *, std::uint32_t) override
      { }
   };

   class LinkClient: public Qel::ToolbarCommunicatorClient
   {
   public:
      bool on_hide(Qel::ToolbarCommunicator *) override
      { return true; }
      bool on_show(Qel::ToolbarCommunicator *) override
      { return false; }
      bool on_restore(Qel::ToolbarCommunicator *) override
      { return true; }
      bool on_close(Qel::ToolbarCommunicator *) override
      { return false; }
   };

   // The order matters: the seed corpus picks a type by its index.
   std::uint32_t const replies[] = {
      types::routers_list_by_address, types::router_change_by_address, types::router_change,
      types::routers_enum_started, types::routers_enum_ended, types::router_attach_reply,
      types::router_attach_by_address_reply, types::router_access_level, types::router_address,
      types::router_reset_reply, types::rejected, toolbar::registration_reply, toolbar::order,
      toolbar::close_request, toolbar::forwarded};

   void log_on(Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ClientBase &client, wchar_t const *version)
   {
      // The client must already be started, because both messages are addressed to the session it
      // holds by then. The interface reply goes first and the logon reply second; they are handed
      // directly to the client's on_message, not through the router.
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

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // The first byte is spent on the version choice, so an empty input has nothing to offer, while
   // a single byte still runs the whole start and finish with no records.
   if(size < 1 || size > 4096)
      return 0;
   Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(new NullConnection));
   wchar_t const *version = data[0] & 1 ? L"1.3.4.7" : L"1.3.5";
   EnumClient enum_client;
   Ivra::Tdwl::ZarvelRoutersEnumerator enumerator;
   enumerator.start(&enum_client, router);
   log_on(router, enumerator, version);
   ResetClient reset_client;
   Ivra::ZvRouter::RouterResetter resetter;
   resetter.set_router_name(Qel::StrUni(L"4094"));
   // The resetter starts from the enumerator instead of the router, so the enumerator is started
   // and logged on before this.
   resetter.start(&reset_client, &enumerator);
   LinkClient link_client;
   Qel::ToolbarCommunicator link;
   link.start(&link_client, router);

   fuzzing::for_each_record(data + 1, size - 1, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      // Builds a new message for every delivery, so that no client receives one whose read
      // position another has already moved. The session is a parameter because the resetter
      // listens on two.
      auto deliver = [&](Qel::Messaging::Node &node, std::uint32_t session) {
         Qel::Messaging::Message message(session, type);
         message.add_bytes(body, length, false);
         node.on_message(router.get_rep(), message);
      };
      // Sessions are asked for again at each record, since an earlier record may have made a
      // client change or drop its session. One record therefore makes four deliveries, in this
      // fixed order, and the type need not suit the client that gets it.
      deliver(enumerator, enumerator.get_session());
      deliver(resetter, resetter.get_router_session());
      deliver(resetter, resetter.get_session());
      deliver(link, link.get_session());
      return true;
   });
   // Clients finish in the reverse order of their starts, so the resetter is done before the
   // enumerator it was started from.
   link.finish();
   resetter.finish();
   enumerator.finish();
   return 0;
}
