// Opens arbitrary bytes as a printable-ASCII array file: the first byte names the
// shown array (255: all arrays), the next the time-stamp method and its
// column references; then every cell, stamp and line is read. Nothing may
// fail, hang or read out of bounds.
#include "fuzz/ArrayReaderOptions.h"
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/TPAFile.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 2)
      return 0;
   auto *file = new Plotwell::TPAFile;
   fuzzharness::apply_array_options(*file, data[0], data[1]);
   fuzzharness::MemoryFile const input(data + 2, size - 2);
   if(input.Ok())
      fuzzharness::run_reader(file, input.Path());
   else
      file->Release();
   return 0;
}
