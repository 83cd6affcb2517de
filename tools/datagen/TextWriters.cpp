/*
 * Builds TOACI1 and delimited text files line by line, with cell values borrowed from the TOA5
 * functions, so a cell depends on the options and its place alone. Each write function opens a
 * FileSink, appends a header, then has write_lines call the line function with record numbers from
 * 0. The header and line functions keep no state, so they can be called by themselves to learn
 * what a written file holds. Header and line must stay in step: a field added to one needs its
 * counterpart in the other.
 */
#include "tools/datagen/TextWriters.h"

#include "tools/datagen/FileSink.h"

namespace Datagen
{
   namespace
   {
      // Carries over only the options that stamps and plain numbers depend on. The rest keep their
      // defaults, so toa5_time_stamp gives no NAN and no fraction here, and csv_time_stamp can cut
      // its text at fixed positions.
      Toa5Options as_toa5(std::uint32_t seed, bool varying, std::uint32_t interval)
      {
         Toa5Options options;
         options.seed = seed;
         options.varying = varying;
         options.interval_seconds = interval;
         return options;
      }

      template <class Options, class Line>
      std::uint64_t write_lines(FileSink &sink, Options const &options, Line &&line)
      {
         std::uint64_t record = 0;
         for(;; ++record)
         {
            if(options.lines > 0 ? record >= options.lines : sink.size() >= options.bytes)
               break;
            sink.append(line(record));
         }
         return record;
      }
   }

   std::string toaci1_header(Toaci1Options const &options)
   {
      std::string header = options.flaw == Toaci1Flaw::unknown_first_string ? "\"TOACIX\"" : "\"TOACI1\"";
      header += ",\"Station\",\"Table1\"\r\n\"TMSTAMP\",\"RECNBR\"";
      if(options.flaw == Toaci1Flaw::quoted_comma)
         header += ",\"Note\"";
      for(int k = 0; k < options.fields; ++k)
         header += ",\"Value" + std::to_string(k + 1) + "\"";
      return header + "\r\n";
   }

   std::string toaci1_line(Toaci1Options const &options, std::uint64_t record)
   {
      Toa5Options const shape = as_toa5(options.seed, options.varying, options.interval_seconds);
      std::string line;
      line.append(1, '"').append(toa5_time_stamp(shape, record)).append("\",").append(std::to_string(record));
      if(options.flaw == Toaci1Flaw::quoted_comma)
         line.append(",\"a,b\"");
      // Field 1 of toa5_value is the record number, already in the line, so the values start at
      // field 2.
      for(int k = 0; k < options.fields; ++k)
         line.append(1, ',').append(toa5_value(shape, record, k + 2));
      return line.append("\r\n");
   }

   std::uint64_t write_toaci1(std::string const &path, Toaci1Options const &options)
   {
      FileSink sink(path);
      sink.append(toaci1_header(options));
      if(options.flaw == Toaci1Flaw::header_only)
      {
         sink.flush();
         return 0;
      }
      std::uint64_t const lines = write_lines(sink, options, [&](std::uint64_t r) { return toaci1_line(options, r); });
      if(options.flaw == Toaci1Flaw::last_line_cut)
         sink.append("\"");
      else if(options.flaw == Toaci1Flaw::no_last_line_end)
         sink.append(toaci1_line(options, lines).substr(0, toaci1_line(options, lines).size() - 2));
      sink.flush();
      return lines;
   }

   std::string csv_time_stamp(CsvOptions const &options, std::uint64_t record)
   {
      std::string const iso = toa5_time_stamp(as_toa5(options.seed, options.varying, options.interval_seconds), record);
      // Wins over us_time. 2020-01-01 00:01:00 becomes 01/01/20 00:01; the seconds are lost, so
      // records less than a minute apart can share a stamp.
      if(options.other_maker)   // yyyy-mm-dd hh:nn:ss to dd/mm/yy hh:nn
         return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(2, 2) + iso.substr(10, 6);
      if(!options.us_time)
         return iso;
      // yyyy-mm-dd hh:nn:ss to mm/dd/yyyy hh:nn:ss
      return iso.substr(5, 2) + "/" + iso.substr(8, 2) + "/" + iso.substr(0, 4) + iso.substr(10);
   }

   std::string csv_value(CsvOptions const &options, std::uint64_t record, int field)
   {
      return toa5_value(as_toa5(options.seed, options.varying, options.interval_seconds), record, field + 1);
   }

   std::string csv_line(CsvOptions const &options, std::uint64_t record)
   {
      std::string line = !options.time_stamps ? std::to_string(record)
         : options.quoted_stamps              ? "\"" + csv_time_stamp(options, record) + "\""
                                              : csv_time_stamp(options, record);
      for(int k = 0; k < options.fields; ++k)
         line.append(1, options.delimiter).append(csv_value(options, record, k + 1));
      if(options.flaw == CsvFlaw::delimiter_at_line_end)
         line.append(1, options.delimiter);
      // Two empty fields, matching the two names csv_header adds after the values.
      if(options.other_maker)
         line.append(2, options.delimiter);
      return line.append(options.crlf ? "\r\n" : "\n");
   }

   std::string csv_header(CsvOptions const &options)
   {
      std::string const end = options.crlf ? "\r\n" : "\n";
      std::string header = options.bom ? "\xEF\xBB\xBF" : "";
      if(options.other_maker)
         header += "Weather station export" + end;
      bool const quoted = options.quoted_names || options.other_maker;
      // The title line above is not counted in header_lines. A names_line outside 1 to
      // header_lines gives a header without names.
      for(int line = 1; line <= options.header_lines; ++line)
      {
         if(line != options.names_line)
         {
            header += "Generated file, header line " + std::to_string(line) + end;
            continue;
         }
         header += quoted ? "\"Date, time\"" : options.time_stamps ? "TIMESTAMP" : "RECORD";
         // The degree sign's literal is split before the C, since C is a hex digit and would be
         // read as part of the escape.
         for(int k = 0; k < options.fields; ++k)
            header.append(1, options.delimiter)
               .append(quoted ? "\"Temp " + std::to_string(k + 1) + ", air (\xC2\xB0" "C)\"" : "Value" + std::to_string(k + 1));
         if(options.other_maker)
            header.append(1, options.delimiter).append("\"Wind, gust (m/s)\"").append(1, options.delimiter).append("\"Comment\"");
         header += end;
      }
      return header;
   }

   std::uint64_t write_csv(std::string const &path, CsvOptions const &options)
   {
      FileSink sink(path);
      if(options.flaw == CsvFlaw::empty)
         return 0;
      sink.append(csv_header(options));
      std::uint64_t const lines = write_lines(sink, options, [&](std::uint64_t r) { return csv_line(options, r); });
      sink.flush();
      return lines;
   }
}
