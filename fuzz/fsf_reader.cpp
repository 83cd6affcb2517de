// Opens arbitrary bytes as a final-storage file: the first byte names the
// shown array (255: all arrays), the next the time-stamp method and its
// column references; then every cell, stamp and line is read. Nothing may
// fail, hang or read out of bounds.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/TFSFFile.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 2)
      return 0;
   auto *file = new Plotwell::TFSFFile;
   std::uint8_t const id = data[0];
   std::uint8_t const options = data[1];
   if(id == 255)
   {
      file->SetArrayID(Plotwell::TArrayFile::AllArraysID);
      file->SetAllArrays(true);
   }
   else
      file->SetArrayID(id);
   // Column references from -1 to 2, each two bits.
   file->SetYearColumn((options >> 2 & 3) - 1);
   file->SetDayColumn((options >> 4 & 3) - 1);
   file->SetTimeColumn((options >> 6 & 1) + (options >> 6 & 2 ? -1 : 0));
   file->SetSecondColumn(options & 1);
   file->SetFixedYear(options & 0x80 ? 10000 : 2004);
   file->SetFixedDay(options);
   file->SetDateTimeMethod(static_cast<Plotwell::TDateTimeMethod>(options % 3));
   fuzzharness::MemoryFile const input(data + 2, size - 2);
   if(input.Ok())
      fuzzharness::run_reader(file, input.Path());
   else
      file->Release();
   return 0;
}
