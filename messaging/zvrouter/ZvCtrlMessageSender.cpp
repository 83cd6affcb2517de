/*
 * Sends one control message over an attached router session and reports what became of it to the
 * client as an outcome with, on success, the answer. A start checks the state, the client and the
 * command before the base begins its work; once the router session is attached, on_router_ready
 * writes the command into a request. The reply reaches on_reply through on_message, while trouble
 * before that arrives in on_router_failure. Both paths meet in post_complete, which posts an
 * event, and receive turns that event into the client's callback. The command has to stay set
 * until the reply, because the answer's addresses and priority are taken from it.
 */
#include "messaging/zvrouter/ZvCtrlMessageSender.h"

#include "messaging/ClientTransaction.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"

#include <stdexcept>

namespace Ivra::ZvRouter
{
   namespace
   {
      namespace types = Qel::Messaging::MessageTypes;
      using Client = ZvCtrlMessageSenderClient;

      // The one reply code after which an answer follows in the message; other codes are looked up
      // in by_code.
      constexpr std::uint32_t delivered = 1;

      // by the server's codes 2 to 6
      constexpr std::uint32_t by_code[] = {
         Client::outcome_server_code_2, Client::outcome_unreachable, Client::outcome_server_code_4,
         Client::outcome_server_code_5, Client::outcome_unsupported_message};
      // by the router base's failures 0 to 5
      constexpr std::uint32_t by_failure[] = {
         Client::outcome_unknown, Client::outcome_invalid_logon, Client::outcome_session_failed,
         Client::outcome_invalid_router, Client::outcome_unsupported, Client::outcome_security_blocked};
   }

   namespace ZvCtrlMessageSenderHelpers
   {
      // Registered once during static initialisation; receive compares against this number before
      // it casts an event.
      std::uint32_t const event_complete::event_id =
         Qel::Event::registerType("Ivra::ZvRouter::ZvCtrlMessageSender::event_complete");

      event_complete::event_complete(
         ZvCtrlMessageSender *sender, ZvCtrlMessageSenderClient *client_, std::uint32_t outcome_,
         Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer_, std::uint32_t value_):
         ClientEvent(event_id, sender, client_),
         outcome(outcome_),
         answer(answer_),
         value(value_)
      { }

      void event_complete::notify()
      { client->on_complete(transaction, outcome, answer, value); }
   }

   // Only the retry count can be changed afterwards; the class has no setter for the other two.
   ZvCtrlMessageSender::ZvCtrlMessageSender():
      expect_response(true),
      timeout(1000),
      retry_count(3)
   { }

   // Finishes while the command and the other members still exist.
   ZvCtrlMessageSender::~ZvCtrlMessageSender()
   { ZvCtrlMessageSender::finish(); }

   // An empty pointer is accepted here and refused at the start. Nothing in this class clears the
   // command, so a sender started again without a new one sends the same message object.
   void ZvCtrlMessageSender::set_command(Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> command_)
   {
      check_standby();
      command = command_;
   }

   void ZvCtrlMessageSender::set_retry_count(std::uint32_t count)
   {
      check_standby();
      retry_count = count;
   }

   // Takes the text as a parameter because the two starts word the same error differently.
   void ZvCtrlMessageSender::check_command(char const *text) const
   {
      check_standby();
      if(command.get_rep() == nullptr)
         throw std::invalid_argument(text);
   }

   void ZvCtrlMessageSender::start(Client *client_, Qel::SharedPtr<Qel::Messaging::Router> router)
   {
      // the client is checked first, the command only then
      check_standby();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
         throw std::invalid_argument("Invalid client pointer");
      check_command("invalid command pointer");
      // Reached only when every check above has passed, so a refused client or command leaves the
      // sender standing by for a corrected start.
      RouterTransaction::start(client_, router);
   }

   void ZvCtrlMessageSender::start(Client *client_, ClientBase *other_client)
   {
      check_standby();
      if(!Qel::InstanceValidator::is_valid_instance<Client>(client_))
         throw std::invalid_argument("Invalid client pointer");
      check_command("Invalid command pointer");
      RouterTransaction::start(client_, other_client);
   }

   void ZvCtrlMessageSender::on_router_ready()
   {
      // the whole body goes, whatever had been read of it
      command->rewind();
      // Taken after the rewind, so it counts the whole body; the same number is sent as the length
      // field and used to copy the bytes, and the two must agree.
      std::uint32_t const body_len = command->remaining();
      auto request = new_router_message(types::control_message);
      request.add_uint4(next_transaction(), true);
      // A command of length 0 is sent with type 0 instead of being asked for its type.
      request.add_byte(command->length() > 0 ? command->get_message_type() : 0);
      // Only the low eight bits travel: a priority of 0x102 would go out as 2.
      request.add_byte(static_cast<std::uint8_t>(command->get_priority() & 0xFF));
      request.add_byte(expect_response ? 255 : 0);
      request.add_uint2(command->get_destination(), true);
      request.add_uint4(timeout, true);
      request.add_uint4(retry_count, true);
      request.add_uint4(body_len, true);
      request.add_bytes(command->get_storage() + command->get_read_index(), body_len);
      send_request(request);
   }

   void ZvCtrlMessageSender::on_message(Qel::Messaging::Router *router, Qel::Messaging::Message &message)
   {
      // A reply that comes while no request is waiting is left to the base and cannot produce a
      // second outcome here.
      if(is_waiting() && message.get_message_type() == types::control_message_reply)
         on_reply(message);
      else
         RouterTransaction::on_message(router, message);
   }

   void ZvCtrlMessageSender::on_reply(Qel::Messaging::Message &message)
   {
      std::uint32_t transaction = 0;
      std::uint32_t code = 0;
      // a reply cut short ends this transaction only, as an unknown outcome
      if(!message.try_read_uint4(transaction) || !message.try_read_uint4(code))
      {
         post_complete(Client::outcome_unknown);
         return;
      }
      if(code != delivered)
      {
         // The table starts at code 2, so code 5 takes by_code[3], outcome_server_code_5. Codes
         // outside 2 to 6 become outcome_unknown.
         post_complete(outcome_by_code(code, 2, by_code, Client::outcome_unknown));
         return;
      }
      std::uint8_t type = 0;
      std::uint8_t number = 0;
      std::uint32_t body_len = 0;
      std::uint32_t value = 0;
      Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer(new Qel::Zarvel::ZvCtrlMessage);
      // The fields are read in the order they lie in the message, and the body can only be read
      // once its length is known. The first read that fails stops the chain, and the partly filled
      // answer is dropped.
      if(!message.try_read_byte(type) || !message.try_read_byte(number) || !message.try_read_uint4(body_len) ||
         !message.try_read_packet(*answer, body_len) || !message.try_read_uint4(value))
      {
         post_complete(Client::outcome_unknown);
         return;
      }
      answer->set_message_type(type);
      answer->set_transaction_number(number);
      // The addresses are not read from the reply: the answer is taken to come from the node the
      // command went to, and to be meant for the router it went through. The priority is likewise
      // the command's.
      answer->set_source(command->get_destination());
      answer->set_destination(get_router_address());
      answer->set_priority(command->get_priority());
      post_complete(Client::outcome_success, answer, value);
   }

   // The table starts at failure 0, so router_failure_invalid_router, 3, takes by_failure[3],
   // which is outcome_invalid_router, 4.
   void ZvCtrlMessageSender::on_router_failure(std::uint32_t failure)
   { post_complete(outcome_by_code(failure, 0, by_failure, Client::outcome_unknown)); }

   // The client is not called from here; it is stored in the event as it is at the time of
   // posting, and hears the outcome when receive handles that event.
   void ZvCtrlMessageSender::post_complete(
      std::uint32_t outcome, Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> answer, std::uint32_t value)
   { post(new ZvCtrlMessageSenderHelpers::event_complete(this, get_client(), outcome, answer, value)); }

   void ZvCtrlMessageSender::receive(Qel::SharedPtr<Qel::Event> &event)
   {
      // The cast below is valid only for this class's own event, so events of other types are
      // ignored.
      if(event->get_type() != ZvCtrlMessageSenderHelpers::event_complete::event_id)
         return;
      deliver_outcome(
         *this, get_client(), *static_cast<ZvCtrlMessageSenderHelpers::event_complete *>(event.get_rep()));
   }
}
