// The socket thread's frame reading as its reads come: 64 KiB at a time,
// of many small frames or one large one. Time per byte stays flat with the
// frame's size (a large frame is not copied over again per read).
#include "plotwell/runtime/TQelFrameReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
   std::vector<std::uint8_t> Stream(std::size_t frames, std::size_t body)
   {
      std::vector<std::uint8_t> stream;
      stream.reserve(frames * (body + 12));
      for(std::size_t i = 0; i < frames; ++i)
      {
         std::uint32_t const length = static_cast<std::uint32_t>(body + 8);
         for(std::uint32_t value: {length, 1u, 1510u})
            for(int shift = 24; shift >= 0; shift -= 8)
               stream.push_back(static_cast<std::uint8_t>(value >> shift));
         stream.insert(stream.end(), body, static_cast<std::uint8_t>(i));
      }
      return stream;
   }

   void Read(benchmark::State &state, std::size_t frames, std::size_t body)
   {
      std::vector<std::uint8_t> const stream = Stream(frames, body);
      constexpr std::size_t read_size = 64 * 1024;
      for(auto _: state)
      {
         Plotwell::TQelFrameReader reader;
         std::size_t taken = 0;
         for(std::size_t at = 0; at < stream.size(); at += read_size)
         {
            reader.Feed(stream.data() + at, std::min(read_size, stream.size() - at));
            Plotwell::TQelMsg *msg = nullptr;
            while(reader.Next(msg) == Plotwell::TQelFrameReader::frMessage)
            {
               ++taken;
               msg->release();
            }
         }
         benchmark::DoNotOptimize(taken);
      }
      state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
   }

   void SmallFrames(benchmark::State &state) { Read(state, 100000, 20); }
   void OneLargeFrame(benchmark::State &state) { Read(state, 1, static_cast<std::size_t>(state.range(0)) << 20); }
}

BENCHMARK(SmallFrames);
BENCHMARK(OneLargeFrame)->Arg(1)->Arg(4)->Arg(15);
