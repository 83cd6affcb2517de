#ifndef MESSAGING_ZVROUTER_ROUTERRESETTER_H
#define MESSAGING_ZVROUTER_ROUTERRESETTER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/ZvRouterBase.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   class RouterResetter;

   // Hears the one outcome of a reset, on the GUI thread.
   class RouterResetterClient: public Qel::InstanceValidator
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_invalid_logon = 2,
         outcome_invalid_router_id = 3,
         outcome_server_permission_denied = 4,
         outcome_server_session_failed = 5,
         outcome_communication_failed = 6,
         outcome_unsupported = 7,
         outcome_invalid_zarvel_address = 8
      };

      ~RouterResetterClient() override = default;

      // The transaction has been finished before this is called.
      virtual void on_complete(RouterResetter *resetter, std::uint32_t outcome) = 0;
   };

   namespace RouterResetterHelpers
   {
      class event_complete: public ClientEvent<RouterResetter, RouterResetterClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(RouterResetter *resetter, RouterResetterClient *client, std::uint32_t outcome);
         void notify() override;

         std::uint32_t const outcome;
      };
   }

   // Asks a Zarvel router to reset a node's routing (every node's, with the
   // broadcast address 4095) or only to verify it, and reports one outcome
   // per start. GUI thread only.
   class RouterResetter: public ZvRouterBase, public Qel::EventReceiver
   {
   public:
      static constexpr std::uint16_t broadcast_address = 4095;

      enum reset_state_type : std::uint32_t
      {
         reset_state_standby = 0,
         reset_state_starting = 1,
         reset_state_requested = 2
      };

      RouterResetter();
      ~RouterResetter() override;

      // exc_invalid_state unless idle.
      void set_node_address(std::uint16_t address);
      void set_reset_node(bool reset);
      std::uint16_t get_node_address() const noexcept
      { return node_address; }
      bool get_reset_node() const noexcept
      { return reset_node; }
      std::uint32_t get_reset_state() const noexcept
      { return reset_state; }
      RouterResetterClient *get_client() const noexcept
      { return client; }

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer" for a client that is not live; then the router base's
      // checks. After an exception the resetter keeps its state and client
      // until finish.
      void start(RouterResetterClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(RouterResetterClient *client, ClientBase *other_client);

      void finish() override;

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      // Started only with a client of its own.
      using ZvRouterBase::start;

      void check_start(RouterResetterClient *client);
      void post_complete(std::uint32_t outcome);

      std::uint16_t node_address;
      bool reset_node;
      RouterResetterClient *client;
      std::uint32_t reset_state;
   };
}

#endif
