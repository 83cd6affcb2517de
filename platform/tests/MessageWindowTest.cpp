/*
 * Drives the message windows end to end: a window class is registered with test_proc, messages are
 * posted or sent, and pump_until runs the calling thread's queue until a condition holds or time
 * is up. test_proc notes what arrives, in received for the test's own thread and in foreign, under
 * a lock, for other threads. The tests then compare these records with what was posted. The
 * fixture gives each windowed test a fresh record and one window; the last test watches a pipe
 * through the loop instead.
 */
#include "platform/MessageWindow.h"

#include "platform/MessageLoop.h"
#include "platform/ThreadId.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
   struct Received
   {
      platform::WindowHandle window;
      std::uint32_t message;
      std::uintptr_t wparam;
      std::intptr_t lparam;
   };

   // The procedure of the test class records every message; some messages
   // make it run a nested pump or throw.
   std::vector<Received> received;
   std::uint32_t constexpr msg_plain = 0x400;
   std::uint32_t constexpr msg_nested = 0x401;
   std::uint32_t constexpr msg_throw = 0x402;
   // How many records end the nested pump. It counts the nesting message itself, which is recorded
   // before that pump starts.
   std::size_t nested_target = 0;

   // Messages handled on other threads, apart from the main record.
   std::uint32_t main_thread = 0;
   std::mutex foreign_lock;
   std::vector<platform::WindowHandle> foreign;

   std::intptr_t test_proc(platform::WindowHandle window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam)
   {
      // Calls on other threads leave here, so received is touched by the test's thread alone and
      // needs no lock.
      if(platform::current_thread_id() != main_thread)
      {
         std::lock_guard<std::mutex> guard(foreign_lock);
         foreign.push_back(window);
         return 0;
      }
      // Recorded before the nested pump and the throw, so the record keeps delivery order and
      // holds a message whose handling failed.
      received.push_back({window, message, wparam, lparam});
      if(message == msg_nested)
         platform::pump_until([] { return received.size() >= nested_target; }, 2s);
      if(message == msg_throw)
         throw std::runtime_error("thrown by the procedure");
      // Lets a caller of send_message see that the arguments arrived: 3 and 4 give 7.
      return static_cast<std::intptr_t>(wparam) + lparam;
   }

   class MessageWindowTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         received.clear();
         // Set before the window exists, since test_proc compares against it from the first
         // message on.
         main_thread = platform::current_thread_id();
         ASSERT_TRUE(platform::register_window_class(class_name, test_proc));
         window = platform::create_window(class_name, "test window");
         ASSERT_NE(window, platform::WindowHandle::none);
      }

      void TearDown() override
      {
         // The window has to go first: a class with a window left cannot be unregistered, which
         // would fail the last check here and the next test's registration.
         platform::destroy_window(window);
         platform::pump_until([] { return false; }, 0ms);
         EXPECT_TRUE(platform::unregister_window_class(class_name));
      }

      char const *class_name = "MessageWindowTest";
      platform::WindowHandle window;
   };
}

TEST_F(MessageWindowTest, ClassesHandlesAndUserData)
{
   EXPECT_FALSE(platform::register_window_class(class_name, test_proc)) << "second registration";
   EXPECT_FALSE(platform::register_window_class("", test_proc));
   EXPECT_FALSE(platform::register_window_class("NoProc", nullptr));
   EXPECT_EQ(platform::create_window("NoSuchClass", "x"), platform::WindowHandle::none);
   EXPECT_FALSE(platform::unregister_window_class(class_name)) << "a window of it exists";
   EXPECT_FALSE(platform::unregister_window_class("NoSuchClass"));

   EXPECT_TRUE(platform::is_window(window));
   EXPECT_EQ(platform::window_class_name(window), class_name);
   EXPECT_EQ(platform::window_text(window), "test window");
   EXPECT_EQ(platform::window_thread_id(window), platform::current_thread_id());
   EXPECT_EQ(platform::window_user_data(window), 0u);
   // Each set returns the value it replaces: 0 at first, then 42.
   EXPECT_EQ(platform::set_window_user_data(window, 42), 0u);
   EXPECT_EQ(platform::set_window_user_data(window, 43), 42u);
   EXPECT_EQ(platform::window_user_data(window), 43u);
   EXPECT_EQ(platform::send_message(window, msg_plain, 3, 4), 7);

   auto const other = platform::create_window(class_name, "other");
   EXPECT_NE(other, window);
   EXPECT_TRUE(platform::destroy_window(other));
   EXPECT_FALSE(platform::destroy_window(other));
   // A destroyed handle and none must behave alike: queries and sends give empty or zero results
   // and posting fails, without an exception. A live window would answer the send below with 1 + 1
   // = 2, so 0 shows that test_proc did not run.
   for(auto h: {other, platform::WindowHandle::none})
   {
      EXPECT_FALSE(platform::is_window(h));
      EXPECT_EQ(platform::window_user_data(h), 0u);
      EXPECT_EQ(platform::set_window_user_data(h, 1), 0u);
      EXPECT_EQ(platform::window_class_name(h), "");
      EXPECT_EQ(platform::window_thread_id(h), 0u);
      EXPECT_FALSE(platform::post_message(h, msg_plain, 0, 0));
      EXPECT_EQ(platform::send_message(h, msg_plain, 1, 1), 0);
   }
   auto const third = platform::create_window(class_name, "third");
   EXPECT_NE(third, other) << "handles are never reused";
   platform::destroy_window(third);
}

TEST_F(MessageWindowTest, OneWindowMayHaveAProcedureOfItsOwn)
{
   auto const other = platform::create_window(class_name, "own procedure");
   auto const doubled = [](platform::WindowHandle, std::uint32_t, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
      return static_cast<std::intptr_t>(2 * w);
   };
   EXPECT_EQ(platform::set_window_proc(other, doubled), &test_proc);
   // A null procedure is refused and leaves doubled in place, as the next line shows: 2 * 5 = 10,
   // where test_proc would give 5.
   EXPECT_EQ(platform::set_window_proc(other, nullptr), nullptr);
   EXPECT_EQ(platform::send_message(other, msg_plain, 5, 0), 10);
   EXPECT_EQ(platform::send_message(window, msg_plain, 5, 0), 5) << "the class's procedure is unchanged";
   platform::destroy_window(other);
   EXPECT_EQ(platform::set_window_proc(other, doubled), nullptr);
}

TEST_F(MessageWindowTest, RegisteredMessageNumbers)
{
   auto const a = platform::register_window_message("WM_TestMessageA");
   auto const b = platform::register_window_message("WM_TestMessageB");
   EXPECT_GE(a, platform::first_registered_message);
   EXPECT_LE(a, 0xFFFFu);
   EXPECT_NE(a, b);
   // Names are matched without regard to case, so both spellings share one number.
   EXPECT_EQ(platform::register_window_message("wm_testmessagea"), a);
   EXPECT_EQ(platform::register_window_message(""), 0u);
}

TEST_F(MessageWindowTest, PostsFromManyThreadsArriveInOrderPerPoster)
{
   constexpr int posters = 4;
   constexpr int per_poster = 250;
   std::vector<std::thread> threads;
   for(int p = 0; p < posters; ++p)
   {
      threads.emplace_back([this, p] {
         // The poster's number travels in wparam and its running count in lparam, which lets the
         // receiver check order for each poster separately.
         for(int i = 0; i < per_poster; ++i)
            ASSERT_TRUE(platform::post_message(window, msg_plain, p, i));
      });
   }
   // Pumps while the posters still run; 4 * 250 = 1000 records end it.
   EXPECT_TRUE(platform::pump_until([] { return received.size() == posters * per_poster; }, 10s));
   for(auto &t: threads)
      t.join();
   std::map<std::uintptr_t, std::intptr_t> next;
   for(auto const &r: received)
   {
      EXPECT_EQ(r.window, window);
      // next starts at 0 for a new poster and grows by one per record, so a lost, repeated or
      // swapped message fails here. Posters may interleave freely.
      EXPECT_EQ(r.lparam, next[r.wparam]++) << "poster " << r.wparam;
   }
   EXPECT_EQ(next.size(), std::size_t(posters));
}

TEST_F(MessageWindowTest, MessagesForADestroyedWindowAreDropped)
{
   auto const doomed = platform::create_window(class_name, "doomed");
   platform::post_message(doomed, msg_plain, 1, 0);
   platform::post_message(window, msg_plain, 2, 0);
   // The message for doomed is already queued, so it must be dropped on delivery, not refused when
   // posted.
   platform::destroy_window(doomed);
   EXPECT_TRUE(platform::pump_until([] { return !received.empty(); }, 2s));
   // The condition never holds, so this pumps for the full 20 ms and gives a stray message time to
   // show up.
   platform::pump_until([] { return false; }, 20ms);
   ASSERT_EQ(received.size(), 1u);
   EXPECT_EQ(received[0].wparam, 2u);
}

// The first message's handler pumps in turn until three records exist, so messages 2 and 3 can be
// delivered while message 1 is still being handled.
TEST_F(MessageWindowTest, NestedPumpDeliversTheMessagesBehind)
{
   nested_target = 3;
   platform::post_message(window, msg_nested, 1, 0);
   platform::post_message(window, msg_plain, 2, 0);
   platform::post_message(window, msg_plain, 3, 0);
   EXPECT_TRUE(platform::pump_until([] { return received.size() == 3; }, 2s));
   ASSERT_EQ(received.size(), 3u);
   for(std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(received[i].wparam, i + 1);
}

TEST_F(MessageWindowTest, ExceptionReachesThePumperAndTheRestWaits)
{
   platform::post_message(window, msg_throw, 1, 0);
   platform::post_message(window, msg_plain, 2, 0);
   // The exception passes through pump_until to its caller. One record then exists, and the second
   // message stays queued for the next pump.
   EXPECT_THROW(platform::pump_until([] { return false; }, 1s), std::runtime_error);
   ASSERT_EQ(received.size(), 1u);
   EXPECT_TRUE(platform::pump_until([] { return received.size() == 2; }, 1s));
   EXPECT_EQ(received[1].wparam, 2u);
}

TEST_F(MessageWindowTest, QuitEndsThePumpUntilCleared)
{
   auto loop = platform::MessageLoop::current();
   EXPECT_FALSE(platform::post_quit_message(0, 1)) << "no such thread";
   EXPECT_TRUE(platform::post_quit_message(platform::current_thread_id(), 5));
   platform::post_message(window, msg_plain, 1, 0);
   // Quit wins over the message already waiting: the pump returns false and delivers nothing. The
   // message is not lost, and arrives once clear_quit lets the loop run again.
   EXPECT_FALSE(platform::pump_until([] { return !received.empty(); }, 2s));
   EXPECT_TRUE(received.empty());
   EXPECT_EQ(loop->quit_code(), 5);
   loop->clear_quit();
   EXPECT_TRUE(platform::pump_until([] { return !received.empty(); }, 2s));
}

TEST_F(MessageWindowTest, WindowOfAnotherThreadIsPumpedThere)
{
   std::atomic<platform::WindowHandle> theirs{platform::WindowHandle::none};
   std::atomic<std::uint32_t> their_id{0};
   std::thread other([&] {
      // Stored before the handle, so the test's thread, which waits for the handle, finds the id
      // already set.
      their_id = platform::current_thread_id();
      theirs = platform::create_window(class_name, "theirs");
      platform::pump_until([&] {
         std::lock_guard<std::mutex> guard(foreign_lock);
         return !foreign.empty();
      }, 5s);
      // Destroyed on the thread that made it, after its pump saw the message or gave up after 5 s.
      platform::destroy_window(theirs);
   });
   while(theirs.load() == platform::WindowHandle::none)
      std::this_thread::yield();
   EXPECT_EQ(platform::window_thread_id(theirs), their_id.load());
   // Our pump must not run their window's messages; a plain message to our
   // window proves our pump ran past it.
   platform::post_message(theirs, msg_plain, 9, 0);
   platform::post_message(window, msg_plain, 1, 0);
   platform::pump_until([] { return !received.empty(); }, 2s);
   // After the join nobody else touches foreign, so the lines below read it without the lock.
   other.join();
   for(auto const &r: received)
      EXPECT_EQ(r.window, window) << "a message of the other thread's window ran here";
   for(auto const w: foreign)
      EXPECT_EQ(w, theirs.load());
   EXPECT_EQ(foreign.size(), 1u);
   // SetUp clears only received, so this test empties foreign itself.
   foreign.clear();
}

TEST(MessageLoopTest, WatchedDescriptorsAreReported)
{
   int fds[2];
   ASSERT_EQ(pipe(fds), 0);
   auto loop = platform::MessageLoop::current();
   std::vector<unsigned> seen;
   loop->watch_fd(fds[0], platform::fd_read, [&](int fd, unsigned ready) {
      char c;
      // Takes the byte out of the pipe, so that the descriptor is no longer ready.
      EXPECT_EQ(read(fd, &c, 1), 1);
      seen.push_back(ready);
   });
   // Nothing has been written yet, so the callback must not run.
   EXPECT_FALSE(platform::pump_until([&] { return !seen.empty(); }, 20ms));
   ASSERT_EQ(write(fds[1], "x", 1), 1);
   EXPECT_TRUE(platform::pump_until([&] { return !seen.empty(); }, 2s));
   // Only the read bit is compared; others may be set beside it.
   EXPECT_EQ(seen.front() & platform::fd_read, unsigned(platform::fd_read));

   loop->unwatch_fd(fds[0]);
   // The byte makes the pipe readable again, yet seen must not grow, as the descriptor is no
   // longer watched.
   ASSERT_EQ(write(fds[1], "y", 1), 1);
   EXPECT_FALSE(platform::pump_until([&] { return seen.size() > 1; }, 20ms));
   EXPECT_TRUE(loop->watched().empty());
   EXPECT_THROW(loop->watch_fd(-1, platform::fd_read, [](int, unsigned) {}), std::invalid_argument);
   close(fds[0]);
   close(fds[1]);
}
