// Plays arbitrary server messages (records of fuzz/Records.h: a type, a body
// length, the body) to the clients that follow a network, each logged on and
// waiting for its replies: the two map clients and the time estimator on
// their logon sessions, the nodes lister and the links enumerator on their
// router sessions, the settings enumerator on its device session.
#include "fuzz/Records.h"
#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"
#include "messaging/device/SettingsEnumerator.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"
#include "messaging/tdwl/ServerTimeEstimator.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NodesLister.h"

#include <cstdint>

namespace
{
   namespace types = Qel::Messaging::MessageTypes;

   // Drops every message, so the clients' requests go nowhere and the only answers they get are
   // the ones built below.
   class NullConnection: public Qel::Messaging::Connection
   {
   public:
      void send(Qel::Messaging::Message &) override
      { }
   };

   // Declared in the entry function ahead of the mapper that is given its address, so it is
   // destroyed after it; the other pairs of client and node below follow the same order.
   struct MapClient: Ivra::Tdwl::DeviceMapperClient
   {
      void on_failure(Ivra::Tdwl::DeviceMapper *, std::uint32_t) override
      { }
   };
   struct NotifyClient: Ivra::Tdwl::NetworkMapperClient
   {
      void on_failure(Ivra::Tdwl::NetworkMapper *, std::uint32_t) override
      { }
   };
   struct TimeClient: Ivra::Tdwl::ServerTimeEstimatorClient
   {
      void on_failure(Ivra::Tdwl::ServerTimeEstimator *, std::uint32_t) override
      { }
   };
   struct ListClient: Ivra::ZvRouter::NodesListerClient
   {
      void on_complete(Ivra::ZvRouter::NodesLister *, std::uint32_t, Ivra::ZvRouter::NodesListerHelpers::nodes_type const &) override
      { }
   };
   struct LinkClient: Ivra::ZvRouter::LinksEnumeratorClient
   {
      void on_failure(Ivra::ZvRouter::LinksEnumerator *, std::uint32_t) override
      { }
   };
   struct SettingsClient: Ivra::Device::SettingsEnumeratorClient
   {
      void on_failure(Ivra::Device::SettingsEnumerator *, std::uint32_t) override
      { }
   };

   // The order matters: the seed corpus picks a type by its index.
   std::uint32_t const replies[] = {
      types::network_map, types::server_settings_notice, types::server_time_reply, types::nodes_list,
      types::links_list, types::link_change, types::links_enum_refused, types::device_settings_v1,
      types::device_settings, types::device_settings_overridden, types::device_override_stopped,
      types::device_settings_ended, types::device_settings_marks, types::rejected, types::session_closed};

   // Builds a new message on each call, so every node starts at the beginning of the body,
   // whatever the node before it has read. The caller supplies the session because the nodes wait
   // on different kinds: logon, router or device.
   void deliver(
      Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ClientBase &node, std::uint32_t session,
      std::uint32_t type, std::uint8_t const *body, std::uint32_t length)
   {
      Qel::Messaging::Message message(session, type);
      message.add_bytes(body, length, false);
      node.on_message(router.get_rep(), message);
   }

   // Takes a started client through logon with two replies, both on its logon session: first the
   // interface reply with its two strings, then the acceptance of a plain logon. The client must
   // already have been started, and the order must stay, since the second reply answers what
   // follows the first. The session is asked for again before the second message rather than kept.
   void log_on(Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ClientBase &client)
   {
      Qel::Messaging::Message reply(client.get_session(), types::interface_reply);
      reply.add_wstr(Qel::StrUni(L"S"));
      reply.add_wstr(Qel::StrUni(L"1.3.13"));
      client.on_message(router.get_rep(), reply);
      Qel::Messaging::Message accepted(client.get_session(), types::plain_logon_reply);
      accepted.add_uint4(1, true);
      accepted.add_byte(1);
      client.on_message(router.get_rep(), accepted);
   }

   // The server attaches the router session.
   void attach(Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ZvRouter::ZvRouterBase &client)
   {
      // The reply travels on the logon session, not on the router session it sets up. Its first
      // field repeats the client's latest transaction number, so this has to run after start and
      // before the client makes another numbered request.
      Qel::Messaging::Message reply(client.get_session(), types::router_attach_reply);
      reply.add_uint4(client.get_last_transaction(), true);
      reply.add_uint4(1, true);
      client.on_message(router.get_rep(), reply);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // Longer inputs end here, before any router or client is built.
   if(size > 4096)
      return 0;
   // A new router for each input, because a record can close the mapper's session and the next
   // input must not begin with that state.
   Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(new NullConnection));
   MapClient map_client;
   Ivra::Tdwl::DeviceMapper mapper;
   mapper.set_logon_name(Qel::StrUni(L"admin"));
   mapper.start(&map_client, router);
   // The mapper alone is started on the router and logged on here. The five nodes below are
   // started on the mapper instead, so its logon has to be complete before they begin.
   log_on(router, mapper);

   NotifyClient notify_client;
   Ivra::Tdwl::NetworkMapper notifier;
   // Takes the mapper's address, as do the four starts after it. The mapper is therefore declared
   // before these nodes, which makes it outlive them when the function returns.
   notifier.start(&notify_client, &mapper);
   TimeClient time_client;
   Ivra::Tdwl::ServerTimeEstimator estimator;
   estimator.start(&time_client, &mapper);
   ListClient list_client;
   Ivra::ZvRouter::NodesLister lister;
   lister.set_router_name(Qel::StrUni(L"North"));
   lister.start(&list_client, &mapper);
   LinkClient link_client;
   Ivra::ZvRouter::LinksEnumerator links;
   links.set_router_name(Qel::StrUni(L"North"));
   links.start(&link_client, &mapper);
   SettingsClient settings_client;
   Ivra::Device::SettingsEnumerator settings;
   settings.set_device_name(Qel::StrUni(L"CR1"));
   settings.start(&settings_client, &mapper);
   // Only the lister and the links enumerator wait on router sessions, so only they are attached.
   // Without this step the records below would not reach them in the state where they expect a
   // list.
   attach(router, lister);
   attach(router, links);

   // The callback returns true for each record, also after a closed session, so records that
   // follow a close are still played to nodes that have just lost their connection.
   fuzzing::for_each_record(data, size, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      if(type == types::session_closed)
      {
         // as the router does: the route goes before the node hears
         std::uint32_t const session = mapper.get_session();
         // Both calls use the number read beforehand, so the node is told of the very session
         // whose route was removed, even if closing changes what get_session returns. The record's
         // body is not used, and only the mapper is told directly.
         router->close_session(session);
         mapper.on_session_closed(router.get_rep(), session, Qel::Messaging::CloseReasons::remote_disconnect, "closed");
         return true;
      }
      // Each record goes to all six nodes whatever its type, so a links_list record also reaches
      // the mapper and the time estimator, which must cope with a type meant for another. Every
      // session number is fetched just before its delivery, because an earlier delivery may have
      // changed it.
      deliver(router, mapper, mapper.get_session(), type, body, length);
      deliver(router, notifier, notifier.get_session(), type, body, length);
      deliver(router, estimator, estimator.get_session(), type, body, length);
      deliver(router, lister, lister.get_router_session(), type, body, length);
      deliver(router, links, links.get_router_session(), type, body, length);
      deliver(router, settings, settings.get_device_session(), type, body, length);
      return true;
   });
   // Finishes in the reverse order of the starts: the five nodes that were started on the mapper
   // go first, and the mapper they depend on goes last.
   settings.finish();
   links.finish();
   lister.finish();
   estimator.finish();
   notifier.finish();
   mapper.finish();
   return 0;
}
