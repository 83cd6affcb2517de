// Opens arbitrary bytes as a final-storage file: the first byte names the
// shown array (255: all arrays), the next the time-stamp method and its
// column references; then every cell, stamp and line is read. Nothing may
// fail, hang or read out of bounds.
#include "fuzz/ArrayReaderOptions.h"
#include "plotwell/datafiles/TFSFFile.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   return fuzzharness::run_array_reader<Plotwell::TFSFFile>(data, size);
}
