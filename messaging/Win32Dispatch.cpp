#include "messaging/Win32Dispatch.h"

#include "messaging/EventReceiver.h"

#include "core/SmallUtils.h"
#include "core/Trace.h"
#include "platform/Clock.h"
#include "platform/ThreadId.h"

#include <mutex>
#include <new>

namespace Qel
{
   namespace
   {
      std::uint32_t const WM_QelWin32Dispatch = platform::register_window_message("WM_QelWin32Dispatch");

      // Counts the deliveries on the stack, also when a receiver throws.
      class DepthGuard
      {
      public:
         explicit DepthGuard(unsigned &depth): depth(depth) { ++depth; }
         ~DepthGuard() { --depth; }
         DepthGuard(DepthGuard const &) = delete;
         DepthGuard &operator=(DepthGuard const &) = delete;

      private:
         unsigned &depth;
      };
   }

   std::uint32_t Win32Dispatch::dispatch_message()
   {
      return WM_QelWin32Dispatch;
   }

   Win32Dispatch::Win32Dispatch(bool allow_nested_):
      MessageWindow("Win32 Dispatcher"),
      pending(false),
      allow_nested(allow_nested_),
      last_post_tick(0),
      owner_thread(platform::current_thread_id()),
      delivery_depth(0)
   { }

   Win32Dispatch::~Win32Dispatch()
   {
      std::lock_guard<Win32::Win32CriticalSection> guard(lock);
      queue.clear();
      delivering.clear();
   }

   void Win32Dispatch::post(Event *event)
   {
      SharedPtr<Event> owned;
      try
      {
         owned.bind(event);
      }
      catch(std::exception const &e)
      {
         trace("Qel::Win32Dispatch -- post exception=%s", e.what());
         delete event;
         throw Event::BadPost();
      }
      // The registry lock and ours are never held together.
      if(!EventReceiver::is_valid_instance(event->get_receiver()))
         throw Event::BadPost();
      try
      {
         std::lock_guard<Win32::Win32CriticalSection> guard(lock);
         queue.push_back(owned);
         // A message still pending after 100 ms is posted again, so that a
         // lost or starved one cannot strand the queue.
         std::uint32_t const now = platform::tick_count();
         if(pending && last_post_tick != 0 && Qel::counter_diff(last_post_tick, now) <= 100)
            return;
         last_post_tick = now;
         try
         {
            MessageWindow::post(WM_QelWin32Dispatch, 0, 0);
            pending = true;
         }
         catch(ExcNotInitialised const &e)
         {
            trace("Qel::Win32Dispatch post failed -- %s", e.what());
         }
         catch(ExcPostFailed const &e)
         {
            trace("Qel::Win32Dispatch post failed -- %s", e.what());
         }
      }
      catch(std::exception const &e)
      {
         trace("Qel::Win32Dispatch -- post exception=%s", e.what());
         throw Event::BadPost();
      }
   }

   void Win32Dispatch::unregisterRcvr(EventReceiver *receiver)
   {
      std::lock_guard<Win32::Win32CriticalSection> guard(lock);
      for(auto &event: queue)
      {
         if(event->get_receiver() == receiver)
         {
            trace("Qel::Win32Dispatch::unregisterRcvr(%p)", static_cast<void *>(receiver));
            event->set_receiver(nullptr);
            event->set_dispatched(true);
         }
      }
   }

   void Win32Dispatch::post_quit(int exit_code)
   {
      platform::post_quit_message(owner_thread != 0 ? owner_thread : platform::current_thread_id(), exit_code);
   }

   std::intptr_t Win32Dispatch::on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      if(message != WM_QelWin32Dispatch)
         return MessageWindow::on_message(message, wparam, lparam);
      // Nested: a receiver's handler runs an inner loop and this message
      // arrived inside it. Counted by the deliveries on the stack rather than
      // by what is left to deliver, so that the events behind a receiver that
      // threw are not stranded when nested delivery is off.
      bool const nested = delivery_depth > 0;
      {
         std::lock_guard<Win32::Win32CriticalSection> guard(lock);
         delivering.splice(delivering.end(), queue);
         pending = false;
      }
      DepthGuard depth(delivery_depth);
      while(!delivering.empty())
      {
         if(nested && !allow_nested)
            break;
         SharedPtr<Event> event = delivering.front();
         delivering.pop_front();
         event->set_dispatched(true);
         EventReceiver *const receiver = event->get_receiver();
         if(EventReceiver::is_valid_instance(receiver) && receiver->get_id() == event->get_receiver_id())
            receiver->receive(event);
         else
            trace("Event undeliverable -- %p, %p, %u", static_cast<void *>(event.get_rep()),
                  static_cast<void *>(receiver), unsigned(event.get_reference_count()));
      }
      return 0;
   }
}
