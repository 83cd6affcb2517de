/*
 * Writes array files, in which each record starts with an array id, in two text forms:
 * comma-separated lines and printable-ASCII tokens with numbered locations. Each value is computed
 * from its id, record index and position alone, so the expected content can be worked out again
 * without reading the file. The writers go round by round, one record for each id per index, until
 * a record count or a file size is reached. Deliberate damage is then added at the end or, for
 * some flaws, inside the records.
 */
#include "tools/datagen/TextArrayWriters.h"

#include "tools/datagen/FileSink.h"

#include <algorithm>
#include <cstdio>

namespace Datagen
{
   namespace
   {
      // Serves any table of names and enum values, the line ends as well as the flaws. An unknown
      // name returns false and leaves the caller's value untouched.
      template <class Flaw, std::size_t N>
      bool from_name(std::pair<char const *, Flaw> const (&names)[N], std::string const &name, Flaw &flaw)
      {
         for(auto const &[text, value]: names)
            if(name == text)
            {
               flaw = value;
               return true;
            }
         return false;
      }

      char const *line_end(CdfEnds ends, std::uint32_t id, std::uint64_t index)
      {
         switch(ends)
         {
         case CdfEnds::lf: return "\n";
         case CdfEnds::cr: return "\r";
         case CdfEnds::crlf: return "\r\n";
         case CdfEnds::mixed: break;
         }
         static char const *const cycle[] = {"\n", "\r", "\r\n"};
         // Neighbouring ids get different ends: at index 0, id 101 ends in CR LF, 102 in LF and
         // 103 in CR.
         return cycle[(index + id) % 3];
      }

      std::string padded(std::uint64_t value, int digits)
      {
         std::string text = std::to_string(value);
         // Pads only; a number with more digits than asked for is kept whole.
         if(text.size() < static_cast<std::size_t>(digits))
            text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
         return text;
      }
   }

   std::vector<std::uint32_t> numbered_ids(std::uint32_t count)
   {
      std::vector<std::uint32_t> ids(count);
      for(std::uint32_t i = 0; i < count; ++i)
         ids[i] = i + 1;
      return ids;
   }

   int cdf_values(CdfOptions const &options, std::uint32_t, std::uint64_t index)
   {
      // Every fourth record is three values shorter, but never without a value: with 8 values,
      // indexes 3, 7 and 11 have 5.
      return std::max(1, options.values - (index % 4 == 3 ? 3 : 0));
   }

   std::string cdf_value_text(CdfOptions const &options, std::uint32_t id, std::uint64_t index, int value)
   {
      if(options.empty_fields && index % 7 == 0 && value == 1)
         return std::string();
      // For id 101 at index 0, values 0, 1 and 2 have x of 101, 114 and 127 and read "101", "11.4"
      // and "-1.27", so whole, decimal and negative numbers alternate.
      std::uint64_t const x = (index * 7 + static_cast<std::uint64_t>(value) * 13 + id) % 100000;
      switch(value % 3)
      {
      case 0: return std::to_string(x);
      case 1: return std::to_string(x / 10) + "." + std::to_string(x % 10);
      default: return "-" + std::to_string(x / 100) + "." + padded(x % 100, 2);
      }
   }

   void append_cdf_record(std::string &out, CdfOptions const &options, std::uint32_t id, std::uint64_t index)
   {
      out += std::to_string(id);
      for(int v = 0, n = cdf_values(options, id, index); v < n; ++v)
      {
         out += ',';
         out += cdf_value_text(options, id, index, v);
      }
      out += line_end(options.ends, id, index);
      // A second line end right after the first makes the blank line.
      if(options.flaw == CdfFlaw::blank_lines)
         out += line_end(options.ends, id, index);
   }

   std::uint64_t write_cdf(std::string const &path, CdfOptions const &options)
   {
      FileSink sink(path);
      if(options.flaw == CdfFlaw::empty || options.ids.empty())
         return 0;
      std::string record;
      std::uint64_t written = 0;
      // A positive record count takes precedence over the byte target, and it counts rounds: 10
      // with three ids gives 30 records. The size is tested only between rounds, so the last round
      // is finished even when it passes the target.
      for(std::uint64_t index = 0; options.records > 0 ? index < options.records : sink.size() < options.bytes; ++index)
         for(std::uint32_t id: options.ids)
         {
            record.clear();
            append_cdf_record(record, options, id, index);
            sink.append(record);
            ++written;
         }
      if(options.flaw == CdfFlaw::cut_line)
      {
         // Has no line end and counts as a record written. Taking the first id is valid because an
         // empty list has returned above.
         sink.append(std::to_string(options.ids.front()) + ",123,4");
         ++written;
      }
      else if(options.flaw == CdfFlaw::junk_line)
      {
         // The length must match the ten bytes of the literal, control bytes and line feed
         // included.
         sink.append(std::string("\x01\x02junk,,\xFF\n", 10));
         ++written;
      }
      sink.flush();
      return written;
   }

   bool cdf_flaw_from_name(std::string const &name, CdfFlaw &flaw)
   {
      static std::pair<char const *, CdfFlaw> const names[] = {{"none", CdfFlaw::none},
         {"cut_line", CdfFlaw::cut_line}, {"blank_lines", CdfFlaw::blank_lines}, {"junk_line", CdfFlaw::junk_line},
         {"empty", CdfFlaw::empty}};
      return from_name(names, name, flaw);
   }

   bool cdf_ends_from_name(std::string const &name, CdfEnds &ends)
   {
      static std::pair<char const *, CdfEnds> const names[] = {
         {"lf", CdfEnds::lf}, {"cr", CdfEnds::cr}, {"crlf", CdfEnds::crlf}, {"mixed", CdfEnds::mixed}};
      return from_name(names, name, ends);
   }

   namespace
   {
      bool wide_record(PraOptions const &options, std::uint64_t index)
      {
         return options.flaw == PraFlaw::wide && index % 10 == 0;
      }

      bool gap_record(PraOptions const &options, std::uint64_t index)
      {
         return options.flaw == PraFlaw::gaps && index % 5 == 0;
      }

      int location_of(int value) noexcept
      {
         // Locations start at 02, since 01 marks the id, and wrap after 99: value 98 is at 99,
         // value 99 at 00 and value 100 at 01.
         return (value + 1) % 100;
      }

      // The token of value k (from 1) after its location; a location 01
      // inside a record has a negative value, so that it never reads as an id.
      std::string pra_value(std::uint32_t id, std::uint64_t index, int k)
      {
         // For id 101 at index 0, values 1, 2 and 3 become "+0114.4", "-0027.27" and "+0140.".
         std::uint64_t const x = (index * 7 + static_cast<std::uint64_t>(k) * 13 + id) % 10000;
         if(location_of(k) == 1)
            return "-" + padded(x, 4) + ".";
         switch(k % 3)
         {
         case 0: return "+" + padded(x, 4) + ".";
         case 1: return "+" + padded(x, 4) + "." + std::to_string(x % 10);
         default: return "-" + padded(x % 100, 4) + "." + padded(x % 100, 2);
         }
      }

      // Drops a leading plus and a closing point but keeps the zeros: "+0140." is shown as "0140",
      // "-0027.27" as it is.
      std::string shown(std::string token)
      {
         if(!token.empty() && token.front() == '+')
            token.erase(0, 1);
         if(!token.empty() && token.back() == '.')
            token.pop_back();
         return token;
      }
   }

   int pra_values(PraOptions const &options, std::uint32_t id, std::uint64_t index)
   {
      // 120 values run past location 99, so the numbering wraps within the record. Other records
      // have up to two values more than asked for, varying with index and id.
      return wide_record(options, index) ? 120 : options.values + static_cast<int>((index + id) % 3);
   }

   std::vector<std::string> pra_shown(PraOptions const &options, std::uint32_t id, std::uint64_t index)
   {
      std::vector<std::string> texts;
      bool const gap = gap_record(options, index);
      for(int k = 1, n = pra_values(options, id, index); k <= n; ++k)
         if(!gap || (k != 3 && k != 5))
            texts.push_back(shown(pra_value(id, index, k)));
      return texts;
   }

   void append_pra_record(std::string &out, PraOptions const &options, std::uint32_t id, std::uint64_t index)
   {
      char const *const end = options.crlf ? "\r\n" : "\n";
      out += "01+" + padded(id % 10000, 4) + ".";
      bool const gap = gap_record(options, index);
      for(int k = 1, tokens = 1, n = pra_values(options, id, index); k <= n; ++k)
      {
         if(gap && k == 3)
            continue;
         // The id is the first token, so the first line holds it and nine values, and later lines
         // hold ten values each.
         out += tokens++ % 10 == 0 ? end : " ";
         out += padded(static_cast<std::uint64_t>(location_of(k)), 2) + pra_value(id, index, k);
      }
   }

   std::uint64_t write_pra(std::string const &path, PraOptions const &options)
   {
      FileSink sink(path);
      if(options.flaw == PraFlaw::empty || options.ids.empty())
         return 0;
      std::string record;
      std::uint64_t written = 0;
      // Line ends go before every record but the first, which leaves none after the last.
      bool first = true;
      for(std::uint64_t index = 0; options.records > 0 ? index < options.records : sink.size() < options.bytes; ++index)
         for(std::uint32_t id: options.ids)
         {
            // Each record on a line of its own; the file ends on a token.
            record.assign(first ? "" : options.crlf ? "\r\n" : "\n");
            append_pra_record(record, options, id, index);
            sink.append(record);
            first = false;
            ++written;
         }
      if(options.flaw == PraFlaw::cut_token)
      {
         // Starts one more record and stops inside its first value; it is included in the count,
         // unlike the junk text below.
         sink.append((options.crlf ? "\r\n01+" : "\n01+") + padded(options.ids.front() % 10000, 4) + ". 02+00");
         ++written;
      }
      else if(options.flaw == PraFlaw::junk)
         sink.append(" XYZ garbage ++--");
      sink.flush();
      return written;
   }

   bool pra_flaw_from_name(std::string const &name, PraFlaw &flaw)
   {
      static std::pair<char const *, PraFlaw> const names[] = {{"none", PraFlaw::none}, {"gaps", PraFlaw::gaps},
         {"wide", PraFlaw::wide}, {"cut_token", PraFlaw::cut_token}, {"junk", PraFlaw::junk},
         {"empty", PraFlaw::empty}};
      return from_name(names, name, flaw);
   }
}
