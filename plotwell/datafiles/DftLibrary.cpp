/*
 * Opens a TOB1, TOB2 or TOB3 file, reads its records one at a time and turns header and records
 * into TOB1 form. Opening parses the header into a TDftFile, which the caller then holds as the
 * handle; the free functions check that handle and work on its state. A read starts at the
 * handle's position, moves it on and leaves the raw record, its time and its number there for the
 * record formatter. So the order is open, read, format, fetch the buffer, close. The formatters
 * share one buffer, each overwriting the last result.
 */
#include "plotwell/datafiles/DftLibrary.h"

#include "plotwell/datafiles/TFileStream.h"
#include "plotwell/datafiles/ValueConversions.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Plotwell::Dft
{
   namespace
   {
      // Header lines are sought in this many bytes from the file's start; a header that runs past
      // them is refused.
      constexpr std::size_t header_limit = 1 << 20;
      constexpr std::size_t block_size = 1 << 20;
      constexpr std::size_t sought_block_size = 1 << 16;

      // One column of the file. type_name keeps the header's spelling for writing it out again,
      // while type holds what that name was resolved to.
      struct Field
      {
         std::string name, unit, processing, type_name;
         TTobTypeName type;
         std::uint32_t offset = 0;   // in the file's record
      };

      // One header line's values: quoted or not, split at commas.
      std::vector<std::string> split_values(std::string_view line)
      {
         std::vector<std::string> values;
         std::size_t i = 0;
         // The "<=" allows one more round after a closing comma, so "a," gives "a" and an empty
         // value. An empty line gives one empty value, so the result has at least one element.
         while(i <= line.size())
         {
            while(i < line.size() && line[i] == ' ')
               ++i;
            std::string value;
            if(i < line.size() && line[i] == '"')
            {
               // Commas inside the quotes belong to the value, and an unclosed quote takes the
               // rest of the line. Text between the closing quote and the next comma is dropped.
               std::size_t const close = line.find('"', i + 1);
               std::size_t const end = close == std::string_view::npos ? line.size() : close;
               value.assign(line.substr(i + 1, end - i - 1));
               i = close == std::string_view::npos ? line.size() : close + 1;
               while(i < line.size() && line[i] != ',')
                  ++i;
            }
            else
            {
               std::size_t const comma = std::min(line.find(',', i), line.size());
               value.assign(Trim(line.substr(i, comma - i)));
               i = comma;
            }
            values.push_back(std::move(value));
            if(i >= line.size())
               break;
            ++i;   // the comma
         }
         return values;
      }

      bool whole_number(std::string_view text, std::uint64_t limit, std::uint64_t &value)
      {
         text = Trim(text);
         value = 0;
         if(text.empty())
            return false;
         for(char c: text)
         {
            if(!IsAsciiDigit(c))
               return false;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            // Tested after each digit, so the value cannot overflow: with the limits used here, at
            // most 0x7FFFFFFF, ten times the value plus a digit fits 64 bits. On failure value may
            // hold part of the number.
            if(value > limit)
               return false;
         }
         return true;
      }

      // Nanoseconds of one sub-second unit of a frame resolution text.
      std::uint64_t resolution_unit(std::string_view text)
      {
         text = Trim(text);
         // Seven characters are the shortest form, "Sec" and a four-letter unit. The test also
         // keeps the lengths computed below from wrapping.
         if(text.size() < 7 || !SameText(text.substr(0, 3), "Sec"))
            return 0;
         std::string_view const unit = text.substr(text.size() - 4);
         std::uint64_t base = SameText(unit, "Nsec") ? 1 : SameText(unit, "Usec") ? 1000 : SameText(unit, "Msec") ? 1000000 : 0;
         // "Sec100Usec" has the count "100" and the base 1000, which makes 100000 ns. An unknown
         // unit has the base 0, so the result is 0 and TakeRecord adds nothing for the
         // sub-seconds.
         std::string_view const count = text.substr(3, text.size() - 7);
         std::uint64_t n = 1;
         if(!count.empty() && (!whole_number(count, 1000000, n) || n == 0))
            return 0;
         return base * n;
      }

      void append_quoted_line(std::string &out, std::vector<std::string> const &values)
      {
         for(std::size_t i = 0; i < values.size(); ++i)
            out.append(i ? ",\"" : "\"").append(values[i]).append("\"");
         out.append("\r\n");
      }
   }

   // The state behind a handle. Apart from the stream, the members down to oldest are set by
   // ParseHeader and then stay fixed; reading changes the position, the record and the block.
   struct TDftFile
   {
      std::unique_ptr<TFileStream> stream;
      TDFTFileType type = dftTypeUnknown;
      std::vector<std::string> environment, table;
      std::vector<Field> fields;
      std::uint64_t size = 0, data_position = 0;
      std::uint32_t record_size = 0;
      // Indexes into fields, set for TOB1 only. -1 means there is no such column, so in TOB2 and
      // TOB3 files columns of these names are plain data.
      int seconds_field = -1, nanoseconds_field = -1, record_field = -1;
      // TOB2/TOB3
      std::uint32_t frame_size = 0, frame_header = 0, records_per_frame = 0;
      std::uint16_t stamp = 0;
      std::int64_t interval = 0;
      std::uint64_t subsecond_unit = 0, frame_count = 0, oldest = 0;

      std::uint64_t position = 0;   // the next record's data position
      std::vector<std::uint8_t> record;
      // True only while the last read succeeded; dft_format_record refuses to work without it. A
      // seek leaves it alone, so the record read before the seek can still be formatted.
      bool have_record = false;
      std::int64_t record_time = 0;
      std::uint32_t record_number = 0;
      std::string format;

      std::vector<std::uint8_t> block;
      std::uint64_t block_origin = 0;
      std::size_t block_length = 0;

      // count bytes at the file offset through the block buffer, which is
      // filled from from on (as the frame's start, so that its footer, header
      // and records come of one read) when that holds them; false past the end.
      // A block that goes on from the one before is a whole one; one sought
      // elsewhere a small one, as a row read alone needs little.
      bool Read(std::uint64_t offset, std::uint8_t *out, std::size_t count, std::uint64_t from = UINT64_MAX)
      {
         // A request larger than the block goes straight to the stream and leaves the block as it
         // was.
         if(count > block_size)
            return stream->ReadAt(offset, out, count) == count;
         if(offset < block_origin || offset + count > block_origin + block_length)
         {
            // For a footer at 1508 in a 512-byte frame that starts at 1000, the block starts at
            // 1000, so the header and records before the footer are in it too. The default from is
            // larger than the offset and so is not used; nor is one so far back that the span
            // would not fit the block.
            std::uint64_t const origin = from <= offset && offset + count - from <= block_size ? from : offset;
            // An origin inside the current block counts as going on too, since a frame may
            // straddle the block's end and is then read again from its start.
            bool const on = origin >= block_origin && origin <= block_origin + block_length && block_length > 0;
            std::size_t const want = on ? block_size : std::max<std::size_t>(sought_block_size, offset + count - origin);
            block_origin = origin;
            block_length = ReadBlock(*stream, block_origin, block, want);
            // Near the file's end the block can be shorter than wanted; without this test the copy
            // below would run past its bytes.
            if(offset + count > block_origin + block_length)
               return false;
         }
         std::memcpy(out, block.data() + (offset - block_origin), count);
         return true;
      }

      // After a failed read the bytes are still zero and the result is 0; only ok tells that from
      // a stored 0.
      std::uint32_t Word(std::uint64_t offset, bool &ok, std::uint64_t from = UINT64_MAX)
      {
         std::uint8_t bytes[4] = {};
         ok = Read(offset, bytes, 4, from);
         return LoadLE32(bytes);
      }

      std::uint64_t DataLength() const
      {
         // This cannot wrap: data_position was counted within bytes read from the file, so it is
         // at most size.
         if(type == dftTypeTOB1)
            return size - data_position;
         return frame_count * frame_size;
      }

      TFrameFooter FooterOfSlot(std::uint64_t slot, bool &ok)
      {
         // Slots count from the oldest frame: with 10 frames and oldest 7, slot 4 is frame (7 + 4)
         // % 10 = 1. frame_count must not be 0 here, which ReadFrames makes sure of by testing the
         // slot first.
         std::uint64_t const base = data_position + ((oldest + slot) % frame_count) * frame_size;
         return TFrameFooter{Word(base + frame_size - 4, ok, base)};
      }

      TDFTOpenFileResult ParseHeader();
      TRecordResult ReadTob1();
      TRecordResult ReadFrames();
      bool TakeRecord(std::uint64_t offset, std::uint64_t frame_start, std::uint32_t index);
   };

   TDFTOpenFileResult TDftFile::ParseHeader()
   {
      size = stream->Size();
      std::string text(static_cast<std::size_t>(std::min<std::uint64_t>(size, header_limit)), '\0');
      // The lines collected below are views into this text, so it must not be changed or resized
      // after this point.
      text.resize(stream->ReadAt(0, text.data(), text.size()));
      // The header lines, each up to its LF (a CR and blanks before it dropped).
      std::vector<std::string_view> lines;
      std::size_t at = 0;
      // One line is enough to learn the type, which then raises the count to the 5 or 6 lines that
      // type has.
      std::size_t wanted = 1;
      while(lines.size() < wanted)
      {
         std::size_t const lf = text.find('\n', at);
         if(lf == std::string::npos)
            break;
         std::string_view line(text.data() + at, lf - at);
         while(!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
         lines.push_back(line);
         at = lf + 1;
         if(lines.size() == 1)
         {
            std::vector<std::string> const first = split_values(line);
            std::string const kind = first.empty() ? std::string() : UpperCase(first[0]);
            if(kind == "TOB1")
               type = dftTypeTOB1, wanted = 5;
            else if(kind == "TOB2")
               type = dftTypeTOB2, wanted = 6;
            else if(kind == "TOB3")
               type = dftTypeTOB3, wanted = 6;
            else
               return dftOpenUnknownFileType;
         }
      }
      // No line end was found within the limit. Eight characters hold a quoted type name and are
      // enough to tell a damaged file of a known type from a foreign one.
      if(lines.empty())
      {
         std::vector<std::string> const first = split_values(text.substr(0, 8));
         std::string const kind = first.empty() ? std::string() : UpperCase(first[0]);
         return kind == "TOB1" || kind == "TOB2" || kind == "TOB3" ? dftOpenFileCorrupt : dftOpenUnknownFileType;
      }
      if(lines.size() < wanted)
         return dftOpenFileCorrupt;   // a header cut short
      // The data starts right after the LF of the last header line.
      data_position = at;
      environment = split_values(lines[0]);
      // TOB2 and TOB3 have the table declaration as their second line, so their four field lines
      // start one line later.
      std::size_t const first_field_line = type == dftTypeTOB1 ? 1 : 2;
      std::vector<std::string> const names = split_values(lines[first_field_line]);
      std::vector<std::string> const units = split_values(lines[first_field_line + 1]);
      std::vector<std::string> const processing = split_values(lines[first_field_line + 2]);
      std::vector<std::string> const types = split_values(lines[first_field_line + 3]);
      // Units and processing may be fewer than the names and are filled up with empty texts. A
      // missing type cannot be filled in, because the offsets of the columns after it depend on
      // its width.
      if(names.empty() || types.size() < names.size())
         return dftOpenFileCorrupt;
      std::uint64_t offset = 0;
      for(std::size_t i = 0; i < names.size(); ++i)
      {
         Field field;
         field.name = names[i];
         field.unit = i < units.size() ? units[i] : std::string();
         field.processing = i < processing.size() ? processing[i] : std::string();
         field.type_name = types[i];
         if(!TobTypeFromName(types[i], field.type))
            return dftOpenFileCorrupt;
         field.offset = static_cast<std::uint32_t>(offset);
         offset += field.type.Width;
         // Tested at each column, so the 64-bit sum cannot wrap and the 32-bit offsets and
         // record_size hold it.
         if(offset > 0x7FFFFFFF)
            return dftOpenFileCorrupt;
         if(type == dftTypeTOB1)
         {
            // The first column of each name is taken; a later one of the same name stays plain
            // data.
            if(seconds_field < 0 && SameText(field.name, "SECONDS"))
               seconds_field = static_cast<int>(i);
            else if(nanoseconds_field < 0 && SameText(field.name, "NANOSECONDS"))
               nanoseconds_field = static_cast<int>(i);
            else if(record_field < 0 && (SameText(field.name, "RECORD") || SameText(field.name, "RN")))
               record_field = static_cast<int>(i);
         }
         fields.push_back(std::move(field));
      }
      record_size = static_cast<std::uint32_t>(offset);
      if(type == dftTypeTOB1)
         return dftOpenSuccess;

      // The table declaration: name, interval, frame size, table size,
      // stamp, resolution, ring record (and the removal time in TOB3).
      table = split_values(lines[1]);
      // The table size in table[3] is not used: the number of frames comes from the file's size
      // and the stamps.
      std::uint64_t frame = 0, stamp_value = 0;
      if(table.size() < 6 || !whole_number(table[2], 0x7FFFFFFF, frame) || !whole_number(table[4], 65535, stamp_value))
         return dftOpenFileCorrupt;
      frame_size = static_cast<std::uint32_t>(frame);
      // The frame header holds seconds and sub-seconds, and in TOB3 also the first record's
      // number, four bytes each. The footer takes another four bytes at the frame's end.
      frame_header = type == dftTypeTOB3 ? 12 : 8;
      stamp = static_cast<std::uint16_t>(stamp_value);
      interval = IntervalFromString(table[1]);
      subsecond_unit = resolution_unit(table[5]);
      // Keeps the unsigned subtraction below from wrapping.
      if(frame_size < frame_header + 4)
         return dftOpenFileCorrupt;
      // A TOB3 frame of 512 bytes with 24-byte records holds (512 - 12 - 4) / 24 = 20 records; the
      // 16 bytes left over before the footer are unused.
      records_per_frame = (frame_size - frame_header - 4) / record_size;
      if(records_per_frame == 0 || records_per_frame > 65535)
         return dftOpenFileCorrupt;
      // k counts frames as they lie in the file, not slots as in FooterOfSlot, because oldest is
      // not known yet.
      auto const stamp_at = [this](std::uint64_t k) {
         bool ok = false;
         return TFrameFooter{Word(data_position + k * frame_size + frame_size - 4, ok)}.GetValidationStamp();
      };
      // The ring wraps at its last frame of the table, as the frame walk's does.
      frame_count = RingFrameCount(size > data_position ? (size - data_position) / frame_size : 0, stamp, stamp_at);
      // Needs the final frame_count, so it has to come after the ring's length is settled.
      oldest = FindOldestFrame(frame_count, stamp, stamp_at);
      return dftOpenSuccess;
   }

   // Loads one record and works out its time and number. frame_start is the header of the frame or
   // minor frame that holds the record, and index is the record's place in it, from 0. The
   // position is left to the caller, so a failed read does not move it.
   bool TDftFile::TakeRecord(std::uint64_t offset, std::uint64_t frame_start, std::uint32_t index)
   {
      record.resize(record_size);
      if(!Read(offset, record.data(), record_size, frame_start))
         return false;
      std::uint8_t head[12] = {};
      if(!Read(frame_start, head, frame_header, frame_start))
         return false;
      std::uint64_t const seconds = LoadLE32(head), subseconds = LoadLE32(head + 4);
      // With 100 seconds, 5 sub-seconds of 100000 ns, an interval of one second and index 3, the
      // time is 103000500000 ns. The products are formed unsigned, where an overflow wraps instead
      // of being undefined.
      record_time = static_cast<std::int64_t>(seconds * 1000000000ull + subseconds * subsecond_unit)
         + static_cast<std::int64_t>(static_cast<std::uint64_t>(interval) * index);
      record_number = type == dftTypeTOB3 ? LoadLE32(head + 8) + index : 0;
      return true;
   }

   TRecordResult TDftFile::ReadTob1()
   {
      // A last record that is cut short counts as the end of the file. The position is not rounded
      // to a record start here, so after a seek reading goes on from exactly that byte.
      if(position + record_size > size - data_position)
         return dftReadEndOfFile;
      record.resize(record_size);
      if(!Read(data_position + position, record.data(), record_size))
         return dftReadEndOfFile;
      position += record_size;
      // A column that is absent or narrower than four bytes reads as 0, so the load stays within
      // the column.
      auto word = [this](int field) -> std::uint64_t {
         if(field < 0 || fields[static_cast<std::size_t>(field)].type.Width < 4)
            return 0;
         return LoadLE32(record.data() + fields[static_cast<std::size_t>(field)].offset);
      };
      record_time = static_cast<std::int64_t>(word(seconds_field) * 1000000000ull + word(nanoseconds_field));
      record_number = static_cast<std::uint32_t>(word(record_field));
      return dftReadSuccess;
   }

   TRecordResult TDftFile::ReadFrames()
   {
      std::uint32_t const h = frame_header;
      // Each pass either returns or moves on to the next slot, so frame_count + 1 passes are
      // enough to reach the end even if every frame is skipped.
      for(std::uint64_t guard = 0; guard <= frame_count; ++guard)
      {
         std::uint64_t const slot = position / frame_size;
         // This also catches a file without frames, before the remainder by frame_count below.
         if(slot >= frame_count)
            return dftReadEndOfFile;
         std::uint64_t const in_slot = position % frame_size;
         std::uint64_t const base = data_position + ((oldest + slot) % frame_count) * frame_size;
         bool ok = false;
         TFrameFooter const footer = FooterOfSlot(slot, ok);
         if(!ok)
            return dftReadEndOfFile;
         std::uint64_t const next_slot = (slot + 1) * frame_size;
         if(!StampIsValid(footer.GetValidationStamp(), stamp))
         {
            position = next_slot;
            continue;
         }
         // Tested before the empty flag, so a frame with the minor flag and an offset is searched
         // for minor frames even when it is also marked empty. With the minor flag but offset 0 it
         // is handled like a whole frame.
         if(footer.GetMinor() && footer.GetOffset() != 0)
         {
            // The callback gets the end of a minor frame, counted from the start of the slot's
            // frame, and returns the footer in the four bytes before it.
            std::vector<TMinorFrame> const minors = MapMinorFrames(footer, frame_size, h, record_size,
               [&](std::uint32_t at) { return TFrameFooter{Word(base + at - 4, ok, base)}; });
            for(TMinorFrame const &minor: minors)
            {
               // For a minor frame at 100 with a 12-byte header and three 24-byte records, the
               // records run from 112 to 184. At in_slot 136 the index is 1; that record is read
               // and the position moves to 160 within the slot.
               std::uint64_t const first = minor.Start + h;
               std::uint64_t const past = first + std::uint64_t(minor.Records) * record_size;
               // Minor frames that are empty or already read are passed over, so the position
               // alone tells where to go on.
               if(minor.Records == 0 || in_slot >= past)
                  continue;
               std::uint32_t const index = in_slot <= first ? 0 : static_cast<std::uint32_t>((in_slot - first) / record_size);
               if(!TakeRecord(base + first + std::uint64_t(index) * record_size, base + minor.Start, index))
                  return dftReadEndOfFile;
               position = slot * frame_size + first + std::uint64_t(index + 1) * record_size;
               return dftReadSuccess;
            }
            position = next_slot;
            continue;
         }
         if(footer.GetEmpty())
         {
            position = next_slot;
            continue;
         }
         // Rounds down to the record that holds the position: with a 12-byte header and 24-byte
         // records, in_slot 40 gives index 1, the record at 36, and the position moves on to 60.
         // Inside the header it is the first record.
         std::uint32_t const index = in_slot <= h ? 0 : static_cast<std::uint32_t>((in_slot - h) / record_size);
         // Reached after the frame's last record, when the position stands in the unused bytes or
         // the footer.
         if(index >= records_per_frame)
         {
            position = next_slot;
            continue;
         }
         if(!TakeRecord(base + h + std::uint64_t(index) * record_size, base, index))
            return dftReadEndOfFile;
         position = slot * frame_size + h + std::uint64_t(index + 1) * record_size;
         return dftReadSuccess;
      }
      return dftReadEndOfFile;
   }

   TDFTOpenFileResult dft_open_file(THandle &handle, char const *file_name)
   {
      // The handle stays null unless the open succeeds, so a caller has nothing to close after a
      // failure.
      handle = nullptr;
      auto file = std::make_unique<TDftFile>();
      try
      {
         file->stream = std::make_unique<TFileStream>(file_name ? file_name : "");
      }
      catch(EFOpenError const &)
      {
         // Only this exception becomes a result code; any other passes on to the caller, and the
         // unique_ptr frees the file on the way.
         return dftOpenFailed;
      }
      TDFTOpenFileResult const result = file->ParseHeader();
      // From here the caller owns the object and must give it back through dft_close_file.
      if(result == dftOpenSuccess)
         handle = file.release();
      return result;
   }

   void dft_close_file(THandle handle)
   {
      delete handle;
   }

   TDFTFileType dft_get_file_type(THandle handle)
   {
      return handle ? handle->type : dftTypeInvalidHandle;
   }

   std::int32_t dft_get_header_len(THandle handle, std::uint32_t &length)
   {
      length = 0;
      if(!handle)
         return 0;
      // The cast loses nothing, as the header ends within header_limit.
      length = static_cast<std::uint32_t>(handle->data_position);
      return 1;
   }

   std::int32_t dft_get_data_len(THandle handle, std::uint32_t &length)
   {
      std::int64_t wide = 0;
      length = 0;
      // A length that does not fit 32 bits is a failure with length 0, not a cut-off number;
      // dft_get_data_len_ex returns it whole.
      if(!dft_get_data_len_ex(handle, wide) || wide > 0xFFFFFFFFll)
         return 0;
      length = static_cast<std::uint32_t>(wide);
      return 1;
   }

   std::int32_t dft_get_data_len_ex(THandle handle, std::int64_t &length)
   {
      length = 0;
      if(!handle)
         return 0;
      length = static_cast<std::int64_t>(handle->DataLength());
      return 1;
   }

   std::int32_t dft_get_data_offset(THandle handle, std::uint32_t &offset)
   {
      offset = 0;
      // As with the length, a position beyond 32 bits fails rather than being cut.
      if(!handle || handle->position > 0xFFFFFFFFull)
         return 0;
      offset = static_cast<std::uint32_t>(handle->position);
      return 1;
   }

   std::int32_t dft_get_data_offset_ex(THandle handle, std::int64_t &offset)
   {
      offset = 0;
      if(!handle)
         return 0;
      offset = static_cast<std::int64_t>(handle->position);
      return 1;
   }

   std::int32_t dft_seek_data(THandle handle, std::uint32_t offset, std::uint32_t &new_position)
   {
      std::int64_t const wide = offset;
      std::int64_t moved = 0;
      std::int64_t const ok = dft_seek_data_ex(handle, &wide, moved);
      new_position = static_cast<std::uint32_t>(moved);
      return ok ? 1 : 0;
   }

   std::int64_t dft_seek_data_ex(THandle handle, std::int64_t const *offset, std::int64_t &new_position)
   {
      new_position = 0;
      if(!handle || !offset)
         return 0;
      // Set before the range test, so a refused seek reports the unchanged current position.
      new_position = static_cast<std::int64_t>(handle->position);
      // The end of the data itself is allowed; the next read there reports the end of the file.
      if(*offset < 0 || static_cast<std::uint64_t>(*offset) > handle->DataLength())
         return 0;
      handle->position = static_cast<std::uint64_t>(*offset);
      new_position = *offset;
      return 1;
   }

   TRecordResult dft_read_next_record(THandle handle, std::int32_t &word1, std::int32_t &word2,
      std::int64_t &time_stamp, std::uint32_t &record_number)
   {
      word1 = word2 = 0;
      time_stamp = 0;
      record_number = 0;
      if(!handle)
         return dftReadInvalidHandle;
      TRecordResult const result = handle->type == dftTypeTOB1 ? handle->ReadTob1() : handle->ReadFrames();
      // Set on failure too, so a record read earlier cannot be formatted after a read that failed.
      handle->have_record = result == dftReadSuccess;
      if(handle->have_record)
      {
         time_stamp = handle->record_time;
         record_number = handle->record_number;
      }
      return result;
   }

   std::int32_t dft_get_format_buffer(THandle handle, char const *&buffer, std::uint32_t &length)
   {
      buffer = nullptr;
      length = 0;
      if(!handle)
         return 0;
      // Points into the handle's own string, so the pointer must not be used after dft_close_file.
      buffer = handle->format.c_str();
      length = static_cast<std::uint32_t>(handle->format.size());
      return 1;
   }

   TDFTFormatResult dft_format_data_file_header(THandle handle, TDFTOutputTypes output, std::uint32_t options)
   {
      if(!handle)
         return dftFormatInvalidFile;
      if(output != dftOutputTOB1)
         return dftFormatUnsupportedType;
      TDftFile &file = *handle;
      // Frames carry a time in their headers, while a TOB1 file needs at least one of the two time
      // columns.
      bool const stamped = file.type != dftTypeTOB1 || file.seconds_field >= 0 || file.nanoseconds_field >= 0;
      std::vector<std::string> environment{"TOB1"};
      // Items 1 to 6 are carried over, short lines being filled up with empty texts, so that the
      // table name lands in the eighth place whatever the source.
      for(std::size_t i = 1; i < 7; ++i)
         environment.push_back(i < file.environment.size() ? file.environment[i] : std::string());
      if(file.type == dftTypeTOB1)
         environment.push_back(file.environment.size() > 7 ? file.environment[7] : std::string());
      else
         environment.push_back(file.table.empty() ? std::string() : file.table[0]);
      std::vector<std::string> names, units, processing, types;
      // Time, record number, then the file's columns: dft_format_record writes its bytes in this
      // same order, so a change to one must be made in the other.
      if(options == 3 && stamped)
      {
         names = {"SECONDS", "NANOSECONDS"};
         units = {"SECONDS", "NANOSECONDS"};
         processing = {"", ""};
         types = {"ULONG", "ULONG"};
      }
      if(file.type == dftTypeTOB3)
      {
         names.push_back("RECORD");
         units.push_back("RN");
         processing.push_back("");
         types.push_back("ULONG");
      }
      for(std::size_t i = 0; i < file.fields.size(); ++i)
      {
         // The file's own time columns are left out, because with options 3 the two added above
         // take their place.
         if(static_cast<int>(i) == file.seconds_field || static_cast<int>(i) == file.nanoseconds_field)
            continue;
         Field const &field = file.fields[i];
         names.push_back(field.name);
         units.push_back(field.unit);
         processing.push_back(field.processing);
         // The name changes because dft_format_record turns the bytes of these values round.
         types.push_back(field.type.BigEndian8 ? std::string("IEEE8") : field.type_name);
      }
      file.format.clear();
      // ParseHeader expects the lines of a TOB1 file in this order too.
      for(auto const *line: {&environment, &names, &units, &processing, &types})
         append_quoted_line(file.format, *line);
      return dftFormatSuccess;
   }

   TDFTFormatResult dft_format_data_file_footer(THandle handle, TDFTOutputTypes output, std::uint32_t)
   {
      if(!handle)
         return dftFormatInvalidFile;
      if(output != dftOutputTOB1)
         return dftFormatUnsupportedType;
      handle->format.clear();
      return dftFormatSuccess;
   }

   TDFTFormatResult dft_format_record(THandle handle, TDFTOutputTypes output, std::uint32_t options)
   {
      if(!handle)
         return dftFormatInvalidFile;
      if(output != dftOutputTOB1)
         return dftFormatUnsupportedType;
      TDftFile &file = *handle;
      if(!file.have_record)
         return dftFormatNoRecord;
      // Sized once and written in place: a column pass formats every record.
      bool const stamped = options == 3 && (file.type != dftTypeTOB1 || file.seconds_field >= 0 || file.nanoseconds_field >= 0);
      // Must add up to exactly the bytes written below. A TOB3 record with 24 bytes of columns
      // takes 8 + 4 + 24 = 36 bytes with options 3.
      std::size_t size = (stamped ? 8 : 0) + (file.type == dftTypeTOB3 ? 4 : 0);
      for(std::size_t i = 0; i < file.fields.size(); ++i)
         if(static_cast<int>(i) != file.seconds_field && static_cast<int>(i) != file.nanoseconds_field)
            size += file.fields[i].type.Width;
      std::string &out = file.format;
      out.resize(size);
      char *at = out.data();
      // Writes the lowest byte first whatever the machine's byte order, and moves the write
      // pointer on by four.
      auto put32 = [&at](std::uint64_t value) {
         for(int b = 0; b < 4; ++b)
            *at++ = static_cast<char>((value >> (8 * b)) & 0xFF);
      };
      if(stamped)
      {
         // A time of 103000500000 ns is written as 103 seconds and 500000 nanoseconds.
         put32(static_cast<std::uint64_t>(file.record_time) / 1000000000ull);
         put32(static_cast<std::uint64_t>(file.record_time) % 1000000000ull);
      }
      if(file.type == dftTypeTOB3)
         put32(file.record_number);
      for(std::size_t i = 0; i < file.fields.size(); ++i)
      {
         if(static_cast<int>(i) == file.seconds_field || static_cast<int>(i) == file.nanoseconds_field)
            continue;
         Field const &field = file.fields[i];
         // The offset is the one in the file's record, which still contains the time columns
         // skipped above, so it can differ from the place in the output.
         char const *bytes = reinterpret_cast<char const *>(file.record.data() + field.offset);
         if(field.type.BigEndian8)
            for(int b = 7; b >= 0; --b)
               *at++ = bytes[b];
         else
         {
            std::memcpy(at, bytes, field.type.Width);
            at += field.type.Width;
         }
      }
      return dftFormatSuccess;
   }
}
