#ifndef PLOTWELL_RUNTIME_TTHREAD_H
#define PLOTWELL_RUNTIME_TTHREAD_H

#include "plotwell/runtime/TObject.h"

#include "platform/Mutex.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace Plotwell
{
   // A thread of the viewer: made suspended, started once, asked to end by
   // its terminate flag, which Execute looks at. An exception that leaves
   // Execute ends the thread and is traced and kept.
   //
   // The owner ends the thread before it frees the object: Terminate, then
   // WaitFor (a derived class does it in its own destructor, while its
   // members still stand), or hands it over with ReleaseWhenDone.
   class TThread: public TObject
   {
   public:
      TThread();
      ~TThread() override;
      TThread(TThread const &) = delete;
      TThread &operator=(TThread const &) = delete;

      // Safe on any thread.
      void Start();
      // In place of Start: Execute runs on the calling thread to its end, as
      // the thread would run it, and then the object counts as finished.
      void RunHere();
      void Terminate() noexcept { terminated.store(true); }
      bool Terminated() const noexcept { return terminated.load(); }
      bool Started() const noexcept { return started.load(); }
      bool Finished() const noexcept { return finished.load(); }

      // The kernel's id of the thread; 0 until it runs.
      std::uint32_t ThreadID() const noexcept { return thread_id.load(); }

      // Waits for the end of a started thread; at once when never started.
      void WaitFor();

      // The owner lets go: the object frees itself when Execute has ended
      // (at once when it has already, or was never started). Do not touch it after.
      void ReleaseWhenDone();

      // What ended Execute by an exception; empty otherwise.
      std::string FatalException() const;

   protected:
      virtual void Execute() = 0;

   private:
      void Run();

      std::atomic<bool> terminated{false};
      std::atomic<bool> started{false};
      std::atomic<bool> finished{false};
      std::atomic<std::uint32_t> thread_id{0};
      mutable platform::Mutex lock;
      std::thread worker QEL_GUARDED_BY(lock);
      bool free_when_done QEL_GUARDED_BY(lock) = false;
      std::string fatal QEL_GUARDED_BY(lock);
   };
}

#endif
