// Detects the type of arbitrary file contents and compares them, as an
// existing file's header, with expected headers of every format; and the
// other way round.
#include "core/DataFileHeader.h"
#include "core/DataFileHeaderCompare.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace
{
   // The sample headers describe one table with a single value column T. The TOA5 one has four
   // lines, and the TOB1 one below adds a fifth for the data types.
   std::string const toa5 =
      "\"TOA5\",\"stn\",\"CR1000\",\"1\",\"os\",\"prog\",\"1\",\"tbl\"\r\n"
      "\"TIMESTAMP\",\"RECORD\",\"T\"\r\n\"TS\",\"RN\",\"C\"\r\n\"\",\"\",\"Avg\"\r\n";
   std::string const tob1 = "\"TOB1\",\"stn\",\"CR1000\",\"1\",\"os\",\"prog\",\"1\",\"tbl\"\r\n"
      "\"TIMESTAMP\",\"RECORD\",\"T\"\r\n\"TS\",\"RN\",\"C\"\r\n\"\",\"\",\"Avg\"\r\n\"ULONG\",\"ULONG\",\"IEEE4\"\r\n";
   std::string const toaci1 = "\"TOACI1\",\"stn\",\"tbl\"\r\n\"TMSTAMP\",\"RECNBR\",\"T\"\r\n";
   std::string const xml =
      "<head><environment><station-name>s</station-name><table-name>t</table-name><model>m</model>"
      "</environment><fields><field name=\"T\" type=\"xsd:float\" units=\"C\"/></fields></head>";

   // The static local runs its initialiser once, so every input reuses the same temporary path and
   // only its contents change. mkstemp writes the final name into the array, which therefore has
   // to be a writable buffer and not a literal.
   std::string const &file_name()
   {
      static std::string const rtn = [] {
         char pattern[] = "/tmp/fuzz-datafile-XXXXXX";
         int const fd = ::mkstemp(pattern);
         if(fd < 0)
            std::abort();
         ::close(fd);
         return std::string(pattern);
      }();
      return rtn;
   }

   typedef int (*check_type)(FILE *, char const *, std::uint32_t, Qel::StrAsc *);

   // The stream only reads, so the const_cast never leads to a write to the caller's bytes. Any
   // result outside the four accepted codes aborts.
   void compare(check_type check, char const *file_bytes, std::size_t file_len, std::string const &expected)
   {
      FILE *in = fmemopen(const_cast<char *>(file_bytes), file_len, "rb");
      if(in == nullptr)
         return;
      Qel::StrAsc message;
      int const result = check(in, expected.data(), static_cast<std::uint32_t>(expected.size()), &message);
      std::fclose(in);
      if(result != 1 && result != 2 && result != 3 && result != -3)
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::string input(reinterpret_cast<char const *>(data), size);
   {
      // The inner block closes the stream, so the bytes are flushed before the detector opens the
      // file by name.
      std::ofstream out(file_name(), std::ios::binary | std::ios::trunc);
      out << input;
   }
   // Starting at -1 makes a detection that leaves the position unset fail the range test below.
   std::int64_t end_pos = -1;
   int const type = Qel::detect_data_file_type(file_name().c_str(), &end_pos);
   if(type < 0 || type > 9 || end_pos < 0 || end_pos > static_cast<std::int64_t>(size))
      std::abort();
   // The detected type reaches a comparison; any other gives the type text.
   for(int expected: { type, (type + 1) % 10 })
   {
      Qel::StrAsc message;
      // Types other than 1, 3 and 6 take the TOA5 text, so a detected 3 compares with the TOB1
      // header first and the TOA5 one next.
      std::string const &header = expected == 1 ? toaci1 : expected == 3 ? tob1 : expected == 6 ? xml : toa5;
      Qel::check_data_file_header(
         file_name().c_str(), expected, header.data(), static_cast<std::uint32_t>(header.size()), nullptr, &message);
   }
   // An empty input has by now been through the file-based checks; only the in-memory ones need at
   // least one byte.
   if(size == 0)
      return 0;
   compare(Qel::check_toa5_header, input.data(), size, toa5);
   compare(Qel::check_tob1_header, input.data(), size, tob1);
   compare(Qel::check_toaci1_header, input.data(), size, toaci1);
   compare(Qel::check_xml_header, input.data(), size, xml);
   // Here the roles swap: a well-formed header is the file and the input is the expected text.
   compare(Qel::check_toa5_header, toa5.data(), toa5.size(), input);
   compare(Qel::check_tob1_header, tob1.data(), tob1.size(), input);
   compare(Qel::check_xml_header, xml.data(), xml.size(), input);
   input.push_back(0);
   Qel::looks_like_timestamp(input.c_str());
   return 0;
}
