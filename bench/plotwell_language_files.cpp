// Plotwell's texts: every caption of every form and every message is looked
// up, so a lookup must cost the same in a big language as in a small one;
// and the scan of the language folders reads each file's header only, so a
// big file costs no more to list than a small one.
#include "plotwell/runtime/TStringLoader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace
{
   std::string const &scratch()
   {
      static std::string const *rtn = [] {
         char pattern[] = "/tmp/bench-plotwell-language-XXXXXX";
         if(::mkdtemp(pattern) == nullptr)
            std::abort();
         ::setenv("XDG_CONFIG_HOME", pattern, 1);
         return new std::string(pattern);
      }();
      return *rtn;
   }

   // A language file of groups of 100 entries each.
   std::string write_language_file(std::int64_t entries)
   {
      std::string const path = scratch() + "/lang" + std::to_string(entries) + ".STR";
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << "<stringfile product='Plotwell' version='4.2' languageid='1031' CharSet='1'>\n";
      for(std::int64_t i = 0; i < entries; ++i)
      {
         if(i % 100 == 0)
            out << (i > 0 ? "</group>\n" : "") << "<group name='TForm" << i / 100 << "'>\n";
         out << "<string name='Label" << i % 100 << ".Caption'><english>Caption " << i << "</english><translated>Titel " << i
             << "</translated><context/></string>\n";
      }
      out << (entries > 0 ? "</group>\n" : "") << "</stringfile>\n";
      return path;
   }

   void get_str(benchmark::State &state)
   {
      Plotwell::TStringLoader *loader = Plotwell::TStringLoader::Create();
      loader->loadAppStrings(write_language_file(state.range(0)));
      std::string const form = "TForm" + std::to_string(state.range(0) / 200);
      for(auto _ : state)
      {
         benchmark::DoNotOptimize(Plotwell::getStr("label42.caption", form, "Caption"));
      }
      loader->Free();
   }
   BENCHMARK(get_str)->RangeMultiplier(10)->Range(100, 100000);

   void header_scan(benchmark::State &state)
   {
      Plotwell::TStringLoader *loader = Plotwell::TStringLoader::Create();
      std::string const path = write_language_file(state.range(0));
      for(auto _ : state)
      {
         std::string product, version;
         std::int32_t id = 0;
         benchmark::DoNotOptimize(loader->readHeader(path, product, id, version));
      }
      loader->Free();
   }
   BENCHMARK(header_scan)->RangeMultiplier(10)->Range(100, 100000);

   // The reading the header scan spares.
   void read_strings(benchmark::State &state)
   {
      Plotwell::TStringLoader *loader = Plotwell::TStringLoader::Create();
      std::string const path = write_language_file(state.range(0));
      for(auto _ : state)
      {
         std::string product, version;
         std::int32_t id = 0;
         Plotwell::TTransGroups groups;
         benchmark::DoNotOptimize(loader->readStrings(path, product, groups, id, version));
      }
      loader->Free();
   }
   BENCHMARK(read_strings)->RangeMultiplier(10)->Range(100, 100000);
}
