/*
 * Checks how a notification travels from a TSubject to its observers, directly or through a
 * TController, which is observer and subject at once. Recorders write what they hear into one
 * shared journal, so its order is the order of the calls, and their action hook lets a test change
 * the list or notify again from inside a pass. A pass walks the live list from the last position
 * down to the first and calls the observers whose message set holds the number. Subscribing,
 * unsubscribing and notifying must happen on the GUI thread, here the one running the tests.
 */
#include "plotwell/runtime/TController.h"
#include "plotwell/runtime/TObserver.h"
#include "plotwell/runtime/TSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // An observer that logs what it hears into a shared journal and may act
   // from inside its notification.
   class Recorder: public TObserver
   {
   public:
      Recorder(std::string name_, std::vector<std::string> &journal_): name(std::move(name_)), journal(journal_)
      {
         // A new observer starts with an empty set and would hear nothing.
         SetSubscribedMessages(TMessageSet::All());
      }

      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override
      {
         // Logged before the action runs, so a call is on record even if the action throws, and it
         // stands ahead of what a nested pass adds.
         journal.push_back(name + ":" + std::to_string(ObsMessage));
         last_sender = Sender;
         last_tag = tag;
         if(action)
            action();
      }

      std::string name;
      std::vector<std::string> &journal;
      std::function<void()> action;
      TObject *last_sender = nullptr;
      TObserverTag last_tag = 0;
   };

   struct ObserverPass: ::testing::Test
   {
      // Comes first because the recorders keep a reference to it; members are destroyed in reverse
      // order, so it outlives them.
      std::vector<std::string> journal;
      // Observers outlive the subject whose list holds them.
      Recorder a{"a", journal}, b{"b", journal}, c{"c", journal}, d{"d", journal};
      TSubject subject;
   };

   TEST(MessageSet, HoldsTheNumbers0To255Only)
   {
      // 256 and 1000 are dropped without an error and do not wrap round to other numbers.
      TMessageSet set{0, 31, 32, 255, 256, 1000};
      EXPECT_TRUE(set.Contains(0));
      EXPECT_TRUE(set.Contains(31));
      EXPECT_TRUE(set.Contains(32));
      EXPECT_TRUE(set.Contains(255));
      EXPECT_FALSE(set.Contains(256));
      EXPECT_FALSE(set.Contains(1));
      // Each word holds 32 numbers, the lowest in bit 0. 0 and 31 set the outer bits of word 0, 32
      // the first bit of word 1, and 255 = 7·32 + 31 the top bit of word 7.
      EXPECT_EQ(set.Word(0), 0x80000001u);
      EXPECT_EQ(set.Word(1), 1u);
      EXPECT_EQ(set.Word(7), 0x80000000u);
      EXPECT_FALSE(TMessageSet::All().Contains(256));
      EXPECT_TRUE(TMessageSet().Empty());
   }

   TEST_F(ObserverPass, TheLastSubscribedHearsFirstWithSenderAndTag)
   {
      for(Recorder *r: {&a, &b, &c})
         subject.Subscribe(r);
      // The sender is only handed on to the observers; d is not subscribed itself and hears
      // nothing.
      subject.NotifySubscribers(&d, 195, 12345);
      EXPECT_EQ(journal, (std::vector<std::string>{"c:195", "b:195", "a:195"}));
      EXPECT_EQ(a.last_sender, &d);
      EXPECT_EQ(a.last_tag, 12345u);
   }

   TEST_F(ObserverPass, AnObserverThatUnsubscribesItselfLeavesTheOthersNotifiedOnce)
   {
      for(Recorder *r: {&a, &b, &c, &d})
         subject.Subscribe(r);
      // c removes itself at position 2. Only d, already called, moves down, so the pass goes on at
      // 1 and 0 without missing or repeating anyone. A walk upwards would skip d here.
      c.action = [&] { subject.UnSubscribe(&c); };
      subject.NotifySubscribers(nullptr, 7, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"d:7", "c:7", "b:7", "a:7"}));
      journal.clear();
      subject.NotifySubscribers(nullptr, 7, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"d:7", "b:7", "a:7"}));
   }

   TEST_F(ObserverPass, NumbersFrom256OnReachNobodyNotEvenAFullSet)
   {
      subject.Subscribe(&a);
      // Cut to 8 bits, 256 would become 0 and 0xFFFFFFFF would become 255, both held by the full
      // set of a.
      for(std::uint32_t number: {256u, 1000u, 0xFFFFFFFFu})
         subject.NotifySubscribers(nullptr, number, 0);
      EXPECT_TRUE(journal.empty());
   }

   TEST_F(ObserverPass, OnlyObserversWhoseSetHoldsTheNumberAreCalled)
   {
      TObserver fresh;
      subject.Subscribe(&fresh);   // an empty set hears nothing (and does nothing if it did)
      // The subject belongs to the fixture and outlives fresh, which is local. This guard is
      // declared after fresh, so it runs first and takes fresh off the list while it still exists.
      struct Leave
      {
         TSubject &s;
         TObserver &o;
         ~Leave() { s.UnSubscribe(&o); }
      } leave{subject, fresh};
      a.SetSubscribedMessages({195, 220});
      subject.Subscribe(&a);
      subject.Subscribe(&b);
      // Changed after subscribing on purpose: the set is looked at when a message is sent, not
      // when the observer joins.
      b.SetSubscribedMessages({222});
      subject.NotifySubscribers(nullptr, 220, 0);
      subject.NotifySubscribers(nullptr, 222, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"a:220", "b:222"}));
   }

   TEST_F(ObserverPass, ASubscriptionDuringAPassWaitsForTheNextPass)
   {
      subject.Subscribe(&a);
      a.action = [&] {
         // b is added at position 1 while the pass stands at 0 and only goes down, so this pass
         // never reaches it. The next one starts with b.
         subject.Subscribe(&b);
         a.action = nullptr;
      };
      subject.NotifySubscribers(nullptr, 1, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
      journal.clear();
      subject.NotifySubscribers(nullptr, 1, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "a:1"}));
   }

   TEST_F(ObserverPass, RemovalsBelowShiftThePositionsOfTheLiveList)
   {
      // d at position 3 removes a and b: the pass goes on at position 2,
      // beyond the end (passed over), then 1 (d again) and 0 (c).
      for(Recorder *r: {&a, &b, &c, &d})
         subject.Subscribe(r);
      d.action = [&] {
         subject.UnSubscribe(&a);
         subject.UnSubscribe(&b);
         d.action = nullptr;
      };
      subject.NotifySubscribers(nullptr, 3, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"d:3", "d:3", "c:3"}));
   }

   TEST_F(ObserverPass, TwiceSubscribedIsTwiceNotifiedAndOneUnsubscribeRemovesTheEarliest)
   {
      subject.Subscribe(&a);
      subject.Subscribe(&b);
      subject.Subscribe(&a);
      subject.NotifySubscribers(nullptr, 5, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5", "a:5"}));
      journal.clear();
      // The list a, b, a becomes b, a, so a is heard before b. Removing the later entry instead
      // would give the opposite order.
      subject.UnSubscribe(&a);
      subject.UnSubscribe(&d);   // not subscribed: ignored
      subject.NotifySubscribers(nullptr, 5, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"a:5", "b:5"}));
   }

   TEST_F(ObserverPass, AFailureEndsThePassAndReachesTheCaller)
   {
      for(Recorder *r: {&a, &b, &c})
         subject.Subscribe(r);
      // b throws after its entry is written. The pass stops there, so a, next in line, hears
      // nothing.
      b.action = [] { throw std::runtime_error("observer failed"); };
      EXPECT_THROW(subject.NotifySubscribers(nullptr, 9, 0), std::runtime_error);
      EXPECT_EQ(journal, (std::vector<std::string>{"c:9", "b:9"}));
   }

   TEST_F(ObserverPass, APassMayNestInsideAnObserver)
   {
      subject.Subscribe(&a);
      subject.Subscribe(&b);
      b.action = [&] {
         b.action = nullptr;
         subject.NotifySubscribers(nullptr, 2, 0);
      };
      subject.NotifySubscribers(nullptr, 1, 0);
      // The inner pass with number 2 runs through the whole list before the outer one moves on to
      // a.
      EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "b:2", "a:2", "a:1"}));
   }

   TEST(StaticInterfacedObject, ReleaseNeverFreesAndQueryGivesOnlyWhatIsImplemented)
   {
      TObserver observer;
      // This count starts at 0, and going down to 0 or below frees nothing, so the observer can
      // live on the stack.
      EXPECT_EQ(observer._AddRef(), 1);
      EXPECT_EQ(observer._Release(), 0);
      EXPECT_EQ(observer._Release(), -1);
      observer.SetSubscribedMessages({4});   // still alive and usable
      EXPECT_TRUE(observer.GetSubscribedMessages().Contains(4));

      iObserver *as_observer = nullptr;
      EXPECT_EQ(observer.QueryInterface(as_observer), S_OK);
      EXPECT_EQ(as_observer, static_cast<iObserver *>(&observer));
      // Starts as a pointer that is not null and is never followed, so the null found afterwards
      // proves that the failed query cleared it.
      iSubject *as_subject = reinterpret_cast<iSubject *>(1);
      EXPECT_EQ(observer.QueryInterface(as_subject), E_NOINTERFACE);
      EXPECT_EQ(as_subject, nullptr);
      EXPECT_EQ(GetImplementingObject(as_observer), static_cast<TObject *>(&observer));
      EXPECT_EQ(GetImplementingObject(nullptr), nullptr);
   }

   struct ControllerTest: ::testing::Test
   {
      std::vector<std::string> journal;
      Recorder a{"a", journal}, b{"b", journal};
      // Declared last, so the controller lets go of its list before the recorders in it are
      // destroyed.
      IntfPtr<TController> controller{new TController};
   };

   TEST_F(ControllerTest, SubscribesEachObserverOnce)
   {
      controller->Subscribe(&a);
      // Unlike a plain subject, the controller ignores an observer it already holds; the count
      // below is 2, not 3.
      controller->Subscribe(&a);
      controller->Subscribe(&b);
      EXPECT_EQ(controller->ObserverCount(), 2u);
      controller->NotifySubscribers(nullptr, 93, 0);
      EXPECT_EQ(journal, (std::vector<std::string>{"b:93", "a:93"}));
      controller->UnSubscribe(&a);
      // The second removal finds nothing and must not take b off instead.
      controller->UnSubscribe(&a);
      EXPECT_EQ(controller->ObserverCount(), 1u);
   }

   TEST_F(ControllerTest, RelaysWhatItHearsWithinItsOwnSetSenderUnchanged)
   {
      TSubject file;
      file.Subscribe(controller.get());
      controller->Subscribe(&a);
      file.NotifySubscribers(&b, 94, 0);
      // What arrives is filtered by the controller's own set before it is passed on, so a hears
      // nothing although its own set is full.
      EXPECT_TRUE(journal.empty());   // the controller's own set is empty
      controller->SetSubscribedMessages({94});
      file.NotifySubscribers(&b, 94, 77);
      EXPECT_EQ(journal, (std::vector<std::string>{"a:94"}));
      EXPECT_EQ(a.last_sender, &b);
      EXPECT_EQ(a.last_tag, 77u);
      file.UnSubscribe(controller.get());
   }

   TEST(Controller, TheLastReleaseFreesItAndItsObserverReferences)
   {
      struct Counted: TController
      {
         explicit Counted(bool &gone_): gone(gone_) {}
         ~Counted() override { gone = true; }
         bool &gone;
      };
      bool inner_gone = false, outer_gone = false;
      {
         IntfPtr<TController> outer(new Counted(outer_gone));
         // The list takes a reference of its own, which keeps the inner controller alive after
         // this statement. When the outer one is freed at the end of the block it gives that
         // reference back, and the inner one goes too.
         outer->Subscribe(new Counted(inner_gone));   // held only by the list
         EXPECT_FALSE(inner_gone);
      }
      EXPECT_TRUE(outer_gone);
      EXPECT_TRUE(inner_gone);
   }

   // The check holds in every build: a call from another thread would race a
   // notification pass of the GUI thread over the same list.
   TEST_F(ObserverPass, ACallFromAnotherThreadThrowsAndLeavesTheListAsItWas)
   {
      subject.Subscribe(&a);
      struct Case
      {
         char const *name;
         std::function<void()> call;
      };
      // Each call would leave a trace if it got through: b would be added, a removed, or the
      // journal filled.
      Case const cases[] = {
         {"subscribe", [&] { subject.Subscribe(&b); }},
         {"unsubscribe", [&] { subject.UnSubscribe(&a); }},
         {"notify", [&] { subject.NotifySubscribers(nullptr, 1, 0); }},
      };
      for(Case const &test: cases)
      {
         bool threw = false;
         // The exception has to be caught inside the thread, since one that leaves a thread's
         // function ends the whole program. The flag is read only after the join, so the two
         // threads do not race over it.
         std::thread other([&] {
            try
            {
               test.call();
            }
            catch(std::logic_error const &)
            {
               threw = true;
            }
         });
         other.join();
         EXPECT_TRUE(threw) << test.name;
      }
      EXPECT_TRUE(journal.empty());
      // Only a answers, so neither refused call changed the list.
      subject.NotifySubscribers(nullptr, 2, 0);
      EXPECT_EQ(journal, std::vector<std::string>{"a:2"});
   }

#ifndef NDEBUG
   TEST(ObserverThreadDeathTest, ANotificationFromAnotherThreadIsCaught)
   {
      // In this style the child process runs the test program afresh instead of going on from a
      // bare fork, which matters in a test that starts threads.
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      TSubject subject;
      // Nothing catches an exception here, so one leaving the thread ends the child process. The
      // text is searched for in what the child writes to its error output.
      EXPECT_DEATH(
         {
            std::thread other([&] { subject.NotifySubscribers(nullptr, 1, 0); });
            other.join();
         },
         "GUI thread");
   }
#endif
}
