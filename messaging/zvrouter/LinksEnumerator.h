#ifndef MESSAGING_ZVROUTER_LINKSENUMERATOR_H
#define MESSAGING_ZVROUTER_LINKSENUMERATOR_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/ZvRouterBase.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   class LinksEnumerator;

   // Hears the links of one router's network as they are listed and change,
   // on the GUI thread.
   class LinksEnumeratorClient: public Qel::InstanceValidator
   {
   public:
      enum failure_type : std::uint32_t
      {
         failure_unknown = 0,
         failure_invalid_logon = 2,
         failure_server_security_blocked = 3,
         failure_invalid_router_name = 4,
         failure_session_failed = 5,
         failure_unsupported = 6
      };

      ~LinksEnumeratorClient() override = default;

      // The initial list has been reported completely.
      virtual void on_start(LinksEnumerator *)
      { }
      // The enumeration has ended; the enumerator is idle.
      virtual void on_failure(LinksEnumerator *enumerator, std::uint32_t failure) = 0;
      virtual void on_link_added(
         LinksEnumerator *, std::uint16_t /*node1_address*/, std::uint32_t /*node1_device_id*/, bool /*node1_is_router*/,
         std::uint16_t /*node2_address*/, std::uint32_t /*node2_device_id*/, bool /*node2_is_router*/,
         std::uint32_t /*response_time*/)
      { }
      virtual void on_link_deleted(
         LinksEnumerator *, std::uint16_t /*node1_address*/, std::uint32_t /*node1_device_id*/,
         std::uint16_t /*node2_address*/, std::uint32_t /*node2_device_id*/)
      { }
      virtual void on_link_changed(
         LinksEnumerator *, std::uint16_t /*node1_address*/, std::uint32_t /*node1_device_id*/, bool /*node1_is_router*/,
         std::uint16_t /*node2_address*/, std::uint32_t /*node2_device_id*/, bool /*node2_is_router*/,
         std::uint32_t /*response_time*/)
      { }
   };

   namespace LinksEnumeratorHelpers
   {
      using event_base = ClientEvent<LinksEnumerator, LinksEnumeratorClient>;

      class event_start: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_start(LinksEnumerator *enumerator, LinksEnumeratorClient *client);
         void notify() override;
      };

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(LinksEnumerator *enumerator, LinksEnumeratorClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };

      // One link of the list or of a change notice.
      class event_link_not: public event_base
      {
      public:
         enum change_type : std::uint16_t
         {
            change_added = 1,
            change_deleted = 2,
            change_changed = 3
         };

         static std::uint32_t const event_id;
         event_link_not(LinksEnumerator *enumerator, LinksEnumeratorClient *client, std::uint16_t change);
         void notify() override;

         std::uint16_t node1_address = 0;
         std::uint32_t node1_device_id = 0;
         bool node1_is_router = false;
         std::uint16_t node2_address = 0;
         std::uint32_t node2_device_id = 0;
         bool node2_is_router = false;
         std::uint32_t response_time = 0;
         std::uint16_t const change;
      };
   }

   // Follows the links between the nodes of one Zarvel router's network:
   // the links it knows, that the list is complete, then every link added,
   // deleted or changed until it is finished or fails. Set the router name,
   // then start. GUI thread only.
   class LinksEnumerator: public ZvRouterBase, public Qel::EventReceiver
   {
   public:
      enum enum_state_type : std::uint32_t
      {
         enum_state_standby = 0,
         enum_state_starting = 1,
         enum_state_enumerating = 2
      };

      LinksEnumerator();
      ~LinksEnumerator() override;

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer" for a client that is not live; then the router base's
      // checks. After an exception the enumerator keeps its state and
      // client until finish.
      void start(LinksEnumeratorClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(LinksEnumeratorClient *client, ClientBase *other_client);

      void finish() override;

      std::uint32_t get_enum_state() const noexcept
      { return enum_state; }
      LinksEnumeratorClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

   private:
      // Started only with a client of its own.
      using ZvRouterBase::start;

      // False, making nothing, when the link cannot be read whole.
      bool post_link(Qel::Messaging::Message &message, std::uint16_t change);

      LinksEnumeratorClient *client;
      std::uint32_t enum_state;
   };
}

#endif
