#include "tools/datagen/Toa5Writer.h"

#include "tools/datagen/FileSink.h"

#include <cstdio>
#include <stdexcept>

namespace Datagen
{
   namespace
   {
      std::uint64_t mix(std::uint64_t x)
      {
         x += 0x9E3779B97F4A7C15ull;
         x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
         x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
         return x ^ (x >> 31);
      }

      constexpr std::int64_t base_days = 18262;   // 2020-01-01

      char const *line_end(Toa5Options const &options)
      {
         return options.crlf ? "\r\n" : "\n";
      }
   }

   void civil_from_days(std::int64_t z, int &y, unsigned &m, unsigned &d)
   {
      z += 719468;
      std::int64_t const era = (z >= 0 ? z : z - 146096) / 146097;
      auto const doe = static_cast<unsigned>(z - era * 146097);
      unsigned const yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      unsigned const doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      unsigned const mp = (5 * doy + 2) / 153;
      d = doy - (153 * mp + 2) / 5 + 1;
      m = mp < 10 ? mp + 3 : mp - 9;
      y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
   }

   std::string toa5_header(Toa5Options const &options)
   {
      std::string const end = line_end(options);
      std::string header = options.flaw == Toa5Flaw::header_commas_missing
         ? "\"TOA5\",\"Station\"\"CR1000X\",\"4242\",\"CR1000X.Std.05\"\"CPU:gen.cr1x\",\"1234\",\"Table1\"" + end
         : "\"TOA5\",\"Station\",\"CR1000X\",\"4242\",\"CR1000X.Std.05\",\"CPU:gen.cr1x\",\"1234\",\"Table1\"" + end;
      std::string names = "\"TIMESTAMP\",\"RECORD\"", units = "\"TS\",\"RN\"", processing = "\"\",\"\"";
      if(options.flaw == Toa5Flaw::long_lines)
         names += ",\"Note\"", units += ",\"\"", processing += ",\"Smp\"";
      for(int k = 0; k < options.fields; ++k)
      {
         std::string name = "Value" + std::to_string(k + 1);
         if(static_cast<int>(name.size()) < options.name_width)
            name += '_';
         for(char letter = 'a'; static_cast<int>(name.size()) < options.name_width;
             letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1))
            name += letter;
         names += ",\"" + name + "\"";
         units += ",\"V\"";
         processing += ",\"Avg\"";
      }
      header += names + end + units + end + processing + end;
      if(options.flaw == Toa5Flaw::bom)
         header.insert(0, "\xEF\xBB\xBF");
      return header;
   }

   std::string toa5_time_stamp(Toa5Options const &options, std::uint64_t record)
   {
      std::uint64_t const seconds = record * options.interval_seconds;
      int y = 0;
      unsigned m = 0, d = 0;
      civil_from_days(base_days + static_cast<std::int64_t>(seconds / 86400), y, m, d);
      unsigned const in_day = static_cast<unsigned>(seconds % 86400);
      char text[32];
      std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", y, m, d, in_day / 3600, in_day / 60 % 60,
         in_day % 60);
      return text;
   }

   std::string toa5_value(Toa5Options const &options, std::uint64_t record, int field)
   {
      if(field == 1)
         return std::to_string(record);
      std::uint64_t const h = mix(options.seed * 0x100000001B3ull ^ mix(record) ^ static_cast<std::uint64_t>(field));
      char text[40];
      if(!options.varying)
         std::snprintf(text, sizeof text, "%05u.%03u", static_cast<unsigned>(h % 100000), static_cast<unsigned>(h >> 20) % 1000);
      else
      {
         int const digits = 1 + static_cast<int>(h % 9);
         int const places = 1 + static_cast<int>((h >> 8) % 4);
         std::uint64_t const whole = (h >> 16) % 1000000000ull;
         std::uint64_t limit = 1;
         for(int i = 0; i < digits; ++i)
            limit *= 10;
         unsigned fraction = static_cast<unsigned>(h >> 48) % 10000;
         for(int i = places; i < 4; ++i)
            fraction /= 10;
         std::snprintf(text, sizeof text, "%s%llu.%0*u", (h >> 12) % 5 == 0 ? "-" : "",
            static_cast<unsigned long long>(whole % limit), places, fraction);
      }
      return text;
   }

   std::string toa5_line(Toa5Options const &options, std::uint64_t record)
   {
      std::string line;
      line.reserve(64);
      line.append(1, '"').append(toa5_time_stamp(options, record)).append("\",").append(toa5_value(options, record, 1));
      if(options.flaw == Toa5Flaw::long_lines)
      {
         if(record < 2)
            line.append(",\"").append(70000, static_cast<char>('a' + record)).append(1, '"');
         else
            line.append(",\"short\"");
      }
      for(int k = 0; k < options.fields; ++k)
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
      std::uint64_t record = 0;
      for(;; ++record)
      {
         if(options.lines > 0 ? record >= options.lines : sink.size() >= options.bytes)
            break;
         sink.append(toa5_line(options, record));
      }
      if(options.flaw == Toa5Flaw::last_line_cut)
         sink.append("\"");
      else if(options.flaw == Toa5Flaw::last_line_half)
      {
         std::string const line = toa5_line(options, record);
         sink.append(line.substr(0, line.size() / 2));
      }
      sink.flush();
      return record;
   }

   bool toa5_flaw_from_name(std::string const &name, Toa5Flaw &flaw)
   {
      static struct
      {
         char const *name;
         Toa5Flaw flaw;
      } const names[] = {{"none", Toa5Flaw::none}, {"header_commas_missing", Toa5Flaw::header_commas_missing},
         {"last_line_cut", Toa5Flaw::last_line_cut}, {"last_line_half", Toa5Flaw::last_line_half},
         {"bom", Toa5Flaw::bom}, {"long_lines", Toa5Flaw::long_lines}, {"empty", Toa5Flaw::empty},
         {"header_only", Toa5Flaw::header_only}, {"no_line_end", Toa5Flaw::no_line_end}};
      for(auto const &entry: names)
         if(name == entry.name)
         {
            flaw = entry.flaw;
            return true;
         }
      return false;
   }
}
