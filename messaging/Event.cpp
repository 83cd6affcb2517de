/*
 * Hands events to the one installed dispatcher and lets it be replaced while other threads are
 * calling it. Posting, forgetting a receiver and quitting each hold a Use for the length of their
 * call. set_dispatcher swaps the pointer, waits until the old dispatcher has no uses left and then
 * deletes it.
 */
#include "messaging/Event.h"

#include "messaging/EventDispatcher.h"
#include "messaging/EventReceiver.h"

#include "core/Checksums.h"
#include "core/Trace.h"
#include "platform/Mutex.h"

#include <condition_variable>
#include <cstring>
#include <map>

namespace Qel
{
   namespace
   {
      // The installed dispatcher and the calls inside it. Workers post while
      // the GUI thread may end the dispatcher, so a call holds a use for as
      // long as it is inside, and the end waits until no use is left.
      struct Installed
      {
         // Guards everything below.
         platform::Mutex lock;
         std::condition_variable_any use_ended;
         EventDispatcher *dispatcher QEL_GUARDED_BY(lock) = nullptr;
         std::map<EventDispatcher *, unsigned> uses QEL_GUARDED_BY(lock);
         unsigned ends_waiting QEL_GUARDED_BY(lock) = 0;
      };

      // Never destroyed: threads may still post while statics go.
      Installed &installed()
      {
         static Installed *const rtn = new Installed;
         return *rtn;
      }

      class Use
      {
      public:
         Use()
         {
            Installed &s = installed();
            platform::LockGuard guard(s.lock);
            dispatcher = s.dispatcher;
            if(dispatcher != nullptr)
               ++s.uses[dispatcher];
         }

         ~Use()
         {
            if(dispatcher == nullptr)
               return;
            Installed &s = installed();
            platform::LockGuard guard(s.lock);
            auto const it = s.uses.find(dispatcher);
            if(--it->second == 0)
            {
               // The entry is erased because set_dispatcher tests its presence, not its value.
               // With two posts inside, the count is 2: the first to leave makes it 1 and wakes
               // nobody, the second erases it and wakes the waiter.
               s.uses.erase(it);
               s.use_ended.notify_all();
            }
         }

         Use(Use const &) = delete;
         Use &operator=(Use const &) = delete;

         EventDispatcher *get() const { return dispatcher; }

      private:
         EventDispatcher *dispatcher;
      };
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
      Use const use;
      if(EventDispatcher *dispatcher = use.get())
      {
         dispatcher->post(this);
         return;
      }
      if(!delete_if_undeliverable)
         throw BadPost();
      // An event posted with the flag must come from new, as it deletes itself here; after BadPost
      // the caller still owns it.
      delete this;
   }

   std::uint32_t Event::registerType(char const *name)
   {
      return ::crc32(name, std::uint32_t(std::strlen(name)), 0);
   }

   void Event::set_dispatcher(EventDispatcher *dispatcher)
   {
      Installed &s = installed();
      EventDispatcher *old;
      {
         // The wait takes the mutex itself, so the analysis sees it held.
         platform::LockGuard guard(s.lock);
         old = s.dispatcher;
         // Without this return, installing the same dispatcher again would delete the one in use.
         if(old == dispatcher)
            return;
         // Swapped before the wait, so new calls no longer add to the old one's uses. A null old
         // never has an entry, so nothing is waited for. A caller that itself holds a use of the
         // old dispatcher would wait for ever.
         s.dispatcher = dispatcher;
         ++s.ends_waiting;
         while(s.uses.count(old) != 0)
            s.use_ended.wait(s.lock);
         --s.ends_waiting;
      }
      // Outside the lock, so the destructor may call functions here that take it.
      delete old;
   }

   // Holds no use, so the pointer is good only until the dispatcher is replaced.
   EventDispatcher *Event::get_dispatcher()
   {
      Installed &s = installed();
      platform::LockGuard guard(s.lock);
      return s.dispatcher;
   }

   bool Event::is_end_waiting()
   {
      Installed &s = installed();
      platform::LockGuard guard(s.lock);
      return s.ends_waiting != 0;
   }

   void Event::forget_receiver(EventReceiver *receiver)
   {
      Use const use;
      if(EventDispatcher *dispatcher = use.get())
         dispatcher->unregisterRcvr(receiver);
   }

   // Does nothing when no dispatcher is installed.
   void post_quit(int exit_code)
   {
      Use const use;
      if(EventDispatcher *dispatcher = use.get())
         dispatcher->post_quit(exit_code);
   }
}
