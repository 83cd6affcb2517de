#ifndef TOOLS_ZARVELNET_WIRE_H
#define TOOLS_ZARVELNET_WIRE_H

#include "messaging/zarvel/Message.h"

#include "core/SharedPtr.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace zarvelnet
{
   class InMemoryPort;

   // The one queue of everything in flight between in-memory ports: a port
   // asking its router for messages, and a message reaching a port. Nothing
   // moves until pump runs, so no delivery ever happens inside a router call,
   // and the order is that of posting.
   class Wire
   {
   public:
      struct Delivery
      {
         enum Kind { pull, arrive };
         Kind kind;
         InMemoryPort *port;
         std::uint16_t physical_address;
         Qel::SharedPtr<Qel::Zarvel::Message> message;
      };

      void post(Delivery delivery) { queue.push_back(std::move(delivery)); }

      // Runs deliveries in order, those they post included, until none is
      // left or limit have run; returns how many ran.
      std::size_t pump(std::size_t limit = 1000000);

      std::size_t pending() const { return queue.size(); }
      // Drops everything in flight.
      void clear() { queue.clear(); }

   private:
      std::deque<Delivery> queue;
   };
}

#endif
