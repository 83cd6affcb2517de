// Opens arbitrary bytes as a delimited file under options taken from the
// first bytes (delimiter, header lines, names line, time format) and reads
// every cell and name; quoted fields, a byte-order mark and names beyond
// ASCII included. Nothing may fail but the reader's own refusals.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/TCSVFile.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 4)
      return 0;
   static char const *const formats[] = {"", "yyyy-mm-dd hh:nn:ss", "mm/dd/yyyy hh:nn:ss", "hh:nn:ss yyyy-mm-dd",
      "dd.mm.yyyy", "hh:nn", "yy/m/d h:n:s.zzz", "dd/mm/yy hh:nn:ss"};
   auto *file = new Plotwell::TCSVFile;
   file->SetFileDelimiter(static_cast<char>(data[0]));
   file->SetNumberOfHeaderLines(data[1] % 5);
   file->SetHeaderLine(1 + data[2] % 4);
   file->SetTimeString(formats[data[3] % (sizeof formats / sizeof formats[0])]);
   fuzzharness::MemoryFile const input(data + 4, size - 4);
   if(input.Ok())
      fuzzharness::run_reader(file, input.Path());
   else
      file->Release();
   return 0;
}
