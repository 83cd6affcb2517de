#include "messaging/EventReceiver.h"

#include "messaging/Event.h"
#include "messaging/EventDispatcher.h"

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
      if(EventDispatcher *dispatcher = Event::get_dispatcher())
         dispatcher->unregisterRcvr(this);
   }
}
