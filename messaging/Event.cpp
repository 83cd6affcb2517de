#include "messaging/Event.h"

#include "messaging/EventDispatcher.h"
#include "messaging/EventReceiver.h"

#include "core/Checksums.h"
#include "core/Trace.h"

#include <cstring>

namespace Qel
{
   namespace
   {
      std::atomic<EventDispatcher *> installed{nullptr};
   }

   Event::Event(std::uint32_t type_, EventReceiver *receiver_):
      type(type_),
      receiver(receiver_),
      receiver_id(EventReceiver::is_valid_instance(receiver_) ? receiver_->get_id() : no_receiver_id),
      dispatched(false)
   { }

   Event::~Event()
   {
      if(!dispatched)
         trace("Qel::Event:;destructor(%p) -- delete before dispatch", static_cast<void *>(this));
   }

   void Event::post(bool delete_if_undeliverable)
   {
      dispatched = false;
      if(EventDispatcher *dispatcher = installed.load())
      {
         dispatcher->post(this);
         return;
      }
      if(!delete_if_undeliverable)
         throw BadPost();
      delete this;
   }

   std::uint32_t Event::registerType(char const *name)
   {
      return ::crc32(name, std::uint32_t(std::strlen(name)), 0);
   }

   void Event::set_dispatcher(EventDispatcher *dispatcher)
   {
      EventDispatcher *const old = installed.exchange(dispatcher);
      if(old != dispatcher)
         delete old;
   }

   EventDispatcher *Event::get_dispatcher()
   {
      return installed.load();
   }

   void post_quit(int exit_code)
   {
      if(EventDispatcher *dispatcher = installed.load())
         dispatcher->post_quit(exit_code);
   }
}
