// Reads every record of arbitrary bytes through both forms of the CSV reader
// and checks that they agree.
#include "core/CsvRec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0)
      return 0;
   std::string text(reinterpret_cast<char const *>(data), size);
   std::istringstream in(text);
   FILE *f = fmemopen(text.data(), size, "rb");
   if(f == nullptr)
      return 0;
   Qel::CsvRec from_stream, from_file;
   for(int records = 0; records <= static_cast<int>(size); ++records)
   {
      from_stream.read(in);
      from_file.read(f);
      if(from_stream.size() == 0 || from_stream.size() != from_file.size())
         std::abort();
      for(std::size_t i = 0; i < from_stream.size(); ++i)
      {
         if(from_stream[i].length() != from_file[i].length())
            std::abort();
      }
      if(!in)
         break;
   }
   std::fclose(f);
   return 0;
}
