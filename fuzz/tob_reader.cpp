// Opens arbitrary bytes with the binary reader (TOB1, TOB2 or TOB3 as the
// file says), waits for its frame walk and reads every record; nothing may
// fail but the reader's own refusals, and the walk must end within the wait.
#include "plotwell/datafiles/TDFTFile.h"
#include "fuzz/plotwell_reader_harness.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzharness::MemoryFile const input(data, size);
   if(!input.Ok())
      return 0;
   auto *file = new Plotwell::TDFTFile;
   file->SetFirstRecordsWait(2000);
   fuzzharness::load_and_read(file, input.Path());
   return 0;
}
