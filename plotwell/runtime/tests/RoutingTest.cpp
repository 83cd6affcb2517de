/*
 * Objects are sent to receivers through the asynchronous router, and a Recorder notes what arrives
 * and in which delivery pass. A send only queues; delivery happens once Pump runs the message
 * loop, so each test sends first and then pumps until the expected state is reached. Further tests
 * cover flushing, the synchronous router, the deleter and the behaviour after the services have
 * stopped.
 */
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelMsg.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iQelReceiver.h"

#include "platform/MessageLoop.h"

#include "testsupport/plotwell/FreedObjects.h"
#include "testsupport/plotwell/MessageServicesFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Plotwell;

namespace
{
   struct Delivery
   {
      TObject *obj;
      // The router's pass count at the time of arrival. The tests compare it only relative to
      // another delivery.
      std::uint32_t pass;
      bool operator==(Delivery const &) const = default;
   };

   struct Recorder: TStaticInterfacedObject, iQelReceiver
   {
      std::vector<Delivery> got;
      std::function<void(TObject *)> on;

      // The delivery is recorded before the hook runs, so a hook that throws or pumps messages
      // still leaves its entry in place. The asynchronous router must exist here, even for a
      // synchronous send, because its pass count is read.
      void receive(TObject *obj) override
      {
         got.push_back(Delivery{obj, QelAsynchronousRouter()->DeliveryPasses()});
         if(on)
            on(obj);
      }

      std::vector<TObject *> objects() const
      {
         std::vector<TObject *> rtn;
         for(Delivery const &d: got)
            rtn.push_back(d.obj);
         return rtn;
      }
   };

   struct RoutingTest: testsupport::plotwell::MessageServicesFixture
   {
      // Only the addresses matter: they identify what was delivered.
      TObject a, b, c, d;
   };

   // b was queued before the pass began and arrives together with a. c and d are sent from within
   // a's delivery and wait for the next pass, so a receiver that keeps sending cannot prolong the
   // current one.
   TEST_F(RoutingTest, ObjectsSentDuringAPassArriveInALaterPassInOrder)
   {
      Recorder r;
      r.on = [&](TObject *obj) {
         if(obj == &a)
         {
            SendQELAsynchronousMessage(&r, &c);
            SendQELAsynchronousMessage(&r, &d);
         }
      };
      SendQELAsynchronousMessage(&r, &a);
      SendQELAsynchronousMessage(&r, &b);
      EXPECT_TRUE(r.got.empty());   // nothing arrives inside the send
      ASSERT_TRUE(Pump([&] { return r.got.size() == 4; }));
      std::uint32_t const first = r.got[0].pass;
      EXPECT_EQ(r.got, (std::vector<Delivery>{{&a, first}, {&b, first}, {&c, first + 1}, {&d, first + 1}}));
   }

   TEST_F(RoutingTest, AReceiverThatPumpsMessagesCausesNoNestedPass)
   {
      Recorder r;
      std::vector<TObject *> seen_inside;
      r.on = [&](TObject *obj) {
         if(obj != &a)
            return;
         SendQELAsynchronousMessage(&r, &c);
         // Runs the loop inside a's delivery until its queue is empty, with ten seconds as the
         // limit. Neither b nor c may arrive meanwhile, so the copy taken next holds a alone.
         platform::pump_until([] { return platform::MessageLoop::current()->queued() == 0; }, std::chrono::seconds(10));
         seen_inside = r.objects();
      };
      SendQELAsynchronousMessage(&r, &a);
      SendQELAsynchronousMessage(&r, &b);
      ASSERT_TRUE(Pump([&] { return r.got.size() == 3; }));
      EXPECT_EQ(seen_inside, std::vector<TObject *>{&a});
      EXPECT_EQ(r.objects(), (std::vector<TObject *>{&a, &b, &c}));
      // b continues the interrupted pass instead of starting a new one.
      EXPECT_EQ(r.got[1].pass, r.got[0].pass);
   }

   TEST_F(RoutingTest, AFlushedReceiverGetsNothingAndANonReceiverIsPassedOver)
   {
      Recorder flushed, other;
      TObject plain;
      SendQELAsynchronousMessage(&flushed, &a);
      SendQELAsynchronousMessage(&plain, &b);
      SendQELAsynchronousMessage(&other, &c);
      SendQELAsynchronousMessage(&flushed, &d);
      // Removes both a and d, which stand before and after the entries for the others. The entry
      // for the plain object stays queued and is skipped during delivery without an error, so c
      // still gets through.
      FlushQelAsynchronousMessagesFor(&flushed);
      ASSERT_TRUE(Pump([&] { return other.got.size() == 1; }));
      EXPECT_EQ(QelAsynchronousRouter()->Queued(), 0u);
      EXPECT_TRUE(flushed.got.empty());
      EXPECT_EQ(other.objects(), std::vector<TObject *>{&c});
   }

   // b follows the throwing delivery and must still arrive. The second round shows that new passes
   // are started after a failure too.
   TEST_F(RoutingTest, AThrowingReceiverStopsNothing)
   {
      Recorder thrower, r;
      thrower.on = [](TObject *) { throw std::runtime_error("receiver failed"); };
      SendQELAsynchronousMessage(&thrower, &a);
      SendQELAsynchronousMessage(&r, &b);
      ASSERT_TRUE(Pump([&] { return r.got.size() == 1; }));
      SendQELAsynchronousMessage(&thrower, &c);
      SendQELAsynchronousMessage(&r, &d);
      ASSERT_TRUE(Pump([&] { return r.got.size() == 2; }));
      EXPECT_EQ(thrower.objects(), (std::vector<TObject *>{&a, &c}));
      EXPECT_EQ(r.objects(), (std::vector<TObject *>{&b, &d}));
   }

   TEST_F(RoutingTest, ObjectsFromAnotherThreadArriveOnTheGuiThreadInOrder)
   {
      Recorder r;
      // Sized once and never grown, so the addresses sent from the thread stay valid.
      std::vector<TObject> objects(200);
      std::thread sender([&] {
         for(TObject &o: objects)
            SendQELAsynchronousMessage(&r, &o);
      });
      // Joining first means that all 200 objects are queued before the first one is delivered; the
      // order checked is that of the sends.
      sender.join();
      ASSERT_TRUE(Pump([&] { return r.got.size() == objects.size(); }));
      for(std::size_t i = 0; i < objects.size(); ++i)
         EXPECT_EQ(r.got[i].obj, &objects[i]);
   }

   TEST_F(RoutingTest, NotAReceiverIsRefusedByAFlushAndASynchronousSend)
   {
      TObject plain;
      Recorder r;
      // A try block rather than EXPECT_THROW, because the text of the exception is checked as
      // well. An asynchronous send to a plain object, by contrast, is passed over silently.
      try
      {
         FlushQelAsynchronousMessagesFor(&plain);
         ADD_FAILURE() << "no exception";
      }
      catch(EQelNotAReceiver const &e)
      {
         EXPECT_STREQ(e.what(), "Flush destination is not a receiver");
      }
      try
      {
         QelSynchronousRouter()->SendTo(&plain, &a);
         ADD_FAILURE() << "no exception";
      }
      catch(EQelNotAReceiver const &e)
      {
         EXPECT_STREQ(e.what(), "destination is not a receiver");
      }
      // No Pump is needed: the synchronous router delivers before SendTo returns.
      QelSynchronousRouter()->SendTo(&r, &a);
      EXPECT_EQ(r.objects(), std::vector<TObject *>{&a});
   }

   TEST_F(RoutingTest, TheDeleterFreesObjectsAndReleasesMessagesOnTheGuiThread)
   {
      std::atomic<int> freed{0};
      SendQELAsynchronousMessage(QelAsynchronousDeleter(), new testsupport::plotwell::FreedObject(freed));
      auto *const msg = new testsupport::plotwell::FreedMsg(freed);
      // Takes a second reference for the test. The deleter gives up one, so the message survives
      // its delivery with a count of 1.
      msg->incRefCnt();
      SendQELAsynchronousMessage(QelAsynchronousDeleter(), msg);
      EXPECT_EQ(freed, 0);
      // The count is 1 and not 2: the plain object is deleted, while the message only loses a
      // reference. Waiting for the empty queue as well makes sure that the message has been taken
      // out too.
      ASSERT_TRUE(Pump([&] { return QelAsynchronousRouter()->Queued() == 0 && freed == 1; }));
      EXPECT_EQ(msg->debuggetrefcnt(), 1);
      // Drops the test's own reference, the last one, which frees the message.
      msg->release();
      EXPECT_EQ(freed, 2);
   }

   TEST_F(RoutingTest, AfterShutDownNothingIsQueuedOrCancelled)
   {
      // Sending and flushing must cope with the missing router. The new router starts with an
      // empty queue, so an object sent in between does not turn up after the restart.
      StopQelMessageServices();
      EXPECT_EQ(QelAsynchronousRouter(), nullptr);
      EXPECT_EQ(OneShotTimer(), nullptr);
      Recorder r;
      SendQELAsynchronousMessage(&r, &a);   // dropped, not delivered later
      FlushQelAsynchronousMessagesFor(&r);
      StartQelMessageServices();
      EXPECT_EQ(QelAsynchronousRouter()->Queued(), 0u);
   }
}
