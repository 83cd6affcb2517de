#include "plotwell/datafiles/TFSFWords.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Plotwell
{
   namespace FSFWord
   {
      std::string LowResText(std::uint16_t word)
      {
         unsigned const places = (word >> 13) & 3u;
         std::string text = std::to_string(word & 0x1FFFu);
         if(text.size() < places)
            text.insert(0, places - text.size(), '0');
         if(places > 0)
            text.insert(text.size() - places, 1, '.');
         return text;
      }

      std::string HighIdText(std::uint16_t word)
      {
         return std::to_string(word & 0x3FFu) + " ";
      }

      std::string TwoWordText(std::uint16_t word, std::uint8_t b3, std::uint8_t b4)
      {
         std::uint32_t const magnitude = (b4 & 1u) * 65536u + (word & 0xFFu) * 256u + b3;
         std::string text = (word & 0x4000u) != 0 ? "-" : "";
         if(magnitude == 0)
            text += "0.0000";
         return text;
      }

      std::string RunText(std::string const &bytes)
      {
         std::string text;
         text.reserve(bytes.size());
         for(char c: bytes)
         {
            auto const b = static_cast<std::uint8_t>(c);
            if(b < 0x80)
               text += c;
            else
            {
               text += static_cast<char>(0xC0 | (b >> 6));
               text += static_cast<char>(0x80 | (b & 0x3F));
            }
         }
         return text;
      }
   }

   namespace
   {
      // Of the 32 words of data[0, 64), bit 2k for word k: those that start
      // an array (0xFC), those whose second byte is the id, and text runs (0x7D).
      struct TWordMarks
      {
         std::uint64_t ids = 0, own = 0, runs = 0;
      };

      TWordMarks WordMarks(std::uint8_t const *data, std::uint8_t id) noexcept
      {
         TWordMarks marks;
#if defined(__SSE2__)
         __m128i const array = _mm_set1_epi8(static_cast<char>(0xFC)), run = _mm_set1_epi8(0x7D),
            wanted = _mm_set1_epi8(static_cast<char>(id));
         for(int k = 0; k < 4; ++k)
         {
            __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const *>(data + 16 * k));
            auto const bits = [&v](__m128i byte) {
               return std::uint64_t(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, byte))));
            };
            marks.ids |= bits(array) << (16 * k);
            marks.runs |= bits(run) << (16 * k);
            marks.own |= bits(wanted) << (16 * k);
         }
#else
         for(std::size_t i = 0; i < 64; ++i)
         {
            marks.ids |= std::uint64_t(data[i] == 0xFC) << i;
            marks.runs |= std::uint64_t(data[i] == 0x7D) << i;
            marks.own |= std::uint64_t(data[i] == id) << i;
         }
#endif
         constexpr std::uint64_t first_bytes = 0x5555555555555555ull;
         marks.ids &= first_bytes;
         marks.runs &= first_bytes;
         marks.own = (marks.own >> 1) & first_bytes;
         return marks;
      }
   }

   TFSFWordReader::TFSFWordReader(TFileStream const &stream_, std::uint64_t size_, std::size_t block_size_):
      stream(stream_), size(size_),
      // A small file needs no large block.
      block_size(static_cast<std::size_t>(std::clamp<std::uint64_t>(std::min<std::uint64_t>(block_size_, size_), 16, 1u << 30))),
      buffer(new std::uint8_t[block_size])
   {
   }

   TFSFWordReader::~TFSFWordReader() = default;

   bool TFSFWordReader::Load(std::uint64_t at)
   {
      origin = at;
      length = 0;
      if(at >= size)
         return false;
      std::uint64_t const wanted = std::min<std::uint64_t>(block_size, size - at);
      length = stream.ReadAt(at, buffer.get(), static_cast<std::size_t>(wanted));
      return length >= 2;
   }

   bool TFSFWordReader::WordAt(std::uint64_t position, std::uint16_t &word)
   {
      if(position >= size || size - position < 2)
         return false;
      if(position < origin || position + 2 > origin + length)
         if(!Load(position))
            return false;
      std::size_t const offset = static_cast<std::size_t>(position - origin);
      word = static_cast<std::uint16_t>(buffer[offset] << 8 | buffer[offset + 1]);
      return true;
   }

   std::uint64_t TFSFWordReader::SkipRun(std::uint64_t from)
   {
      std::uint64_t at = from;
      while(at < size)
      {
         if(at < origin || at >= origin + length)
            if(!Load(at) && length == 0)
               return size;
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         void const *found = std::memchr(buffer.get() + offset, 0xFF, length - offset);
         if(found != nullptr)
            return origin + static_cast<std::size_t>(static_cast<std::uint8_t const *>(found) - buffer.get()) + 1;
         at = origin + length;
      }
      return size;
   }

   std::uint64_t TFSFWordReader::After(std::uint64_t position, std::uint16_t word)
   {
      if(FSFWord::Kind(word) == FSFWord::TKind::TextRun)
         return SkipRun(position + 2);
      return std::min(position + 2, size);
   }

   std::uint64_t TFSFWordReader::FindArray(std::uint64_t from, std::uint8_t id, bool any,
      std::function<bool()> const &keep_going)
   {
      std::uint64_t at = from;
      while(at < size && size - at >= 2)
      {
         if(at < origin || at + 2 > origin + length)
         {
            if(keep_going && !keep_going())
               return None;
            if(!Load(at))
               return None;
         }
         std::uint8_t const *const data = buffer.get();
         std::size_t offset = static_cast<std::size_t>(at - origin);
         std::size_t const held = length;
         bool run = false;
         while(offset + 2 <= held)
         {
            std::uint8_t const high = data[offset];
            if(high == 0xFC)
            {
               if(any || data[offset + 1] == id)
                  return origin + offset;
            }
            else if(high == 0x7D)
            {
               run = true;
               break;
            }
            offset += 2;
         }
         at = run ? SkipRun(origin + offset + 2) : origin + offset;
      }
      return None;
   }

   void TFSFWordReader::ForEachArray(std::uint64_t start, std::uint8_t id, bool any,
      std::function<bool(std::uint64_t const *positions, std::size_t count)> const &take)
   {
      std::uint64_t found[Batch];
      std::size_t n = 0;
      std::uint64_t at = start + 2;
      while(at < size && size - at >= 2)
      {
         if(at < origin || at + 2 > origin + length)
            if(!Load(at))
               break;
         std::uint8_t const *const data = buffer.get();
         std::size_t offset = static_cast<std::size_t>(at - origin);
         std::size_t const held = length;
         bool run = false;
         // 32 words at a time: the array ids of the id and the first text
         // run, each a bit, so that a record costs no branch of its own.
         for(; offset + 64 <= held; offset += 64)
         {
            if(n > Batch - 32)
            {
               if(!take(found, n))
                  return;
               n = 0;
            }
            TWordMarks const marks = WordMarks(data + offset, id);
            std::uint64_t records = any ? marks.ids : marks.ids & marks.own;
            if(marks.runs != 0)
               records &= (marks.runs & (~marks.runs + 1)) - 1;
            for(; records != 0; records &= records - 1)
               found[n++] = origin + offset + static_cast<std::size_t>(std::countr_zero(records));
            if(marks.runs != 0)
            {
               run = true;
               offset += static_cast<std::size_t>(std::countr_zero(marks.runs));
               break;
            }
         }
         // The words at the block's end one by one.
         for(; !run && offset + 2 <= held; offset += 2)
         {
            if(data[offset] == 0x7D)
               run = true;
            else if(data[offset] == 0xFC && (any || data[offset + 1] == id))
            {
               found[n++] = origin + offset;
               if(n == Batch)
               {
                  if(!take(found, n))
                     return;
                  n = 0;
               }
            }
            if(run)
               break;
         }
         at = run ? SkipRun(origin + offset + 2) : origin + offset;
         // A block's records, and at a run's end those before it.
         if(!run || n > 0)
         {
            if(!take(found, n))
               return;
            n = 0;
         }
      }
      take(found, n);
   }

   std::vector<std::uint32_t> TFSFWordReader::RecordValues(std::uint64_t start, bool with_id)
   {
      std::vector<std::uint32_t> offsets;
      std::uint16_t word = 0;
      if(!WordAt(start, word))
         return offsets;
      if(with_id)
         offsets.push_back(0);
      std::uint64_t at = start + 2;
      while(WordAt(at, word))
      {
         FSFWord::TKind const kind = FSFWord::Kind(word);
         if(kind == FSFWord::TKind::ArrayId)
            break;
         if(FSFWord::IsValue(kind))
         {
            if(at - start > std::numeric_limits<std::uint32_t>::max())
               break;
            offsets.push_back(static_cast<std::uint32_t>(at - start));
         }
         at = After(at, word);
      }
      return offsets;
   }

   std::uint64_t TFSFWordReader::CountWords(std::uint64_t start, std::uint8_t id, bool any, std::uint64_t &stop)
   {
      std::uint64_t count = 0;
      std::uint16_t word = 0;
      std::uint64_t at = start + 2;
      stop = None;
      while(WordAt(at, word))
      {
         FSFWord::TKind const kind = FSFWord::Kind(word);
         if(kind == FSFWord::TKind::ArrayId && (any || (word & 0xFF) == id))
         {
            stop = at;
            break;
         }
         if(kind != FSFWord::TKind::TwoWordStart)
            ++count;
         at = After(at, word);
      }
      return count;
   }
}
