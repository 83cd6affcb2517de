/*
 * Runs a derived class's Execute on a std::thread or on the caller's thread, and settles who frees
 * the object. Start and RunHere compete for one started flag, so Execute runs at most once. Run
 * keeps the text of an escaping exception, then marks the end under the lock. ReleaseWhenDone
 * decides under the same lock, so only one of the two deletes the object.
 */
#include "plotwell/runtime/TThread.h"

#include "plotwell/runtime/Trace.h"

#include "platform/ThreadId.h"

#include <exception>

namespace Plotwell
{
   TThread::TThread() = default;

   TThread::~TThread()
   {
      // Late, but better than a running std::thread's abort.
      Terminate();
      // Moved out under the lock but joined without it, because Run needs the lock to finish. On
      // the worker itself a join would wait for its own end, so that case detaches.
      std::thread running;
      {
         platform::LockGuard guard(lock);
         running = std::move(worker);
      }
      if(running.joinable() && running.get_id() != std::this_thread::get_id())
         running.join();
      else if(running.joinable())
         running.detach();
   }

   void TThread::Start()
   {
      // Held until worker is assigned: a quick Run must take this lock before it ends, so it
      // cannot look at worker too early.
      platform::LockGuard guard(lock);
      if(started.exchange(true))
         return;
      worker = std::thread([this] { Run(); });
   }

   void TThread::RunHere()
   {
      {
         platform::LockGuard guard(lock);
         if(started.exchange(true))
            return;
      }
      Run();
   }

   void TThread::Run()
   {
      thread_id.store(platform::current_thread_id());
      try
      {
         Execute();
      }
      catch(std::exception const &e)
      {
         trace(std::string("Thread ended by an exception: ") + e.what());
         platform::LockGuard guard(lock);
         fatal = e.what();
      }
      catch(...)
      {
         trace("Thread ended by an exception");
         platform::LockGuard guard(lock);
         fatal = "unknown exception";
      }
      bool free_now = false;
      {
         platform::LockGuard guard(lock);
         finished.store(true);
         free_now = free_when_done;
         if(free_now && worker.joinable())   // not when run here
            worker.detach();
      }
      if(free_now)
         delete this;
   }

   void TThread::WaitFor()
   {
      std::thread::id id;
      {
         platform::LockGuard guard(lock);
         if(!worker.joinable())
            return;
         id = worker.get_id();
      }
      if(id == std::this_thread::get_id())
         return;
      // Joining needs the thread object; the lock is not held while waiting,
      // so another thread's ReleaseWhenDone cannot deadlock with us.
      std::thread joining;
      {
         platform::LockGuard guard(lock);
         joining = std::move(worker);
      }
      if(joining.joinable())
         joining.join();
   }

   void TThread::ReleaseWhenDone()
   {
      bool free_now = false;
      {
         platform::LockGuard guard(lock);
         if(!started.load() || finished.load())
            free_now = true;
         else
            free_when_done = true;
      }
      if(free_now)
      {
         // Run sets finished before the worker has left it; the join lets the worker get out
         // before the object goes.
         WaitFor();
         delete this;
      }
   }

   std::string TThread::FatalException() const
   {
      platform::LockGuard guard(lock);
      return fatal;
   }
}
