/*
 * Tests the waitable condition and the thread class built to run a body once per start. The thread
 * tests use a body that blocks on a condition, which lets a test look at the running state before
 * it lets the body finish.
 */
#include "core/Thread.h"

#include "core/Condition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using Qel::Win32::Condition;

namespace
{
   // A body that runs until released, counting how often it began.
   class Gated: public Qel::Thread
   {
   public:
      // The release must come before the wait, or a blocked body would never end. Both belong in
      // this destructor because the body uses members that are gone by the time the base
      // destructor runs.
      ~Gated() override
      {
         release.set();
         wait_for_end();
      }

      std::atomic<int> runs{0};
      std::atomic<std::uint32_t> id_seen{0};
      // Manual reset, so once set it stays set and a later run of the body passes straight
      // through.
      Condition release{nullptr, false, true};
      bool throw_out = false;
      bool throw_other = false;

      using Win32Thread::is_running;

   protected:
      void execute() override
      {
         id_seen = get_thread_id();
         ++runs;
         if(throw_out)
            throw std::runtime_error("out of the body");
         release.wait(Condition::infinite);
      }
   };
}

TEST(ConditionTest, AutoAndManualReset)
{
   for(bool const manual: {false, true})
   {
      for(char const *name: {static_cast<char const *>(nullptr), "", "named"})
      {
         Condition c(name, false, manual);
         EXPECT_FALSE(c.wait(0));
         c.set();
         EXPECT_TRUE(c.wait(0));
         // A successful wait consumes the signal of an automatic condition, so the second wait
         // fails; a manual one stays set until reset().
         EXPECT_EQ(c.wait(0), manual) << "manual " << manual;
         c.reset();
         EXPECT_FALSE(c.wait(0));
      }
   }
   Condition initially_set(nullptr, true, false);
   EXPECT_TRUE(initially_set.wait(Condition::infinite));
}

TEST(ThreadTest, StartReturnsOnceTheBodyRunsAndOnlyOnce)
{
   Gated t;
   EXPECT_EQ(t.get_thread_id(), 0u);
   t.start();
   EXPECT_TRUE(t.is_running());
   EXPECT_NE(t.get_thread_id(), 0u);
   // Starting a thread that is already running must have no effect, which is why the count is
   // still 1 after the wait.
   t.start();
   t.release.set();
   t.wait_for_end();
   EXPECT_EQ(t.runs.load(), 1);
   EXPECT_FALSE(t.is_running());
   EXPECT_EQ(t.get_thread_id(), 0u);

   // Idle again, so it may run a second time.
   t.start();
   t.wait_for_end();
   EXPECT_EQ(t.runs.load(), 2);
}

TEST(ThreadTest, NeverStartedAndThrowingBodiesEndCleanly)
{
   {
      Gated never;
      never.wait_for_end();
   }
   Gated t;
   // The count goes up before the throw, so it reads 1. The exception has to be contained by the
   // thread and leave it idle.
   t.throw_out = true;
   t.start();
   t.wait_for_end();
   EXPECT_FALSE(t.is_running());
   EXPECT_EQ(t.runs.load(), 1);
}
