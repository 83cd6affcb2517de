/*
 * Exercises the event and the thread class together: a thread signals through an event that it has
 * begun, and the test then ends, releases or joins it. The cases cover the normal end, an
 * exception leaving Execute, an object that frees itself, and a run on the calling thread. Waits
 * without a time limit order the steps, so no test relies on sleeping.
 */
#include "plotwell/runtime/TEvent.h"
#include "plotwell/runtime/TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace Plotwell;

namespace
{
   TEST(Event, StaysSetUntilResetAndLetsEveryWaiterThrough)
   {
      TEvent event;
      EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);
      event.SetEvent();
      EXPECT_EQ(event.WaitFor(0), TWaitResult::wrSignaled);
      EXPECT_EQ(event.WaitFor(INFINITE), TWaitResult::wrSignaled);
      event.ResetEvent();
      EXPECT_FALSE(event.IsSet());
      // Either thread may reach its wait before or after SetEvent. Both must still get through,
      // since the event stays set; if the first waiter used it up, the other join would never
      // return.
      std::atomic<int> through{0};
      std::thread a([&] { through += event.WaitFor(INFINITE) == TWaitResult::wrSignaled; });
      std::thread b([&] { through += event.WaitFor(INFINITE) == TWaitResult::wrSignaled; });
      event.SetEvent();
      a.join();
      b.join();
      EXPECT_EQ(through.load(), 2);
   }

   // Runs until told to end, saying when it has begun.
   class Looper: public TThread
   {
   public:
      explicit Looper(std::atomic<bool> *gone_ = nullptr): gone(gone_) {}
      // The flag lives outside the object, so a test can see the deletion without touching freed
      // memory.
      ~Looper() override
      {
         if(gone)
            *gone = true;
      }
      TEvent running;
      std::atomic<bool> *gone;

   protected:
      void Execute() override
      {
         running.SetEvent();
         // Only Terminate ends this loop, so a test decides how long the thread runs.
         while(!Terminated())
            std::this_thread::yield();
      }
   };

   TEST(Thread, IsMadeSuspendedAndEndsWhenTerminated)
   {
      Looper looper;
      EXPECT_FALSE(looper.Started());
      EXPECT_EQ(looper.running.WaitFor(0), TWaitResult::wrTimeout);
      looper.Start();
      // Once this wait returns, Execute has begun and cannot end before Terminate, which makes the
      // Finished check below certain.
      EXPECT_EQ(looper.running.WaitFor(INFINITE), TWaitResult::wrSignaled);
      EXPECT_NE(looper.ThreadID(), 0u);
      EXPECT_FALSE(looper.Finished());
      looper.Terminate();
      looper.WaitFor();
      EXPECT_TRUE(looper.Finished());
      EXPECT_EQ(looper.FatalException(), "");
   }

   TEST(Thread, AnExceptionEndsItAndIsKept)
   {
      struct Failing: TThread
      {
         // The exception must not leave the thread, as that would end the whole program; its
         // what() text is kept for FatalException.
         void Execute() override { throw std::runtime_error("cannot open the file"); }
      } failing;
      failing.Start();
      failing.WaitFor();
      EXPECT_TRUE(failing.Finished());
      EXPECT_EQ(failing.FatalException(), "cannot open the file");
   }

   TEST(Thread, ReleasedWhileRunningItFreesItselfWhenDone)
   {
      std::atomic<bool> gone{false};
      auto *looper = new Looper(&gone);
      looper->Start();
      // Makes sure the release below meets a running thread.
      looper->running.WaitFor(INFINITE);
      looper->ReleaseWhenDone();
      EXPECT_FALSE(gone.load());
      looper->Terminate();   // still ours to tell until it ends
      while(!gone.load())
         std::this_thread::yield();

      // With no thread to wait for, the object is freed inside ReleaseWhenDone itself, so the flag
      // can be read at once.
      std::atomic<bool> never_started_gone{false};
      (new Looper(&never_started_gone))->ReleaseWhenDone();
      EXPECT_TRUE(never_started_gone.load());
   }

   TEST(Thread, RunHereRunsExecuteOnTheCallingThreadToItsEnd)
   {
      struct Here: TThread
      {
         std::thread::id ran_on;
         bool throws = false;
         void Execute() override
         {
            ran_on = std::this_thread::get_id();
            if(throws)
               throw std::runtime_error("bad header");
         }
      };
      Here here;
      here.RunHere();
      EXPECT_EQ(here.ran_on, std::this_thread::get_id());
      EXPECT_TRUE(here.Started());
      EXPECT_TRUE(here.Finished());
      here.WaitFor();   // nothing to join
      here.Start();     // once only: no thread now
      EXPECT_EQ(here.FatalException(), "");

      // An exception is caught here as on a thread of its own: RunHere returns normally and the
      // text is kept.
      Here failing;
      failing.throws = true;
      failing.RunHere();
      EXPECT_TRUE(failing.Finished());
      EXPECT_EQ(failing.FatalException(), "bad header");
   }
}
