// Opens arbitrary bytes as a TOACI1 file and reads every cell; nothing may
// fail but the reader's own refusals, and everything ends within the waits.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/TTOACI1File.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzharness::MemoryFile const input(data, size);
   if(input.Ok())
      fuzzharness::run_reader(new Plotwell::TTOACI1File, input.Path());
   return 0;
}
