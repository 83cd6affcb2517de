/*
 * Takes one list of links through additions, a turn from static to dynamic, removals and a clear,
 * checking the lookups after each stage. A link is the same link whichever address is named first,
 * and results come in arrival order. Each step builds on the list the previous one left, so the
 * steps cannot be reordered.
 */
#include "messaging/zvrouter/NetworkTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ivra::ZvRouter::NetworkTrackerHelpers::link_list_type;
using Ivra::ZvRouter::NetworkTrackerHelpers::link_type;

namespace
{
   link_type link(std::uint16_t a, std::uint16_t b, bool is_static, std::uint32_t time = 10)
   {
      link_type rtn;
      rtn.address1 = a;
      rtn.address2 = b;
      rtn.resp_time_msec = time;
      rtn.is_static = is_static;
      return rtn;
   }

   // Puts order, direction and kind into one string: a static link from 3 to 1 reads "3-1s ", a
   // dynamic one "3-1 ".
   std::string text_of(std::vector<link_type> const &links)
   {
      std::string rtn;
      for(auto const &l: links)
         rtn += std::to_string(l.address1) + "-" + std::to_string(l.address2) + (l.is_static ? "s " : " ");
      return rtn;
   }
}

// The index answers as a walk of the list in arrival order would, whichever
// way round a link is named, through additions, turns and removals.
TEST(TrackerLinks, TheIndexAgreesWithTheList)
{
   link_list_type links;
   links.add(link(1, 2, false));
   links.add(link(3, 1, true));
   links.add(link(4, 5, true));
   links.add(link(2, 1, true, 99));  // already there the other way round
   EXPECT_EQ(links.all().size(), 3u);
   ASSERT_NE(links.find(2, 1), nullptr);
   // The second arrival of the pair is dropped whole: its 99 does not replace the 10.
   EXPECT_EQ(links.find(2, 1)->resp_time_msec, 10u);
   EXPECT_EQ(links.find(1, 4), nullptr);
   EXPECT_EQ(text_of(links.touching(1)), "1-2 3-1s ");
   EXPECT_EQ(text_of(links.static_touching_either(1, 5)), "3-1s 4-5s ");
   // A link that touches both addresses is listed once.
   EXPECT_EQ(text_of(links.static_touching_either(3, 1)), "3-1s ");
   EXPECT_TRUE(links.reached(2));
   // Address 3 has only a static link so far, and only a dynamic one makes an address reached.
   EXPECT_FALSE(links.reached(3));

   links.set_dynamic(1, 3, 42);
   EXPECT_TRUE(links.reached(3));
   EXPECT_EQ(links.find(3, 1)->resp_time_msec, 42u);
   EXPECT_EQ(text_of(links.static_touching_either(1, 5)), "4-5s ");
   EXPECT_EQ(text_of(links.touching(1)), "1-2 3-1 ") << "a turn keeps the arrival order";

   links.erase(2, 1);
   EXPECT_FALSE(links.reached(2));
   EXPECT_FALSE(links.touches(2));
   ASSERT_NE(links.first_touching(1), nullptr);
   EXPECT_EQ(links.first_touching(1)->address1, 3u);
   links.erase(9, 9);  // not there: nothing happens
   EXPECT_EQ(links.all().size(), 2u);

   links.add(link(1, 2, true));
   EXPECT_EQ(text_of(links.touching(1)), "3-1 1-2s ") << "a link that comes again comes last";
   links.clear();
   EXPECT_TRUE(links.empty());
   EXPECT_FALSE(links.touches(1));
   EXPECT_FALSE(links.reached(3));
   EXPECT_EQ(links.first_touching(1), nullptr);
}
