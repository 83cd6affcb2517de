// Plays arbitrary server messages (records of fuzz/Records.h: a type, a body
// length, the body) to the clients about Zarvel nodes, each logged on,
// attached to its router and waiting for its reply, and to the neighbour
// finder waiting on its device session.
#include "fuzz/ClientFixtures.h"
#include "fuzz/Records.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/Pinger.h"
#include "messaging/zvrouter/SettingsGetter.h"
#include "messaging/zvrouter/SettingsSetter.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace
{
   namespace types = Qel::Messaging::MessageTypes;
   using namespace Ivra::ZvRouter;

   // One object receives the results of all six transactions. The on_complete, on_started and
   // on_failure overloads are told apart by the type of their first parameter, and all the
   // handlers do nothing, since only the handling before them is of interest.
   class Clients: public PingerClient,
                  public ZvCtrlMessageSenderClient,
                  public CommResourceManagerClient,
                  public SettingsGetterClient,
                  public SettingsSetterClient,
                  public Ivra::Device::ZarvelNeighbourFinderClient
   {
   public:
      void on_ping_complete(Pinger *, std::uint32_t, std::uint32_t, std::uint16_t) override
      { }
      void on_complete(ZvCtrlMessageSender *, std::uint32_t, Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> &, std::uint32_t) override
      { }
      void on_comm_resource_started(CommResourceManager *) override
      { }
      void on_comm_resource_failed(CommResourceManager *, std::uint32_t) override
      { }
      void on_complete(SettingsGetter *, std::uint32_t, NodeSettings &) override
      { }
      void on_complete(SettingsSetter *, std::uint32_t, std::uint32_t) override
      { }
      void on_started(Ivra::Device::ZarvelNeighbourFinder *) override
      { }
      void on_failure(Ivra::Device::ZarvelNeighbourFinder *, std::uint32_t) override
      { }
   };

   // The order matters: the seed corpus picks a type by its index.
   std::uint32_t const replies[] = {
      types::node_ping_reply, types::control_message_reply, types::comm_resource_started,
      types::comm_resource_failed, types::node_settings_get_reply, types::node_settings_set_reply,
      types::neighbour_search_started, types::neighbour_search_failed, types::router_access_level,
      types::router_address, types::device_access_level, types::rejected, types::session_closed};

   // Each call makes a separate router with its own connection, so the six transactions share no
   // routes or session numbers.
   Qel::SharedPtr<Qel::Messaging::Router> new_router()
   { return Qel::SharedPtr<Qel::Messaging::Router>(new Qel::Messaging::Router(new fuzzing::NullConnection)); }

   // Logged on and attached to its router.
   template <class Transaction, class Client>
   void start_on_router(Transaction &transaction, Client *client, Qel::SharedPtr<Qel::Messaging::Router> const &router)
   {
      // The router name must be set before start, and the logon must be finished before the attach
      // reply is played. Any input the transaction needs, such as the sender's command, has to be
      // set by the caller beforehand.
      transaction.set_router_name(Qel::StrUni(L"North"));
      transaction.start(client, router);
      fuzzing::log_on(router, transaction);
      Qel::Messaging::Message attached(transaction.get_session(), types::router_attach_reply);
      // This field holds the transaction number, which fuzz/network_replies.cpp takes from the
      // client itself. Here it is fixed at 2, so a change to how these clients number their
      // requests has to be carried over to this line.
      attached.add_uint4(2, true);
      attached.add_uint4(1, true);
      transaction.on_message(router.get_rep(), attached);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // Longer inputs end here, before any client is built.
   if(size > 4096)
      return 0;
   // Declared before the transactions, which all hold a pointer to it, so it is destroyed after
   // them.
   Clients clients;
   // Ties a node to its router and to the way of finding the session it waits on. The node is held
   // by reference and must outlive the entry. The session is a function, not a number, because its
   // value may change while records are played.
   struct Started
   {
      Ivra::ClientBase &node;
      Qel::SharedPtr<Qel::Messaging::Router> router;
      std::function<std::uint32_t()> session;
   };

   Pinger pinger;
   auto const pinger_router = new_router();
   start_on_router(pinger, static_cast<PingerClient *>(&clients), pinger_router);
   ZvCtrlMessageSender sender;
   // The command is set before start_on_router, which starts the sender at once; the setter below
   // gets its setting early for the same reason.
   sender.set_command(Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage>(new Qel::Zarvel::ZvCtrlMessage));
   auto const sender_router = new_router();
   start_on_router(sender, static_cast<ZvCtrlMessageSenderClient *>(&clients), sender_router);
   CommResourceManager manager;
   auto const manager_router = new_router();
   start_on_router(manager, static_cast<CommResourceManagerClient *>(&clients), manager_router);
   SettingsGetter getter;
   auto const getter_router = new_router();
   start_on_router(getter, static_cast<SettingsGetterClient *>(&clients), getter_router);
   SettingsSetter setter;
   setter.add_setting(Qel::StrAsc("Name"), Qel::StrAsc("x"));
   auto const setter_router = new_router();
   start_on_router(setter, static_cast<SettingsSetterClient *>(&clients), setter_router);
   Ivra::Device::ZarvelNeighbourFinder finder;
   finder.set_device_name(Qel::StrUni(L"Port1"));
   auto const finder_router = new_router();
   // The finder does not go through start_on_router: it is given a device name instead of a router
   // name, and it gets no attach reply because it waits on a device session.
   finder.start(static_cast<Ivra::Device::ZarvelNeighbourFinderClient *>(&clients), finder_router);
   fuzzing::log_on(finder_router, finder);

   // The functions capture the local transactions by reference, so this list may be used only
   // within this function. The five router transactions answer with their router session, the
   // finder with its device session.
   std::vector<Started> const started = {
      {pinger, pinger_router, [&] { return pinger.get_router_session(); }},
      {sender, sender_router, [&] { return sender.get_router_session(); }},
      {manager, manager_router, [&] { return manager.get_router_session(); }},
      {getter, getter_router, [&] { return getter.get_router_session(); }},
      {setter, setter_router, [&] { return setter.get_router_session(); }},
      {finder, finder_router, [&] { return finder.get_device_session(); }}};
   fuzzing::for_each_record(data, size, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      for(auto const &s: started)
      {
         // Each node gets the record twice, first on the session where it awaits its reply and
         // then on its logon session, so one record makes twelve deliveries. A type such as
         // rejected can thus arrive on either. Here session_closed has no branch of its own: it is
         // delivered like the other types and no route is removed first.
         fuzzing::deliver(s.router, s.node, s.session(), type, body, length);
         fuzzing::deliver(s.router, s.node, s.node.get_session(), type, body, length);
      }
      return true;
   });
   // Each node was started on its own router and none on another node, so they can finish in the
   // order they were started.
   for(auto const &s: started)
      s.node.finish();
   return 0;
}
