#ifndef MESSAGING_TDWL_NETWORKMAPPER_H
#define MESSAGING_TDWL_NETWORKMAPPER_H

#include "messaging/ClientBase.h"
#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/EventReceiver.h"
#include "messaging/InstanceValidator.h"

#include "core/SharedPtr.h"
#include "core/StrUni.h"

#include <cstdint>
#include <iosfwd>

namespace Ivra::Tdwl
{
   class NetworkMapper;

   // Hears the server's network-map notifications as they come, on the GUI
   // thread: one call for each notification and one for each of its devices.
   class NetworkMapperClient: public Qel::InstanceValidator
   {
   public:
      ~NetworkMapperClient() override = default;

      // The mapper has been finished before this is called.
      virtual void on_failure(NetworkMapper *mapper, std::uint32_t failure) = 0;
      // A notification begins; first for the first one after the start.
      virtual void on_notify(
         NetworkMapper *, std::uint32_t /*net_map_version*/, std::uint32_t /*agent_tran_id*/, bool /*first*/,
         std::uint32_t /*count*/)
      { }
      // One device of the notification; last for its last entry.
      virtual void on_device(
         NetworkMapper *, std::uint32_t /*type*/, std::uint32_t /*id*/, Qel::StrUni const & /*name*/,
         std::uint32_t /*level*/, bool /*last*/)
      { }
   };

   namespace NetworkMapperHelpers
   {
      using event_base = ClientEvent<NetworkMapper, NetworkMapperClient>;

      class event_failure: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_failure(NetworkMapper *mapper, NetworkMapperClient *client, std::uint32_t failure);
         void notify() override;

         std::uint32_t const failure;
      };

      class event_notify: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_notify(
            NetworkMapper *mapper, NetworkMapperClient *client, std::uint32_t net_map_version,
            std::uint32_t agent_tran_id, bool first, std::uint32_t count);
         void notify() override;

         std::uint32_t const net_map_version;
         std::uint32_t const agent_tran_id;
         bool const first;
         std::uint32_t const count;
      };

      class event_device: public event_base
      {
      public:
         static std::uint32_t const event_id;
         event_device(
            NetworkMapper *mapper, NetworkMapperClient *client, std::uint32_t type, std::uint32_t id,
            Qel::StrUni const &name, std::uint32_t level, bool last);
         void notify() override;

         std::uint32_t const device_type;
         std::uint32_t const id;
         Qel::StrUni const name;
         std::uint32_t const level;
         bool const last;
      };
   }

   // Subscribes to the server's network-map notifications on the logon
   // session and passes each one on as it arrives, keeping nothing of the
   // map. GUI thread only.
   class NetworkMapper: public ClientBase, public Qel::EventReceiver
   {
   public:
      enum mapper_state_type : std::uint32_t
      {
         mapper_state_standby = 0,
         mapper_state_starting = 1,
         mapper_state_requested = 2,
         mapper_state_notified = 3 // at least one notification passed on
      };

      NetworkMapper();
      ~NetworkMapper() override;

      // exc_invalid_state unless idle; std::invalid_argument "Invalid client
      // pointer" for a client that is not live; then the client base's start.
      void start(NetworkMapperClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(NetworkMapperClient *client, ClientBase *other_client);

      void finish() override;

      std::uint32_t get_mapper_state() const noexcept
      { return mapper_state; }
      NetworkMapperClient *get_client() const noexcept
      { return client; }

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_started() override;
      void on_failure(std::uint32_t failure) override;
      void on_session_failure() override;

      // The client base's text for 0 to 4, nothing for other codes.
      static void format_failure(std::ostream &out, std::uint32_t failure);

   private:
      // Started only with a client of its own.
      using ClientBase::start;

      void on_notification(Qel::Messaging::Message &message);

      std::uint32_t mapper_state;
      NetworkMapperClient *client;
   };
}

#endif
