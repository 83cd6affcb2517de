// Growth of the string buffers, vectors of strings and the UTF-8 decoder.
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
   // Appending one character at a time should cost amortised constant time.
   void append_one_char(benchmark::State &state)
   {
      auto const count = static_cast<std::uint32_t>(state.range(0));
      for(auto _ : state)
      {
         Qel::StrAsc s;
         for(std::uint32_t i = 0; i < count; ++i)
            s.append_char('x');
         benchmark::DoNotOptimize(s.c_str());
      }
      state.SetComplexityN(state.range(0));
   }
   BENCHMARK(append_one_char)->RangeMultiplier(8)->Range(16, 1 << 20)->Complexity(benchmark::oN);

   // Short keys stay in the inline storage: no allocation at all.
   void short_key_copy(benchmark::State &state)
   {
      Qel::StrAsc const key("SettingName");
      for(auto _ : state)
      {
         Qel::StrAsc copy(key);
         benchmark::DoNotOptimize(copy.c_str());
      }
   }
   BENCHMARK(short_key_copy);

   // A growing vector of strings moves them when it reallocates: the heap
   // text of each is allocated once, by the push.
   void vector_of_strings(benchmark::State &state)
   {
      Qel::StrAsc const text("a setting value long enough to live on the heap");
      for(auto _ : state)
      {
         std::vector<Qel::StrAsc> values;
         for(std::int64_t i = 0; i < state.range(0); ++i)
            values.push_back(text);
         benchmark::DoNotOptimize(values.data());
      }
      state.SetComplexityN(state.range(0));
   }
   BENCHMARK(vector_of_strings)->RangeMultiplier(8)->Range(64, 1 << 16)->Complexity(benchmark::oN);

   void decode_utf8(benchmark::State &state)
   {
      Qel::StrAsc text;
      for(int i = 0; i < state.range(0); ++i)
         text.append("Gr\xc3\xbc\xc3\x9f" "e ");
      for(auto _ : state)
      {
         Qel::StrUni wide;
         wide.append_utf8(text);
         benchmark::DoNotOptimize(wide.c_str());
      }
      state.SetBytesProcessed(state.iterations() * std::int64_t(text.length()));
   }
   BENCHMARK(decode_utf8)->Arg(1000)->Arg(100000);
}
