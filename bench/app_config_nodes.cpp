// ZarvelGraph's per-node settings for a server with many networks of many
// nodes (as many networks as nodes in each): every node of every network is
// locked at a position and read back, as the view does for the nodes it
// shows. The goal is linear time, which the fitted complexity shows as O(N).
#include "zarvelgraph/app/logic/AppConfig.h"

#include "testsupport/ConfigHome.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
   void lock_and_read_every_node(benchmark::State &state)
   {
      auto const count = static_cast<std::uint32_t>(state.range(0));
      auto const per_network = static_cast<std::uint32_t>(std::sqrt(double(count)));
      std::vector<Qel::StrAsc> names;
      for(std::uint32_t i = 0; i * per_network < count; ++i)
         names.push_back(("Network " + std::to_string(i)).c_str());
      testsupport::ScopedConfigHome home;
      Qel::SharedPtr<Qel::Win32::RegistryManager> registry(new Qel::Win32::RegistryManager("ZarvelGraph", "2.06"));
      Qel::SharedPtr<Qel::LoginManager> logins(new Qel::LoginManager("Tidewell", "4.2"));
      for(auto _: state)
      {
         state.PauseTiming();
         auto config = std::make_unique<ZarvelGraph::AppConfig>(registry, logins);
         state.ResumeTiming();
         for(std::uint32_t i = 0; i < count; ++i)
         {
            config->router_selection = names[i / per_network];
            auto const address = static_cast<std::uint16_t>(i % per_network + 1);
            config->set_node_bool(true, address, "is-locked");
            config->set_node_double(double(i), address, "locked-x");
         }
         double sum = 0;
         for(std::uint32_t i = 0; i < count; ++i)
         {
            config->router_selection = names[i / per_network];
            auto const address = static_cast<std::uint16_t>(i % per_network + 1);
            bool locked = false;
            double x = 0;
            config->get_node_bool(locked, address, "is-locked");
            config->get_node_double(x, address, "locked-x");
            sum += locked ? x : 0;
         }
         benchmark::DoNotOptimize(sum);
         state.PauseTiming();
         config->save_needed = false;
         config.reset();
         state.ResumeTiming();
      }
      state.SetComplexityN(state.range(0));
   }
}

// Several rounds of each size: a single one of the largest pays mostly for the
// kernel's first touch of its pages.
BENCHMARK(lock_and_read_every_node)
   ->RangeMultiplier(4)
   ->Range(1024, 65536)
   ->MinTime(2.0)
   ->Complexity()
   ->Unit(benchmark::kMillisecond);
