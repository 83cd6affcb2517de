/*
 * Generates TOA5 files whose cells can be recomputed without reading the file. The value of a cell
 * comes from a hash of seed, record and field, or from output_text for process outputs, and its
 * stamp from the record number times the interval. write_toa5 appends toa5_header, then toa5_line
 * for records from 0, and applies the flaws that concern the file's end; flaws within the header
 * or a line are applied by the functions that build them. Names from value_fields and values from
 * toa5_line are separate lists that must keep the same order.
 */
#include "tools/datagen/Toa5Writer.h"

#include "tools/datagen/FileSink.h"
#include "tools/datagen/ProcessOutputs.h"

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace Datagen
{
   namespace
   {
      // The SplitMix64 step: neighbouring inputs give unrelated 64-bit results, and the same input
      // gives the same result on each run. Changing a constant changes the hashed numbers of every
      // generated file.
      std::uint64_t mix(std::uint64_t x)
      {
         x += 0x9E3779B97F4A7C15ull;
         x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
         x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
         return x ^ (x >> 31);
      }

      constexpr std::int64_t base_days = 18262;   // 2020-01-01

      // Days since 1970-01-01 of 1 January of the year.
      std::int64_t days_from_new_year(int year)
      {
         // Years run from 1 March here, so that a leap day comes last in its year. For 2020, y is
         // 2019, era 5 and yoe 19: doe is 6935 + 4 - 0 + 306 = 7245, and 5 x 146097 + 7245 -
         // 719468 = 18262, the same as base_days.
         std::int64_t const y = year - 1;   // 1 January counts as in the year before March
         // Rounds down for negative years too, which keeps yoe within 0 to 399.
         std::int64_t const era = (y >= 0 ? y : y - 399) / 400;
         auto const yoe = static_cast<unsigned>(y - era * 400);
         unsigned const doy = 306;   // 1 January, from 1 March
         unsigned const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
         return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
      }

      char const *line_end(Toa5Options const &options)
      {
         return options.crlf ? "\r\n" : "\n";
      }
   }

   void civil_from_days(std::int64_t z, int &y, unsigned &m, unsigned &d)
   {
      // Moves day 0 to 0000-03-01, the start of a 400-year era of 146097 days. Day 18262 becomes
      // 737730: era 5, doe 7245, yoe 19, doy 306.
      z += 719468;
      std::int64_t const era = (z >= 0 ? z : z - 146096) / 146097;
      auto const doe = static_cast<unsigned>(z - era * 146097);
      unsigned const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      unsigned const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      // Months count from March as 0, and 153 days is the length of five months from March. With
      // doy 306, mp is 1532 / 153 = 10, d is 306 - 306 + 1 = 1 and m is 1.
      unsigned const mp = (5 * doy + 2) / 153;
      d = doy - (153 * mp + 2) / 5 + 1;
      m = mp < 10 ? mp + 3 : mp - 9;
      // January and February belong to the March year before, hence the added 1: 19 + 2000 + 1 =
      // 2020.
      y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
   }

   namespace
   {
      // The value fields' names, units and processing codes (after
      // TIMESTAMP and RECORD).
      struct ValueField
      {
         std::string name, units, processing;
      };

      std::vector<ValueField> value_fields(Toa5Options const &options)
      {
         std::vector<ValueField> fields;
         // Takes the whole list from ProcessOutputs.h, so fields, odd_names, name_width and
         // empty_units have no effect on these columns.
         if(options.process_outputs)
         {
            for(OutputColumn const &column: output_columns())
               fields.push_back({column.name, column.units, column.processing});
            return fields;
         }
         // The order is that of toa5_line: the long text first, then the text field, then the
         // numbers. The long text comes on top of options.fields, while the text field is one of
         // them.
         if(options.flaw == Toa5Flaw::long_lines)
            fields.push_back({"Note", "", "Smp"});
         if(options.text_values)
            fields.push_back({"Remark", "", "Smp"});
         static char const *const odd_names[] = {"DataRecordSize(1,1)", "Temp_Avg(1)", "Temp_Avg(2)", "Batt_", "WS_ms",
            "WindDir", "Temp_TMn", "Temp_TMx", "Rain_Tot", "Temp(1", "Temp(1)"};
         static char const *const odd_units[] = {"", "Deg C", "Deg C", "V", "m/s", "Deg", "Deg C", "Deg C", "mm",
            "m^2/s", "W/m^2"};
         static char const *const odd_codes[] = {"Smp", "Avg", "Avg", "Min", "WVc:", "WVc:", "TMn", "TMx", "Tot", "Max",
            "Smp"};
         int const numbers = options.fields - (options.text_values ? 1 : 0);
         for(int k = 0; k < numbers; ++k)
         {
            ValueField field;
            if(options.odd_names)
            {
               // One index serves the three tables, so they need the same length and order. After
               // 11 fields the names start again with the field's index appended, which keeps them
               // distinct: k = 11 gives DataRecordSize(1,1)_11.
               std::size_t const i = static_cast<std::size_t>(k) % std::size(odd_names);
               field.name = odd_names[i];
               if(k >= static_cast<int>(std::size(odd_names)))
                  field.name += "_" + std::to_string(k);
               field.units = odd_units[i];
               field.processing = odd_codes[i];
            }
            else
            {
               field.name = "Value" + std::to_string(k + 1);
               // Pads up to name_width with an underscore and then letters from a, starting over
               // after z. Value7 at width 10 becomes Value7_abc; a name already long enough stays
               // as it is.
               if(static_cast<int>(field.name.size()) < options.name_width)
                  field.name += '_';
               for(char letter = 'a'; static_cast<int>(field.name.size()) < options.name_width;
                   letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1))
                  field.name += letter;
               field.units = "V";
               field.processing = "Avg";
            }
            fields.push_back(field);
         }
         if(options.empty_units)
            for(ValueField &field: fields)
               field.units.clear(), field.processing.clear();
         return fields;
      }

      std::string quoted(std::string const &text)
      {
         return "\"" + text + "\"";
      }
   }

   std::vector<std::string> toa5_names(Toa5Options const &options)
   {
      std::vector<std::string> names{quoted("TIMESTAMP")};
      if(options.record_column)
         names.push_back(quoted("RECORD"));
      for(ValueField const &field: value_fields(options))
         names.push_back(quoted(field.name));
      return names;
   }

   std::string toa5_header(Toa5Options const &options)
   {
      std::string const end = line_end(options);
      Toa5Station const &at = options.station;
      // Without the two commas the closing and opening quotes meet, as in "Station""CR1000X"; the
      // same happens between os and program.
      std::string header = options.flaw == Toa5Flaw::header_commas_missing
         ? "\"TOA5\",\"" + at.station + "\"\"" + at.model + "\",\"" + at.serial + "\",\"" + at.os + "\"\"" + at.program
            + "\",\"" + at.signature + "\",\"" + at.table + "\"" + end
         : "\"TOA5\",\"" + at.station + "\",\"" + at.model + "\",\"" + at.serial + "\",\"" + at.os + "\",\"" + at.program
            + "\",\"" + at.signature + "\",\"" + at.table + "\"" + end;
      // Blanks the TS and RN units too, which value_fields does not supply.
      bool const empty = options.empty_units;
      std::string names = quoted("TIMESTAMP"), units = quoted(empty ? "" : "TS"), processing = quoted("");
      if(options.record_column)
         names += "," + quoted("RECORD"), units += "," + quoted(empty ? "" : "RN"), processing += "," + quoted("");
      for(ValueField const &field: value_fields(options))
      {
         names += "," + quoted(field.name);
         units += "," + quoted(field.units);
         processing += "," + quoted(field.processing);
      }
      header += names + end + units + end + processing + end;
      if(options.flaw == Toa5Flaw::bom || options.bom)
         header.insert(0, "\xEF\xBB\xBF");
      return header;
   }

   std::string toa5_time_stamp(Toa5Options const &options, std::uint64_t record)
   {
      if(options.nan_stamps)
         return "NAN";
      // Record 1 takes the stamp of record 0, and each later record that of the one before it, so
      // only the first two are equal.
      if(options.duplicate_stamp && record > 0)
         --record;
      // interval_us, when set, replaces interval_seconds. At 60 seconds record 1441 lies 86460
      // seconds after the start: one day and 60 seconds, so 2020-01-02 00:01:00.
      std::uint64_t const micros = options.interval_us > 0 ? record * options.interval_us
                                                           : record * options.interval_seconds * 1000000ull;
      std::uint64_t const seconds = micros / 1000000;
      int y = 0;
      unsigned m = 0, d = 0;
      std::int64_t const start_days = options.start_year == 2020 ? base_days : days_from_new_year(options.start_year);
      civil_from_days(start_days + static_cast<std::int64_t>(seconds / 86400), y, m, d);
      unsigned const in_day = static_cast<unsigned>(seconds % 86400);
      char text[48];
      int length = std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", y, m, d, in_day / 3600,
         in_day / 60 % 60, in_day % 60);
      // Drops trailing zeros but keeps leading ones through the width: 500000 becomes .5, and
      // 50000 becomes 5 with 2 digits left, written .05. A whole second gets no point at all.
      if(auto fraction = static_cast<unsigned>(micros % 1000000); fraction != 0)
      {
         int digits = 6;
         for(; fraction % 10 == 0; fraction /= 10)
            --digits;
         std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ".%0*u", digits, fraction);
      }
      return text;
   }

   namespace
   {
      // Turns different parts of one hash into sign, whole part and decimals. short_numbers wins
      // over varying. With neither set, the text has nine characters whatever the hash, so lines
      // keep one width as long as the other fields do: h = 1234567 gives 34567.001.
      std::string number_value(Toa5Options const &options, std::uint64_t h)
      {
         char text[40];
         if(options.short_numbers)
         {
            // Half the values below 1, written without their leading 0.
            unsigned const thousandths = static_cast<unsigned>(h >> 20) % 1000;
            bool const minus = (h >> 12) % 3 == 0;
            // An odd h leaves an odd remainder by 1000, so the other branch has a whole part of at
            // least 1 and does not write a leading 0 either.
            if(h % 2 == 0)
               std::snprintf(text, sizeof text, "%s.%03u", minus ? "-" : "", thousandths);
            else
               std::snprintf(text, sizeof text, "%s%u.%03u", minus ? "-" : "", static_cast<unsigned>(h % 1000),
                  thousandths);
         }
         else if(!options.varying)
            std::snprintf(text, sizeof text, "%05u.%03u", static_cast<unsigned>(h % 100000), static_cast<unsigned>(h >> 20) % 1000);
         else
         {
            // At most 1 to 9 digits before the point and 1 to 4 after it. The whole part is cut
            // from the left: with digits 3, 123456789 becomes 789, and a remainder such as 007 is
            // written 7.
            int const digits = 1 + static_cast<int>(h % 9);
            int const places = 1 + static_cast<int>((h >> 8) % 4);
            std::uint64_t const whole = (h >> 16) % 1000000000ull;
            std::uint64_t limit = 1;
            for(int i = 0; i < digits; ++i)
               limit *= 10;
            // Four decimals, cut from the right to the places wanted; the width restores leading
            // zeros. 427 stands for .0427, and with places 3 it becomes 42, written .042.
            unsigned fraction = static_cast<unsigned>(h >> 48) % 10000;
            for(int i = places; i < 4; ++i)
               fraction /= 10;
            std::snprintf(text, sizeof text, "%s%llu.%0*u", (h >> 12) % 5 == 0 ? "-" : "",
               static_cast<unsigned long long>(whole % limit), places, fraction);
         }
         return text;
      }
   }

   std::string toa5_value(Toa5Options const &options, std::uint64_t record, int field)
   {
      if(field == 1)
         return std::to_string(options.record_start + record);
      if(options.process_outputs)
         return output_text(static_cast<std::size_t>(field - 2), record);
      // The record is mixed before it meets the field. A plain xor of the two would give record 2,
      // field 3 the same number as record 3, field 2.
      std::uint64_t const h = mix(options.seed * 0x100000001B3ull ^ mix(record) ^ static_cast<std::uint64_t>(field));
      int const first_number = options.text_values ? 3 : 2;
      if(field < first_number)
      {
         // Texts of loggers' programs: codes, quoted digits, trailing
         // blanks, empty strings, dashes and stamps inside a value.
         static char const *const texts[] = {"\"NO_RF\"", "\"150820\"", "\"304  \"", "\"\"", "\"gate -- open\"",
            "\"2020-01-01 00:00:00\""};
         // Steps through the texts in turn without using the hash: with seed 1, record 0 gets
         // "150820" and record 5 starts again at "NO_RF".
         return texts[(record + static_cast<std::uint64_t>(options.seed)) % std::size(texts)];
      }
      int const numbers = options.fields - (options.text_values ? 1 : 0);
      // Counts numeric fields from 0, leaving the text field out. With 3 fields, no text and
      // nan_columns 1, only index 2, which is field 4, is NAN.
      if(options.nan_columns > 0 && field - first_number >= numbers - options.nan_columns)
         return "\"NAN\"";
      if(options.nan_some && field == first_number && h % 10 < 3)
         return "\"NAN\"";
      return number_value(options, h);
   }

   std::string toa5_line(Toa5Options const &options, std::uint64_t record)
   {
      std::string line;
      line.reserve(64);
      line.append(1, '"').append(toa5_time_stamp(options, record)).append(1, '"');
      if(options.record_column)
         line.append(1, ',').append(toa5_value(options, record, 1));
      // This column has no field number in toa5_value, so with this flaw the later values stand
      // one column further right in the file than their field numbers say.
      if(options.flaw == Toa5Flaw::long_lines)
      {
         if(record < 2)
            line.append(",\"").append(70000, static_cast<char>('a' + record)).append(1, '"');
         else
            line.append(",\"short\"");
      }
      int const fields = options.process_outputs ? static_cast<int>(output_columns().size()) : options.fields;
      for(int k = 0; k < fields; ++k)
         line.append(1, ',').append(toa5_value(options, record, k + 2));
      line.append(line_end(options));
      return line;
   }

   std::uint64_t write_toa5(std::string const &path, Toa5Options const &options)
   {
      FileSink sink(path);
      if(options.flaw == Toa5Flaw::empty)
         return 0;
      if(options.flaw == Toa5Flaw::no_line_end)
      {
         // options.bytes counts the filler alone, not these 16 bytes; 0 means 2 MiB. The last
         // chunk is cut to fit: 100000 bytes are 65536 and then 34464.
         sink.append("\"TOA5\",\"Station\"");
         std::uint64_t const size = options.bytes > 0 ? options.bytes : 2 << 20;
         std::string const chunk(1 << 16, 'x');
         for(std::uint64_t written = 0; written < size; written += chunk.size())
            sink.append(chunk.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - written))));
         sink.flush();
         return 0;
      }
      sink.append(toa5_header(options));
      if(options.flaw == Toa5Flaw::header_only)
      {
         sink.flush();
         return 0;
      }
      // The last line waits, so that no_final_line_end can drop its end.
      std::uint64_t record = 0;
      std::string last;
      for(;; ++record)
      {
         // The waiting line is not in the sink yet, so its size is added; otherwise the file would
         // get one line too many.
         if(options.lines > 0 ? record >= options.lines : sink.size() + last.size() >= options.bytes)
            break;
         sink.append(last);
         last = toa5_line(options, record);
      }
      // Takes off one byte or two, depending on crlf. With no data lines there is nothing to
      // shorten, and the subtraction would wrap around.
      if(options.flaw == Toa5Flaw::no_final_line_end && !last.empty())
         last.resize(last.size() - std::string(line_end(options)).size());
      sink.append(last);
      if(options.flaw == Toa5Flaw::last_line_cut)
         sink.append("\"");
      else if(options.flaw == Toa5Flaw::last_line_half)
      {
         // record is now the number of whole lines and so also the next record. Half of its line
         // is added on top and is not counted in the result.
         std::string const line = toa5_line(options, record);
         sink.append(line.substr(0, line.size() / 2));
      }
      sink.flush();
      return record;
   }

   // Compares exactly, case included, and leaves flaw untouched when the name is unknown. A new
   // Toa5Flaw needs an entry in this table before its name is accepted.
   bool toa5_flaw_from_name(std::string const &name, Toa5Flaw &flaw)
   {
      static struct
      {
         char const *name;
         Toa5Flaw flaw;
      } const names[] = {{"none", Toa5Flaw::none}, {"header_commas_missing", Toa5Flaw::header_commas_missing},
         {"last_line_cut", Toa5Flaw::last_line_cut}, {"last_line_half", Toa5Flaw::last_line_half},
         {"bom", Toa5Flaw::bom}, {"long_lines", Toa5Flaw::long_lines}, {"empty", Toa5Flaw::empty},
         {"header_only", Toa5Flaw::header_only}, {"no_line_end", Toa5Flaw::no_line_end},
         {"no_final_line_end", Toa5Flaw::no_final_line_end}};
      for(auto const &entry: names)
         if(name == entry.name)
         {
            flaw = entry.flaw;
            return true;
         }
      return false;
   }
}
