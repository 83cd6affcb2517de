#include "messaging/Event.h"

#include "messaging/EventDispatcher.h"
#include "messaging/EventReceiver.h"

#include "core/Trace.h"

#include <array>
#include <cstring>

namespace Qel
{
   namespace
   {
      std::atomic<EventDispatcher *> installed{nullptr};

      std::array<std::uint32_t, 256> make_crc_table()
      {
         std::array<std::uint32_t, 256> rtn{};
         for(std::uint32_t i = 0; i < 256; ++i)
         {
            std::uint32_t c = i;
            for(int k = 0; k < 8; ++k)
               c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            rtn[i] = c;
         }
         return rtn;
      }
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
      static std::array<std::uint32_t, 256> const table = make_crc_table();
      std::uint32_t crc = 0xFFFFFFFFu;
      for(auto p = reinterpret_cast<unsigned char const *>(name); *p != 0; ++p)
         crc = table[(crc ^ *p) & 0xFF] ^ (crc >> 8);
      return crc ^ 0xFFFFFFFFu;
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
