// Forwarding through one router between two in-memory ports by a static
// route, one message at a time and 1,000 queued at once, against the same
// messages copied through a std::deque. Goal: at least 1,000,000 forwarded
// messages a second.
#include "tools/zarvelnet/HookRouter.h"
#include "tools/zarvelnet/InMemoryPort.h"
#include "tools/zarvelnet/TestBed.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

namespace
{
   // Messages per timed pass; both depths registered below divide it evenly.
   std::size_t constexpr batch = 1000;
   std::uint32_t constexpr body_len = 64;

   using Clock = std::chrono::steady_clock;

   void forward(benchmark::State &state)
   {
      auto const depth = static_cast<std::size_t>(state.range(0));
      zarvelnet::TestBed bed;
      zarvelnet::HookRouter router{bed.timer(), 1};
      zarvelnet::InMemoryPort in{bed.wire, router, "in"};
      zarvelnet::InMemoryPort out{bed.wire, router, "out"};
      // The check after the loop needs only out.sent_count, not the messages themselves.
      out.keep_sent = false;
      router.set_own_address(1);
      router.add_static_route(2, &out, 2);

      std::vector<Qel::SharedPtr<Qel::Zarvel::Message>> messages;
      // Sized in full before the messages are given pointers into it, and never resized, so those
      // pointers stay valid while the loop runs.
      std::vector<std::array<unsigned char, body_len>> bodies(batch);
      for(std::size_t i = 0; i < batch; ++i)
      {
         // The cast wraps at 256, so message 300 is filled with 44; byte 0 is then 0x99 in each
         // body.
         bodies[i].fill(static_cast<unsigned char>(i));
         bodies[i][0] = 0x99;
         messages.emplace_back(new Qel::Zarvel::Message(bodies[i].data(), body_len, 0, true));
         messages.back()->set_source(3);
         // Destination 2 matches the static route through out and differs from the router's own
         // address, 1.
         messages.back()->set_destination(2);
      }

      std::deque<std::array<unsigned char, body_len>> queue;
      std::array<unsigned char, body_len> sink{};
      double router_seconds = 0, deque_seconds = 0;
      std::int64_t forwarded = 0;
      for(auto _ : state)
      {
         auto const t0 = Clock::now();
         // Depth 1 settles the bed 1,000 times a pass, depth 1000 once after everything is queued.
         // That work is inside the timed span.
         for(std::size_t i = 0; i < batch; i += depth)
         {
            for(std::size_t j = i; j < i + depth && j < batch; ++j)
               router.on_port_message(&in, messages[j]);
            bed.settle();
         }
         auto const t1 = Clock::now();
         for(std::size_t i = 0; i < batch; i += depth)
         {
            for(std::size_t j = i; j < i + depth && j < batch; ++j)
            {
               // The new element is zeroed before the copy, so the deque's time includes that
               // fill.
               queue.emplace_back();
               std::memcpy(queue.back().data(), bodies[j].data(), body_len);
            }
            while(!queue.empty())
            {
               std::memcpy(sink.data(), queue.front().data(), body_len);
               queue.pop_front();
               // Keeps the compiler from dropping copies whose result is not otherwise read.
               benchmark::DoNotOptimize(sink);
            }
         }
         auto const t2 = Clock::now();
         router_seconds += std::chrono::duration<double>(t1 - t0).count();
         deque_seconds += std::chrono::duration<double>(t2 - t1).count();
         forwarded += batch;
      }
      // Both totals run over all iterations, since out outlives the loop.
      if(out.sent_count != std::size_t(forwarded))
         state.SkipWithError("messages went missing");
      double const router_rate = double(forwarded) / router_seconds;
      double const deque_rate = double(forwarded) / deque_seconds;
      state.counters["router_msgs_per_s"] = router_rate;
      state.counters["deque_msgs_per_s"] = deque_rate;
      // Above 1 the deque is faster: 8 million against 2 million gives 4.
      state.counters["deque_to_router"] = deque_rate / router_rate;
      state.counters["goal_met"] = router_rate >= 1000000.0 ? 1 : 0;
   }
   // The time the library reports per iteration covers both passes together; the counters separate
   // them.
   BENCHMARK(forward)->ArgName("depth")->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);
}
