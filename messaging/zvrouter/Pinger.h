#ifndef MESSAGING_ZVROUTER_PINGER_H
#define MESSAGING_ZVROUTER_PINGER_H

#include "messaging/ClientTransaction.h"
#include "messaging/Event.h"
#include "messaging/InstanceValidator.h"
#include "messaging/zvrouter/RouterTransaction.h"
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include "core/SharedPtr.h"

#include <cstdint>

namespace Ivra::ZvRouter
{
   class Pinger;

   // Hears the one outcome of a ping, on the GUI thread.
   class PingerClient: public Qel::InstanceValidator
   {
   public:
      enum outcome_type : std::uint32_t
      {
         outcome_unknown = 0,
         outcome_success = 1,
         outcome_invalid_logon = 2,
         outcome_invalid_router = 3,
         outcome_server_permission_denied = 4,
         outcome_server_session_failed = 5,
         outcome_communication_failed = 6,
         outcome_unsupported = 7,
         outcome_invalid_node_address = 8,
         outcome_corrupt_echo = 9,
         outcome_unreachable = 10
      };

      ~PingerClient() override = default;

      // The pinger has been finished before this is called.
      virtual void on_ping_complete(
         Pinger *pinger, std::uint32_t outcome, std::uint32_t round_trip_ms, std::uint16_t bytes) = 0;
   };

   namespace PingerHelpers
   {
      class event_complete: public ClientEvent<Pinger, PingerClient>
      {
      public:
         static std::uint32_t const event_id;
         event_complete(
            Pinger *pinger, PingerClient *client, std::uint32_t outcome, std::uint32_t round_trip_ms,
            std::uint16_t bytes);
         void notify() override;

         std::uint32_t const outcome;
         std::uint32_t const round_trip_ms;
         std::uint16_t const bytes;
      };
   }

   // Pings one node of a Zarvel router's network through the server, or,
   // with a control destination, asks that node to echo the node through a
   // control message. GUI thread only.
   class Pinger: public RouterTransaction<PingerClient>, public ZvCtrlMessageSenderClient
   {
   public:
      // The control message that asks a node to echo another.
      static constexpr std::uint8_t echo_message_type = 20;

      Pinger();
      ~Pinger() override;

      // exc_invalid_state unless standing by.
      void set_node_address(std::uint16_t address);
      void set_packet_size(std::uint16_t size);
      void set_control_destination(std::uint16_t address);
      std::uint16_t get_node_address() const noexcept
      { return node_address; }
      std::uint16_t get_packet_size() const noexcept
      { return packet_size; }
      std::uint16_t get_control_destination() const noexcept
      { return control_destination; }
      Qel::SharedPtr<ZvCtrlMessageSender> const &get_sender() const noexcept
      { return sender; }

      // The transaction's checks. Without a control destination the router
      // base starts; with one, a new sender carries the echo request.
      void start(PingerClient *client, Qel::SharedPtr<Qel::Messaging::Router> router);
      void start(PingerClient *client, ClientBase *other_client);

      // Also ends a sender still under way.
      void finish() override;

      void on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message) override;
      void receive(Qel::SharedPtr<Qel::Event> &event) override;

      void on_router_ready() override;
      void on_router_failure(std::uint32_t failure) override;

      void on_complete(
         ZvCtrlMessageSender *sender, std::uint32_t outcome, Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> &answer,
         std::uint32_t value) override;

   private:
      template <class Other>
      void start_any(PingerClient *client, Other const &other);
      void on_reply(Qel::Messaging::Message &message);
      void post_complete(std::uint32_t outcome, std::uint32_t round_trip_ms = 0, std::uint16_t bytes = 0);

      std::uint16_t node_address;
      std::uint16_t packet_size;
      std::uint16_t control_destination;
      Qel::SharedPtr<ZvCtrlMessageSender> sender;
   };
}

#endif
