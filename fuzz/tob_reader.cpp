// Opens arbitrary bytes with the binary reader (TOB1, TOB2 or TOB3 as the
// file says), waits for its frame walk and reads every record; nothing may
// fail but the reader's own refusals, and the walk must end within the wait.
// Column passes from the first, the middle and the last record on (some
// hundreds of them), a whole block and a few records at a time, give each
// cell's value.
#include "plotwell/datafiles/TDFTFile.h"
#include "fuzz/plotwell_reader_harness.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzharness::MemoryFile const input(data, size);
   if(!input.Ok())
      return 0;
   auto *file = new Plotwell::TDFTFile;
   file->SetFirstRecordsWait(2000);
   fuzzharness::load_and_read(file, input.Path(), [](Plotwell::TViewFile &view) {
      auto &binary = static_cast<Plotwell::TDFTFile &>(view);
      std::uint32_t const rows = binary.GetTotalLines();
      auto const columns = static_cast<std::int32_t>(std::min<std::uint32_t>(binary.GetMaxColumns(), 40));
      for(std::size_t block: {std::size_t(1) << 20, std::size_t(64)})
      {
         binary.SetPassBlockBytes(block);
         for(std::int32_t column = 1; column <= columns; ++column)
            for(std::uint32_t first: {1u, rows / 2, rows})
               fuzzharness::check_pass(binary, first, std::min(rows, first + 300), column);
      }
   });
   return 0;
}
