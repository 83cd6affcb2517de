/*
 * Checks the test tools from the bottom up: the clock, then the timers that depend on it, then
 * three routers joined by in-memory ports. Time and messages move only when a test advances the
 * clock or settles the wire, so each expectation sits at a known point between two steps.
 */
#include "tools/zarvelnet/HookRouter.h"
#include "tools/zarvelnet/InMemoryPort.h"
#include "tools/zarvelnet/ProbeTran.h"
#include "tools/zarvelnet/TestBed.h"
#include "tools/zarvelnet/TestCipher.h"

#include "core/LgrDate.h"

#include <gtest/gtest.h>

#include <vector>

using Qel::SharedPtr;
using Qel::Zarvel::Message;

namespace
{
   // Records the ids of its fired timers in the order they fired.
   class Client: public OneShotClient
   {
   public:
      void onOneShotFired(std::uint32_t id) override { fired.push_back(id); }
      std::vector<std::uint32_t> fired;
   };
}

TEST(ManualClock, DrivesTicksAndTheSystemTime)
{
   // The start is 16 ms before the 32-bit tick count wraps, so advancing by 40 leaves 24, while
   // the message's age must still come out as 40.
   zarvelnet::ManualClock clock(0xFFFFFFF0u);
   Qel::LgrDate const start = Qel::LgrDate::system();
   // The constant is the number of seconds from 1970 to 1990, which turns the clock's Unix time
   // into the epoch LgrDate counts from.
   EXPECT_EQ(start.ns_since_1990() / Qel::LgrDate::nsec_per_sec,
             zarvelnet::ManualClock::default_wall_seconds - 631152000);
   Message m;
   clock.advance(40);
   EXPECT_EQ(platform::tick_count(), 24u) << "wrapped";
   EXPECT_EQ(m.get_age(), 40u);
   EXPECT_EQ((Qel::LgrDate::system() - start).ns_since_1990(), 40 * 1000000LL);
   clock.shift_wall(-3600000);
   EXPECT_EQ(platform::tick_count(), 24u) << "the wall clock alone";
}

TEST(FakeOneShot, FiresInExpiryOrderOnlyWhenAsked)
{
   zarvelnet::TestBed bed;
   Client a, b;
   auto &timers = bed.timers();
   std::uint32_t const late = timers.arm(&a, 300);
   std::uint32_t const early = timers.arm(&b, 100);
   std::uint32_t const also_late = timers.arm(&b, 300);
   EXPECT_EQ(*timers.next_due(), 100u);
   bed.clock.advance(1000);
   EXPECT_TRUE(a.fired.empty()) << "nothing fires by itself";
   timers.fire_due();
   // Each client keeps its own list, so this proves the order of 100 before 300 on b, but not
   // which of the two timers at 300 fired first.
   EXPECT_EQ(b.fired, (std::vector<std::uint32_t>{early, also_late}));
   EXPECT_EQ(a.fired, (std::vector<std::uint32_t>{late}));
   EXPECT_FALSE(timers.next_due());

   std::uint32_t id = timers.arm(&a, 50);
   timers.reset(id);
   // One millisecond short of the expiry, so the timer is still armed and its elapsed time can be
   // read.
   bed.run_for(49);
   EXPECT_EQ(timers.elapsed(id), 49u);
   timers.disarm(id);
   EXPECT_EQ(id, 0u);
   {
      Client gone;
      timers.arm(&gone, 10);
   }
   EXPECT_EQ(timers.armed_count(), 0u) << "a destroyed client takes its timers along";
   timers.set_healthy(false);
   EXPECT_FALSE(timers.is_healthy());
}

// Three nodes in a line, each routing by static routes: A(1) - B(2) - C(3).
TEST(InMemoryLine, AMessageCrossesTheMiddleNodeAndTheAnswerComesBack)
{
   zarvelnet::TestBed bed;
   zarvelnet::HookRouter a{bed.timer(), 1}, b{bed.timer(), 2}, c{bed.timer(), 3};
   // Declared after the routers and the bed, so the ports are destroyed first, while the routers
   // and the wire they refer to still exist.
   zarvelnet::InMemoryPort ab{bed.wire, a, "ab"}, ba{bed.wire, b, "ba"}, bc{bed.wire, b, "bc"}, cb{bed.wire, c, "cb"};
   a.set_own_address(1);
   b.set_own_address(2);
   c.set_own_address(3);
   ab.join(ba);
   bc.join(cb);
   // The arguments are destination, port and next hop: A reaches 3 through ab by way of 2, and C
   // reaches 1 through cb by way of 2.
   a.add_static_route(3, &ab, 2);
   b.add_static_route(3, &bc, 3);
   b.add_static_route(1, &ba, 1);
   c.add_static_route(1, &cb, 2);

   // A time echo to C: the answer is routed back.
   SharedPtr<zarvelnet::ProbeTran> echo(new zarvelnet::ProbeTran(&a, bed.timer(), 2, 3, 1000, 5));
   echo->payload = {0, 0, 0, 0, 0, 0, 0, 0, 'x'};
   a.add_transaction(echo);
   EXPECT_EQ(bed.wire.pending(), 1u) << "nothing moves inside a router call";
   bed.settle();
   ASSERT_EQ(echo->answers.size(), 1u);
   auto const &answer = echo->answers[0];
   // The answer carries the command's type, 5, with the top bit set.
   EXPECT_EQ(answer->get_message_type(), 0x85);
   EXPECT_EQ(answer->get_source(), 3);
   EXPECT_EQ(answer->get_hop_count(), 0) << "hop counts grow only from 1";
   ASSERT_EQ(cb.received.size(), 1u);
   EXPECT_EQ(cb.received[0]->get_physical_source(), 2) << "stamped by the middle node";
   EXPECT_EQ(b.get_neighbours().count(1), 1u) << "B heard A";
   EXPECT_EQ(b.get_neighbours().count(3), 1u);

   // Cut the far link: C gets nothing and B says so to A.
   bc.set_link_up(false);
   SharedPtr<zarvelnet::ProbeTran> lost(new zarvelnet::ProbeTran(&a, bed.timer(), 2, 3, 1000, 5));
   a.add_transaction(lost);
   bed.settle();
   // The test reports the failed delivery to B itself; the settle after it carries B's notice back
   // to A.
   b.on_port_delivery_failure(&bc, 3);
   bed.settle();
   // This 3 is the failure reason the probe recorded, not C's address.
   EXPECT_EQ(lost->failures, (std::vector<std::uint32_t>{3}));
   EXPECT_TRUE(a.has_comms(2, "delivery failure received\",\"timed out or resource error"));
   EXPECT_EQ(b.get_neighbours().count(3), 0u);
}
