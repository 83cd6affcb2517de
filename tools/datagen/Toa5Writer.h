#ifndef TOOLS_DATAGEN_TOA5WRITER_H
#define TOOLS_DATAGEN_TOA5WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace Datagen
{
   // The ways a generated TOA5 file can be broken.
   enum class Toa5Flaw
   {
      none,
      header_commas_missing,   // the environment line lacks two commas
      last_line_cut,           // the last line stops before its time stamp
      last_line_half,          // the last line stops within its values, without a line end
      bom,                     // a UTF-8 byte-order mark before the header
      long_lines,              // the first two data lines hold a text of 70,000 bytes
      empty,                   // 0 bytes
      header_only,             // the four header lines alone
      no_line_end,             // "TOA5" and then bytes without a line end
      no_final_line_end        // the last record whole but without its line end
   };

   // The environment line's fields after "TOA5".
   struct Toa5Station
   {
      std::string station = "Station";
      std::string model = "CR1000X";
      std::string serial = "4242";
      std::string os = "CR1000X.Std.05";
      std::string program = "CPU:gen.cr1x";
      std::string signature = "1234";
      std::string table = "Table1";
   };

   // The shape of a generated TOA5 file. Values are a function of the seed,
   // the record and the field, so a test can tell what any cell holds.
   struct Toa5Options
   {
      std::uint64_t lines = 0;       // data lines; 0: as many as fill `bytes`
      std::uint64_t bytes = 0;       // the file's size at least (when lines is 0)
      bool crlf = false;
      bool varying = false;          // values of varying width, else of one width
      int fields = 3;                // value fields after TIMESTAMP and RECORD
      std::uint32_t seed = 1;
      std::uint32_t interval_seconds = 60;
      Toa5Flaw flaw = Toa5Flaw::none;
      // Each value field's name as long as this at least ("Value7_abc..."),
      // for a field-name line far longer than the data lines; 0: "Value7".
      int name_width = 0;
      // The shapes of loggers' files in the field; each changes what the
      // functions below give, so a test still knows every cell.
      Toa5Station station;
      bool bom = false;                  // a UTF-8 byte-order mark, whatever the flaw
      bool record_column = true;         // else TIMESTAMP then the values
      int nan_columns = 0;               // the last value fields "NAN" in every record
      bool nan_some = false;             // the first value field "NAN" in about 3 records of 10
      bool nan_stamps = false;           // every time stamp "NAN" (a statistics file)
      std::uint32_t interval_us = 0;     // an interval below a second: stamps with fractions, ".0" dropped
      int start_year = 2020;             // the first record's year (1939: a clock never set)
      std::uint64_t record_start = 0;    // the first record's number
      bool duplicate_stamp = false;      // records 0 and 1 share their stamp
      bool short_numbers = false;        // values below 1 written ".427", "-.037"
      bool text_values = false;          // a text field first among the values
      bool odd_names = false;            // quoted commas, array elements, a trailing underscore; odd units and codes
      bool empty_units = false;          // units and processing lines of empty strings
      // The value fields are the process outputs of ProcessOutputs.h
      // (wind vector, histograms, rainflow, FFT, level crossing) in place
      // of fields x "ValueN".
      bool process_outputs = false;
   };

   // Days since 1970-01-01 to a civil date.
   void civil_from_days(std::int64_t z, int &y, unsigned &m, unsigned &d);

   std::string toa5_header(Toa5Options const &options);

   // "2020-01-01 00:00:00" plus record x interval.
   std::string toa5_time_stamp(Toa5Options const &options, std::uint64_t record);

   // Field 1 is the record number; fields from 2 on the values (the text
   // field, with text_values, is field 2; NAN fields give "\"NAN\"").
   std::string toa5_value(Toa5Options const &options, std::uint64_t record, int field);

   // The fields of the names line as the file spells them, quotes
   // included, TIMESTAMP first.
   std::vector<std::string> toa5_names(Toa5Options const &options);

   // The data line of a record (0-based), its line end included.
   std::string toa5_line(Toa5Options const &options, std::uint64_t record);

   // Writes the file; returns the number of whole data lines in it. Throws
   // std::runtime_error when the file cannot be written.
   std::uint64_t write_toa5(std::string const &path, Toa5Options const &options);

   // Flaw names as the command line spells them ("none", "bom", ...);
   // false for an unknown name.
   bool toa5_flaw_from_name(std::string const &name, Toa5Flaw &flaw);
}

#endif
