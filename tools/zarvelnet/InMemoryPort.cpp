/*
 * Carries messages between two routers by posting deliveries on a shared wire instead of calling
 * the other side directly. The router announces a message, a pull delivery is posted, and pull
 * then drains the router's queue and posts one arrive delivery per message to the peer. While the
 * link is down, announced addresses gather in a set, and bringing the link up posts a pull for
 * each.
 */
#include "tools/zarvelnet/InMemoryPort.h"

namespace zarvelnet
{
   namespace
   {
      // One pull collects at most this many messages.
      std::size_t constexpr pull_limit = 100000;
   }

   InMemoryPort::InMemoryPort(Wire &wire_, Qel::Zarvel::Router &router_, Qel::StrAsc const &name_):
      name(name_),
      wire(wire_),
      router(router_)
   {
      // Done in the body, when all members are initialised, so a call back from the router finds
      // them set.
      router.add_port(this);
   }

   InMemoryPort::~InMemoryPort()
   {
      unjoin();
      // The router may be gone before the port, so its address is checked before it is used.
      if(Qel::InstanceValidator::is_valid_instance<Qel::Zarvel::Router>(&router))
         router.remove_port(this);
   }

   void InMemoryPort::join(InMemoryPort &other)
   {
      // Both old joins end first; otherwise a former partner would keep pointing at a port that no
      // longer points back.
      unjoin();
      other.unjoin();
      peer = &other;
      other.peer = this;
   }

   void InMemoryPort::unjoin()
   {
      if(peer != nullptr)
      {
         peer->peer = nullptr;
         peer = nullptr;
      }
   }

   void InMemoryPort::set_link_up(bool value)
   {
      up = value;
      if(!up)
         return;
      for(std::uint16_t physical: waiting)
         wire.post({Wire::Delivery::pull, this, physical, message_handle()});
      waiting.clear();
   }

   void InMemoryPort::on_message_ready(std::uint16_t physical_address, std::uint32_t priority)
   {
      ready.emplace_back(physical_address, priority);
      // With collect off the address is not put in waiting either, so turning collect on later
      // does not fetch this message by itself.
      if(!collect)
         return;
      if(up)
         wire.post({Wire::Delivery::pull, this, physical_address, message_handle()});
      else
         waiting.insert(physical_address);
   }

   void InMemoryPort::send_now(message_handle message)
   {
      // Recorded even when the link is down or there is no peer, but in those cases nothing is
      // posted, now or later.
      sent_at_once.push_back(message);
      if(peer != nullptr && up)
         wire.post({Wire::Delivery::arrive, peer, 0, wire_copy(*message)});
   }

   void InMemoryPort::on_message_cancelled(std::uint16_t physical_address)
   {
      cancelled.push_back(physical_address);
   }

   void InMemoryPort::pull(std::uint16_t physical_address)
   {
      if(!collect)
         return;
      // The link can go down between the post and this delivery, so the address goes back to
      // waiting for the next link up.
      if(!up)
      {
         waiting.insert(physical_address);
         return;
      }
      message_handle out;
      for(std::size_t i = 0; i < pull_limit && router.get_next_port_message(this, physical_address, out); ++i)
      {
         ++sent_count;
         if(keep_sent)
            sent.push_back(out);
         // The peer gets its own copy, so header changes made on the receiving side don't show up
         // in the message kept in sent.
         if(peer != nullptr)
            wire.post({Wire::Delivery::arrive, peer, 0, wire_copy(*out)});
      }
   }

   void InMemoryPort::arrive(message_handle const &message)
   {
      received.push_back(message);
      if(report_heard)
         router.on_neighbour_heard(this, message->get_physical_source(), false);
      router.on_port_message(this, message);
   }

   InMemoryPort::message_handle InMemoryPort::wire_copy(Qel::Zarvel::Message const &message)
   {
      message_handle copy(new Qel::Zarvel::Message(message.get_storage(), message.length(), 0, true));
      copy->set_protocol(message.get_protocol());
      copy->set_source(message.get_source());
      copy->set_destination(message.get_destination());
      copy->set_physical_source(message.get_physical_source());
      copy->set_physical_destination(message.get_physical_destination());
      copy->set_hop_count(message.get_hop_count());
      copy->set_priority(message.get_priority());
      copy->set_expect_more(message.get_expect_more());
      return copy;
   }
}
