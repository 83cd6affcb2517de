/*
 * Writes TOB files: a text header, then binary records. In format 1 the records follow one
 * another, each with its own time and number; in the other formats they sit in frames of equal
 * size, laid out like a ring that has partly been written a second time. write_tob numbers records
 * in time order and computes from each slot which frame it holds, while tob_header announces the
 * sizes that tob_frame_size and tob_record_size give. These must agree with the bytes written, so
 * a change to a field's encoding needs the same change in width.
 */
#include "tools/datagen/TobWriter.h"

#include "tools/datagen/FileSink.h"
#include "tools/datagen/ProcessOutputs.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Datagen
{
   namespace
   {
      constexpr std::uint32_t base_seconds = 946684800u;   // 2020-01-01 since 1990-01-01

      // Lowest byte first, whatever the byte order of the host; bits above the given number of
      // bytes are dropped.
      void put(std::string &out, std::uint64_t value, int bytes)
      {
         for(int b = 0; b < bytes; ++b)
            out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
      }

      // The size of one field in a record. For ASCII(16), stoul reads 16 and stops at the bracket;
      // plain ASCII is one byte. A name not listed here counts as 4 bytes.
      std::uint32_t width(std::string const &type)
      {
         if(type.rfind("ASCII(", 0) == 0)
            return static_cast<std::uint32_t>(std::stoul(type.substr(6)));
         if(type == "FP2" || type == "SHORT" || type == "USHORT" || type == "INT2" || type == "UINT2" || type == "BOOL2")
            return 2;
         if(type == "ASCII" || type == "BOOL" || type == "BOOL8")
            return 1;
         if(type == "SecNano" || type == "NSec" || type == "IEEE8" || type == "IEEE8B")
            return 8;
         return 4;
      }

      std::string quoted_line(std::vector<std::string> const &values)
      {
         std::string line;
         for(std::size_t i = 0; i < values.size(); ++i)
            line += (i ? ",\"" : "\"") + values[i] + "\"";
         return line + "\r\n";
      }
   }

   // Gives the same bytes for the same type, record and field, so a reader's result can be checked
   // cell by cell. Integer types hold record x 10 + field, cut to their width: in two bytes,
   // record 6554 of field 0 wraps from 65540 to 4.
   std::string tob_field_bytes(std::string const &type, std::uint64_t record, std::size_t field)
   {
      std::string out;
      // Steps of a quarter are exact in binary, so small records compare without rounding. Record
      // 5, field 2 is 5.5, bits 0x40B00000: bytes 00 00 B0 40, reversed for the types ending in B.
      double const value = static_cast<double>(record) + 0.25 * static_cast<double>(field);
      if(type == "IEEE4" || type == "IEEE4L" || type == "IEEE4B")
      {
         float const f = static_cast<float>(value);
         std::uint32_t bits = 0;
         std::memcpy(&bits, &f, 4);
         put(out, bits, 4);
         if(type == "IEEE4B")
            out = std::string(out.rbegin(), out.rend());
      }
      else if(type == "IEEE8" || type == "IEEE8B")
      {
         std::uint64_t bits = 0;
         std::memcpy(&bits, &value, 8);
         put(out, bits, 8);
         if(type == "IEEE8B")
            out = std::string(out.rbegin(), out.rend());
      }
      else if(type == "FP2")
      {
         // The record number with one decimal: exponent 1, mantissa 10 x (record mod 800).
         std::uint16_t const word = static_cast<std::uint16_t>(0x2000 | ((record % 800) * 10));
         // High byte first, unlike put. Record 5 gives 0x2032, read back as 5.0. The remainder by
         // 800 keeps the mantissa at 7990 or less, below the exponent bit at 0x2000.
         out.push_back(static_cast<char>(word >> 8));
         out.push_back(static_cast<char>(word & 0xFF));
      }
      else if(type.rfind("ASCII", 0) == 0)
      {
         std::uint32_t const n = width(type);
         std::string text = "r";
         text += std::to_string(record);
         // Fills up with zero bytes or cuts: record 12 is r12 and five zeros in ASCII(8), but only
         // r in plain ASCII.
         text.resize(n, '\0');
         out = text.substr(0, n);
      }
      else if(type == "SecNano" || type == "NSec")
      {
         // Advances one second per record, whatever interval_seconds is, and half a second past
         // it.
         put(out, base_seconds + record, 4);
         put(out, 500000000u, 4);
      }
      else if(type == "BOOL" || type == "BOOL8")
         put(out, record % 2 ? (type == "BOOL" ? 1 : 0x05) : 0, 1);
      else
         put(out, record * 10 + field, static_cast<int>(width(type)));
      return out;
   }

   std::uint32_t tob_record_seconds(TobOptions const &options, std::uint64_t record)
   {
      return static_cast<std::uint32_t>(base_seconds + record * options.interval_seconds);
   }

   std::uint32_t tob_record_size(TobOptions const &options)
   {
      // Format 1 repeats seconds, nanoseconds and record number in every record, 4 bytes each; the
      // framed formats keep such data in the frame's head.
      std::uint32_t size = options.format == 1 ? 12 : 0;
      for(std::string const &type: options.types)
         size += width(type);
      return size;
   }

   // Head, records, spare bytes and a 4-byte footer; the head of format 3 has a record number as
   // well. Format 3 with 10 records of one IEEE4 and no spare bytes gives 12 + 40 + 4 = 56.
   std::uint32_t tob_frame_size(TobOptions const &options)
   {
      std::uint32_t const header = options.format == 3 ? 12 : 8;
      return header + options.records_per_frame * tob_record_size(options) + options.spare_bytes + 4;
   }

   // Always 4 bytes, whatever type is declared. With process_outputs the types must therefore be 4
   // bytes wide, or the sizes in the header and the frames disagree. Note that output_value takes
   // the column first.
   std::string tob_output_bytes(std::uint64_t record, std::size_t column)
   {
      float const f = static_cast<float>(output_value(column, record));
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, 4);
      std::string out;
      put(out, bits, 4);
      return out;
   }

   std::string tob_header(TobOptions const &options)
   {
      std::vector<std::string> names, units, processing, types;
      if(options.format == 1)
      {
         names = {"SECONDS", "NANOSECONDS", "RECORD"};
         units = {"SECONDS", "NANOSECONDS", "RN"};
         processing = {"", "", ""};
         types = {"ULONG", "ULONG", "ULONG"};
      }
      std::vector<OutputColumn> const *const outputs = options.process_outputs ? &output_columns() : nullptr;
      for(std::size_t k = 0; k < options.types.size(); ++k)
      {
         if(outputs != nullptr && k < outputs->size())
         {
            names.push_back((*outputs)[k].name);
            units.push_back((*outputs)[k].units);
            processing.push_back((*outputs)[k].processing);
         }
         else
         {
            names.push_back("Value" + std::to_string(k + 1));
            units.push_back("V");
            processing.push_back("Smp");
         }
         // Only the header's text changes; the data keep the encoding of the real type.
         types.push_back(options.flaw == TobFlaw::unknown_type && k == 0 ? "FOO" : options.types[k]);
      }
      if(options.flaw == TobFlaw::fewer_types)
         types.pop_back();
      std::string const kind = "TOB" + std::to_string(options.format);
      std::vector<std::string> environment{kind, "Station", "CR1000X", "1234", "CR1000X.Std.06", "CPU:prog.CR1X", "4321"};
      if(options.format == 1)
         environment.push_back("Table1");
      std::string header = quoted_line(environment);
      if(options.format != 1)
      {
         // Whole-number division: 3600 seconds in MIN are written 60 MIN. A unit other than HR or
         // MIN counts as seconds.
         std::uint32_t const unit = options.interval_unit == "HR" ? 3600 : options.interval_unit == "MIN" ? 60 : 1;
         std::vector<std::string> table{"Table1", std::to_string(options.interval_seconds / unit) + " " + options.interval_unit,
            std::to_string(tob_frame_size(options)), std::to_string(options.frames * options.records_per_frame),
            std::to_string(options.stamp), "Sec100Usec", "0"};
         if(options.format == 3)
            table.push_back("0");
         header += quoted_line(table);
      }
      if(options.flaw == TobFlaw::header_cut)
         return header;
      header += quoted_line(names) + quoted_line(units) + quoted_line(processing) + quoted_line(types);
      // The blanks go before the final CR LF, so the header still ends with a line end and is
      // exactly header_pad bytes long. A header already that long is not cut.
      if(header.size() < options.header_pad)
         header.insert(header.size() - 2, options.header_pad - header.size(), ' ');
      return header;
   }

   std::uint64_t write_tob(std::string const &path, TobOptions const &options)
   {
      FileSink sink(path);
      sink.append(tob_header(options));
      if(options.flaw == TobFlaw::header_cut)
      {
         sink.flush();
         return 0;
      }
      auto record_bytes = [&](std::uint64_t record) {
         std::string out;
         for(std::size_t k = 0; k < options.types.size(); ++k)
            out += options.process_outputs ? tob_output_bytes(record, k) : tob_field_bytes(options.types[k], record, k);
         return out;
      };
      std::uint32_t const rpf = options.records_per_frame;
      if(options.format == 1)
      {
         std::uint64_t const records = options.frames * rpf;
         for(std::uint64_t r = 0; r < records; ++r)
         {
            std::string out;
            put(out, tob_record_seconds(options, r), 4);
            put(out, 0, 4);
            put(out, options.first_record + r, 4);
            out += record_bytes(r);
            // Half of the last record stays in the file but is left out of the count returned.
            if(options.flaw == TobFlaw::last_frame_cut && r + 1 == records)
               out.resize(out.size() / 2);
            sink.append(out);
         }
         sink.flush();
         return options.flaw == TobFlaw::last_frame_cut ? records - 1 : records;
      }
      std::uint32_t const header = options.format == 3 ? 12 : 8;
      std::uint32_t const frame = tob_frame_size(options);
      std::uint16_t const other = static_cast<std::uint16_t>(65535 - options.stamp);
      std::uint64_t const n = options.frames;
      std::uint32_t minor_total = 0;
      for(std::uint32_t count: options.minor_records)
         minor_total += count;
      bool const minors = !options.minor_records.empty() && options.minor_after < n;
      // The records before time-order frame t.
      auto first_of = [&](std::uint64_t t) {
         // The slot with minor frames holds minor_total records instead of rpf, which shifts all
         // later frames. With rpf 10, minor_after 2 and minor_records 2 and 3, frame 2 starts at
         // record 20 and frame 3 at 2 x 10 + 5 = 25.
         if(minors && t > options.minor_after)
            return (t - 1) * rpf + minor_total;
         return t * rpf;
      };
      std::uint64_t const total = minors ? (n - 1) * rpf + minor_total : n * rpf;
      // Slots in file order; slot s holds time-order frame t: the first pass's
      // frames still there (slots wrapped .. n - 1), then the second pass's.
      std::string out;
      std::uint64_t erased = 0;   // records of erased slots
      for(std::uint64_t s = 0; s < n; ++s)
      {
         // With n 5 and wrapped 2, slots 0 to 4 hold frames 3, 4, 0, 1, 2: the newest two have
         // taken the first slots and carry the other stamp.
         std::uint64_t const t = (s + n - options.wrapped % (n ? n : 1)) % n;
         bool const second_pass = s < options.wrapped;
         std::uint16_t stamp = second_pass ? other : options.stamp;
         if(options.flaw == TobFlaw::bad_stamps && t >= 2 && t < 13)
            stamp = 0x0101;
         std::uint64_t record = first_of(t);
         out.clear();
         auto frame_head = [&](std::uint64_t first_record) {
            put(out, tob_record_seconds(options, first_record), 4);
            put(out, 0, 4);
            if(options.format == 3)
               put(out, options.first_record + first_record, 4);
         };
         if(minors && t == options.minor_after)
         {
            std::uint32_t const size = tob_record_size(options);
            std::uint32_t used = 0;
            for(std::uint32_t count: options.minor_records)
               used += header + count * size + 4;
            // The minor frames share the room of one ordinary frame. By the time this throws, the
            // header and earlier slots have already been appended to the sink.
            if(used > frame || used - header - 4 > 0xFFF)
               throw std::invalid_argument("the minor frames do not fit in a frame");
            // The zeros go in front, so the last minor frame's footer ends the slot as an ordinary
            // footer would. In a 56-byte frame, minor frames of 24 and 28 bytes leave 4 zeros.
            out.assign(frame - used, '\0');
            for(std::uint32_t count: options.minor_records)
            {
               std::uint32_t const length = header + count * size + 4;
               frame_head(record);
               for(std::uint32_t i = 0; i < count; ++i)
                  out += record_bytes(record++);
               // The stamp fills the upper half; the lower half has the 0x8000 mark and the
               // length, head and footer included. Stamp 1234 and length 24 give 0x04D28018. An
               // ordinary frame's lower half is 0.
               put(out, (std::uint32_t(stamp) << 16) | 0x8000u | length, 4);
            }
         }
         else
         {
            frame_head(record);
            for(std::uint32_t i = 0; i < rpf; ++i)
               out += record_bytes(record++);
            out.append(options.spare_bytes, '\0');
            put(out, std::uint32_t(stamp) << 16, 4);
         }
         // Erasing goes by place in the file, not by time, so in a wrapped file it does not hit
         // the newest frames first. record has moved past the slot's records, and the difference
         // is how many are lost, minor frames included.
         if(s + options.erased_frames >= n)
         {
            erased += record - first_of(t);
            out.assign(frame, '\xFF');
         }
         if(options.flaw == TobFlaw::last_frame_cut && s + 1 == n)
            out.resize(out.size() / 2);
         sink.append(out);
      }
      // These come after the n slots and hold no records, so they do not change the count
      // returned.
      for(std::uint64_t z = 0; z < options.zero_frames; ++z)
         sink.append(std::string(frame, '\0'));
      sink.flush();
      return total - erased;
   }
}
