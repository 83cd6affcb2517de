#ifndef TOOLS_DATAGEN_TEXTWRITERS_H
#define TOOLS_DATAGEN_TEXTWRITERS_H

#include "tools/datagen/Toa5Writer.h"

#include <cstdint>
#include <string>

namespace Datagen
{
   // TOACI1 files: "TOACI1", station, table; the field names; then data
   // lines, the quoted time stamp first. Lines end with CR LF.
   enum class Toaci1Flaw
   {
      none,
      header_only,
      unknown_first_string,   // "TOACIX" where "TOACI1" belongs
      last_line_cut,          // the last line stops before its time stamp
      no_last_line_end,       // the last value ends the file
      quoted_comma            // every line holds "a,b" as its first value
   };

   struct Toaci1Options
   {
      std::uint64_t lines = 10;
      std::uint64_t bytes = 0;   // when lines is 0
      bool varying = false;
      int fields = 3;
      std::uint32_t seed = 1;
      std::uint32_t interval_seconds = 60;
      Toaci1Flaw flaw = Toaci1Flaw::none;
   };

   std::string toaci1_header(Toaci1Options const &options);
   std::string toaci1_line(Toaci1Options const &options, std::uint64_t record);   // with its CR LF
   std::uint64_t write_toaci1(std::string const &path, Toaci1Options const &options);

   // Delimited files: header lines (one of them the names), then records;
   // the first field a time stamp in the format asked for, or the record number.
   enum class CsvFlaw
   {
      none,
      empty,                  // 0 bytes
      delimiter_at_line_end   // every line ends with the delimiter
   };

   struct CsvOptions
   {
      std::uint64_t lines = 10;
      std::uint64_t bytes = 0;       // when lines is 0
      bool crlf = false;
      bool varying = false;
      int fields = 3;                // value fields after the first
      char delimiter = ',';
      int header_lines = 1;          // 0: none
      int names_line = 1;            // which header line holds the names (1-based)
      bool us_time = false;          // "mm/dd/yyyy hh:nn:ss" time stamps, else "yyyy-mm-dd hh:nn:ss"
      bool time_stamps = true;       // else the first field is the record number
      bool quoted_stamps = false;    // the time stamps in double quotes
      bool bom = false;              // a UTF-8 byte-order mark first
      bool quoted_names = false;     // names in double quotes, commas and degree signs inside
      bool other_maker = false;      // another maker's export: a one-field title line, dd/mm/yy dates,
                                     // quoted names, two empty fields at each line's end
      std::uint32_t seed = 1;
      std::uint32_t interval_seconds = 60;
      CsvFlaw flaw = CsvFlaw::none;
   };

   std::string csv_time_stamp(CsvOptions const &options, std::uint64_t record);
   std::string csv_value(CsvOptions const &options, std::uint64_t record, int field);   // field from 1
   std::string csv_line(CsvOptions const &options, std::uint64_t record);   // with its line end
   std::string csv_header(CsvOptions const &options);
   std::uint64_t write_csv(std::string const &path, CsvOptions const &options);
}

#endif
