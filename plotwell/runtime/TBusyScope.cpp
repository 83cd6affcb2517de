/*
 * Reports long work to one process-wide handler, which may be absent. A scope or pause keeps the
 * handler it found when it was built and talks to that one until its end. RunCancellable puts a
 * scope around a worker thread: the calling thread reports to the handler, and the two threads
 * share only atomics, an exception pointer and a flag under a mutex.
 */
#include "plotwell/runtime/TBusyScope.h"

#include "platform/Mutex.h"

#include "plotwell/runtime/Trace.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <string>
#include <thread>

namespace Plotwell
{
   namespace
   {
      iBusyHandler *busy_handler = nullptr;
   }

   iBusyHandler *SetBusyHandler(iBusyHandler *handler) noexcept
   {
      iBusyHandler *const before = busy_handler;
      busy_handler = handler;
      return before;
   }

   iBusyHandler *BusyHandler() noexcept
   {
      return busy_handler;
   }

   // The handler of the begin hears the end, even when another is installed
   // in between.
   TBusyScope::TBusyScope(std::string const &text, std::int64_t total_):
      handler(busy_handler),
      total(total_ > 0 ? total_ : 0)
   {
      if(handler != nullptr)
         handler->BusyBegin(text, total);
   }

   TBusyScope::~TBusyScope()
   {
      if(handler == nullptr)
         return;
      try
      {
         handler->BusyEnd();
      }
      catch(std::exception const &e)
      {
         // A destructor that runs while an exception leaves must not throw.
         trace(std::string("Busy end failed: ") + e.what());
      }
      catch(...)
      {
         trace("Busy end failed");
      }
   }

   void TBusyScope::Step(std::int64_t done)
   {
      // With a total of 10, Step(4) reports 4, Step(3) nothing, Step(15) reports 10 and a later
      // Step(12) nothing. A total of 0 sets no upper limit.
      if(total > 0 && done > total)
         done = total;
      if(handler == nullptr || done <= reported)
         return;
      reported = done;
      handler->BusyStep(done);
   }

   void TBusyScope::AllowCancel()
   {
      if(handler != nullptr)
         handler->BusyAllowCancel();
   }

   bool TBusyScope::Cancelled()
   {
      return handler != nullptr && handler->BusyCancelled();
   }

   TBusyPause::TBusyPause(): handler(busy_handler)
   {
      if(handler != nullptr)
         handler->BusyPause();
   }

   TBusyPause::~TBusyPause()
   {
      if(handler == nullptr)
         return;
      try
      {
         handler->BusyResume();
      }
      catch(std::exception const &e)
      {
         trace(std::string("Busy resume failed: ") + e.what());
      }
   }

   bool RunCancellable(std::string const &text, std::int64_t total, TCancellableWork const &work)
   {
      if(busy_handler == nullptr)
      {
         // Nobody can ask for a stop here, so the progress answers true each time and the work
         // runs until it returns or raises.
         work([](std::uint64_t) { return true; });
         return true;
      }
      TBusyScope busy(text, total);
      busy.AllowCancel();
      std::atomic<bool> stop{false};
      std::atomic<std::uint64_t> done_so_far{0};
      platform::Mutex guard;
      std::condition_variable_any ended;
      bool done = false;
      std::exception_ptr failure;
      // A stop asked before the start is seen at the work's first progress.
      stop.store(busy.Cancelled());
      std::thread worker([&] {
         try
         {
            work([&](std::uint64_t at) {
               done_so_far.store(at);
               return !stop.load();
            });
         }
         catch(...)
         {
            failure = std::current_exception();
         }
         // The flag changes under the mutex, so the notice can't fall between the waiting thread's
         // test of it and its sleep.
         platform::LockGuard const lock(guard);
         done = true;
         ended.notify_one();
      });
      // The wait only paces the progress: the end is the worker's signal.
      for(;;)
      {
         // Asked without the mutex held, so the worker can finish while the handler is busy.
         if(busy.Cancelled())
            stop.store(true);
         {
            platform::LockGuard const lock(guard);
            // wait_for frees the mutex while it sleeps and takes it back before returning, so the
            // lock stays balanced.
            if(ended.wait_for(guard, std::chrono::milliseconds(100), [&done] { return done; }))
               break;
         }
         busy.Step(static_cast<std::int64_t>(done_so_far.load()));
      }
      worker.join();
      // The join orders the worker's write before this read, so failure needs no lock.
      if(failure)
         std::rethrow_exception(failure);
      return !stop.load();
   }
}
