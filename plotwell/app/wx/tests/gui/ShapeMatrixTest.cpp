/*
 * Writes a data file in a given shape, reads it back with parsers of its own, opens it in the
 * program and compares what a view shows with that reading. Each case runs Make, then Read, then
 * the check for its view, and closes its windows at the end. The checks share the Reading as the
 * expected answer, so a mistake in these parsers shows up as a failure of the program. Windows are
 * driven through real events and pumped until ready, while a dialog's answer is queued before the
 * command that opens it. A tally shared by the cases is printed after the last one.
 */
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MDIHexForm.h"
#include "plotwell/app/wx/MDITextForm.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/app/wx/tests/gui/ProgramWindows.h"
#include "plotwell/app/wx/tests/gui/DrawnData.h"
#include "plotwell/app/wx/tests/gui/SetupAnswers.h"

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/graphs/wx/ViewChartExportForm.h"
#include "plotwell/interfaces/iBaseGraphModel.h"

#include "plotwell/datafiles/TArrayFile.h"

#include "plotwell/graphs/chart/Series.h"
#include "plotwell/graphs/wx/GraphForm.h"
#include "plotwell/runtime/QelMessageRules.h"
#include "plotwell/runtime/wx/QelMessageForm.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

#include "testsupport/CsvFields.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/DialogAnswers.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/PrintedFile.h"
#include "testsupport/wx/ToolkitComplaints.h"

#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/Options.h"
#include "tools/datagen/TextArrayWriters.h"
#include "tools/datagen/Shapes.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/printdlg.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   // ---- The test's own reading of a file, apart from the program's readers.

   struct Reading
   {
      // Stays empty where the reading takes no names line, as for CSV and array files. The loop
      // over names in the table check then compares nothing.
      std::vector<std::string> names;
      // One entry a record, in the order the grid is expected to show them. A field's index here
      // is also its grid column, which is why the readers add a stamp or drop an array id to match
      // the table.
      std::vector<std::vector<std::string>> records;
      // Numbers of binary files are compared as numbers, to the digits shown.
      bool binary = false;
   };

   // Read in binary mode so that CR, LF and zero bytes arrive unchanged; the line counts, the hex
   // rows and the binary readers depend on exact offsets. A file that can't be opened gives an
   // empty string.
   std::string Bytes(std::string const &path)
   {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
   }

   // The lines as the file's line ends cut them (LF or CR LF); a last
   // piece without an end is a line too.
   std::vector<std::string> Lines(std::string text)
   {
      // The UTF-8 byte order mark would otherwise become part of the first field, and the first
      // name would not match the one shown.
      if(text.rfind("\xEF\xBB\xBF", 0) == 0)
         text.erase(0, 3);
      std::vector<std::string> lines;
      std::size_t at = 0;
      // The loop ends once at reaches the size, so a final line end adds no empty line: "a\r\nb\n"
      // gives "a" and "b". An empty line in the middle is kept as an empty string.
      while(at < text.size())
      {
         std::size_t end = text.find('\n', at);
         std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
         // One CR is taken off, the one that belongs to the line end; the last piece loses it too
         // when the file stops between CR and LF.
         if(!line.empty() && line.back() == '\r')
            line.pop_back();
         lines.push_back(line);
         if(end == std::string::npos)
            break;
         at = end + 1;
      }
      return lines;
   }

   std::vector<std::string> Fields(std::string const &line)
   {
      return testsupport::csv_fields(line);
   }

   // A binary header's fields: a header padded with blanks ends its last line in them.
   std::vector<std::string> HeaderFields(std::string const &line)
   {
      std::vector<std::string> fields = Fields(line);
      // Blanks are cut from the end of each field, so a padded last type such as "FP2   " still
      // equals "FP2" when Decode compares it.
      for(std::string &field: fields)
         while(!field.empty() && field.back() == ' ')
            field.pop_back();
      return fields;
   }

   // header_lines is how many lines to skip before the records, and names_line counts from 1, with
   // 0 for none. ReadText(path, 4, 2) takes the names from lines[1] and the records from lines[4]
   // on. A file shorter than its header gives no records.
   Reading ReadText(std::string const &path, std::size_t header_lines, std::size_t names_line)
   {
      Reading reading;
      std::vector<std::string> const lines = Lines(Bytes(path));
      if(names_line > 0 && lines.size() >= names_line)
         reading.names = Fields(lines[names_line - 1]);
      for(std::size_t i = header_lines; i < lines.size(); ++i)
         reading.records.push_back(Fields(lines[i]));
      return reading;
   }

   // Builds the number from its highest byte down, so the result does not depend on the machine's
   // byte order: the bytes 78 56 34 12 give 0x12345678. The cast to unsigned char keeps a byte
   // above 0x7F from spreading its sign over the upper bits. The caller makes sure four bytes are
   // there.
   std::uint32_t Le32(std::string const &b, std::size_t at)
   {
      std::uint32_t v = 0;
      for(int k = 3; k >= 0; --k)
         v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
      return v;
   }

   std::string Stamp(std::uint64_t since_1990)
   {
      // The files count seconds from 1990 and time_t from 1970. The 20 years between hold 7305
      // days, five of them leap days, and 7305 * 86400 is 631152000.
      std::time_t const t = static_cast<std::time_t>(since_1990 + 631152000u);
      std::tm tm{};
      // UTC, so that the test machine's time zone and summer time do not move the stamps.
      gmtime_r(&t, &tm);
      char text[32];
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
      return text;
   }

   std::string Number(double v)
   {
      // Ten significant digits, more than a 4-byte float holds: 0.1 stored as a float comes out as
      // 0.1000000015. Such text seldom equals the cell's, so the readers of binary files set
      // binary and SameCell compares the values to the digits shown.
      std::ostringstream out;
      out.precision(10);
      out << v;
      return out.str();
   }

   // One value of a binary record, as a number's text; its width.
   std::size_t Decode(std::string const &type, std::string const &b, std::size_t at, std::string &out)
   {
      // The plain and the L type are read low byte first; the B type has its bytes turned round
      // after the same read.
      if(type == "IEEE4" || type == "IEEE4L" || type == "IEEE4B")
      {
         std::uint32_t bits = Le32(b, at);
         if(type == "IEEE4B")
            bits = __builtin_bswap32(bits);
         float f;
         // Copying the bytes reinterprets the pattern without breaking the aliasing rules, which a
         // pointer cast would.
         std::memcpy(&f, &bits, 4);
         out = Number(f);
         return 4;
      }
      if(type == "IEEE8B" || type == "IEEE8")
      {
         // The low half comes first in the file, so the word at at + 4 supplies the upper 32 bits.
         // For the B type the swap of all eight bytes also exchanges the two halves.
         std::uint64_t bits = static_cast<std::uint64_t>(Le32(b, at + 4)) << 32 | Le32(b, at);
         if(type == "IEEE8B")
            bits = __builtin_bswap64(bits);
         double d;
         std::memcpy(&d, &bits, 8);
         out = Number(d);
         return 8;
      }
      if(type == "FP2")
      {
         // A two-byte float stored high byte first: bit 15 is the sign, bits 14 and 13 say how
         // many decimals, and the low 13 bits are the digits. For 0x64D2 the digits are 0x04D2,
         // which is 1234, with 3 decimals, so the value is 1.234; 0xE4D2 is the same with a minus.
         unsigned const word = static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
         double v = word & 0x1FFF;
         for(unsigned e = (word >> 13) & 3; e > 0; --e)
            v /= 10;
         out = Number((word & 0x8000) ? -v : v);
         return 2;
      }
      if(type == "LONG")
      {
         // The same four bytes as ULONG, read as signed: FF FF FF FF is -1 here and 4294967295
         // there.
         out = std::to_string(static_cast<std::int32_t>(Le32(b, at)));
         return 4;
      }
      if(type == "ULONG")
      {
         out = std::to_string(Le32(b, at));
         return 4;
      }
      if(type.rfind("ASCII(", 0) == 0)
      {
         // stoul stops at the closing bracket, so "ASCII(16)" gives 16. The text ends at its first
         // zero byte, but the full declared width is returned, because the next field starts after
         // the padding.
         std::size_t const n = std::stoul(type.substr(6));
         out = b.substr(at, n);
         out = out.substr(0, out.find('\0'));
         return n;
      }
      // An unlisted type fails the case but still returns a width, so a caller's loop over the
      // fields moves on and ends.
      ADD_FAILURE() << "the test reads no " << type;
      return 4;
   }

   // The first count lines of a binary file's header (CR LF each); at
   // is left after them.
   std::vector<std::string> HeaderLines(std::string const &b, int count, std::size_t &at)
   {
      std::vector<std::string> lines;
      for(int i = 0; i < count && at < b.size(); ++i)
      {
         std::size_t const end = b.find("\r\n", at);
         // A header that breaks off ends the loop early; the lines found so far are kept and at
         // stays behind the last whole one.
         if(end == std::string::npos)
            break;
         lines.push_back(b.substr(at, end - at));
         at = end + 2;
      }
      // Padded with empty lines up to count, so a caller may index lines[4] or lines[5] even when
      // the header was short.
      lines.resize(static_cast<std::size_t>(count));
      return lines;
   }

   // TOB1: five header lines, then records of SECONDS, NANOSECONDS, RECORD
   // and the values; the table shows a stamp for the first two.
   Reading ReadTob1(std::string const &path)
   {
      // The whole file is held in memory and walked by offset; at stands at the start of the
      // current record, and p moves through its fields.
      std::string const b = Bytes(path);
      Reading reading;
      std::size_t at = 0;
      std::vector<std::string> const lines = HeaderLines(b, 5, at);
      std::vector<std::string> const names = HeaderFields(lines[1]);
      std::vector<std::string> const types = HeaderFields(lines[4]);
      reading.binary = true;
      reading.names = {"TimeStamp"};
      // The first two names, seconds and nanoseconds, give way to the single TimeStamp; RECORD and
      // the value names follow. The columns then match the record built below: stamp, record
      // number, values.
      reading.names.insert(reading.names.end(), names.begin() + 2, names.end());
      while(true)
      {
         std::vector<std::string> record;
         std::size_t p = at;
         // Twelve bytes for the three leading 4-byte numbers, then the width of each value column.
         // With two FP2 columns and one IEEE4 a record takes 12 + 2 + 2 + 4 = 20 bytes.
         std::size_t size = 12;
         for(std::size_t k = 3; k < types.size(); ++k)
         {
            std::string ignored;
            // Decode is run on zero bytes just for the width it returns. Sixteen are enough for
            // its numeric types, and a longer ASCII field still reports its declared width.
            size += Decode(types[k], std::string(16, '\0'), 0, ignored);
         }
         // A record that does not fit in what is left of the file ends the reading, so a file with
         // a header alone gives no records.
         if(p + size > b.size())
            break;
         // The nanoseconds at p + 4 are passed over: the stamp is made from the whole seconds, and
         // the next number read is the record number at p + 8.
         record.push_back(Stamp(Le32(b, p)));
         record.push_back(std::to_string(Le32(b, p + 8)));
         p += 12;
         for(std::size_t k = 3; k < types.size(); ++k)
         {
            std::string value;
            p += Decode(types[k], b, p, value);
            record.push_back(value);
         }
         reading.records.push_back(record);
         at += size;
      }
      return reading;
   }

   // TOB3: six header lines, then frames of the size the second names:
   // a 12-byte head (seconds, subseconds, first record), the records, a
   // footer whose upper half is the table's stamp or its complement. A
   // footer with bit 15 set ends a minor frame whose length, head and
   // footer in, is its low 12 bits; the slot's minor frames lie back to
   // back before it. Erased and zero frames hold no stamp; frames of
   // another stamp (an earlier table) are passed over where a frame of the
   // table follows within ten, else the records end there. The records go
   // in their number's order.
   Reading ReadTob3(std::string const &path)
   {
      std::string const b = Bytes(path);
      Reading reading;
      reading.binary = true;
      std::size_t at = 0;
      std::vector<std::string> const lines = HeaderLines(b, 6, at);
      std::vector<std::string> const table = HeaderFields(lines[1]);
      std::vector<std::string> names = HeaderFields(lines[2]);
      std::vector<std::string> const types = HeaderFields(lines[5]);
      // The second header line holds the interval, the frame size and the stamp at fields 1, 2 and
      // 4. The frame size counts head and footer in.
      std::size_t const frame = std::stoul(table[2]);
      unsigned const stamp = static_cast<unsigned>(std::stoul(table[4]));
      std::string const interval = table[1];
      // stoul takes the leading number and the unit scales it to seconds: "30 MIN" becomes 1800
      // and "24 HR" becomes 86400. Without either unit the number is taken as seconds.
      std::uint32_t step = static_cast<std::uint32_t>(std::stoul(interval));
      if(interval.find("MIN") != std::string::npos)
         step *= 60;
      else if(interval.find("HR") != std::string::npos)
         step *= 3600;
      std::size_t record_size = 0;
      // Frames carry no record count, so the count is worked out from the record's width, summed
      // here once from the column types.
      for(std::string const &type: types)
      {
         std::string ignored;
         record_size += Decode(type, std::string(16, '\0'), 0, ignored);
      }
      reading.names = {"TimeStamp", "RECORD"};
      reading.names.insert(reading.names.end(), names.begin(), names.end());
      // The stamp is the upper 16 bits of the frame's last four bytes. A table stamped 1000 owns
      // frames marked 1000 and frames marked 64535, its complement.
      auto table_frame = [&](std::size_t start) {
         unsigned const footer = Le32(b, start + frame - 4) >> 16;
         return footer == stamp || footer == 65535 - stamp;
      };
      // Keyed by record number, because frames in a ring need not lie in the file in the order
      // they were written. The map sorts them, and a number met twice keeps the record read last.
      std::map<std::uint32_t, std::vector<std::string>> records;
      // Reads count records that follow the 12-byte head at head. The head holds the time and
      // number of its first record alone; the others are worked out from their position.
      auto take = [&](std::size_t head, std::size_t count) {
         std::uint32_t const seconds = Le32(b, head);
         std::uint32_t const first = Le32(b, head + 8);
         for(std::size_t r = 0; r < count; ++r)
         {
            // With a 1800 second interval and a head of 100 records, the record at r = 2 is
            // stamped 3600 seconds after the head and numbered 102.
            std::vector<std::string> record{Stamp(seconds + r * step), std::to_string(first + r)};
            std::size_t p = head + 12 + r * record_size;
            for(std::string const &type: types)
            {
               std::string value;
               p += Decode(type, b, p, value);
               record.push_back(value);
            }
            records[static_cast<std::uint32_t>(first + r)] = record;
         }
      };
      // Whole frames are counted from the end of the header; a partial frame at the end of the
      // file is dropped by the division.
      std::size_t const frames = (b.size() - at) / frame;
      for(std::size_t k = 0; k < frames; ++k)
      {
         std::size_t const start = at + k * frame;
         std::uint32_t const footer = Le32(b, start + frame - 4);
         unsigned const mark = footer >> 16;
         // Frames that are not of this table are sorted out before any of their bytes are decoded
         // as records.
         if(mark != stamp && mark != 65535 - stamp)
         {
            // An erased frame reads FFFF in the stamp and a zero frame 0. They are skipped without
            // looking ahead, so a gap of blank frames does not end the table.
            bool const blank = mark == 0 || mark == 0xFFFF;
            if(!blank)
            {
               bool follows = false;
               // Looks at the next ten frames at most, fewer near the end of the file, and stops
               // at the first one that carries the table's stamp. One old frame between current
               // ones is stepped over; a long run of them ends the records.
               for(std::size_t n = k + 1; n < frames && n <= k + 10 && !follows; ++n)
                  follows = table_frame(at + n * frame);
               if(!follows)
                  break;
            }
            continue;
         }
         if(footer & 0x8000u)
         {
            // A minor frame's length stands in its footer, so the slot can be taken apart only
            // from its end backwards: the last four bytes give the last minor frame, whose start
            // is the end of the one before it.
            std::size_t end = start + frame;
            std::vector<std::pair<std::size_t, std::size_t>> minors;   // head, records
            while(end > start)
            {
               std::uint32_t const minor = Le32(b, end - 4);
               std::size_t const length = minor & 0xFFFu;
               // The walk stops where the four bytes are no minor footer or the length would reach
               // before the slot. A length of zero must stop it as well, since end would stay
               // where it is and the loop would not finish.
               if(!(minor & 0x8000u) || length == 0 || length > end - start)
                  break;
               // The 16 bytes are the 12-byte head and the 4-byte footer. A minor frame of 76
               // bytes with 20-byte records holds (76 - 16) / 20 = 3 of them.
               minors.emplace_back(end - length, (length - 16) / record_size);
               end -= length;
            }
            // The minor frames were collected last first; the order does not matter, as take files
            // the records by number.
            for(auto const &[head, count]: minors)
               take(head, count);
            continue;
         }
         // A full frame: 1024 bytes with 8-byte records hold (1024 - 16) / 8 = 126. Bytes left
         // over at the end of the frame are ignored by the division.
         take(start, (frame - 16) / record_size);
      }
      for(auto &[number, record]: records)
         reading.records.push_back(record);
      return reading;
   }

   // ---- The shapes and the views.

   // Unknown: a file no reader claims (another maker's CSV with a title
   // line): the command line opens it in the text view, and the table
   // comes from the CSV import, which asks how to read it.
   // Fsf, Pra: binary final-storage and printable-ASCII array files, read
   // by the generator's own account of what it wrote.
   enum class Format { Toa5, Toaci1, Csv, Tob1, Tob3, Cdf, Fsf, Pra, Unknown };

   // One generated file and what to expect of it. The entries are filled by position, so a new
   // field belongs at the end with a default, as outputs has.
   struct FileShape
   {
      // Goes into the googletest case name, so it must be unique among the shapes and made of
      // letters, digits and underscores.
      char const *name;     // the case's name
      char const *format;   // datagen's format
      char const *shapes;   // datagen's --shape
      char const *file;
      // Picks the parser in Read, and with Unknown the text view in place of the grid. It must
      // agree with format, which tells the generator what to write.
      Format kind;
      // With nullptr no picture is kept in the screenshot directory; the checks themselves are the
      // same.
      char const *picture;  // pictures kept of it: the picture names' stem
      // Also the index into a reading's record, so it counts the columns as the table shows them,
      // from 0. With -1 the line graph and the exports are replaced by a plain open of the file.
      int value_column;     // the grid column the line graph shows; -1: none
      bool outputs = false; // holds process outputs: the other graph kinds open on it
   };

   // Adding a row adds its cases by itself, since Cases walks this table. Several datagen shapes
   // may be joined by commas, as in "crlf,long-names,nan-columns", to test them in one file.
   FileShape const Shapes[] = {
      {"tiny", "toa5", "tiny", "CR1000X_Tiny.dat", Format::Toa5, nullptr, 2},
      {"lf", "toa5", "lf", "CR1000X_Lf.dat", Format::Toa5, nullptr, 2},
      {"crlf", "toa5", "crlf", "CR1000X_Crlf.dat", Format::Toa5, nullptr, 2},
      {"long_names_lf", "toa5", "long-names,lf", "CR1000X_Hourly.dat", Format::Toa5, "matrix-long-names-lf", 2},
      {"no_final_line_end", "toa5", "no-final-line-end", "CR1000X_Open.dat", Format::Toa5, nullptr, 2},
      {"header_only", "toa5", "header-only", "CR1000X_Empty.dat", Format::Toa5, "matrix-header-only", -1},
      {"one_record", "toa5", "one-record", "CR1000X_One.dat", Format::Toa5, nullptr, 2},
      {"bom", "toa5", "bom", "CR1000X_Bom.dat", Format::Toa5, nullptr, 2},
      {"odd_names", "toa5", "odd-names", "CR1000X_Odd.dat", Format::Toa5, nullptr, 2},
      {"nan_columns", "toa5", "nan-columns", "CR1000X_Nan.dat", Format::Toa5, nullptr, 2},
      {"short_numbers_lf", "toa5", "short-numbers,lf", "CR1000X_Short.dat", Format::Toa5, nullptr, 2},
      {"toaci1", "toaci1", "toaci1", "CR10X_Table.dat", Format::Toaci1, nullptr, 2},
      {"csv_bom_quoted_names", "csv", "csv-bom-quoted-names", "export.csv", Format::Csv, "matrix-csv-bom-quoted", 1},
      {"tob1_fp2", "tob1", "tob1-fp2", "CR1000X_Tob1.dat", Format::Tob1, nullptr, 2},
      {"tob1_header_only", "tob1", "tob1-header-only", "CR1000X_Tob1Empty.dat", Format::Tob1, nullptr, -1},
      {"tob3_erased", "tob3", "tob3-erased", "CR1000X_Erased.dat", Format::Tob3, "matrix-tob3-erased", 2},
      {"tob3_ring", "tob3", "tob3-ring", "CR1000X_Ring.dat", Format::Tob3, nullptr, 2},
      {"tob3_zero_tail", "tob3", "tob3-zero-tail", "CR1000X_Zero.dat", Format::Tob3, nullptr, 2},
      {"cdf_one_id", "cdf", "cdf-one-id", "CR10X_Array.dat", Format::Cdf, "matrix-array-one-id", 2},
      {"process_outputs", "toa5", "process-outputs", "CR1000X_Outputs.dat", Format::Toa5, nullptr, 2, true},
      {"tob1_process_outputs", "tob1", "tob1-process-outputs", "CR1000X_Tob1Outputs.dat", Format::Tob1, nullptr, 2,
         true},
      {"cut_mid_record", "toa5", "cut-mid-record", "CR1000X_Cut.dat", Format::Toa5, nullptr, 2},
      {"names_most_of_file", "toa5", "names-most-of-file", "CR1000X_Wide.dat", Format::Toa5, nullptr, 2},
      {"records_96", "toa5", "96-records", "CR1000X_Day.dat", Format::Toa5, nullptr, 2},
      {"odd_header", "toa5", "odd-header", "CR1000X_OddHeader.dat", Format::Toa5, nullptr, 2},
      {"station_is_model", "toa5", "station-is-model", "CR1000X_Model.dat", Format::Toa5, nullptr, 2},
      {"empty_units", "toa5", "empty-units", "CR1000X_NoUnits.dat", Format::Toa5, nullptr, 2},
      {"no_record_column", "toa5", "no-record-column", "CR1000X_NoRecord.dat", Format::Toa5, nullptr, 1},
      {"nan_stamps", "toa5", "nan-stamps", "CR1000X_Stats.dat", Format::Toa5, nullptr, -1},
      {"fractions_10hz", "toa5", "fractions-10hz", "CR1000X_Fast.dat", Format::Toa5, nullptr, 2},
      {"fractions_2_and_4", "toa5", "fractions-2-and-4", "CR1000X_Frac.dat", Format::Toa5, nullptr, 2},
      {"clock_1939", "toa5", "clock-1939", "CR1000X_1939.dat", Format::Toa5, nullptr, 2},
      {"duplicate_stamps", "toa5", "duplicate-stamps", "CR1000X_Dup.dat", Format::Toa5, nullptr, 2},
      {"records_from_9_5m", "toa5", "records-from-9.5m", "CR1000X_Far.dat", Format::Toa5, nullptr, 2},
      {"records_after_restart", "toa5", "records-after-restart", "CR1000X_Restart.dat", Format::Toa5, nullptr, 2},
      {"text_values", "toa5", "text-values", "CR1000X_Text.dat", Format::Toa5, nullptr, -1},
      {"crlf_long_names_nan", "toa5", "crlf,long-names,nan-columns", "CR1000X_Mixed.dat", Format::Toa5, nullptr, 2},
      {"csv_other_maker", "csv", "csv-other-maker", "other.csv", Format::Unknown, nullptr, -1},
      {"csv_counting", "csv", "csv-counting", "counting.csv", Format::Csv, nullptr, 2},
      {"tob1_408", "tob1", "tob1-408", "CR1000X_Tob1Wide.dat", Format::Tob1, nullptr, 4},
      {"tob3_ieee8b", "tob3", "tob3-ieee8b", "CR1000X_Ieee8.dat", Format::Tob3, nullptr, 2},
      {"tob3_minor", "tob3", "tob3-minor", "CR1000X_Minor.dat", Format::Tob3, nullptr, 2},
      {"tob3_small_frames", "tob3", "tob3-small-frames", "CR1000X_Small.dat", Format::Tob3, nullptr, 2},
      {"tob3_big_frames", "tob3", "tob3-big-frames", "CR1000X_Big.dat", Format::Tob3, nullptr, 2},
      {"tob3_30_min", "tob3", "tob3-30-min", "CR1000X_30Min.dat", Format::Tob3, nullptr, 2},
      {"tob3_24_hr", "tob3", "tob3-24-hr", "CR1000X_24Hr.dat", Format::Tob3, nullptr, 2},
      {"tob3_header_1024", "tob3", "tob3-header-1024", "CR1000X_H1024.dat", Format::Tob3, nullptr, 2},
      {"tob3_header_4096", "tob3", "tob3-header-4096", "CR1000X_H4096.dat", Format::Tob3, nullptr, 2},
      {"tob3_old_frames", "tob3", "tob3-old-frames", "CR1000X_Old.dat", Format::Tob3, nullptr, 2},
      {"tob3_far_record", "tob3", "tob3-far-record", "CR1000X_FarRec.dat", Format::Tob3, nullptr, 2},
      {"tob3_lived_ring", "tob3", "tob3-lived-ring", "CR1000X_Lived.dat", Format::Tob3, nullptr, 2},
      {"cdf_mixed", "cdf", "cdf-mixed", "CR10X_Mixed.dat", Format::Cdf, nullptr, 2},
      {"cdf_crlf", "cdf", "cdf-crlf", "CR10X_Crlf.dat", Format::Cdf, nullptr, 2},
      {"cdf_cut_last", "cdf", "cdf-cut-last", "CR10X_Cut.dat", Format::Cdf, nullptr, 2},
      {"fsf_one_id", "fsf", "fsf-one-id", "CR10X_Final.dat", Format::Fsf, nullptr, 1},
      {"fsf_mixed", "fsf", "fsf-mixed", "CR10X_FinalMixed.dat", Format::Fsf, nullptr, 1},
      {"fsf_cut_last", "fsf", "fsf-cut-last", "CR10X_FinalCut.dat", Format::Fsf, nullptr, 1},
      {"pra_one_id", "pra", "pra-one-id", "CR10X_Printable.dat", Format::Pra, nullptr, 1},
   };

   // A new view also needs an entry in Views to be run, a name in ViewName or Kinds, and a branch
   // in Run.
   enum class View
   {
      Table,
      Text,
      Hex,
      LineGraph,
      Toolkit,
      PrintPdf,
      ExportPng,
      ExportSvg,
      ExportCsv,
      XYPlot,
      Histogram,
      FFT,
      Rainflow,
      WindRose
   };

   // The graph kinds beside the line graph: the command that opens each
   // and the set-up dialog it asks first (none: the grid's columns).
   struct GraphKind
   {
      View view;
      char const *name;
      int command;
      // Compared with the title of the dialog that comes up. With nullptr the columns are selected
      // in the grid before the command, and no dialog may appear.
      char const *dialog;
   };

   GraphKind const Kinds[] = {
      {View::XYPlot, "xy_plot", TMainForm::idNewXYPlot, nullptr},
      {View::Histogram, "histogram", TMainForm::idNewHistogram, "Histogram Setup"},
      {View::FFT, "fft", TMainForm::idNewFFT, "Fast Fourier Transform Setup"},
      {View::Rainflow, "rainflow", TMainForm::idNewRainflow, "Rainflow Setup"},
      {View::WindRose, "wind_rose", TMainForm::idNewWindRose, "Wind Rose Selection"},
   };

   // A null result also tells that a view is not one of these graph kinds; Cases uses it to decide
   // which shapes get the view.
   GraphKind const *KindOf(View view)
   {
      for(GraphKind const &kind: Kinds)
         if(kind.view == view)
            return &kind;
      return nullptr;
   }

   char const *ViewName(View view)
   {
      switch(view)
      {
      case View::Table: return "table";
      case View::Text: return "text";
      case View::Hex: return "hex";
      case View::LineGraph: return "line_graph";
      case View::Toolkit: return "toolkit";
      case View::PrintPdf: return "print_pdf";
      case View::ExportPng: return "export_png";
      case View::ExportSvg: return "export_svg";
      case View::ExportCsv: return "export_csv";
      // The graph kinds take their names from Kinds. A view found in neither place becomes "?", a
      // character googletest does not accept in a case name, so the gap is noticed when the cases
      // are registered.
      default: return KindOf(view) != nullptr ? KindOf(view)->name : "?";
      }
   }

   View const Views[] = {View::Table, View::Text, View::Hex, View::LineGraph, View::Toolkit, View::PrintPdf,
      View::ExportPng, View::ExportSvg, View::ExportCsv, View::XYPlot, View::Histogram, View::FFT, View::Rainflow,
      View::WindRose};

   // A fault the matrix found that is not mended yet: the case runs, its
   // failures are printed apart with the reason, and a case that passes
   // again is told so.
   struct KnownFailure
   {
      char const *shape;
      View view;
      char const *reason;
   };

   // None open now: a fault the matrix finds is mended with its case.
   std::vector<KnownFailure> const Known;

   // The reason doubles as the switch: a non-null result sends the case down the path that
   // intercepts its failures. While Known is empty each case gets nullptr and runs as an ordinary
   // test.
   char const *KnownFor(std::string const &shape, View view)
   {
      for(KnownFailure const &k: Known)
         if(shape == k.shape && view == k.view)
            return k.reason;
      return nullptr;
   }

   // A finished case adds one to run and lands in one of the other three, so run is the sum of
   // passed, failed and known.
   struct Tally
   {
      int run = 0;
      int passed = 0;
      std::vector<std::string> failed;
      std::vector<std::string> known;
   };

   // Googletest builds a new fixture object for each case, so the counts live in a static and not
   // in a member.
   Tally &Count()
   {
      static Tally tally;
      return tally;
   }

   using MatrixCase = std::tuple<FileShape, View>;

   // Googletest finds this by argument lookup when it prints a case's parameter. Without it the
   // struct would be printed as raw bytes, pointers included.
   void PrintTo(FileShape const &shape, std::ostream *out)
   {
      *out << shape.name;
   }

   // Joins both parts into names such as tob3_ring_line_graph, which can be used in a test filter.
   std::string CaseName(FileShape const &shape, View view)
   {
      return std::string(shape.name) + "_" + ViewName(view);
   }

   // Answers No to the program's questions and keeps them; a form the
   // case expects goes to its driver while its modal loop runs, and any
   // other fails the case.
   struct Questions: testsupport::ModalAnswers
   {
      int Enter(wxDialog *dialog) override
      {
         // The program's own message form is picked out by its type; other dialogs go to the base
         // class, where the driver set with Expect is waiting.
         if(auto *const question = dynamic_cast<TQelMessageForm *>(dialog))
         {
            // Kept for two uses: Open waits for a late window when a question was asked, and Asked
            // quotes the text in failure messages.
            asked.push_back(question->Message->GetLabel().utf8_string());
            return ButtonInfo(TQelMsgDlgBtn::mb_No).ModalResult;
         }
         return ModalAnswers::Enter(dialog);
      }
      std::vector<std::string> asked;
   };

   // The share of a picture's pixels that differ from its first pixel's colour.
   double OtherColourShare(wxImage const &picture)
   {
      // An unusable or empty picture counts as blank, so the caller's lower limit fails it without
      // a division by zero.
      if(!picture.IsOk() || picture.GetWidth() == 0 || picture.GetHeight() == 0)
         return 0;
      unsigned char const *const rgb = picture.GetData();
      std::size_t const pixels = static_cast<std::size_t>(picture.GetWidth()) * static_cast<std::size_t>(picture.GetHeight());
      std::size_t other = 0;
      // The data holds three bytes a pixel, and the first pixel stands for the background. In a
      // picture of 100 by 100 with 250 pixels of other colours the share is 0.025.
      for(std::size_t k = 1; k < pixels; ++k)
         other += std::memcmp(rgb + 3 * k, rgb, 3) != 0;
      return static_cast<double>(other) / static_cast<double>(pixels);
   }

   // Counts matches that do not overlap, as the search goes on behind the word found. The word
   // must not be empty, or the position would not advance.
   std::size_t Occurrences(std::string const &text, std::string const &word)
   {
      std::size_t count = 0;
      for(std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
         ++count;
      return count;
   }

   struct ShapeMatrixTest: ::testing::TestWithParam<MatrixCase>, mainform_tests::ProgramWindows
   {
      // A member of the fixture, so each case starts with no questions kept and no driver left
      // from the case before.
      Questions questions;

      // Called by googletest once after the suite's last case, when the tally is complete.
      static void TearDownTestSuite()
      {
         Tally const &t = Count();
         std::printf("shape matrix: %d cases run, %d passed, %zu failed, %zu known failures\n", t.run, t.passed,
            t.failed.size(), t.known.size());
         for(std::string const &f: t.failed)
            std::printf("  failed: %s\n", f.c_str());
         for(std::string const &k: t.known)
            std::printf("  known failure: %s\n", k.c_str());
      }

      // Filled by Make and read by ReadArrays, so Make has to run before Read for the Fsf and Pra
      // shapes.
      Datagen::Request made;

      // Turns the shape into generator arguments, lets the generator expand and parse them, and
      // writes the file. EXPECT is used because the ASSERT macros return without a value and
      // cannot stand in a function that returns a path.
      std::string Make(FileShape const &shape)
      {
         std::vector<std::string> args{shape.format, "--shape", shape.shapes, Path(shape.file)};
         std::string error;
         EXPECT_TRUE(Datagen::expand_shapes(args, error)) << error;
         Datagen::Request request;
         EXPECT_TRUE(Datagen::parse_arguments(args, request, error)) << error;
         Datagen::write_request(request);
         made = request;
         return request.path;
      }

      // An array file of one id, as the generator says its reader shows it.
      Reading ReadArrays() const
      {
         Reading reading;
         if(made.format == "fsf")
         {
            // The first id's window: its records, the id being the window's.
            reading.binary = true;
            std::uint8_t const id = made.fsf.ids.front();
            // The id itself is left out of the record, as the window of one id does not show it as
            // a column. The number of values is asked for again at each index, since it may depend
            // on the id and the record.
            for(std::uint64_t index = 0; index < made.fsf.records; ++index)
            {
               std::vector<std::string> record;
               for(int v = 0; v < Datagen::fsf_values(made.fsf, id, index); ++v)
                  record.push_back(Datagen::fsf_value_text(made.fsf, id, index, v));
               reading.records.push_back(record);
            }
         }
         else
            for(std::uint64_t index = 0; index < made.pra.records; ++index)
               reading.records.push_back(Datagen::pra_shown(made.pra, made.pra.ids.front(), index));
         return reading;
      }

      // Gives the expected table for the shape's format. The two numbers passed to ReadText are
      // the header lines to skip and the names line: a TOA5 file has four with the names second, a
      // TOACI1 file two with the names second.
      Reading Read(FileShape const &shape, std::string const &path) const
      {
         switch(shape.kind)
         {
         case Format::Fsf:
         case Format::Pra: return ReadArrays();
         case Format::Toa5: return ReadText(path, 4, 2);
         case Format::Toaci1: return ReadText(path, 2, 2);
         // A plain open of a CSV takes no header line: the names line is the first record.
         case Format::Csv: return ReadText(path, 0, 0);
         case Format::Cdf:
         {
            // A file of one array: the id is the window's, the table's
            // columns begin after it. A file of several: the window of them
            // all shows each line whole, its id first.
            Reading reading = ReadText(path, 0, 0);
            // Compares the first field of each record with that of the first record. If they
            // agree, as with 101 in every line, the field is dropped and the value after it
            // becomes column 0; with 101 and 102 mixed the lines stay whole.
            bool const one_id = std::all_of(reading.records.begin(), reading.records.end(),
               [&](std::vector<std::string> const &record) { return record.front() == reading.records.front().front(); });
            if(one_id)
               for(std::vector<std::string> &record: reading.records)
                  record.erase(record.begin());
            return reading;
         }
         case Format::Unknown: return ReadText(path, 0, 0);
         case Format::Tob1: return ReadTob1(path);
         case Format::Tob3: return ReadTob3(path);
         }
         return {};
      }

      // Opened as the command line opens a file: as a table, its type found
      // from the file; a question the open asks is answered No.
      template<class Form = TMDIChild>
      Form *Open(std::string const &path, TViewMode mode)
      {
         // The count before the open is the index where the search for new windows starts, so
         // windows already open, as in the toolkit case with its three modes, are not mistaken for
         // the new one.
         std::int32_t const before = controller->OpenFileCount();
         std::string name = path;
         frame->CreateMDIChild(name, mode);
         // An answered question opens the window after it.
         if(!questions.asked.empty())
            testsupport::pump_wx_until([&] { return controller->OpenFileCount() > before; }, std::chrono::seconds(10));
         // A file of several arrays opens a window for each and one of them
         // all: the first id's is the one checked.
         Form *found = nullptr;
         // The form type is a filter as well: asked for a text form, the search passes over grid
         // windows and returns null if there is nothing else. Tests of files no reader claims rely
         // on this to prove that the text view came up.
         for(std::int32_t i = before; i < controller->OpenFileCount(); ++i)
            if(auto *const form = dynamic_cast<Form *>(controller->GetViewForm(i)))
            {
               auto *const array = dynamic_cast<TArrayFile *>(controller->GetViewFile(i));
               // A window of a plain file or of a single array id is returned at once. The window
               // of all arrays is just remembered and serves if the loop finds no other.
               if(array == nullptr || array->GetArrayID() != TArrayFile::AllArraysID)
                  return form;
               if(found == nullptr)
                  found = form;
            }
         return found;
      }

      // Text for failure messages: the questions answered No and the messages the program gave, in
      // brackets, so a window that did not open can be explained from the log.
      std::string Asked() const
      {
         std::string text = "asked:";
         for(std::string const &q: questions.asked)
            text += " [" + q + "]";
         for(std::string const &m: said)
            text += " said [" + m + "]";
         return text;
      }

      // The file name is the shape's stem and the view, for example matrix-header-only-table.png.
      void Picture(FileShape const &shape, char const *view)
      {
         if(shape.picture == nullptr)
            return;
         Shoot((std::string(shape.picture) + "-" + view + ".png").c_str());
      }

      // Text formats must match exactly. For binary files the cell may be rounded, so the two are
      // then compared as numbers.
      static bool SameCell(std::string const &shown, std::string const &value, bool binary)
      {
         if(shown == value)
            return true;
         if(!binary)
            return false;
         char *end = nullptr;
         double const a = std::strtod(shown.c_str(), &end);
         // The whole cell must be a number; a leftover character, as in "12 V", makes it text, and
         // text had to match above.
         if(shown.empty() || *end != '\0')
            return false;
         double const b = std::strtod(value.c_str(), &end);
         // To the digits the table shows.
         std::size_t const dot = shown.find('.');
         // Half a unit of the last decimal shown is allowed. A cell of "12.35" has two decimals
         // and so accepts 12.3456, which is 0.0044 away with 0.005 allowed; "12.34" is 0.0056 away
         // and fails. The tiny factor lets an exact half pass in spite of rounding in the
         // arithmetic.
         int const decimals = dot == std::string::npos ? 0 : static_cast<int>(shown.size() - dot - 1);
         return std::fabs(a - b) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
      }

      // Checks the counts, the names, and the first and last record cell by cell. Records in
      // between are covered by the counts alone, which keeps large files quick.
      void CheckTable(FileShape const &shape, std::string const &path, Reading const &reading)
      {
         TMDIChild *const form = Open(path, vmGrid);
         ASSERT_NE(form, nullptr) << Asked();
         Loaded(*form);
         Settle(*frame);
         iViewFile *const file = form->GetViewFile();
         ViewGridModel const &grid = form->QelViewGrid->Model();
         EXPECT_EQ(file->GetTotalLines(), reading.records.size());
         // The grid's rows include the fixed heading rows, so these are added to the number of
         // records.
         EXPECT_EQ(grid.RowCount(), static_cast<std::int32_t>(reading.records.size()) + grid.FixedRows());
         // The names row whole.
         for(std::size_t c = 0; c < reading.names.size(); ++c)
            EXPECT_EQ(grid.CellText(0, static_cast<std::int32_t>(c)), reading.names[c]) << "name " << c;
         if(!reading.records.empty())
         {
            std::uint32_t const last = static_cast<std::uint32_t>(reading.records.size());
            // Records are numbered from 1 in the program and from 0 in the reading, hence the
            // index record - 1. In a file of one record both passes check the same row.
            for(std::uint32_t record: {1u, last})
            {
               std::vector<std::string> const &values = reading.records[record - 1];
               std::int64_t const row = grid.GridRowOfRecord(record);
               // A row the indexer has not parsed shows as loading until its news repaints it.
               EXPECT_TRUE(testsupport::pump_wx_until(
                  [&] { return file->RowState(record) == TRowState::Ready; }, std::chrono::seconds(60)))
                  << "record " << record << " still loading";
               Settle(*frame);
               for(std::size_t c = 0; c < values.size(); ++c)
               {
                  std::string const shown = grid.CellText(row, static_cast<std::int32_t>(c));
                  // A text value shows in its quotes.
                  EXPECT_TRUE(SameCell(shown, values[c], reading.binary) || shown == "\"" + values[c] + "\"")
                     << "record " << record << " column " << c << ": shown [" << shown << "], the file holds [" << values[c] << "]";
               }
               // The cell just right of the last value must be empty, which catches a table wider
               // than the file.
               EXPECT_EQ(grid.CellText(row, static_cast<std::int32_t>(values.size())), "") << "record " << record << ": no column invented";
            }
            EXPECT_FALSE(grid.RowHoldsRecord(grid.GridRowOfRecord(last) + 1)) << "no row after the last";
         }
         Picture(shape, "table");
         // A file of no record is told so, and closes.
         if(reading.records.empty())
            EXPECT_EQ(said, std::vector<std::string>{"This file contains no data and will be closed."});
         else
            EXPECT_EQ(said, std::vector<std::string>{});
      }

      void CheckText(FileShape const &shape, std::string const &path, bool binary)
      {
         std::string const bytes = Bytes(path);
         // Counts line ends and adds one for a last piece without its own: "a\nb" and "a\nb\n"
         // both make two lines.
         std::uint64_t lines = static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
         if(!bytes.empty() && bytes.back() != '\n')
            ++lines;
         auto *const form = Open<TMDITextForm>(path, vmText);
         ASSERT_NE(form, nullptr);
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return !form->Model().Indexing(); }, std::chrono::seconds(60)));
         Settle(*frame);
         // Binary bytes may hold line ends of their own: their count is the file's text lines only.
         if(!binary)
         {
            EXPECT_EQ(form->VerticalScrollBar->Last(), lines) << "one line per line end";
         }
         std::vector<std::string> const file_lines = Lines(bytes);
         std::string shown_first = form->GetLine(1);
         // The first line as shown: the mark before it is the file's, not a line.
         std::string first = file_lines.empty() ? "" : file_lines.front();
         // Lines has taken the mark off the expected text. It is removed from the shown line only
         // if the view kept it, so both ways of showing the line are accepted.
         if(bytes.rfind("\xEF\xBB\xBF", 0) == 0 && shown_first.rfind("\xEF\xBB\xBF", 0) == 0)
            shown_first.erase(0, 3);
         // A binary file's first line may be bytes no text can show.
         bool const text_first = !binary || std::all_of(first.begin(), first.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
         // A line longer than ShownLineBytes is not compared, as the view is not expected to show
         // it whole.
         if(text_first && first.size() <= TMDITextForm::ShownLineBytes)
         {
            EXPECT_EQ(shown_first, first);
         }
         // Ctrl+End is handed to the memo as a key event, so the view's own key handling does the
         // scrolling to the end of the file.
         wxKeyEvent end(wxEVT_CHAR_HOOK);
         end.m_keyCode = WXK_END;
         end.SetControlDown(true);
         end.SetEventObject(form->TextMemo);
         form->TextMemo->ProcessWindowEvent(end);
         Settle(*frame);
         wxString const text = form->TextMemo->GetValue();
         std::string const last = file_lines.empty() ? "" : file_lines.back();
         if(!binary && !file_lines.empty() && last.size() <= TMDITextForm::ShownLineBytes)
         {
            // The last line shown with text: the view's last line, partly
            // shown, may be the empty one after the file's end.
            wxString rest = text;
            // Empty lines at the end of the view are dropped first, so AfterLast gives the last
            // line with text. If a single line is shown, AfterLast finds no line end and returns
            // the whole string.
            while(rest.EndsWith("\n"))
               rest.RemoveLast();
            EXPECT_EQ(rest.AfterLast('\n').utf8_string(), last) << "the last line reachable";
         }
         Picture(shape, "text");
      }

      void CheckHex(std::string const &path)
      {
         std::string const bytes = Bytes(path);
         auto *const form = Open<TMDIHexForm>(path, vmHex);
         ASSERT_NE(form, nullptr);
         Settle(*frame);
         // Sixteen bytes a row, rounded up: 17 bytes take 2 rows and 16 take 1. The file must not
         // be empty, as the last byte's position is worked out from size - 1 below.
         std::uint64_t const rows = (bytes.size() + 15) / 16;
         EXPECT_EQ(form->VerticalScrollBar->Last(), rows);
         wxKeyEvent event(wxEVT_KEY_DOWN);
         event.m_keyCode = WXK_END;
         event.SetControlDown(true);
         event.SetEventObject(form->HexViewGrid);
         form->HexViewGrid->GetEventHandler()->ProcessEvent(event);
         Settle(*frame);
         // After Ctrl+End the cursor must stand on the file's last byte. Its row is taken from the
         // grid and checked through the address shown beside it, so the test need not know how far
         // the view has scrolled.
         int const row = form->HexViewGrid->GetGridCursorRow();
         int const col = form->HexViewGrid->GetGridCursorCol();
         char address[24];
         // Rounds the last byte's offset down to a multiple of 16. In a file of 17 bytes that
         // offset is 16, so the address is "00000010 " and the column 0. The blank at the end
         // belongs to the cell's text.
         std::snprintf(address, sizeof address, "%08zX ", (bytes.size() - 1) / 16 * 16);
         EXPECT_EQ(form->HexAddressGrid->GetCellValue(row, 0), address) << "the last byte's row";
         EXPECT_EQ(static_cast<std::size_t>(col), (bytes.size() - 1) % 16) << "the last byte";
         char last[4];
         std::snprintf(last, sizeof last, "%02X", static_cast<unsigned char>(bytes.back()));
         EXPECT_EQ(form->HexViewGrid->GetCellValue(row, col), last);
         if(row + 1 < form->HexAddressGrid->GetNumberRows())
         {
            EXPECT_EQ(form->HexAddressGrid->GetCellValue(row + 1, 0), "") << "no row after the last byte";
         }
      }

      // A line graph of the shape's value column over records first to
      // last (every record by default), as the controller makes one. A line
      // graph plots time-stamped columns of three rows or more: another
      // column is refused, nothing is drawn, and the window is closed again
      // and null returned.
      wxWindow *LineGraph(FileShape const &shape, std::string const &path, Reading const &reading,
         iGraphModel *&model, iViewSelection *&selection, std::uint32_t first = 1, std::uint32_t last = 2147483647)
      {
         // Non-fatal checks with explicit returns, because this function returns a pointer. The
         // caller gets null both for a failure and for a refused column, and has nothing more to
         // check in either case.
         TMDIChild *const form = Open(path, vmGrid);
         EXPECT_NE(form, nullptr) << Asked();
         if(form == nullptr)
            return nullptr;
         Loaded(*form);
         iViewFile *const file = form->GetViewFile();
         model = controller->CreateNewLineGraph(file, nullptr);
         EXPECT_NE(model, nullptr);
         if(model == nullptr)
            return nullptr;
         // The selection is added to the model with its type already set. Its series is looked at
         // later, once the window has been shown and settled.
         selection = model->NewSelection(file, static_cast<std::uint32_t>(shape.value_column), first, last);
         selection->SetSelectionType(stColumn);
         model->AddSelection(selection);
         wxWindow *const window = model->GetGraphForm()->GetWHandle();
         EXPECT_TRUE(testsupport::pump_wx_until([&] { return window->IsShownOnScreen(); }));
         Settle(*window);
         // The end is clipped to the file before counting: records 2 to 9 of 10 are 8 rows, and
         // the default end gives all 10.
         std::size_t const rows = std::min<std::size_t>(last, reading.records.size()) - first + 1;
         if(!file->GetHasTimeStamp() || rows < 3)
         {
            EXPECT_EQ(selection->GetSeries(), nullptr) << "a refused column drawn";
            window->Close(true);
            testsupport::pump_wx();
            return nullptr;
         }
         EXPECT_NE(selection->GetSeries(), nullptr) << "the column drawn";
         // A missing series has been reported above; null keeps the callers from using it, as they
         // dereference GetSeries without asking again.
         return selection->GetSeries() != nullptr ? window : nullptr;
      }

      void CheckGraph(FileShape const &shape, std::string const &path, Reading const &reading)
      {
         iGraphModel *model = nullptr;
         iViewSelection *selection = nullptr;
         wxWindow *const window = LineGraph(shape, path, reading, model, selection);
         if(window == nullptr)
            return;
         Chart::Series const &series = *selection->GetSeries();
         // Stops here on a wrong count, since the first and last points are read by index below.
         ASSERT_EQ(series.Count(), reading.records.size()) << "a point a record";
         auto value = [&](std::size_t record) {
            return std::strtod(reading.records[record][static_cast<std::size_t>(shape.value_column)].c_str(), nullptr);
         };
         // The allowance grows with the value, about 0.001 at 1000, and the added 1 keeps it at
         // 0.000001 for a value of 0, where a purely relative one would be nothing.
         EXPECT_NEAR(series.YValue(0), value(0), 1e-6 * (1 + std::fabs(value(0)))) << "the first point";
         std::size_t const last = reading.records.size() - 1;
         EXPECT_NEAR(series.YValue(series.Count() - 1), value(last), 1e-6 * (1 + std::fabs(value(last)))) << "the last point";
         if(shape.picture != nullptr)
         {
            wxInitAllImageHandlers();
            // The directory is made with its parents first, as saving the picture does not create
            // it.
            wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            EXPECT_TRUE(testsupport::client_picture(*window).SaveFile(
               wxString(APP_SCREENSHOT_DIR) + "/" + shape.picture + "-line-graph.png", wxBITMAP_TYPE_PNG));
         }
         window->Close(true);
         testsupport::pump_wx();
      }

      // The table printed by the main window's Print to a PDF file, as the
      // desktop's print dialog offers it.
      void CheckPrint(FileShape const &shape, std::string const &path, Reading const &reading)
      {
         TWxPrintSystem system(frame.get());
         TViewPrinter printer;
         printer.SetPrintSystem(&system);
         // The program now holds a pointer to a local object, and it has to be taken back before
         // this function ends.
         SetViewPrinter(&printer);
         TWxPrintSystem::SetPrintersInstalledAnswer(true);
         // A guard, so that the settings are undone on every way out, including the returns hidden
         // in the ASSERT macros. It is declared after the printer and the print system and is
         // therefore destroyed before them, while the pointer is still good.
         struct Unset
         {
            ~Unset()
            {
               TWxPrintSystem::SetPrintersInstalledAnswer(std::nullopt);
               SetViewPrinter(nullptr);
            }
         } const unset;
         testsupport::ScratchDir scratch;
         std::filesystem::path const printed = scratch / (std::string(shape.name) + ".pdf");
         // A file no reader claims prints from its text view, as it opens.
         if(shape.kind == Format::Unknown)
         {
            // Opened with the grid mode, yet a text form is expected, as the program chooses the
            // view itself. The indexing must end first so the text to print is complete.
            auto *const text = Open<TMDITextForm>(path, vmGrid);
            ASSERT_NE(text, nullptr) << Asked();
            ASSERT_TRUE(testsupport::pump_wx_until([&] { return !text->Model().Indexing(); }, std::chrono::seconds(60)));
         }
         else
         {
            TMDIChild *const form = Open(path, vmGrid);
            ASSERT_NE(form, nullptr) << Asked();
            Loaded(*form);
            // A file of several arrays opens a window for each: the one checked prints.
            form->Activate();
         }
         Settle(*frame);
         // A file of no record has closed: Print is off, and asks nothing.
         if(reading.records.empty())
         {
            // The closing happens through events, so it is waited for; the buttons are updated
            // afterwards because their state depends on the open file.
            EXPECT_TRUE(testsupport::pump_wx_until([&] { return controller->OpenFileCount() == 0; })) << "still open";
            frame->UpdateButtons();
            EXPECT_FALSE(frame->ToolBar()->GetToolEnabled(TMainForm::idPrint));
            testsupport::DialogAnswers answers;
            // The handler is called directly although the button is off, to see that it does
            // nothing by itself when no file is open.
            frame->PrintButtonClick();
            EXPECT_TRUE(answers.Asked().empty()) << "a print dialog for a closed file";
            return;
         }
         {
            testsupport::DialogAnswers answers;
            // The answer must be in place before Print is pressed, because the print dialog asks
            // for it during that call.
            answers.PrintToFile(printed);
            frame->PrintButtonClick();
         }
         ASSERT_TRUE(std::filesystem::exists(printed)) << Asked();
         EXPECT_GE(testsupport::printed_page_count(printed), 1);
         std::vector<std::string> const pages = testsupport::printed_texts(printed);
         ASSERT_FALSE(pages.empty()) << "no text on the pages";
         // The first record's stamp, or its first value, on the first page.
         std::string const first = reading.records.front().front();
         EXPECT_NE(pages.front().find(first), std::string::npos) << "[" << first << "] not on page 1:\n" << pages.front();
         // Page 1 is turned into a picture, kept with the screenshots for shapes that have a
         // picture stem and put in the scratch directory for the others. At least half a percent
         // of it must be inked, which a blank page would not reach.
         wxImage const page = testsupport::printed_picture(printed, 1,
            shape.picture != nullptr ? APP_SCREENSHOT_DIR : scratch.path().string(),
            std::string(shape.picture != nullptr ? shape.picture : shape.name) + "-print-page1", 50);
         EXPECT_GT(testsupport::inked_share(page), 0.005) << "drawn content on page 1";
      }

      // The line graph's Export: its picture or its data saved to a file.
      void CheckExport(FileShape const &shape, std::string const &path, Reading const &reading, View view)
      {
         iGraphModel *model = nullptr;
         iViewSelection *selection = nullptr;
         // A selection of the records between the first and the last, where
         // the file has enough of them.
         std::size_t const records = reading.records.size();
         // Leaves out the first and last record from five records on, since five less two are the
         // three rows a line graph needs. With four records the whole file is taken, as two rows
         // would be refused.
         std::uint32_t const first = records >= 5 ? 2 : 1;
         std::uint32_t const last = static_cast<std::uint32_t>(records >= 5 ? records - 1 : records);
         // The cast passes a null window on as null, so a refused column ends the check below
         // without a failure.
         auto *const window =
            dynamic_cast<TGraphFormBase *>(LineGraph(shape, path, reading, model, selection, first, last));
         if(window == nullptr)
            return;
         testsupport::ScratchDir scratch;
         char const *const extension = view == View::ExportPng ? "png" : view == View::ExportSvg ? "svg" : "csv";
         std::filesystem::path const saved = scratch / (std::string(shape.name) + "." + extension);
         testsupport::DialogAnswers dialogs;
         bool worked = false;
         // Set before the command is run: RunCommand comes back after the export dialog has
         // closed, so this driver does its work inside that call. It refers to local variables,
         // which are still alive then.
         questions.Expect([&](wxDialog &dialog) {
            auto *const form = dynamic_cast<TViewChartExportForm *>(&dialog);
            ASSERT_NE(form, nullptr) << dialog.GetTitle();
            testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); });
            if(view == View::ExportCsv)
            {
               // The table text, whose Save writes every column of the rows shown.
               form->PageControl1->SetSelection(1);
               testsupport::pump_wx();
               // Setting the selection from code sends no event in wxWidgets, so the event is sent
               // by hand; without it the form would not learn of the new delimiter.
               form->CBDelim->SetSelection(static_cast<int>(TDelimiter::Comma));
               testsupport::click(form->CBDelim, wxEVT_CHOICE);
            }
            else
            {
               form->PageControl1->SetSelection(0);
               testsupport::pump_wx();
               form->LBFormat->SetSelection(view == View::ExportPng ? 0 : 3);
               testsupport::click(form->LBFormat, wxEVT_LISTBOX);
            }
            Chart::DialogAnswer answer;
            answer.Accepted = true;
            answer.Path = saved.string();
            answer.FilterIndex = 0;
            // Save opens a file dialog of its own. Its answer is queued before the click, since
            // the click returns after that dialog is done.
            dialogs.Expect(Chart::DialogKind::SaveFile, answer);
            testsupport::click(form->BSave);
            worked = true;
            testsupport::click(form->BClose);
         });
         EXPECT_TRUE(window->RunCommand(TGraphFormBase::SaveDataButton));
         // An ASSERT that fails inside the driver leaves the driver alone and not this function;
         // worked then stays false and the case fails here.
         EXPECT_TRUE(worked) << "the export dialog";
         EXPECT_EQ(said, std::vector<std::string>{});
         ASSERT_TRUE(std::filesystem::exists(saved)) << Asked();
         std::string const bytes = Bytes(saved.string());
         switch(view)
         {
         case View::ExportPng:
         {
            wxInitAllImageHandlers();
            wxImage const picture(saved.string(), wxBITMAP_TYPE_PNG);
            ASSERT_TRUE(picture.IsOk()) << "not a PNG";
            EXPECT_GT(OtherColourShare(picture), 0.01) << "a picture of one colour";
            break;
         }
         case View::ExportSvg:
         {
            EXPECT_NE(bytes.find("<svg"), std::string::npos) << "not an SVG";
            // The series' line: a segment between each two points shown
            // that are not NAN; the axes' labels.
            std::size_t segments = 0;
            // Cuts out each path tag up to its closing bracket and counts the " L" commands in it,
            // each of which draws one segment. Letters in labels or other tags are not counted.
            for(std::size_t at = bytes.find("<path"); at != std::string::npos; at = bytes.find("<path", at + 1))
               segments += Occurrences(bytes.substr(at, bytes.find('>', at) - at), " L");
            Chart::Series const &series = *selection->GetSeries();
            std::size_t joined = 0;
            // Counts neighbours that both hold a value. Five points with the third one missing
            // give 2 joined pairs, the first two and the last two. The picture may hold more
            // segments, as other lines are paths too, so this is a lower limit.
            for(std::size_t k = 1; k < series.Count(); ++k)
               joined += !series.IsNull(k - 1) && !series.IsNull(k);
            EXPECT_GE(segments, joined) << "the line between the " << series.Count() << " points shown";
            EXPECT_GE(Occurrences(bytes, "<text"), 2u) << "the axes' labels";
            break;
         }
         default:
         {
            // The header of the file's kind, its names the table's; then each
            // record the graph shows, every column as the file holds it.
            std::size_t const header = shape.kind == Format::Toaci1 ? 2
               : shape.kind == Format::Csv || shape.kind == Format::Cdf ? 0 : 4;
            Reading const exported = ReadText(saved.string(), header, header > 0 ? 2 : 0);
            if(header > 0)
            {
               EXPECT_EQ(exported.names, reading.names) << "the names line";
            }
            // Fatal, because the loop below indexes the exported lines by the selection's records.
            ASSERT_EQ(exported.records.size(), last - first + 1) << "a line a record of the selection:\n" << bytes;
            for(std::size_t r = first - 1; r < last; ++r)
            {
               // r counts from the start of the file, the exported lines from the start of the
               // selection. With records 2 to 9 r runs from 1 to 8 and the lines from 0 to 7.
               std::vector<std::string> const &line = exported.records[r - (first - 1)];
               std::vector<std::string> const &values = reading.records[r];
               ASSERT_EQ(line.size(), values.size()) << "record " << r + 1 << ": its fields";
               for(std::size_t c = 0; c < values.size(); ++c)
                  ASSERT_TRUE(SameCell(line[c], values[c], reading.binary))
                     << "record " << r + 1 << " column " << c << ": exported [" << line[c] << "], the file holds ["
                     << values[c] << "]";
            }
         }
         }
         window->Close(true);
         testsupport::pump_wx();
      }

      // The kind's command on the table: with the wind speed and direction
      // columns selected for an XY plot, else through its set-up dialog
      // answered with OK as it offers itself.
      void CheckKind(FileShape const &shape, std::string const &path, GraphKind const &kind)
      {
         TMDIChild *const form = Open(path, vmGrid);
         ASSERT_NE(form, nullptr) << Asked();
         Loaded(*form);
         // The command's state follows the window now active, so it is refreshed before the
         // command is pressed, and again after columns are selected.
         frame->UpdateButtons();
         if(kind.dialog == nullptr)
         {
            iSelectionHolder *const grid = form->QelViewGrid->Model().GetSelectionHolder();
            ASSERT_NE(grid, nullptr);
            // Two selections over the full length of columns 2 and 4; the large end number stands
            // for the last record, as in LineGraph.
            for(std::uint32_t column: {2u, 4u})
               grid->AddSelection(grid->NewSelection(form->GetViewFile(), column, 1, 2147483647));
            testsupport::pump_wx();
            frame->UpdateButtons();
         }
         bool seen = false;
         // The driver must be set before Press, because the set-up dialog runs its modal loop
         // inside that command.
         if(kind.dialog != nullptr)
            questions.Expect([&](wxDialog &shown) {
               EXPECT_EQ(shown.GetTitle(), kind.dialog);
               seen = true;
               EXPECT_TRUE(mainform_tests::AnswerSetupWithOk(shown)) << "not a set-up dialog";
            });
         Press(kind.command);
         // Holds in both directions: a kind with a set-up dialog must have shown it, and the XY
         // plot must not have called a driver.
         EXPECT_EQ(seen, kind.dialog != nullptr) << "the set-up dialog";
         iBaseGraphModel *const model = controller->GetGraphModel();
         ASSERT_NE(model, nullptr) << "no window opened; " << Asked();
         ASSERT_NE(model->GetGraphForm(), nullptr);
         wxWindow *const window = model->GetGraphForm()->GetWHandle();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return window->IsShownOnScreen(); }));
         Settle(*window);
         EXPECT_FALSE(model->GetSelections().empty());
         // An open window with selections may still be blank, so the data drawn in it is counted
         // as well.
         EXPECT_GT(mainform_tests::DrawnData(*window, *model), 0u) << "data drawn after the repaint";
         EXPECT_EQ(said, std::vector<std::string>{});
         if(shape.picture != nullptr)
            testsupport::save_picture(*window, APP_SCREENSHOT_DIR, std::string(shape.picture) + "-" + kind.name + ".png");
      }

      // The file is written and read before any window opens, so the expected values do not depend
      // on what the program does to the file.
      void Run(FileShape const &shape, View view)
      {
         std::string const path = Make(shape);
         Reading const reading = Read(shape, path);
         switch(view)
         {
         case View::Table:
            if(shape.kind == Format::Unknown)
            {
               // Opened as the command line opens it: the text view.
               EXPECT_NE(Open<TMDITextForm>(path, vmGrid), nullptr) << Asked();
               EXPECT_EQ(said, std::vector<std::string>{});
               break;
            }
            CheckTable(shape, path, reading);
            break;
         case View::Text: CheckText(shape, path, reading.binary); break;
         case View::Hex: CheckHex(path); break;
         case View::LineGraph:
            if(shape.value_column < 0 || reading.records.empty())
            {
               // Nothing to draw: the file still opens.
               ASSERT_NE(Open<iViewForm>(path, vmGrid), nullptr);
               break;
            }
            CheckGraph(shape, path, reading);
            break;
         case View::PrintPdf: CheckPrint(shape, path, reading); break;
         case View::ExportPng:
         case View::ExportSvg:
         case View::ExportCsv:
            if(shape.value_column < 0 || reading.records.empty())
            {
               // Nothing to draw, so nothing to export: the file still opens.
               ASSERT_NE(Open<iViewForm>(path, vmGrid), nullptr);
               break;
            }
            CheckExport(shape, path, reading, view);
            break;
         case View::XYPlot:
         case View::Histogram:
         case View::FFT:
         case View::Rainflow:
         // KindOf cannot be null for these five, as each has its row in Kinds.
         case View::WindRose: CheckKind(shape, path, *KindOf(view)); break;
         case View::Toolkit:
         {
            // Collects for as long as it lives, so it is created before the first open and read
            // after the last repaint. The three views are opened one after another and stay open
            // together.
            testsupport::ToolkitComplaints complaints;
            for(TViewMode mode: {vmGrid, vmText, vmHex})
            {
               if(mode == vmGrid && shape.kind != Format::Unknown)
               {
                  TMDIChild *const form = Open(path, mode);
                  ASSERT_NE(form, nullptr);
                  Loaded(*form);
               }
               else
                  ASSERT_NE(Open<iViewForm>(path, mode), nullptr);
               Settle(*frame);
            }
            Settle(*frame);
            EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
            break;
         }
         }
         // A failed ASSERT inside one of the Check functions returns from that function alone, so
         // the windows are still closed here and do not reach the next case.
         CloseAll();
      }
   };

   TEST_P(ShapeMatrixTest, ShowsTheFileAsItIs)
   {
      FileShape const &shape = std::get<0>(GetParam());
      View const view = std::get<1>(GetParam());
      std::string const name = std::string(shape.name) + " / " + ViewName(view);
      // Adds the shape and view to each failure message below it, including those from the Check
      // functions.
      SCOPED_TRACE(name);
      ++Count().run;
      if(char const *const mended_by = KnownFor(shape.name, view))
      {
         ::testing::TestPartResultArray failures;
         {
            ::testing::ScopedFakeTestPartResultReporter reporter(
               ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // While the reporter lives, failures on this thread go into the array and do not fail
            // the case. The inner block ends its life before the array is examined.
            Run(shape, view);
         }
         if(failures.size() > 0)
         {
            // The first failure is enough to recognise the fault; the case itself is reported as
            // passed by googletest and appears in the summary as known.
            Count().known.push_back(name + " (" + mended_by + "): " + failures.GetTestPartResult(0).message());
            return;
         }
         ++Count().passed;
         std::printf("known failure now passes: %s\n", name.c_str());
         return;
      }
      Run(shape, view);
      // True for failures of either kind, fatal or not, so a case that ran to its end with one
      // wrong cell is counted as failed.
      if(HasFailure())
         Count().failed.push_back(name);
      else
         ++Count().passed;
   }

   // Every view of every shape; the graph kinds beside the line graph on
   // the shapes that hold their outputs.
   std::vector<MatrixCase> Cases()
   {
      // A shape without process outputs gets nine views, one with them fourteen. The shape is
      // copied into the case, and its text pointers refer to literals, so they stay good for the
      // whole run.
      std::vector<MatrixCase> cases;
      for(FileShape const &shape: Shapes)
         for(View view: Views)
            if(KindOf(view) == nullptr || shape.outputs)
               cases.emplace_back(shape, view);
      return cases;
   }

   // The lambda replaces googletest's numbering with readable names, giving for example
   // EveryShapeInEveryView/ShapeMatrixTest.ShowsTheFileAsItIs/tiny_table. Names must not repeat,
   // which holds as long as the shape names differ and no two joined names coincide.
   INSTANTIATE_TEST_SUITE_P(EveryShapeInEveryView, ShapeMatrixTest, ::testing::ValuesIn(Cases()),
      [](::testing::TestParamInfo<MatrixCase> const &info) {
         return CaseName(std::get<0>(info.param), std::get<1>(info.param));
      });
}
