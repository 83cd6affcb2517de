// Opens arbitrary bytes as a TOA5 file and reads every cell; also runs the
// line walker and the line parser over them. Nothing may fail but the
// reader's own refusals, and everything must end within the waits.
#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOA5Indexer.h"
#include "fuzz/plotwell_reader_harness.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>


namespace
{
   void scan_lines(std::string const &path)
   {
      Plotwell::TFileStream stream(path);
      std::uint64_t const size = stream.Size();
      // one parser for both walks: it reads by position, and nothing writes the input
      Plotwell::TFileParser parser(path);
      for(std::uint8_t delimiter: {std::uint8_t(10), std::uint8_t(13)})
      {
         Plotwell::TLineWalker walker(stream, delimiter, 4096);
         std::vector<std::uint64_t> const starts = walker.LineStarts(1, 0, 1, 5000, size);
         std::int32_t line = 1;
         for(std::uint64_t start: starts)
         {
            if(start > size)
               std::abort();
            auto const parsed = Plotwell::ParseQuotedStampLine(parser, line++, start, 10);
            for(std::int32_t i = 0; i < parsed->Count(); ++i)
               if(start + parsed->Get(i) > size + 1)
                  std::abort();
         }
      }
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzharness::MemoryFile const input(data, size);
   if(!input.Ok())
      return 0;
   scan_lines(input.Path());
   fuzzharness::run_reader(new Plotwell::TTOA5File, input.Path());
   return 0;
}
