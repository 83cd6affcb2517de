/*
 * Carries objects from sending threads to receivers through a queue and a hidden window.
 * SendQELAsynchronousMessage finds the running router and queues on it, a posted WM_USER reaches
 * WindowProc, and Deliver empties what was queued. Two locks are involved: running_lock guards
 * which router runs, the queue lock its elements and wake-up count. Where both are held,
 * running_lock is taken first; keep that order to avoid a deadlock.
 */
#include "plotwell/runtime/TqelAsynchronousMessageRouter.h"

#include "plotwell/runtime/Trace.h"
#include "plotwell/runtime/WindowMessages.h"
#include "plotwell/runtime/iQelReceiver.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace Plotwell
{
   namespace
   {
      constexpr char window_class[] = "TqelAsynchronousMessageRouter";

      // The running router; senders on other threads hold the lock while
      // they queue, so the router cannot go away under them.
      platform::Mutex running_lock;
      TqelAsynchronousMessageRouter *running QEL_GUARDED_BY(running_lock) = nullptr;

      void CheckReceiver(TObject *dest)
      {
         if(AsReceiver(dest) == nullptr)
            throw EQelNotAReceiver("Flush destination is not a receiver");
      }
   }

   TqelAsynchronousMessageRouter::TqelAsynchronousMessageRouter()
   {
      platform::LockGuard guard(running_lock);
      // Checked before the window is made, because the destructor does not run for a constructor
      // that throws.
      if(running != nullptr)
         throw std::logic_error("one asynchronous message router at a time");
      SynchronizingWindow = CreateHiddenWindow(window_class, &WindowProc, this);
      running = this;
   }

   TqelAsynchronousMessageRouter::~TqelAsynchronousMessageRouter()
   {
      {
         platform::LockGuard guard(running_lock);
         // Unpublished first: taking running_lock waits for senders that are still queueing, and
         // later ones find no router. After that the window can go.
         running = nullptr;
      }
      DestroyHiddenWindow(SynchronizingWindow, window_class);
      platform::LockGuard guard(QueueLockCriticalSection);
      if(!Queue.empty())
         trace("Message router shut down with " + std::to_string(Queue.size()) + " objects undelivered");
   }

   void TqelAsynchronousMessageRouter::Send(TObject *dest, TObject *obj)
   {
      platform::LockGuard guard(QueueLockCriticalSection);
      Queue.push_back(TlocalMessageQueueElement{dest, obj});
      // One wake-up serves everything queued before its pass begins, so a burst of sends posts a
      // single message.
      if(pendingWakeUps == 0)
      {
         pendingWakeUps = 1;
         platform::post_message(SynchronizingWindow, WM_USER, 0, 0);
      }
   }

   void TqelAsynchronousMessageRouter::Flush(TObject *dest)
   {
      CheckReceiver(dest);
      platform::LockGuard guard(QueueLockCriticalSection);
      // Elements are blanked, not erased, so the number Deliver took at the start of its pass
      // still matches the queue.
      for(TlocalMessageQueueElement &element: Queue)
         if(element.dest == dest)
            element.dest = nullptr;
   }

   std::size_t TqelAsynchronousMessageRouter::Queued() const
   {
      platform::LockGuard guard(QueueLockCriticalSection);
      return Queue.size();
   }

   void TqelAsynchronousMessageRouter::Deliver()
   {
      std::size_t n = 0;
      {
         platform::LockGuard guard(QueueLockCriticalSection);
         // The wake-up is used up even when the pass is refused below; the outer pass posts
         // another one at its end if objects remain.
         if(pendingWakeUps > 0)
            --pendingWakeUps;
         if(QueueLock)
            return;
         // Fixing the number here ends the pass even if receivers keep sending; with 3 queued and
         // 2 sent meanwhile, 3 are handled and 2 wait.
         n = Queue.size();
      }
      QueueLock = true;
      ++passes;
      for(; n > 0; --n)
      {
         TlocalMessageQueueElement element{};
         {
            platform::LockGuard guard(QueueLockCriticalSection);
            if(Queue.empty())
               break;
            element = Queue.front();
            Queue.pop_front();
         }
         iQelReceiver *const receiver = AsReceiver(element.dest);
         if(receiver == nullptr)
            continue;
         try
         {
            // Called without the queue lock, so other threads can go on sending while a receiver
            // works.
            receiver->receive(element.obj);
         }
         catch(std::exception const &e)
         {
            trace(std::string("Receiver raised: ") + e.what());
         }
         catch(...)
         {
            // Swallowing everything a receiver throws lets the loop go on to reset QueueLock; left
            // set, it would refuse all later passes.
            trace("Receiver raised an exception");
         }
      }
      QueueLock = false;
      platform::LockGuard guard(QueueLockCriticalSection);
      if(!Queue.empty())
      {
         // A send during the pass may have posted a wake-up already, so two can be pending: this
         // is a count, not a flag.
         ++pendingWakeUps;
         platform::post_message(SynchronizingWindow, WM_USER, 0, 0);
      }
   }

   std::intptr_t TqelAsynchronousMessageRouter::WindowProc(platform::WindowHandle window, std::uint32_t message,
      std::uintptr_t wparam, std::intptr_t lparam)
   {
      auto *const router = HiddenWindowOwner<TqelAsynchronousMessageRouter>(window);
      if(message == WM_USER && router != nullptr)
      {
         router->Deliver();
         return 0;
      }
      return platform::default_window_proc(window, message, wparam, lparam);
   }

   void SendQELAsynchronousMessage(TObject *dest, TObject *obj)
   {
      {
         platform::LockGuard guard(running_lock);
         if(running != nullptr)
         {
            // Queued with running_lock still held, which keeps the destructor from going on until
            // Send returns.
            running->Send(dest, obj);
            return;
         }
      }
      trace("Object sent without a message router: dropped");
   }

   void FlushQelAsynchronousMessagesFor(TObject *dest)
   {
      // Comes before the look at running, so a wrong destination raises even without a router.
      CheckReceiver(dest);
      platform::LockGuard guard(running_lock);
      if(running != nullptr)
         running->Flush(dest);
   }
}
