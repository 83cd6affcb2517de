#ifndef PLOTWELL_RUNTIME_TQELASYNCHRONOUSMESSAGEROUTER_H
#define PLOTWELL_RUNTIME_TQELASYNCHRONOUSMESSAGEROUTER_H

#include "plotwell/runtime/TObject.h"

#include "platform/MessageWindow.h"
#include "platform/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace Plotwell
{
   // One object on its way to a receiver; a flush clears the destination.
   struct TlocalMessageQueueElement
   {
      TObject *dest;
      TObject *obj;
   };

   // Moves objects from any thread to receivers on the GUI thread: Send
   // queues under the lock and posts one wake-up to the router's hidden
   // window while none is pending; the window's pass then hands the objects
   // queued when it began to their receivers, oldest first, with the lock
   // released around each receive. Objects sent during a pass wait for the
   // next one. A receiver that pumps messages runs no pass inside its own,
   // and one that throws stops nothing (what it threw goes to "trace").
   //
   // One router at a time, made and freed on the GUI thread (see
   // StartQelMessageServices). Send and Flush are safe on any thread.
   class TqelAsynchronousMessageRouter: public TObject
   {
   public:
      TqelAsynchronousMessageRouter();
      ~TqelAsynchronousMessageRouter() override;
      TqelAsynchronousMessageRouter(TqelAsynchronousMessageRouter const &) = delete;
      TqelAsynchronousMessageRouter &operator=(TqelAsynchronousMessageRouter const &) = delete;

      void Send(TObject *dest, TObject *obj);
      // Raises EQelNotAReceiver when dest is no receiver.
      void Flush(TObject *dest);

      std::size_t Queued() const;
      // Passes run so far (GUI thread).
      std::uint32_t DeliveryPasses() const noexcept { return passes; }
      platform::WindowHandle Window() const noexcept { return SynchronizingWindow; }

   private:
      static std::intptr_t WindowProc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam,
         std::intptr_t lparam);
      void Deliver();

      platform::WindowHandle SynchronizingWindow = platform::WindowHandle::none;
      mutable platform::Mutex QueueLockCriticalSection;
      std::deque<TlocalMessageQueueElement> Queue QEL_GUARDED_BY(QueueLockCriticalSection);
      // Wake-ups posted and not yet handled.
      std::uint32_t pendingWakeUps QEL_GUARDED_BY(QueueLockCriticalSection) = 0;
      bool QueueLock = false;        // a pass runs; GUI thread
      std::uint32_t passes = 0;      // GUI thread
   };

   // Queues obj for dest on the running router; any thread. Without a
   // router (before start-up, after shut-down) the object is dropped, not
   // freed, and a line goes to "trace". A destination that is no receiver,
   // or is flushed before delivery, never gets the object, and the router
   // does not free it either.
   void SendQELAsynchronousMessage(TObject *dest, TObject *obj);

   // Every object still queued for dest will be passed over. Raises
   // EQelNotAReceiver with "Flush destination is not a receiver" when dest
   // is no receiver; does nothing without a router. Any thread.
   void FlushQelAsynchronousMessagesFor(TObject *dest);
}

#endif
