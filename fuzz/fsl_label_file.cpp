// Reads arbitrary bytes as an FSL label file: the block of the array the
// first byte names, and the same file as the label file of a small
// final-storage file showing that array, whose cells and stamps are then
// read. Nothing may fail, hang or read out of bounds.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/FSLLabelFile.h"
#include "plotwell/datafiles/TFSFFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 1)
      return 0;
   std::uint8_t const id = data[0];
   std::string_view const text(reinterpret_cast<char const *>(data + 1), size - 1);
   Plotwell::TFSLLabels const labels = Plotwell::ParseFSLLabels(text, id);
   if(labels.Found && (!labels.HeaderOk || labels.Block.ArrayID != id))
      std::abort();
   if(labels.Found)
      Plotwell::FSLIntervalNanoseconds(labels.Block.Interval, labels.Block.Units);

   // Two records of the array: year, day, hhmm, seconds, and a text run.
   std::uint8_t const records[] = {0xFC, id, 0x07, 0xD4, 0x00, 0x2D, 0x04, 0xCE, 0x00, 0x1E, 0x7D, 0x00, 'A', 0xFF,
      0xFC, id, 0x07, 0xD4, 0x00, 0x2E, 0x09, 0x60, 0x00, 0x00, 0x20, 0x0C};
   fuzzharness::MemoryFile const label_file(data + 1, size - 1);
   fuzzharness::MemoryFile const data_file(records, sizeof records);
   auto *file = new Plotwell::TFSFFile;
   file->SetArrayID(id);
   if(label_file.Ok() && data_file.Ok())
   {
      file->SetFSLFilename(label_file.Path());
      fuzzharness::run_reader(file, data_file.Path());
   }
   else
      file->Release();
   return 0;
}
