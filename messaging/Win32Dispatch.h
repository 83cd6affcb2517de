#ifndef MESSAGING_WIN32DISPATCH_H
#define MESSAGING_WIN32DISPATCH_H

#include "messaging/Event.h"
#include "messaging/EventDispatcher.h"
#include "messaging/MessageWindow.h"

#include "core/SharedPtr.h"
#include "platform/Mutex.h"
#include "platform/ThreadOwner.h"

#include <cstdint>
#include <list>

namespace Qel
{
   // The dispatcher that delivers on the GUI thread: events posted on any
   // thread are queued under a lock, and one window message to the
   // dispatcher's own hidden window makes the GUI thread deliver the queue to
   // the receivers still alive, in the order of posting.
   //
   // post, unregisterRcvr and post_quit are safe on any thread; on_message
   // belongs to the thread that made the dispatcher and throws
   // std::logic_error on another.
   class Win32Dispatch: public EventDispatcher, public MessageWindow
   {
   public:
      explicit Win32Dispatch(bool allow_nested = true);
      ~Win32Dispatch() override;

      void post(Event *event) override;
      void unregisterRcvr(EventReceiver *receiver) override;
      void post_quit(int exit_code) override;

      std::intptr_t on_message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;

      // The registered number of the dispatch message.
      static std::uint32_t dispatch_message();

   private:
      using EventList = std::list<SharedPtr<Event>>;

      // Re-entrant, as the critical section it stands for.
      platform::RecursiveMutex lock;
      EventList queue QEL_GUARDED_BY(lock);
      EventList delivering;       // owner thread
      bool pending QEL_GUARDED_BY(lock);
      bool const allow_nested;
      std::uint32_t last_post_tick QEL_GUARDED_BY(lock);
      platform::ThreadOwner const owner;
      unsigned delivery_depth;    // owner thread
   };
}

#endif
