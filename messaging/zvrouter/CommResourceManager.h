#ifndef MESSAGING_ZVROUTER_COMMRESOURCEMANAGER_H
#define MESSAGING_ZVROUTER_COMMRESOURCEMANAGER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/RouterTransaction.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   class CommResourceManager;

   // Hears that the resource is held (each time the server confirms it) and
   // the one failure that ends it, on the GUI thread.
   class CommResourceManagerClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_session_failed = 1,
         failure_invalid_logon = 2,
         failure_security_blocked = 3,
         failure_invalid_router = 4,
         failure_unsupported = 5,
         failure_server_reason_3 = 6,
         failure_server_reason_4 = 7
      };

      ~CommResourceManagerClient() override = default;

      virtual void on_comm_resource_started(CommResourceManager *)
      { }
      // The manager has been finished before this is called.
      virtual void on_comm_resource_failed(CommResourceManager *manager, std::uint32_t failure) = 0;
   };

   namespace CommResourceManagerHelpers
   {
      using event_base = ClientEvent<CommResourceManager, CommResourceManagerClient>;

      class event_started: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_started(CommResourceManager *manager, CommResourceManagerClient *client);
         void notify() override;
      };

      class event_failed: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failed(CommResourceManager *manager, CommResourceManagerClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };
   }

   // Keeps the communication resource towards one node of a Zarvel router's
   // network in use while it runs; finish releases it. GUI thread only.
   class CommResourceManager: public RouterTransaction<CommResourceManagerClient>
   {
   public:
      CommResourceManager();
      ~CommResourceManager() override;

      // exc_invalid_state unless standing by.
      void set_resource_option(std::uint32_t option);
      void set_node_address(std::uint16_t address);
      std::uint32_t get_resource_option() const noexcept
      { return resource_option; }
      std::uint16_t get_node_address() const noexcept
      { return node_address; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      void post_failed(std::uint32_t failure);

      std::uint32_t resource_option;
      std::uint16_t node_address;
   };
}

#endif
