#ifndef MESSAGING_ZVROUTER_NODESLISTER_H
#define MESSAGING_ZVROUTER_NODESLISTER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/ZvRouterBase.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <list>

namespace Ivra::ZvRouter
{
   class NodesLister;

   namespace NodesListerHelpers
   {
      // One node the router knows, in the order of the reply.
      struct node_type
      {
         std::uint16_t address = 0;
         // The neighbour through which the router reaches the node; the
         // node's own address for a neighbour of the router.
         std::uint16_t via_address = 0;
         std::uint32_t response_time = 0; // milliseconds
         // The server device that stands for the node.
         Qel::StrUni name;
      };

      using nodes_type = std::list<node_type>;
   }

   // Hears the one outcome of a node listing, on the GUI thread.
   class NodesListerClient: public Qel::InstanceValidator
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_invalid_logon = 2,
         outcome_invalid_router_name = 3,
         outcome_server_security_blocked = 4,
         outcome_unsupported = 5,
         outcome_session_failed = 6
      };

      ~NodesListerClient() override = default;

      // The lister has been finished before this is called; nodes is empty
      // unless the outcome is success.
      virtual void on_complete(NodesLister *lister, std::uint32_t outcome, NodesListerHelpers::nodes_type const &nodes) = 0;
   };

   namespace NodesListerHelpers
   {
      class event_complete: public ClientEvent<NodesLister, NodesListerClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(NodesLister *lister, NodesListerClient *client, std::uint32_t outcome);
         void notify() override;

         std::uint32_t const outcome;
         nodes_type nodes;
      };
   }

   // Asks the server once for the nodes one of its Zarvel routers knows and
   // hands the list to its client. Set the router name, then start; the
   // lister may be started again after completion. GUI thread only.
   class NodesLister: public ZvRouterBase, public Qel::EventReceiver
   {
   public:
      using node_type = NodesListerHelpers::node_type;
      using nodes_type = NodesListerHelpers::nodes_type;

      enum lister_state_type : std::uint32_t
      {
         lister_state_standby = 0,
         lister_state_starting = 1,
         lister_state_requested = 2
      };

      NodesLister();
      ~NodesLister() override;

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer" for a client that is not live; then the router base's
      // checks. After an exception the lister keeps its state and client
      // until finish.
      void start(NodesListerClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(NodesListerClient *client, ClientBase *other_client);

      void finish() override;

      std::uint32_t get_lister_state() const noexcept
      { return lister_state; }
      NodesListerClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      // Started only with a client of its own.
      using ZvRouterBase::start;


      NodesListerClient *client;
      std::uint32_t lister_state;
   };
}

#endif
