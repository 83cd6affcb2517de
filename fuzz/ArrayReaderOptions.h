#ifndef FUZZ_ARRAYREADEROPTIONS_H
#define FUZZ_ARRAYREADEROPTIONS_H

// What the fuzz targets of the text array readers take from the input's
// first two bytes: the shown array (255: all arrays), then the time-stamp
// method and its column references.
#include "fuzz/plotwell_reader_harness.h"
#include "plotwell/datafiles/TArrayFile.h"

#include <cstdint>

namespace fuzzharness
{
   inline void apply_array_options(Plotwell::TArrayFile &file, std::uint8_t id, std::uint8_t options)
   {
      if(id == 255)
      {
         file.SetArrayID(Plotwell::TArrayFile::AllArraysID);
         file.SetAllArrays(true);
      }
      else
         file.SetArrayID(id);
      // Column references from -1 to 2, each two bits.
      file.SetYearColumn((options >> 2 & 3) - 1);
      file.SetDayColumn((options >> 4 & 3) - 1);
      file.SetTimeColumn((options >> 6 & 1) + (options >> 6 & 2 ? -1 : 0));
      file.SetSecondColumn(options & 1);
      file.SetFixedYear(options & 0x80 ? 10000 : 2004);
      file.SetFixedDay(options);
      file.SetDateTimeMethod(static_cast<Plotwell::TDateTimeMethod>(options % 3));
   }

   // One input through a new reader of type File: the options, then the rest as its file.
   template <class File>
   int run_array_reader(std::uint8_t const *data, std::size_t size)
   {
      if(size < 2)
         return 0;
      auto *file = new File;
      apply_array_options(*file, data[0], data[1]);
      MemoryFile const input(data + 2, size - 2);
      if(input.Ok())
         run_reader(file, input.Path());
      else
         file->Release();
      return 0;
   }
}

#endif
