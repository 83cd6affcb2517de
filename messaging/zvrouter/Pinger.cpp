/*
 * Pings one node and reports the outcome, round trip and byte count to the client as a posted
 * event. Without a control destination the ping runs over the router session: on_router_ready
 * sends the request and on_reply reads the answer. With one, a child sender carries the ping as a
 * control message and its result comes back to on_complete. Both ways end in post_complete, and
 * receive passes the event on to the client. The setters check for standby first, because
 * packet_size is read again after start on either way.
 */
#include "messaging/zvrouter/Pinger.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include "core/VersionNumber.h"

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = PingerClient;
      using Sender = ZvCtrlMessageSenderClient;

      // The first interface whose ping reply carries the echoed byte count.
      VersionNumber const first_counting_version("1.3.4.3");

      // The reply code after which on_reply expects one more value behind the two stamps.
      constexpr std::uint32_t answered = 1;
      // Result byte of a control answer; the round trip is read only after this value.
      constexpr std::uint8_t echo_answered = 0;
      constexpr std::uint8_t echo_unreachable = 1;
      constexpr std::uint32_t control_priority = 2;
      constexpr std::int64_t nsec_per_msec = 1000000;

      // by the server's codes 1 to 6
      constexpr std::uint32_t by_code[] = {
         Client::outcome_success, Client::outcome_unknown, Client::outcome_communication_failed,
         Client::outcome_unknown, Client::outcome_invalid_node_address, Client::outcome_corrupt_echo};
      // by the router base's failures 0 to 5
      constexpr std::uint32_t by_failure[] = {
         Client::outcome_unknown, Client::outcome_invalid_logon, Client::outcome_server_session_failed,
         Client::outcome_invalid_router, Client::outcome_unsupported, Client::outcome_server_permission_denied};
      // by the sender's failures 3 to 11
      constexpr std::uint32_t by_sender[] = {
         Client::outcome_invalid_logon, Client::outcome_invalid_router, Client::outcome_server_permission_denied,
         Client::outcome_server_session_failed, Client::outcome_unreachable, Client::outcome_communication_failed,
         Client::outcome_communication_failed, Client::outcome_unsupported, Client::outcome_unsupported};
   }

   namespace PingerHelpers
   {
      std::uint32_t const event_complete::event_id = Qel::Event::registerType("Ivra::ZvRouter::Pinger::event_complete");

      event_complete::event_complete(
         Pinger *pinger, PingerClient *client_, std::uint32_t outcome_, std::uint32_t round_trip_ms_,
         std::uint16_t bytes_):
         ClientEvent(event_id, pinger, client_),
         outcome(outcome_),
         round_trip_ms(round_trip_ms_),
         bytes(bytes_)
      { }

      void event_complete::notify()
      { client->on_ping_complete(transaction, outcome, round_trip_ms, bytes); }
   }

   Pinger::Pinger():
      node_address(0),
      packet_size(1000),
      control_destination(0)
   { }

   Pinger::~Pinger()
   { Pinger::finish(); }

   void Pinger::set_node_address(std::uint16_t address)
   {
      check_standby();
      node_address = address;
   }

   void Pinger::set_packet_size(std::uint16_t size)
   {
      check_standby();
      packet_size = size;
   }

   void Pinger::set_control_destination(std::uint16_t address)
   {
      check_standby();
      control_destination = address;
   }

   // A template because other is either a router or another client; both public starts share this
   // choice of path.
   template <class Other>
   void Pinger::start_any(Client *client_, Other const &other)
   {
      // Zero means the router path, so address 0 cannot serve as a control destination.
      if(control_destination == 0)
      {
         RouterTransaction::start(client_, other);
         return;
      }
      // This path does not run RouterTransaction::start, so the check is made here, before the
      // sender is replaced: if it throws, the earlier sender stays in place.
      check_start(client_);
      Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> command(new Qel::Zarvel::ZvCtrlMessage);
      command->set_message_type(echo_message_type);
      command->set_destination(control_destination);
      command->set_priority(control_priority);
      // The command itself goes to control_destination; the node to ping travels in the body,
      // ahead of the packet size.
      command->add_uint2(node_address, true);
      command->add_uint2(packet_size, true);
      sender = Qel::SharedPtr<ZvCtrlMessageSender>(new ZvCtrlMessageSender);
      sender->set_command(command);
      // With no retries, a failed attempt ends the ping instead of being repeated.
      sender->set_retry_count(0);
      sender->set_router_name(get_router_name());
      // a sender that logs on by itself does so with the pinger's account
      sender->set_logon_name(get_logon_name());
      sender->set_logon_password(get_logon_password());
      sender->set_application_name(get_application_name());
      sender->start(static_cast<Sender *>(this), other);
      // Comes last, so that a sender whose start throws does not leave the pinger waiting.
      set_waiting();
   }

   void Pinger::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   { start_any(client_, router); }

   void Pinger::start(Client *client_, ClientBase *other_client)
   { start_any(client_, other_client); }

   void Pinger::finish()
   {
      // Null until a start has taken the control path. A finished sender is kept until a later
      // control start replaces it.
      if(sender.get_rep() != nullptr)
         sender->finish();
      RouterTransaction::finish();
   }

   void Pinger::on_router_ready()
   {
      auto request = new_router_message(types::node_ping);
      request.add_uint4(next_transaction(), true);
      request.add_uint2(node_address, true);
      request.add_uint2(packet_size, true);
      send_request(request);
   }

   void Pinger::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // A ping reply that comes while none is awaited goes to the base like other messages.
      if(is_waiting() && message.get_message_type() == types::node_ping_reply)
         on_reply(message);
      else
         RouterTransaction::on_message(router, message);
   }

   void Pinger::on_reply(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::uint32_t code = 0;
      std::uint16_t bytes = 0;
      std::int64_t first = 0;
      std::int64_t second = 0;
      std::int64_t unused = 0;
      // The fields must be read in the order of the reply; once one read fails, whole stays false
      // and the later reads are skipped.
      bool whole = message.try_read_uint4(transaction) && message.try_read_uint4(code);
      // An older interface sends no byte count, so bytes stays 0 and the client is told 0.
      if(whole && get_interface_version() >= first_counting_version)
         whole = message.try_read_uint2(bytes);
      whole = whole && message.try_read_int8(first) && message.try_read_int8(second);
      // The value is not used; reading it only proves that the reply is whole.
      if(whole && code == answered)
         whole = message.try_read_int8(unused);
      // a reply cut short ends this ping only, as an unknown outcome
      if(!whole)
      {
         post_complete(Client::outcome_unknown);
         return;
      }
      // the peer's stamps may be anything: subtract without signed overflow
      auto const elapsed = static_cast<std::int64_t>(static_cast<std::uint64_t>(second) - static_cast<std::uint64_t>(first));
      // The division drops the fraction: stamps 5000000 and 12900000 differ by 7900000, which
      // gives 7 ms.
      auto const round_trip = static_cast<std::uint32_t>(elapsed / nsec_per_msec);
      // Codes count from 1, so code 5 takes entry 4, outcome_invalid_node_address. The round trip
      // and byte count are passed on for failing codes too.
      post_complete(outcome_by_code(code, 1, by_code, Client::outcome_unknown), round_trip, bytes);
   }

   // This table starts at failure 0, so the failure is its own index: 3 gives
   // outcome_invalid_router.
   void Pinger::on_router_failure(std::uint32_t failure)
   { post_complete(outcome_by_code(failure, 0, by_failure, Client::outcome_unknown)); }

   void Pinger::on_complete(
      ZvCtrlMessageSender *done, std::uint32_t outcome, Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> &answer,
      std::uint32_t)
   {
      // a sender of an earlier start tells nothing of this one
      if(done != sender.get_rep() || !is_waiting())
         return;
      if(outcome != Sender::outcome_success)
      {
         // The table starts at the sender's outcome 3, so 7 takes entry 4, outcome_unreachable. An
         // outcome outside the table counts as a failed communication, not as unknown as in the
         // other two tables.
         post_complete(outcome_by_code(outcome, 3, by_sender, Client::outcome_communication_failed));
         return;
      }
      std::uint8_t result = 0;
      std::uint32_t round_trip = 0;
      if(answer.get_rep() == nullptr || !answer->try_read_byte(result))
         post_complete(Client::outcome_unknown);
      else if(result == echo_answered)
      {
         // The round trip is passed on as it stands, without the conversion on_reply makes. No
         // byte count is read from the answer, so the requested packet size is reported.
         if(answer->try_read_uint4(round_trip))
            post_complete(Client::outcome_success, round_trip, packet_size);
         else
            post_complete(Client::outcome_unknown);
      }
      else
         post_complete(result == echo_unreachable ? Client::outcome_unreachable : Client::outcome_communication_failed);
   }

   void Pinger::post_complete(std::uint32_t outcome, std::uint32_t round_trip_ms, std::uint16_t bytes)
   { post(new PingerHelpers::event_complete(this, get_client(), outcome, round_trip_ms, bytes)); }

   void Pinger::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      // Other events are ignored; the cast below relies on this check.
      if(event->get_type() != PingerHelpers::event_complete::event_id)
         return;
      deliver_outcome(*this, get_client(), *static_cast<PingerHelpers::event_complete *>(event.get_rep()));
   }
}
