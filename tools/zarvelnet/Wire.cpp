/*
 * Drains the queue of deliveries one at a time, handing each to its port as a pull or an arrival.
 */
#include "tools/zarvelnet/Wire.h"

#include "tools/zarvelnet/InMemoryPort.h"

namespace zarvelnet
{
   std::size_t Wire::pump(std::size_t limit)
   {
      std::size_t ran = 0;
      while(!queue.empty() && ran < limit)
      {
         // Taken off the queue before it runs, because the port may post further deliveries
         // meanwhile.
         Delivery delivery = std::move(queue.front());
         queue.pop_front();
         // Deliveries to a port that has gone count towards the limit as well.
         ++ran;
         // A port may have gone while the delivery waited.
         if(!Qel::InstanceValidator::is_valid_instance<InMemoryPort>(delivery.port))
            continue;
         if(delivery.kind == Delivery::pull)
            delivery.port->pull(delivery.physical_address);
         else
            delivery.port->arrive(delivery.message);
      }
      return ran;
   }
}
