/*
 * Gives each receiver, copies included, a fresh id from one atomic counter, and tells the
 * dispatcher when a receiver dies.
 */
#include "messaging/EventReceiver.h"

#include "messaging/Event.h"

#include <atomic>

namespace Qel
{
   namespace
   {
      std::atomic<std::uint32_t> last_receiver_id{0};
   }

   EventReceiver::EventReceiver():
      id(++last_receiver_id)
   { }

   EventReceiver::EventReceiver(EventReceiver const &other):
      InstanceValidator(other),
      id(++last_receiver_id)
   { }

   EventReceiver::~EventReceiver()
   {
      Event::forget_receiver(this);
   }
}
