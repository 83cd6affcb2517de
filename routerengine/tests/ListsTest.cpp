/*
 * Checks how a router trades neighbour lists with the neighbouring router 2, and how a list
 * received changes its links, routes and router records. A periodic tick starts the exchanges:
 * type 10 pushes our list and type 11 fetches the other's, as the flags in the record of router 2
 * demand. A one-byte change counter goes with the lists, so a receiver can notice a change it
 * missed. Both sides of the talk are written out here as bytes, with the test speaking for router
 * 2.
 */
#include "routerengine/routerhelpers/GetNeighboursTran.h"
#include "routerengine/routerhelpers/SendNeighboursTran.h"
#include "routerengine/tests/RouterFixture.h"

using namespace routertest;
using Qel::Zarvel::RouterHelpers::GetNeighboursTran;
using Qel::Zarvel::RouterHelpers::router_type;
using Qel::Zarvel::RouterHelpers::SendNeighboursTran;

class ListsTest: public RouterFixture
{
protected:
   // Router 2 on p1, node 3 on p2, and node 4 heard but not confirmed.
   ListsTest()
   {
      confirmed(p1, 2, true);
      confirmed(p2, 3, false);
      router.on_neighbour_heard(&p2, 4, false);
      router.on_neighbour_heard(&p2, 4, false);
   }

   // The send-neighbours command the next tick makes, answered.
   Bytes pushed()
   {
      bed.run_for(1000);
      Bytes const sent = last_sent(p1, 10);
      // Without an answer carrying the command's number the push would time out and be tried
      // again. When nothing was sent there is no number to copy, and the callers check the size
      // before they index.
      if(sent.size() >= 2)
         arrive(p1, 2, {0x8A, sent[1]});
      bed.run_for(10);
      return sent;
   }

   std::uint8_t count() const { return router.get_change_count(); }

   Qel::Zarvel::RouterHelpers::router_type &record(std::uint16_t address) { return *router.get_routers().at(address); }

   // Only a mode-1 list from 2 from now on, no exchange of our own.
   void quiet_record()
   {
      auto &r = record(2);
      // With all three flags clear, the next tick has no reason of its own to push or fetch, so
      // what follows comes from the lists that arrive.
      r.send_again = r.send_pending = r.get_pending = false;
   }
};

TEST_F(ListsTest, TheWholeListFirstThenTheOneChangeThenTheWholeListAfterTwo)
{
   Bytes const first = pushed();
   ASSERT_GE(first.size(), 2u);
   // The third byte is the mode: 0 for a whole list, 1 for additions, 2 for removals. An entry is
   // two bytes with the address in the low 12 bits and 0x80 on top for a router, so router 2 is
   // 0x90 0x02 and plain node 3 is 0x10 0x03. Node 4 is missing because it is not confirmed.
   EXPECT_EQ(first, (Bytes{10, first[1], 0, count(), 0x90, 0x02, 0x10, 0x03})) << "confirmed ones, by address";
   EXPECT_TRUE(logged(router, "open 0 Zarvel send neighbours: 2 requesting focus"));
   EXPECT_TRUE(logged(router, "status 0 sending message"));
   EXPECT_TRUE(logged(router, "status 0 complete"));
   EXPECT_FALSE(record(2).send_again);

   // Its list is fetched next.
   Bytes const fetch = last_sent(p1, 11);
   ASSERT_EQ(fetch.size(), 2u);
   EXPECT_TRUE(logged(router, "open 1 Zarvel get neighbours: 2 requesting focus"));
   // Router 2's list names router 1, this node. That answer completes the fetch and clears
   // get_pending.
   arrive(p1, 2, {0x8B, fetch[1], 1, 0x90, 0x01});
   EXPECT_TRUE(logged(router, "status 1 complete"));
   EXPECT_FALSE(record(2).get_pending);
   auto const names = router.debug_from("Transaction focus start");
   EXPECT_EQ(names.at(0), "ZvCtrl::SendNeighbours\",\"2\",\"" + std::to_string(first[1]));
   EXPECT_EQ(names.at(1), "ZvCtrl::GetNeighbours\",\"2\",\"" + std::to_string(fetch[1]));
   bed.run_for(10);

   confirmed(p2, 5, false);
   Bytes const one = pushed();
   ASSERT_GE(one.size(), 2u);
   EXPECT_EQ(one, (Bytes{10, one[1], 1, count(), 0x10, 0x05})) << "the addition alone";

   confirmed(p2, 6, false);
   // An addition and a loss make two changes since the last push. A message of mode 1 or 2 can't
   // hold both, so the whole list goes out.
   router.on_neighbour_lost(&p2, 5);
   Bytes const whole = pushed();
   ASSERT_GE(whole.size(), 2u);
   EXPECT_EQ(whole, (Bytes{10, whole[1], 0, count(), 0x90, 0x02, 0x10, 0x03, 0x10, 0x06})) << "two changes";

   router.on_neighbour_lost(&p2, 6);
   Bytes const removal = pushed();
   ASSERT_GE(removal.size(), 2u);
   EXPECT_EQ(removal, (Bytes{10, removal[1], 2, count(), 0x10, 0x06}));
}

TEST_F(ListsTest, AFailedExchangeIsTriedAgainAfterAMinute)
{
   bed.run_for(1000);
   ASSERT_EQ(of_type(p1.sent, 10).size(), 1u);
   bed.run_for(2250); // 1000 + 250 + 1000
   EXPECT_TRUE(logged(router, "status 0 failed"));
   // The minute counts from the moment of failure, not from the sending.
   EXPECT_EQ(record(2).last_exchange, platform::tick_count());
   EXPECT_TRUE(record(2).send_again) << "still to be sent";
   // The command goes out at 1000 ms and fails at 3250. The tick at 63000 is 59750 ms later and
   // still too early; the one at 64000 is 60750 ms later and sends.
   bed.run_for(59750); // to the tick 59750 ms after
   EXPECT_EQ(of_type(p1.sent, 10).size(), 1u);
   bed.run_for(1000); // the tick 60750 ms after
   EXPECT_EQ(of_type(p1.sent, 10).size(), 2u);
}

TEST_F(ListsTest, WithoutAWayThereGetClosesSilentlyAndSendIsSkipped)
{
   Qel::SharedPtr<router_type> const far(new router_type(77, 0));
   router.add_transaction(Qel::SharedPtr<Qel::Zarvel::ZarvelTran>(new GetNeighboursTran(&router, bed.timer(), far)));
   // Comparing the whole log shows that the fetch adds no status line, while the push below
   // reports itself as skipped.
   EXPECT_EQ(router.tran_log, (std::vector<std::string>{"open 0 Zarvel get neighbours: 77 requesting focus"}));
   EXPECT_EQ(far->last_exchange, platform::tick_count());
   bed.run_for(10);
   router.add_transaction(Qel::SharedPtr<Qel::Zarvel::ZarvelTran>(new SendNeighboursTran(&router, bed.timer(), far)));
   EXPECT_TRUE(logged(router, "status 1 skipped"));
   bed.run_for(10);

   // A link open but not up is no way either.
   heard_route(8, p1, 2);
   // The route to node 8 remains in place; the state of the link is what bars the way.
   p1.set_link_up(false);
   Qel::SharedPtr<router_type> const behind(new router_type(8, 0));
   router.add_transaction(Qel::SharedPtr<Qel::Zarvel::ZarvelTran>(new SendNeighboursTran(&router, bed.timer(), behind)));
   EXPECT_TRUE(logged(router, "status 2 skipped"));
   bed.run_for(10);
   EXPECT_TRUE(router.get_transactions().empty());
   EXPECT_TRUE(router.get_pending_messages().empty());

   // A missing router record is refused by the constructor, before there is a transaction to
   // queue.
   EXPECT_THROW(GetNeighboursTran(&router, bed.timer(), Qel::SharedPtr<router_type>()),
                Qel::SharedPtrException<router_type>);
}

TEST_F(ListsTest, AMissedChangeBringsAFetchAtALaterCheck)
{
   quiet_record();
   std::uint8_t const stored = record(2).change_count;
   arrive(p1, 2, {10, 3, 1, std::uint8_t(stored + 1), 0x90, 0x01});
   EXPECT_FALSE(record(2).get_pending) << "the next counter";
   // Changes between stored + 1 and stored + 3 never arrived, so applying this one is not enough
   // and the whole list must be fetched. The push itself is still answered.
   arrive(p1, 2, {10, 4, 1, std::uint8_t(stored + 3), 0x90, 0x01});
   EXPECT_TRUE(record(2).get_pending) << "a jump";
   EXPECT_EQ(last_sent(p1, 0x8A), (Bytes{0x8A, 4}));
   bed.run_for(1000);
   EXPECT_EQ(last_sent(p1, 11).size(), 2u);

   // Kept as it is: 0 after 255 counts as missed too.
   quiet_record();
   record(2).change_count = 255;
   arrive(p1, 2, {10, 5, 1, 0, 0x90, 0x01});
   EXPECT_TRUE(record(2).get_pending);
}

TEST_F(ListsTest, ACompleteListMakesAndTakesLinksAndRouterRecords)
{
   quiet_record();
   // The entries are this node, node 5, router 6 and address 0, which is skipped.
   arrive(p1, 2, {10, 1, 0, 1, 0x90, 0x01, 0x10, 0x05, 0x90, 0x06, 0x10, 0x00});
   EXPECT_TRUE(router.has_comms(3, "link added\",\"2\",\"5"));
   // The cost adds up along the way: 1000 to router 2 and 1000 from there to node 5.
   EXPECT_EQ(router.get_routes().at(5).cost, 2000u);
   EXPECT_EQ(router.get_routers().count(5), 0u) << "no router";
   EXPECT_EQ(router.get_routers().count(6), 1u);
   EXPECT_EQ(router.get_routes().count(0), 0u) << "0 names no node";
   // The four are 1-2, 1-3, 2-5 and 2-6. The entry for this node repeats 1-2 and adds nothing.
   EXPECT_EQ(router.get_links().size(), 4u) << "with ours to 2 and 3";

   // In a whole list, absence means loss: 5 and 6 are no longer named, so their links go, and the
   // route and the router record with them.
   arrive(p1, 2, {10, 2, 0, 2, 0x90, 0x01});
   EXPECT_TRUE(router.has_comms(3, "link lost\",\"2\",\"5"));
   EXPECT_TRUE(router.has_comms(3, "link lost\",\"2\",\"6"));
   EXPECT_EQ(router.get_routes().count(5), 0u);
   EXPECT_EQ(router.get_routers().count(6), 0u) << "a router without links";

   // Additions and removals.
   arrive(p1, 2, {10, 3, 1, 3, 0x10, 0x05});
   EXPECT_EQ(router.get_routes().count(5), 1u);
   arrive(p1, 2, {10, 4, 2, 4, 0x10, 0x05});
   EXPECT_EQ(router.get_routes().count(5), 0u);

   router.comms.clear();
   // This whole list has no entries, not even this node. Taken at its word it would remove all
   // links of router 2, so it is logged and ignored.
   arrive(p1, 2, {10, 5, 0, 5});
   EXPECT_EQ(router.comms, (std::vector<std::pair<std::uint32_t, std::string>>{
                              {2, "Neighbour list from neighbour router, 2, is incomplete"}}));
   EXPECT_EQ(router.get_routes().count(2), 1u) << "not acted upon";
}

TEST_F(ListsTest, TheAnswerToGetNeighboursListsConfirmedNeighbours)
{
   arrive(p1, 2, {11, 9});
   // The answer repeats number 9 and has no mode byte, since it is always the whole list.
   EXPECT_EQ(last_sent(p1, 0x8B), (Bytes{0x8B, 9, count(), 0x90, 0x02, 0x10, 0x03}));
}
