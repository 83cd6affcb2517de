/*
 * Moves messages between the ports, the pending queue and the handlers of this node. A message
 * from a port is either handled here through on_message or sent on through forward_message and
 * route_message. Messages made here get their source in send_message and then take the same
 * route_message path, which queues them until a port collects them with get_next_port_message.
 * Answers find their transaction by number and remote address. The queue and replaceable_queued
 * must agree, so messages enter and leave only through enqueue and dequeue.
 */
#include "routerengine/Router.h"

#include "core/LgrDate.h"
#include "core/SmallUtils.h"

#include <exception>

namespace Qel::Zarvel
{
   namespace
   {
      // Counts 1 to 13 are raised by one as a message leaves, so 13 goes out as 14; 0 and anything
      // from 14 up go out unchanged.
      std::uint8_t constexpr last_growing_hop = 13;
      std::uint8_t constexpr hop_limit = 16;
   }

   // With priorities 3, 2, 2, 1 queued, a new 2 passes the 1 and stops behind the second 2.
   void Router::enqueue(message_handle const &message)
   {
      // After every message of the same or a higher priority: highest
      // first, first come first within one. From the back, so that a run
      // of equal priorities costs nothing.
      auto const priority = static_cast<std::int32_t>(message->get_priority());
      auto pos = pending_messages.end();
      while(pos != pending_messages.begin())
      {
         auto before = std::prev(pos);
         if(static_cast<std::int32_t>((*before)->get_priority()) >= priority)
            break;
         pos = before;
      }
      pending_messages.insert(pos, message);
      // dequeue reads the same flag and destination to undo this count, so neither may change
      // while the message is queued.
      if(message->get_link_must_be_up())
         ++replaceable_queued[message->get_destination()];
   }

   // Returns the position after the erased one, so that a caller can go on walking the queue while
   // it removes messages.
   Router::pending_type::iterator Router::dequeue(pending_type::iterator pos)
   {
      // The reference is used only before the erase below, which may release the last handle to
      // the message.
      Message const &message = **pos;
      if(message.get_link_must_be_up())
      {
         auto it = replaceable_queued.find(message.get_destination());
         // An entry is removed as its count reaches zero, so a destination found in the map has at
         // least one replaceable message queued. route_message depends on this.
         if(it != replaceable_queued.end() && --it->second == 0)
            replaceable_queued.erase(it);
      }
      return pending_messages.erase(pos);
   }

   void Router::on_port_message(PortBase *port, message_handle const &message)
   {
      if(is_shut_down)
         return;
      // Set before dispatch, because handlers such as on_hello_cmd take the port from the message.
      message->set_port(port);
      std::uint16_t const destination = message->get_destination();
      // A broadcast counts as addressed to this node and is not passed on to other ports.
      if(destination != own_address && destination != Addresses::broadcast)
         forward_message(message);
      else if(!on_message(message))
         on_unhandled_message(message);
   }

   // Returns true if the message was consumed. An exception from parsing or handling is logged and
   // counts as not consumed, so it does not reach the port that delivered the message.
   bool Router::on_message(message_handle const &message)
   {
      bool rtn = false;
      try
      {
         switch(message->get_protocol())
         {
         case Protocols::control:
            // Two bytes are the least that can hold the transaction number, which on_message_sent
            // reads at index 1. Shorter messages are reported as consumed, which keeps them from
            // on_unhandled_message.
            if(message->length() < 2)
               rtn = true;
            else
               rtn = on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage>(new ZvCtrlMessage(*message)));
            break;

         case Protocols::bmp5:
            if(message->length() < 2)
               rtn = true;
            else
            {
               Qel::SharedPtr<Bmp5Message> const bmp5(new Bmp5Message(*message));
               // The transaction lookup runs first in every case; the type only decides the result
               // when no transaction took the message.
               rtn = on_bmp5_message(bmp5) || bmp5->get_message_type() == Bmp5Types::always_consumed;
            }
            break;

         case Protocols::encrypted:
            rtn = on_encrypted_message(message);
            break;

         default:
            break;
         }
      }
      catch(std::exception const &e)
      {
         log_debug("Qel::Zarvel::Router::on_message", e.what());
         rtn = false;
      }
      // Also reached after a failure, so each message handled here gives waiting neighbour work a
      // chance to start.
      check_maintenance();
      return rtn;
   }

   // Commands from other nodes are recognised by type and end in the switch. Any other type is
   // taken as an answer and needs a matching transaction.
   bool Router::on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message)
   {
      try
      {
         switch(message->get_message_type())
         {
         case ControlTypes::time_echo: on_time_echo_cmd(message); return true;
         case ControlTypes::hello: on_hello_cmd(message); return true;
         case ControlTypes::send_neighbours: on_send_neighbours_cmd(message); return true;
         case ControlTypes::get_neighbours: on_get_neighbours_cmd(message); return true;
         case ControlTypes::reset_routes: on_reset_routes_cmd(message); return true;
         case ControlTypes::goodbye: on_goodbye_cmd(message); return true;
         case ControlTypes::hello_request: on_hello_request_cmd(message); return true;
         case ControlTypes::echo: on_echo_cmd(message); return true;
         case ControlTypes::get_port_names: on_get_port_names_cmd(message); return true;
         case ControlTypes::port_hello_request: on_port_hello_request_cmd(message); return true;
         case ControlTypes::delivery_failure: on_delivery_failure_message(message); return true;
         case ControlTypes::ignored_answer: return true;
         default:
            break;
         }
         // The source of an answer is the destination its transaction was sent to, so
         // on_message_sent builds the same key from the destination.
         auto it = transactions.find(ZarvelTran::key_of(message->get_transaction_no(), message->get_source()));
         if(it == transactions.end())
            return false;
         // An own handle keeps the transaction alive even if it leaves the map during the call,
         // which would make the iterator useless.
         tran_handle const transaction = it->second;
         log_tran_received(transaction->get_report_id(), Qel::LgrDate::system());
         transaction->on_zvctrl_message(message);
         return true;
      }
      catch(std::exception const &e)
      {
         log_debug("Qel::Zarvel::Router::on_zvctrl_message", e.what());
         return false;
      }
   }

   // Handles answers only: without a matching transaction it returns false, and on_message then
   // decides by the message type.
   bool Router::on_bmp5_message(Qel::SharedPtr<Bmp5Message> const &message)
   {
      try
      {
         auto it = transactions.find(ZarvelTran::key_of(message->get_transaction_no(), message->get_source()));
         if(it == transactions.end())
            return false;
         tran_handle const transaction = it->second;
         log_tran_received(transaction->get_report_id(), Qel::LgrDate::system());
         transaction->on_bmp5_message(message);
         return true;
      }
      catch(std::exception const &e)
      {
         log_debug("Qel::Zarvel::Router::on_bmp5_message", e.what());
         return false;
      }
   }

   // Entry for messages that originate here. It overwrites the source, which is why
   // forward_message calls route_message directly and so keeps the original sender.
   bool Router::send_message(message_handle const &message)
   {
      if(is_shut_down)
         return false;
      std::uint16_t const destination = message->get_destination();
      message->set_expect_more(ExpectMore::last);
      if(destination != Addresses::broadcast)
      {
         // One other open transaction to the destination is enough to announce more traffic;
         // terminators do not count. A broadcast keeps the value for last.
         for(auto const &[key, transaction]: transactions)
         {
            if(transaction->get_destination() == destination && !transaction->is_terminator())
            {
               message->set_expect_more(ExpectMore::more);
               break;
            }
         }
      }
      message->set_source(own_address);
      return route_message(message);
   }

   // Returns false if the router is shut down or no valid port leads to the destination; in both
   // cases nothing is queued. Broadcasts and messages to this node bypass the queue.
   bool Router::route_message(message_handle const &message)
   {
      if(is_shut_down)
         return false;
      std::uint16_t const destination = message->get_destination();
      if(destination == Addresses::broadcast)
      {
         message->set_physical_source(own_address);
         message->reset_age();
         // A copy keeps the loop valid if send_now changes the list of ports, and is_valid_port is
         // asked again before each one is used.
         std::list<PortBase *> const targets(ports);
         for(PortBase *port: targets)
         {
            if(is_valid_port(port))
               port->send_now(message);
         }
         on_message_sent(message);
         on_message(message);
         return true;
      }
      if(destination == own_address)
      {
         // The transaction hears that its message was sent before the message is handled, so an
         // answer cannot arrive ahead of that notice.
         on_message_sent(message);
         on_message(message);
         return true;
      }
      PortBase *port;
      std::uint16_t neighbour;
      if(!way_out(*message, port, neighbour) || !is_valid_port(port))
         return false;
      message->set_physical_source(own_address);
      message->reset_age();
      // Queued before the port is told, so a port that asks for the message at once will find it.
      enqueue(message);
      bool const replaceable = message->get_link_must_be_up();
      port->on_message_ready(neighbour, message->get_priority());
      if(!replaceable)
      {
         // Newer traffic makes the replaceable messages to the destination redundant.
         auto counted = replaceable_queued.find(destination);
         // The count is looked up after the port was told, since messages may have left the queue
         // by then. Without an entry there is nothing to remove and the loop does not start.
         for(auto it = pending_messages.begin(); counted != replaceable_queued.end() && it != pending_messages.end();)
         {
            if((*it)->get_link_must_be_up() && (*it)->get_destination() == destination)
            {
               // Noted before dequeue, which erases the entry behind counted with the last
               // message. With two queued, the first pass leaves a count of 1; the second finds 1,
               // loses the entry and must break before counted is used again.
               bool const last = counted->second == 1;
               it = dequeue(it);
               if(last)
                  break;
            }
            else
               ++it;
         }
      }
      return true;
   }

   // Called by a port to collect the next message for one neighbour. The way out is worked out
   // anew for each queued message, so a route changed since queueing is respected. The first match
   // from the front has the highest priority; without a match out is emptied.
   bool Router::get_next_port_message(PortBase *port, std::uint16_t physical_address, message_handle &out)
   {
      if(!is_shut_down)
      {
         for(auto it = pending_messages.begin(); it != pending_messages.end(); ++it)
         {
            Message &message = **it;
            PortBase *out_port;
            std::uint16_t neighbour;
            if(!way_out(message, out_port, neighbour) || out_port != port || neighbour != physical_address)
               continue;
            std::uint8_t const hops = message.get_hop_count();
            if(hops >= 1 && hops <= last_growing_hop)
               message.set_hop_count(static_cast<std::uint8_t>(hops + 1));
            // Takes a handle before dequeue drops the one in the queue.
            out = *it;
            message.set_physical_source(own_address);
            message.set_physical_destination(neighbour);
            message.set_port(port);
            dequeue(it);
            // Must see the plain message, since it reads the protocol and the second byte; encrypt
            // replaces out afterwards.
            on_message_sent(out);
            if(must_encrypt(out))
            {
               Qel::SharedPtr<CipherBase> const cipher = cipher_for(out->get_destination());
               if(cipher.get_rep() != nullptr)
                  out = encrypt(out, cipher);
            }
            return true;
         }
      }
      out = message_handle();
      return false;
   }

   // Finds the message by identity, not by content, and does nothing if it has already left the
   // queue.
   void Router::cancel_message(message_handle const &message)
   {
      if(is_shut_down)
         return;
      for(auto it = pending_messages.begin(); it != pending_messages.end(); ++it)
      {
         if(it->get_rep() != message.get_rep())
            continue;
         dequeue(it);
         PortBase *port;
         std::uint16_t neighbour;
         if(way_out(*message, port, neighbour) && is_valid_port(port))
            port->on_message_cancelled(neighbour);
         // dequeue has invalidated the iterator, so the loop must not continue.
         return;
      }
   }

   void Router::forward_message(message_handle const &message)
   {
      // A count of 14 still passes (15 is below 16), while 15 is dropped. The drop is silent; only
      // a missing route is reported to the sender.
      if(message->get_hop_count() + 1 >= hop_limit)
         return;
      if(!route_message(message))
         send_delivery_failure(message, FailureCodes::unreachable_destination);
   }

   void Router::on_message_sent(message_handle const &message)
   {
      std::uint32_t const protocol = message->get_protocol();
      // The length test protects the read of the second byte below.
      if((protocol != Protocols::control && protocol != Protocols::bmp5) || message->length() < 2)
         return;
      std::uint8_t const number = message->get_storage()[1];
      auto it = transactions.find(ZarvelTran::key_of(number, message->get_destination()));
      if(it == transactions.end())
         return;
      tran_handle const transaction = it->second;
      transaction->on_message_sent(message);
      if(transaction->get_report_id() != -1)
         log_tran_sent(transaction->get_report_id(), Qel::LgrDate::system());
   }

   // Goes to route_message directly, so the source and the expect-more field that send_message
   // would fill in are set here.
   void Router::send_reset_routes(std::uint16_t address, bool full_reset)
   {
      Qel::SharedPtr<ZvCtrlMessage> const command(new ZvCtrlMessage);
      command->set_message_type(ControlTypes::reset_routes);
      command->set_destination(address);
      command->set_source(own_address);
      command->set_expect_more(ExpectMore::last);
      // The receiver reads this byte as verify_only, so a full reset is sent as 0.
      command->add_byte(full_reset ? 0 : 1);
      route_message(command);
   }

   // Turns the addressing of a command round and keeps its transaction number and priority, so
   // that the sender can match the answer. With fixed_on_leaf, a leaf node also ties the answer to
   // the port and neighbour the command came from.
   Qel::SharedPtr<ZvCtrlMessage> Router::make_response(ZvCtrlMessage const &command, bool fixed_on_leaf)
   {
      Qel::SharedPtr<ZvCtrlMessage> response(new ZvCtrlMessage);
      response->set_message_type(ControlTypes::response_to(command.get_message_type()));
      response->set_transaction_number(command.get_transaction_no());
      response->set_destination(command.get_source());
      response->set_priority(command.get_priority());
      response->set_source(own_address);
      if(fixed_on_leaf && is_leaf_node)
      {
         response->set_port(command.get_port());
         response->set_physical_destination(command.get_physical_source());
         response->set_port_bound(true);
      }
      return response;
   }

   void Router::on_time_echo_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      Qel::StrBin rest;
      // The first eight bytes are replaced by the time of this node and anything after them is
      // echoed. A shorter command leaves rest empty and gets the time alone.
      if(command->remaining() >= 8)
      {
         command->try_skip(8);
         command->read_bytes(rest, command->remaining(), false);
      }
      Qel::SharedPtr<ZvCtrlMessage> const response = make_response(*command, true);
      std::int64_t seconds, nanoseconds;
      // Splits the time into two four-byte fields: 2,500,000,000 ns become 2 seconds and
      // 500,000,000 ns.
      Qel::floor_divide(Qel::LgrDate::system().ns_since_1990(), Qel::LgrDate::nsec_per_sec, seconds, nanoseconds);
      response->add_uint4(static_cast<std::uint32_t>(seconds), true);
      response->add_uint4(static_cast<std::uint32_t>(nanoseconds), true);
      response->add_bytes(rest.contents(), rest.length());
      send_message(response);
   }

   void Router::on_get_port_names_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      Qel::SharedPtr<ZvCtrlMessage> const response = make_response(*command, true);
      for(PortBase *port: ports)
      {
         if(!is_valid_port(port))
            continue;
         Qel::StrAsc name;
         port->get_name(name);
         response->add_bytes(name.c_str(), name.length());
         // A zero byte ends each name, so ports A and BC give A, 0, B, C, 0. Invalid ports leave
         // no gap, so a position in the list is not a port index.
         response->add_byte(0);
      }
      send_message(response);
   }
}
