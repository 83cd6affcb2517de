#ifndef CORE_WIN32THREAD_H
#define CORE_WIN32THREAD_H

#include "core/Condition.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace Qel::Win32
{
   // Base of every worker thread: start runs execute on a new thread and
   // returns only once that thread runs; the destructor waits for its end.
   // start, wait_for_end and the destructor belong to the owning thread.
   class Win32Thread
   {
   public:
      Win32Thread();
      Win32Thread(Win32Thread const &) = delete;
      Win32Thread &operator=(Win32Thread const &) = delete;
      virtual ~Win32Thread();

      // Nothing when the thread runs already. Throws OsException when no
      // thread can be made.
      virtual void start();

      // Returns once execute has ended; at once when no thread runs.
      virtual void wait_for_end();

      // The id of the running thread (platform::current_thread_id), 0 when none.
      std::uint32_t get_thread_id() const noexcept { return thread_id.load(); }

   protected:
      // A hook kept for derived classes; nothing calls it.
      virtual void on_idle() {}

      // The thread's body.
      virtual void execute() = 0;

      bool is_running() const noexcept { return running.load(); }

   private:
      void thread_main();

      std::atomic<std::uint32_t> thread_id;
      std::atomic<bool> running;
      Condition started;
      Condition ended;
      std::thread thread;
   };
}

#endif
