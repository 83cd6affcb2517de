// Opens arbitrary bytes as a TOA5 file and reads every cell; also runs the
// line walker and the line parser over them. Nothing may fail but the
// reader's own refusals, and everything must end within the waits. The
// bytes also make a table of cells of any byte but the comma, the quote and
// the line ends, written as a TOA5 file: every row must read back, each
// cell as its bytes (UTF-8 as it is, other bytes as code page 1252), NUL
// bytes too. (The line count ends a line at a NUL, as in every text file:
// what follows it may count as a line of its own, without a stamp.)
#include "plotwell/datafiles/TFileParser.h"
#include "plotwell/datafiles/TLineWalker.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOA5Indexer.h"
#include "plotwell/runtime/TextEncoding.h"
#include "fuzz/plotwell_reader_harness.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
   void scan_lines(std::string const &path)
   {
      Plotwell::TFileStream stream(path);
      std::uint64_t const size = stream.Size();
      // one parser for both walks: it reads by position, and nothing writes the input
      Plotwell::TFileParser parser(path);
      for(std::uint8_t delimiter: {std::uint8_t(10), std::uint8_t(13)})
      {
         Plotwell::TLineWalker walker(stream, delimiter, 4096);
         std::vector<std::uint64_t> const starts = walker.LineStarts(1, 0, 1, 5000, size);
         std::int32_t line = 1;
         for(std::uint64_t start: starts)
         {
            if(start > size)
               std::abort();
            auto const parsed = Plotwell::ParseQuotedStampLine(parser, line++, start, 10);
            for(std::int32_t i = 0; i < parsed->Count(); ++i)
               if(start + parsed->Get(i) > size + 1)
                  std::abort();
         }
      }
   }
}

namespace
{
   struct Bytes
   {
      std::uint8_t const *data;
      std::size_t size, at = 0;
      std::uint8_t next() { return at < size ? data[at++] : 0; }
      // A cell: any byte but those that shape the file.
      std::string cell()
      {
         std::size_t const length = next() % 12;
         std::string out;
         for(std::size_t i = 0; i < length && at < size; ++i)
         {
            char const c = static_cast<char>(next());
            out.push_back(c == ',' || c == '"' || c == '\r' || c == '\n' ? '_' : c);
         }
         return out;
      }
   };

   std::string stamp_of(std::size_t row)
   {
      std::string const minutes = std::to_string(row);
      return "2024-01-01 00:" + std::string(2 - minutes.size(), '0') + minutes + ":00";
   }

   void read_back(std::uint8_t const *data, std::size_t size)
   {
      Bytes in{data, size};
      std::size_t const columns = 1 + in.next() % 6;
      std::size_t const rows = 1 + in.next() % 10;
      std::string text = "\"TOA5\",\"S\",\"L\",\"1\",\"O\",\"P\",\"C\",\"T\"\r\n\"TIMESTAMP\"";
      for(std::size_t c = 1; c <= columns; ++c)
         text += ",\"C" + std::to_string(c) + "\"";
      text += "\r\n\"TS\"" + std::string(columns * 3, ' ') + "\r\n\"\"\r\n";
      std::vector<std::vector<std::string>> cells(rows, std::vector<std::string>(columns));
      for(std::size_t r = 0; r < rows; ++r)
      {
         text += "\"" + stamp_of(r) + "\"";
         for(std::size_t c = 0; c < columns; ++c)
            text += "," + (cells[r][c] = in.cell());
         text += "\r\n";
      }
      fuzzharness::read_back<Plotwell::TTOA5File>(text, [&](Plotwell::TTOA5File &reader) {
         std::uint32_t const lines = reader.GetTotalLines();
         std::uint32_t line = 1;
         for(std::size_t r = 0; r < rows; ++r, ++line)
         {
            // The pieces after a NUL are lines without a stamp.
            while(line <= lines && reader.GetTimeStampString(line) != stamp_of(r))
               ++line;
            if(line > lines)
               std::abort();
            for(std::size_t c = 0; c < columns; ++c)
               if(reader.GetElement(line, static_cast<std::int32_t>(c + 1)) != Plotwell::Utf8OrCp1252(cells[r][c]))
                  std::abort();
         }
      });
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzharness::MemoryFile const input(data, size);
   if(!input.Ok())
      return 0;
   scan_lines(input.Path());
   fuzzharness::run_reader(new Plotwell::TTOA5File, input.Path());
   read_back(data, size);
   return 0;
}
