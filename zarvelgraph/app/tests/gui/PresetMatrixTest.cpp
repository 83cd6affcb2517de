// ZarvelGraph on the networks users run, by tdwlsim's presets: it logs on,
// lists every node and link of the preset and draws a box for each node,
// follows a network that changes, and tells a server that goes quiet.
#include "zarvelgraph/app/tests/gui/AppFixture.h"
#include "zarvelgraph/app/MyStatusBar.h"

#include "testsupport/LogonTimerScope.h"
#include "tools/tdwlsim/Presets.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>

using namespace app_tests;

namespace
{
   struct PresetCase
   {
      char const *preset;
      bool changes;   // a timed change is to be seen
   };

   void PrintTo(PresetCase const &c, std::ostream *out)
   {
      *out << c.preset;
   }

   // The small presets: the large sizes belong to the benchmarks.
   PresetCase const Presets[] = {
      {"nodes-10", false},
      {"nodes-100", false},
      {"islands", false},
      {"churn", true},
   };

   class PresetMatrix: public AppFixture, public ::testing::WithParamInterface<PresetCase>
   {
   protected:
      std::set<std::uint16_t> model_nodes() const
      {
         std::set<std::uint16_t> rtn;
         for(auto const &node: canvas->get_model().get_nodes())
            rtn.insert(node.address());
         return rtn;
      }
   };
}

TEST_P(PresetMatrix, ListsAndDrawsEveryNodeAndLink)
{
   PresetCase const &c = GetParam();
   tdwlsim::Scenario const scenario = tdwlsim::preset_scenario(c.preset);
   auto const &router = scenario.routers.at(0);
   std::set<std::uint16_t> expected{router.address};
   for(auto const &node: router.nodes)
      expected.insert(node.address);
   std::size_t const links = router.links.size();
   start_server(scenario);
   open_frame();
   ASSERT_TRUE(pump_until([&] { return model_nodes() == expected; }, std::chrono::seconds(60)))
      << model_nodes().size() << " of " << expected.size() << " nodes";
   ASSERT_TRUE(pump_until([&] { return canvas->get_model().get_links().size() == links; }, std::chrono::seconds(60)))
      << canvas->get_model().get_links().size() << " of " << links << " links";
   EXPECT_EQ(frame->get_status_bar()->get_state(), MyStatusBar::state_connected) << "logged on";
   ASSERT_TRUE(laid_out_with(expected.size(), links));
   canvas->Refresh();
   canvas->Update();
   testsupport::pump_wx();
   // Every node's box, drawn.
   std::set<std::uint16_t> drawn;
   for(auto const &shape: canvas->get_shapes())
      if(auto *const node = dynamic_cast<MyNode *>(shape.get_rep()); node != nullptr)
      {
         EXPECT_FALSE(node->get_screen_rect().IsEmpty()) << node->get_address();
         drawn.insert(node->get_address());
      }
   EXPECT_EQ(drawn, expected);
   EXPECT_EQ(count_links(), links);

   if(c.changes)
   {
      std::set<std::uint16_t> const before = model_nodes();
      std::size_t const links_before = canvas->get_model().get_links().size();
      EXPECT_TRUE(pump_until([&] {
         return model_nodes() != before || canvas->get_model().get_links().size() != links_before;
      }, std::chrono::seconds(60))) << "a timed change seen";
   }
}

INSTANTIATE_TEST_SUITE_P(SmallPresets, PresetMatrix, ::testing::ValuesIn(Presets),
   [](::testing::TestParamInfo<PresetCase> const &info) {
      std::string name = info.param.preset;
      for(char &ch: name)
         if(ch == '-')
            ch = '_';
      return name;
   });

// The quiet preset answers the logon and then nothing: by the request's
// time-out the bar turns red and the log says why.
TEST_F(AppFixture, OnTheQuietPresetTheBarTurnsRedWithALogLine)
{
   testsupport::HandLogonTimer hand;
   services().timer = hand.timer;
   start_server(tdwlsim::preset_scenario("quiet"));
   open_frame();
   hand.advance(10);
   hand.advance(50);
   ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_connecting; }));
   hand.advance(Ivra::ClientBase::logon_timeout);
   ASSERT_TRUE(pump_until([&] { return frame->get_status_bar()->get_state() == MyStatusBar::state_disconnected; }));
   EXPECT_EQ(times_logged("Logon to localhost:" + std::to_string(port) +
                " failed: no connection, or the server did not answer the logon; trying again in 30 seconds"),
      1u);
}
