/*
 * Checks that calls tied to one thread are refused with a logic_error naming the method when
 * another thread makes them. A helper runs a call on a fresh thread and turns the outcome into a
 * string, so one comparison covers both the exception's type and its message. The first test uses
 * a bare ThreadOwner, the second the message loop of the test's own thread, where posting is the
 * one call tried that must succeed from elsewhere.
 */
#include "platform/ThreadOwner.h"

#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

namespace
{
   // What a call made on a thread of its own throws: "logic_error: TEXT",
   // "other", or "" when it returns.
   std::string thrown_elsewhere(std::function<void()> const &call)
   {
      // Written by the new thread and read only after join(), which orders the two, so no lock is
      // needed.
      std::string rtn;
      std::thread([&] {
         // An exception that leaves a thread's function ends the process through std::terminate,
         // so it is caught here and carried out as text.
         try
         {
            call();
         }
         catch(std::logic_error const &e)
         {
            rtn = std::string("logic_error: ") + e.what();
         }
         catch(...)
         {
            rtn = "other";
         }
      }).join();
      return rtn;
   }
}

TEST(ThreadOwner, OnlyTheMakingThreadPasses)
{
   platform::ThreadOwner const owner;
   EXPECT_TRUE(owner.is_current());
   EXPECT_NO_THROW(owner.check("Thing::method"));
   EXPECT_EQ(thrown_elsewhere([&] { owner.check("Thing::method"); }),
             "logic_error: Thing::method called from a thread other than its owner's");
}

TEST(ThreadOwner, AMessageLoopIsWatchedAndDispatchedByItsOwnThreadOnly)
{
   auto const loop = platform::MessageLoop::current();
   int fds[2];
   ASSERT_EQ(pipe(fds), 0);
   std::string const tail = " called from a thread other than its owner's";
   EXPECT_EQ(thrown_elsewhere([&] { loop->watch_fd(fds[0], platform::fd_read, [](int, unsigned) {}); }),
             "logic_error: platform::MessageLoop::watch_fd" + tail);
   EXPECT_EQ(thrown_elsewhere([&] { loop->unwatch_fd(fds[0]); }), "logic_error: platform::MessageLoop::unwatch_fd" + tail);
   EXPECT_EQ(thrown_elsewhere([&] { loop->fd_ready(fds[0], platform::fd_read); }),
             "logic_error: platform::MessageLoop::fd_ready" + tail);
   EXPECT_EQ(thrown_elsewhere([&] { loop->watched(); }), "logic_error: platform::MessageLoop::watched" + tail);
   EXPECT_EQ(thrown_elsewhere([&] { loop->dispatch_one(); }), "logic_error: platform::MessageLoop::dispatch_one" + tail);
   EXPECT_EQ(thrown_elsewhere([&] { loop->dispatch_pending(); }),
             "logic_error: platform::MessageLoop::dispatch_pending" + tail);
   // Asked on the owning thread, so that watched() itself passes; the refused watch_fd must have
   // thrown before it recorded the descriptor.
   EXPECT_TRUE(loop->watched().empty()) << "nothing was watched from the other thread";

   // Posting stays open to every thread.
   EXPECT_EQ(thrown_elsewhere([&] { loop->post(platform::Message{platform::WindowHandle::none, 1, 0, 0}); }), "");
   // The message outlives the thread that posted it and waits for the owner, whose dispatch_one
   // then takes it.
   EXPECT_EQ(loop->queued(), 1u);
   EXPECT_TRUE(loop->dispatch_one());
   close(fds[0]);
   close(fds[1]);
}
