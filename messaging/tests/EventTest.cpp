/*
 * Follows events from post, through the dispatcher and its window message, to receive on the
 * thread that pumps the message loop. The fixture tests post numbered events to a Recorder, pump
 * until the expected numbers arrive and compare the order. The dispatcher and the window class are
 * process-wide state, so the plain tests that use them install and remove them themselves, and
 * some first assert that nothing is left standing. The remaining tests check the parts delivery
 * rests on: live-instance lookup, event type ids and message windows.
 */
#include "messaging/Event.h"

#include "messaging/DispatchServices.h"
#include "messaging/EventDispatcher.h"
#include "messaging/EventReceiver.h"
#include "messaging/OneShot.h"

#include "platform/MessageLoop.h"
#include "platform/Mutex.h"
#include "platform/ThreadId.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Qel::Event;
using Qel::SharedPtr;

namespace
{
   // Carries its poster and a sequence number, so that a receiver can check the order separately
   // for each posting thread.
   class event_number: public Event
   {
   public:
      static std::uint32_t const event_id;
      event_number(Qel::EventReceiver *receiver, int poster, int number):
         Event(event_id, receiver), poster(poster), number(number)
      { }
      int const poster;
      int const number;
   };
   std::uint32_t const event_number::event_id = Event::registerType("EventTest::event_number");

   // Records what it receives and on which thread; an optional action runs
   // inside receive.
   class Recorder: public Qel::EventReceiver
   {
   public:
      struct Seen
      {
         int poster;
         int number;
         std::uint32_t thread;
      };

      void receive(SharedPtr<Event> &event) override
      {
         // The static_cast below is unchecked, so the type id has to be compared first.
         if(event->get_type() != event_number::event_id)
            return;
         auto const &e = static_cast<event_number const &>(*event);
         // Recorded before the action runs, so an event whose action throws or pumps again is
         // already in seen. The nested and throwing tests depend on this order.
         seen.push_back({e.poster, e.number, platform::current_thread_id()});
         if(action)
            action(e.number);
      }

      std::vector<Seen> seen;
      std::function<void(int)> action;
   };

   // With true, a failed post does not hand the event back, so there is nothing to delete here.
   // BadPost is swallowed because an exception leaving a thread's function would terminate the
   // process; a refused event then shows up as a missing number.
   void post(Qel::EventReceiver *receiver, int poster, int number)
   {
      try
      {
         (new event_number(receiver, poster, number))->post(true);
      }
      catch(Event::BadPost const &)
      { }
   }

   // Counts the queue of the calling thread, so it has to be called on the thread that owns the
   // dispatcher's window.
   std::size_t pending_window_messages()
   {
      return platform::MessageLoop::current()->queued();
   }

   std::vector<int> numbers(Recorder const &r)
   {
      std::vector<int> rtn;
      for(auto const &s: r.seen)
         rtn.push_back(s.number);
      return rtn;
   }
}

using EventTest = testsupport::DispatchFixture;

TEST_F(EventTest, EventsFromFourThreadsArriveInOrderPerPoster)
{
   Recorder receivers[2];
   std::vector<std::thread> posters;
   for(int p = 0; p < 4; ++p)
   {
      posters.emplace_back([&receivers, p] {
         // Even numbers go to receivers[0] and odd ones to receivers[1]: 4 posters times 125
         // numbers gives 500 events per receiver, 1000 in total.
         for(int i = 0; i < 250; ++i)
            post(&receivers[i % 2], p, i);
      });
   }
   // Pumping starts while the posters are still running. The seen vectors need no lock, because
   // receive runs on this thread, which the thread check below confirms.
   EXPECT_TRUE(platform::pump_until(
      [&] { return receivers[0].seen.size() + receivers[1].seen.size() == 1000; }, 10s));
   for(auto &t: posters)
      t.join();
   for(auto const &r: receivers)
   {
      // Holds the last number seen from each poster. How the four threads interleave is not fixed,
      // so order is compared within one poster only.
      std::map<int, int> last;
      for(auto const &s: r.seen)
      {
         EXPECT_EQ(s.thread, platform::current_thread_id());
         auto const it = last.find(s.poster);
         if(it != last.end())
         {
            EXPECT_LT(it->second, s.number) << "poster " << s.poster;
         }
         last[s.poster] = s.number;
      }
      EXPECT_EQ(r.seen.size(), 500u);
   }
}

TEST_F(EventTest, EventForADestroyedReceiverIsDroppedEvenAtTheSameAddress)
{
   // Placement new into one buffer forces the second receiver onto the first one's address. A
   // dispatcher that knew receivers by address alone would deliver event 1 to the wrong object.
   alignas(Recorder) unsigned char place[sizeof(Recorder)];
   auto first = new(place) Recorder;
   post(first, 0, 1);
   first->~Recorder();
   auto second = new(place) Recorder;
   ASSERT_EQ(static_cast<void *>(second), static_cast<void *>(place));
   post(second, 0, 2);
   EXPECT_TRUE(platform::pump_until([&] { return !second->seen.empty(); }, 2s));
   // The condition is never true, so this pumps for the full 20 ms and gives a stale event time to
   // show itself before the list is compared.
   platform::pump_until([] { return false; }, 20ms);
   EXPECT_EQ(numbers(*second), std::vector<int>{2});
   second->~Recorder();
}

TEST_F(EventTest, EventTakenForDeliveryIsDroppedWhenItsReceiverDiesFirst)
{
   Recorder killer;
   auto victim = std::make_unique<Recorder>();
   // Destroys the second receiver from inside the delivery of event 1, while event 2 is still on
   // its way to it. Delivering event 2 would then call into a deleted object.
   killer.action = [&](int) { victim.reset(); };
   post(&killer, 0, 1);
   post(victim.get(), 0, 2);
   EXPECT_TRUE(platform::pump_until([&] { return !killer.seen.empty(); }, 2s));
   platform::pump_until([] { return false; }, 20ms);
   EXPECT_EQ(victim, nullptr);
}

TEST_F(EventTest, PostsWithin100msShareOneWindowMessage)
{
   Recorder r;
   post(&r, 0, 1);
   post(&r, 0, 2);
   EXPECT_EQ(pending_window_messages(), 1u);
   // Nothing has been pumped yet, so the first message is still queued when the 100 ms have
   // passed. The third post adds its own, which makes 2.
   std::this_thread::sleep_for(110ms);
   post(&r, 0, 3);
   EXPECT_EQ(pending_window_messages(), 2u);
   EXPECT_TRUE(platform::pump_until([&] { return r.seen.size() == 3; }, 2s));
   EXPECT_EQ(numbers(r), (std::vector<int>{1, 2, 3}));
   // Once that message is handled the next post makes a new one at once.
   platform::pump_until([] { return pending_window_messages() == 0; }, 1s);
   post(&r, 0, 4);
   EXPECT_EQ(pending_window_messages(), 1u);
}

TEST_F(EventTest, NestedPumpInsideReceive)
{
   for(bool const allow_nested: {true, false})
   {
      SCOPED_TRACE(allow_nested ? "nested allowed" : "nested off");
      install(allow_nested);
      Recorder r;
      std::vector<int> seen_inside;
      r.action = [&](int number) {
         // Without this check the later events would post and pump again as well, and the list
         // would not stop at 4.
         if(number != 1)
            return;
         post(&r, 0, 4); // brings a dispatch message into the inner pump
         platform::pump_until([] { return false; }, 50ms);
         // A snapshot taken before receive returns, to tell what the inner pump delivered from
         // what came after it.
         seen_inside = numbers(r);
      };
      for(int i = 1; i <= 3; ++i)
         post(&r, 0, i);
      EXPECT_TRUE(platform::pump_until([&] { return r.seen.size() == 4; }, 2s));
      EXPECT_EQ(numbers(r), (std::vector<int>{1, 2, 3, 4}));
      // With nesting the inner pump delivers 2, 3 and 4 while 1 is still being handled. Without it
      // they wait until receive has returned. The final order is the same in both modes.
      if(allow_nested)
         EXPECT_EQ(seen_inside, (std::vector<int>{1, 2, 3, 4}));
      else
         EXPECT_EQ(seen_inside, (std::vector<int>{1}));
   }
}

TEST_F(EventTest, ThrowingReceiverWritesAReportAndTheRestFollowOnTheNextPost)
{
   for(bool const allow_nested: {true, false})
   {
      SCOPED_TRACE(allow_nested ? "nested allowed" : "nested off");
      install(allow_nested);
      // Removes the report of the previous pass, so that the text read below comes from this
      // mode's exception.
      std::filesystem::remove(report);
      Recorder r;
      r.action = [](int number) {
         if(number == 1)
            throw std::runtime_error("receiver failed");
      };
      post(&r, 0, 1);
      post(&r, 0, 2);
      // The exception passes through the window procedure, which writes the report, and on out of
      // the pump. Event 2 therefore stays undelivered although it was posted before pumping began.
      EXPECT_THROW(platform::pump_until([&] { return r.seen.size() == 2; }, 1s), std::runtime_error);
      EXPECT_EQ(numbers(r), std::vector<int>{1});

      std::string const text = testsupport::read_file(report);
      // rfind with position 0 matches at the start only, so this checks that the report begins
      // with the separator and the time.
      EXPECT_EQ(text.rfind("\n\n////////////////////////////////////////////////////////////\nCurrent time: ", 0), 0u);
      EXPECT_NE(text.find("MessageWindowWndProc caught a structured exception\n"), std::string::npos);
      EXPECT_NE(text.find("  message: " + std::to_string(Qel::Win32Dispatch::dispatch_message())), std::string::npos);
      EXPECT_NE(text.find("  class name: Qel::MessageWindow::DefClassName\n"), std::string::npos);
      EXPECT_NE(text.find("  window text: Win32 Dispatcher\n"), std::string::npos);
      EXPECT_NE(text.find("  user data type: Qel::Win32Dispatch\n"), std::string::npos);
      EXPECT_EQ(text.find("Version info"), std::string::npos);

      // The waiting event goes out with the next dispatch message.
      platform::pump_until([] { return false; }, 150ms);
      // The pause above is longer than the 100 ms in which posts share a message, so this post
      // brings a new one, and event 2 goes out ahead of 3.
      post(&r, 0, 3);
      EXPECT_TRUE(platform::pump_until([&] { return r.seen.size() == 3; }, 2s));
      EXPECT_EQ(numbers(r), (std::vector<int>{1, 2, 3}));
   }
}

TEST_F(EventTest, WindowWithoutALiveOwnerGetsNothingAndWritesNoReport)
{
   Qel::MessageWindow window("plain");
   auto const handle = window.get_window_handle();
   // The value is no address of a live owner. The window procedure has to find that out without
   // dereferencing it; a crash or a report would fail the test.
   platform::set_window_user_data(handle, 12345);
   EXPECT_EQ(platform::send_message(handle, 0x400, 1, 2), 0);
   EXPECT_FALSE(std::filesystem::exists(report));
   platform::set_window_user_data(handle, 0);
   EXPECT_EQ(platform::send_message(handle, 0x400, 1, 2), 0) << "default procedure";
}

TEST_F(EventTest, PostingFailures)
{
   // A null receiver is refused, and the event deleted.
   auto *orphan = new event_number(nullptr, 0, 0);
   EXPECT_EQ(orphan->get_receiver_id(), Event::no_receiver_id);
   EXPECT_THROW(orphan->post(true), Event::BadPost);

   Event::set_dispatcher(nullptr);
   Recorder r;
   // With no dispatcher, post(true) gives the event up quietly, whereas post(false) throws and
   // leaves it with the caller, hence the delete below.
   EXPECT_NO_THROW((new event_number(&r, 0, 1))->post(true));
   auto *kept = new event_number(&r, 0, 2);
   EXPECT_THROW(kept->post(false), Event::BadPost);
   delete kept;
   EXPECT_STREQ(Event::BadPost().what(), "Event post failed");
}

namespace
{
   // A dispatcher that holds whoever posts into it until let go, and notes
   // whether it was destroyed with that poster still inside.
   struct HoldState
   {
      platform::Mutex lock;
      // The _any variant is needed because the waits pass the platform mutex itself, not a
      // std::unique_lock.
      std::condition_variable_any changed;
      bool inside QEL_GUARDED_BY(lock) = false;
      bool let_go QEL_GUARDED_BY(lock) = false;
      bool destroyed QEL_GUARDED_BY(lock) = false;
      bool destroyed_while_inside QEL_GUARDED_BY(lock) = false;
   };

   class HoldingDispatcher: public Qel::EventDispatcher
   {
   public:
      explicit HoldingDispatcher(HoldState &state): state(state) { }

      // Notes whether a post is still inside, then wakes it, so that a premature end is recorded
      // in the state, which outlives the dispatcher.
      ~HoldingDispatcher() override
      {
         platform::LockGuard guard(state.lock);
         state.destroyed = true;
         state.destroyed_while_inside = state.inside;
         state.changed.notify_all();
      }

      void post(Event *event) override
      {
         platform::LockGuard guard(state.lock);
         state.inside = true;
         state.changed.notify_all();
         // The loop guards against spurious wakeups. It also stops on destroyed, so ending the
         // dispatcher too early fails an expectation instead of hanging the test.
         while(!state.let_go && !state.destroyed)
            state.changed.wait(state.lock);
         delete event;
         ++posted;
         state.inside = false;
      }

      void post_quit(int) override { }

   private:
      HoldState &state;
      int posted = 0;
   };
}

// A worker thread (a timer's, a connection's) may be inside the dispatcher's
// post while the GUI thread ends that dispatcher; the end must wait for it.
TEST(DispatcherEndTest, WaitsForAPostStillInsideTheDispatcher)
{
   HoldState state;
   Event::set_dispatcher(new HoldingDispatcher(state));
   Recorder receiver;
   std::thread poster([&] { post(&receiver, 1, 1); });
   {
      // Waits until the poster is really inside post before the end begins. The scope releases the
      // lock afterwards, since the poster and the dispatcher's destructor both need it.
      platform::LockGuard guard(state.lock);
      while(!state.inside)
         state.changed.wait(state.lock);
   }
   std::atomic<bool> ended{false};
   std::thread ender([&] {
      Event::set_dispatcher(nullptr);
      ended = true;
   });
   // Goes on once the ender is waiting, as it should be, or has already finished, which the checks
   // below report. Letting the poster go any earlier could hide a missing wait.
   while(!ended && !Event::is_end_waiting())
      std::this_thread::yield();
   {
      platform::LockGuard guard(state.lock);
      state.let_go = true;
      state.changed.notify_all();
   }
   poster.join();
   ender.join();
   platform::LockGuard guard(state.lock);
   EXPECT_TRUE(state.destroyed);
   EXPECT_FALSE(state.destroyed_while_inside);
   EXPECT_EQ(Event::get_dispatcher(), nullptr);
}

TEST(InstanceValidatorTest, ChecksClassAndLife)
{
   Recorder r;
   EXPECT_TRUE(Qel::InstanceValidator::is_valid_instance<Qel::EventReceiver>(&r));
   // The object is alive but of another class, so life alone is not enough.
   EXPECT_FALSE(Qel::InstanceValidator::is_valid_instance<OneShot>(&r));
   EXPECT_FALSE(Qel::InstanceValidator::is_valid_instance<Qel::EventReceiver>(nullptr));
   // A copy has to be registered as an instance of its own with a new id; sharing the id would
   // confuse events meant for the two.
   Recorder copy(r);
   EXPECT_TRUE(Qel::EventReceiver::is_valid_instance(&copy));
   EXPECT_NE(copy.get_id(), r.get_id());
   std::ostringstream names;
   Qel::InstanceValidator::write_instances(names);
   EXPECT_NE(names.str().find("(anonymous namespace)::Recorder\n"), std::string::npos);
   auto gone = std::make_unique<Recorder>();
   // Converted to the base pointer while the object still lives. Afterwards the answer has to come
   // from the address alone, without reading the object.
   Qel::InstanceValidator *address = gone.get();
   gone.reset();
   EXPECT_FALSE(Qel::InstanceValidator::is_valid_instance<Qel::EventReceiver>(address));
}

TEST(EventTypeTest, TypeIsTheCrc32OfTheName)
{
   // 0xCBF43926 is the well-known CRC-32 check value for the digits 1 to 9.
   EXPECT_EQ(Event::registerType("123456789"), 0xCBF43926u);
   EXPECT_EQ(Event::registerType(""), 0u);
   // Receivers cast on the strength of the type id, so two names with the same id would lead to a
   // wrong cast.
   EXPECT_NE(Event::registerType("OneShot::event_thread_fired"), Event::registerType("EventTest::event_number"));
}

TEST(MessageWindowTest, UseBeforeInitialiseAndAfterTheWindowIsGone)
{
   ASSERT_FALSE(Qel::MessageWindow::is_initialised());
   EXPECT_THROW(Qel::MessageWindow("early"), Qel::MessageWindow::ExcNotInitialised);
   EXPECT_NO_THROW(Qel::MessageWindow::uninitialise());

   Qel::MessageWindow::initialise(nullptr, "MessageWindowTest::Class");
   // A second call while the class is registered changes nothing, so the window below still
   // reports the first name.
   Qel::MessageWindow::initialise(nullptr, "ignored once registered");
   {
      Qel::MessageWindow window("w");
      EXPECT_EQ(platform::window_class_name(window.get_window_handle()), "MessageWindowTest::Class");
      EXPECT_NO_THROW(window.post(0x400, 0, 0));
      // Destroys the window behind its object's back. The object has to notice, so that post
      // throws and its own destructor copes with the missing window.
      platform::destroy_window(window.get_window_handle());
      EXPECT_THROW(window.post(0x400, 0, 0), Qel::MessageWindow::ExcNotInitialised);
   }
   Qel::MessageWindow::uninitialise();
   EXPECT_FALSE(Qel::MessageWindow::is_initialised());
   EXPECT_STREQ(Qel::MessageWindow::ExcCreateFailed().what(), "QelMessageWindow creation failed");

   // A name of 300 characters is cut to 255 rather than refused.
   std::string const long_name(300, 'c');
   Qel::MessageWindow::initialise(nullptr, long_name.c_str());
   {
      Qel::MessageWindow window("w");
      EXPECT_EQ(platform::window_class_name(window.get_window_handle()).size(), 255u);
   }
   Qel::MessageWindow::uninitialise();
}

TEST(DispatchServicesTest, PostedEventsArriveWhileTheyStandAndNothingStaysUpAfter)
{
   ASSERT_FALSE(Qel::MessageWindow::is_initialised());
   {
      Qel::DispatchServices const services;
      EXPECT_TRUE(Qel::MessageWindow::is_initialised());
      ASSERT_NE(Event::get_dispatcher(), nullptr);
      struct Receiver: Qel::EventReceiver
      {
         // Counts whatever arrives without looking at the type, so a plain Event with an arbitrary
         // id will do.
         void receive(SharedPtr<Event> &) override
         { ++heard; }
         int heard = 0;
      } receiver;
      (new Event(0x51D15u, &receiver))->post();
      EXPECT_TRUE(platform::pump_until([&] { return receiver.heard == 1; }, 5s));
   }
   // The scope has closed by now: the receiver went first, then the services, which must remove
   // both the window class and the dispatcher.
   EXPECT_FALSE(Qel::MessageWindow::is_initialised());
   EXPECT_EQ(Event::get_dispatcher(), nullptr);
}
