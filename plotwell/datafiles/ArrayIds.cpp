/*
 * Collects the distinct array ids of three file formats and reads single elements of
 * printable-ASCII lines. The comma-delimited scan hands each line's start to LineArrayId, the
 * final-storage scan looks at byte pairs, and the printable-ASCII scan finds a line end and lets
 * GetPRAValue search on from there. Files are read in blocks, so memory does not grow with the
 * length of a line. A progress callback that returns false ends a scan early, and the ids found so
 * far are kept.
 */
#include "plotwell/datafiles/ArrayIds.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/IntegerText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10;
      constexpr std::uint64_t scan_block = 1 << 20;
      constexpr std::size_t id_bytes = 8;
      constexpr std::uint64_t search_bytes = 2000;

      bool separates(std::uint8_t c) noexcept
      {
         return c == ' ' || c == CR || c == LF;
      }

      // The search before adding keeps ids unique and in the order of their first appearance.
      void add_new(TQelIntList &list, std::int32_t id)
      {
         if(list.IndexOf(id) < 0)
            list.Add(id);
      }
   }

   // The cut to 8 bytes comes before the search for a comma: "125,2001,7" becomes "125,2001" and
   // then "125". A comma further on is not seen.
   bool LineArrayId(std::string_view line, std::int32_t &id) noexcept
   {
      line = line.substr(0, id_bytes);
      if(std::size_t const comma = line.find(','); comma != std::string_view::npos)
         line = line.substr(0, comma);
      return TryStrToIntText(line, id);
   }

   // Reports an id for every line that has one, duplicates included; the caller filters them.
   // Lines without an id still count towards max_lines. The stop flag is looked at between blocks,
   // not within one.
   void ScanLineIds(TFileStream const &stream, std::uint64_t max_lines, std::atomic<bool> const *stop,
      std::function<void(std::int32_t)> const &on_id, TScanProgress const &progress)
   {
      // A small file needs no large block.
      std::vector<std::uint8_t> block(static_cast<std::size_t>(std::clamp<std::uint64_t>(stream.Size(), 1, scan_block)));
      std::string head;
      bool in_line = false;   // bytes of the current line have come
      std::uint64_t lines = 0;
      // Kept across blocks, so that a CR at the end of one block and the LF at the start of the
      // next still end a single line.
      std::uint8_t previous = 0;
      auto const line_ends = [&] {
         std::int32_t id = 0;
         if(LineArrayId(head, id))
            on_id(id);
         head.clear();
         in_line = false;
         ++lines;
      };
      for(std::uint64_t at = 0; lines < max_lines && !(stop != nullptr && stop->load());)
      {
         std::size_t const got = stream.ReadAt(at, block.data(), block.size());
         if(got == 0)
            break;
         for(std::size_t i = 0; i < got && lines < max_lines; ++i)
         {
            std::uint8_t const c = block[i];
            if(c == CR || c == LF)
            {
               // The LF of a CR LF pair ends no second line.
               if(!(c == LF && previous == CR))
                  line_ends();
            }
            else
            {
               in_line = true;
               if(head.size() < id_bytes)
                  head += static_cast<char>(c);
            }
            previous = c;
         }
         at += got;
         if(progress && !progress(at, stream.Size()))
            return;
      }
      // The last line may lack a line end. After a CR or LF in_line is false, so a file that ends
      // properly gets no extra line.
      if(in_line && lines < max_lines)
         line_ends();
   }

   std::unique_ptr<TQelIntList> GetArrayIds(std::string const &FileName, TScanProgress const &progress)
   {
      auto list = std::make_unique<TQelIntList>();
      TFileStream const stream(FileName);
      ScanLineIds(stream, 1001, nullptr, [&](std::int32_t id) { add_new(*list, id); }, progress);
      return list;
   }

   std::unique_ptr<TQelIntList> GetFSFArrayIds(std::string const &FileName, TScanProgress const &progress)
   {
      auto list = std::make_unique<TQelIntList>();
      if(!FileExists(FileName))
         return list;
      TFileStream const stream(FileName);
      std::uint64_t const size = stream.Size();
      std::vector<std::uint8_t> block(static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, scan_block)));
      for(std::uint64_t at = 0; at < size;)
      {
         // The size was taken once at the start, so bytes appended during the scan are not read.
         std::size_t const got = stream.ReadAt(at, block.data(), static_cast<std::size_t>(std::min(scan_block, size - at)));
         if(got == 0)
            break;
         // Blocks are of even size, so words never straddle two.
         for(std::size_t i = 0; i + 1 < got; i += 2)
            if(block[i] == 0xFC)
               add_new(*list, block[i + 1]);
         at += got;
         if(progress && !progress(at, size))
            break;
      }
      return list;
   }

   // For n = 1, "01+0110 02+0005" gives 110 and leaves the reader on "02". Line ends count as
   // separators like blanks, so the search does not stop at the end of a line. The 1000 returned
   // for a failure can't be told from a real value of 1000.
   double GetPRAValue(TFileParser &reader, int n)
   {
      std::uint64_t const size = reader.FileSize();
      std::uint64_t const start = reader.Position();
      // The reader's bytes a block at a time: a token may run for megabytes.
      auto const byte = [&reader](std::uint64_t at) -> std::uint8_t {
         std::string_view const bytes = reader.BytesAt(at);
         return bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
      };
      // The first separator from at on; the size when none.
      auto const next_separator = [&](std::uint64_t at) {
         for(std::string_view bytes = reader.BytesAt(at); !bytes.empty(); bytes = reader.BytesAt(at))
         {
            std::size_t first = bytes.size();
            for(char const c: {' ', static_cast<char>(CR), static_cast<char>(LF)})
               if(void const *const hit = std::memchr(bytes.data(), c, first))
                  first = static_cast<std::size_t>(static_cast<char const *>(hit) - bytes.data());
            if(first < bytes.size())
               return at + first;
            at += bytes.size();
         }
         return std::max(at, size);
      };
      // The first byte from at on that is no separator; the size when none.
      auto const next_token = [&](std::uint64_t at) {
         for(std::string_view bytes = reader.BytesAt(at); !bytes.empty(); bytes = reader.BytesAt(at))
         {
            std::size_t i = 0;
            while(i < bytes.size() && separates(static_cast<std::uint8_t>(bytes[i])))
               ++i;
            if(i < bytes.size())
               return at + i;
            at += bytes.size();
         }
         return std::max(at, size);
      };
      std::uint64_t at = start;
      while(at < size)
      {
         std::uint8_t const tens = byte(at);
         std::uint8_t const ones = byte(at + 1);
         at += 2;
         // The value starts here, behind the two digits; at itself moves on to the next token
         // before the comparison.
         std::uint64_t const after = at;
         // The token's rest up to and with its separator, then the separators after it.
         if(at < size && !separates(ones))
         {
            std::uint64_t const stop = next_separator(at);
            at = stop < size ? stop + 1 : size;
         }
         if(at < size)
            at = next_token(at);
         if(tens == '0' && ones == '0' + n)
         {
            std::string text;
            // The limit of 64 characters keeps a huge token from being copied whole.
            for(std::uint64_t from = after; from < size && text.size() < 64; ++from)
            {
               std::uint8_t const c = byte(from);
               if(separates(c))
                  break;
               // A sign discards what was gathered before it, so only the text from the last sign
               // on is converted.
               if(c == '+' || c == '-')
                  text.clear();
               text += static_cast<char>(c);
            }
            reader.SeekTo(at);
            double value = 0;
            return TryStrToFloat(text, value) ? value : 1000;
         }
         // Tested after the comparison, so a token that starts within the limit is still examined
         // even when it ends beyond it.
         if(at - start > search_bytes)
            break;
      }
      reader.SeekTo(at);
      return 1000;
   }

   std::unique_ptr<TQelIntList> GetPRAArrayIds(std::string const &FileName, TScanProgress const &progress)
   {
      auto list = std::make_unique<TQelIntList>();
      if(!FileExists(FileName))
         return list;
      TFileParser reader(FileName);
      std::uint64_t const size = reader.FileSize();
      std::uint64_t told = 0;
      for(int line = 0; line < 101 && reader.Position() < size; ++line)
      {
         // The line's end, a block at a time: a line may be gigabytes long.
         std::uint64_t end = reader.Position();
         for(;;)
         {
            std::string_view const bytes = reader.BytesAt(end);
            // No further line end means no further line to read, so the scan is finished.
            if(bytes.empty())
               return list;
            std::size_t const found = bytes.find_first_of("\r\n");
            if(found != std::string_view::npos)
            {
               end += found;
               break;
            }
            end += bytes.size();
            // told holds the position last reported and outlives the line, which limits the calls
            // to one per MiB of progress.
            if(progress && end - told >= scan_block)
            {
               told = end;
               if(!progress(end, size))
                  return list;
            }
         }
         reader.SeekTo(end);
         // Steps over the two bytes of a CR LF pair, so that GetPRAValue starts on the next line's
         // first token.
         reader.ReadByte();
         reader.ReadByte();
         double const value = GetPRAValue(reader, 1);
         // Drops the 1000 that stands for no value, and any other value of 999 or more in size. An
         // id that rounds to 0 is dropped as well.
         if(std::fabs(value) < 999)
            if(auto const id = static_cast<std::int32_t>(std::nearbyint(value)); id != 0)
               add_new(*list, id);
      }
      return list;
   }
}
