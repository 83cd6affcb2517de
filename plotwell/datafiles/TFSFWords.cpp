/*
 * Turns two-byte words, high byte first, into text and walks a file of them to find arrays and
 * values. A reader keeps one block of the file in memory, and its methods load another when a
 * position falls outside it, so a reader must not be used by two threads at once. Every walk has
 * to step over text runs whole: a byte in a run may look like an array id, and a run of odd length
 * moves all later words by one byte. Single steps serve the parsing of one record, while the
 * vector scan serves the search through a whole file.
 */
#include "plotwell/datafiles/TFSFWords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace Plotwell
{
   namespace FSFWord
   {
      // Bits 13 and 14 give the number of decimals and the low 13 bits the digits. 0x207B has one
      // decimal and 123, giving "12.3"; 0x4005 has two and 5, which is padded to "05" and becomes
      // ".05". No zero is put before the point.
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

      // Keeps the low 10 bits and ends the text with a space: 0xFC65 gives "101 ".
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

      // Takes each byte as the Unicode character of the same number and writes UTF-8. Bytes from
      // 0x80 up become two: 0xE9 gives 0xC3 0xA9. The reserved size is therefore only a lower
      // bound.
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

   // The block has at least 16 bytes even for an empty file, so a whole word fits in it. The
   // buffer is allocated from block_size, which must therefore be declared before it in the class.
   // Its bytes start uninitialised; only those below length count.
   TFSFWordReader::TFSFWordReader(TFileStream const &stream_, std::uint64_t size_, std::size_t block_size_):
      stream(stream_), size(size_),
      // A small file needs no large block.
      block_size(static_cast<std::size_t>(std::clamp<std::uint64_t>(std::min<std::uint64_t>(block_size_, size_), 16, 1u << 30))),
      buffer(new std::uint8_t[block_size])
   {
   }

   TFSFWordReader::~TFSFWordReader() = default;

   // Replaces the block with one that starts at the given position. False means no whole word was
   // read, yet a single last byte may still be held with length 1, which SkipRun relies on.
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
      // Testing position against size first keeps the subtraction from wrapping below zero.
      if(position >= size || size - position < 2)
         return false;
      // A word that straddles the block's end is loaded anew, so both its bytes lie in the buffer.
      if(position < origin || position + 2 > origin + length)
         if(!Load(position))
            return false;
      std::size_t const offset = static_cast<std::size_t>(position - origin);
      word = static_cast<std::uint16_t>(buffer[offset] << 8 | buffer[offset + 1]);
      return true;
   }

   // Finds the position after the 0xFF that closes a run: with text at 102 and 103 and 0xFF at 104
   // it gives 105. With no 0xFF before the limit, in_run tells the caller to go on searching from
   // the returned position. That may lie past the limit: a run word at 99 with limit 100 has its
   // first text byte at 101.
   TScanPoint TFSFWordReader::SkipRun(std::uint64_t from, std::uint64_t limit)
   {
      std::uint64_t const end = std::min(limit, size);
      std::uint64_t at = from;
      while(at < end)
      {
         if(at < origin || at >= origin + length)
            if(!Load(at) && length == 0)
               return {end, end < size};
         std::size_t const offset = static_cast<std::size_t>(at - origin);
         // Bytes at or past the limit are left out, even when the block holds them.
         std::size_t const held = static_cast<std::size_t>(std::min<std::uint64_t>(length, end - origin));
         void const *found = std::memchr(buffer.get() + offset, 0xFF, held - offset);
         if(found != nullptr)
            return {origin + static_cast<std::size_t>(static_cast<std::uint8_t const *>(found) - buffer.get()) + 1, false};
         at = origin + held;
      }
      // Still open at the limit; a run open at the end of the file ends there.
      return {std::max(from, end), end < size};
   }

   std::uint64_t TFSFWordReader::After(std::uint64_t position, std::uint16_t word)
   {
      if(FSFWord::Kind(word) == FSFWord::TKind::TextRun)
         return SkipRun(position + 2);
      return std::min(position + 2, size);
   }

   // The start must be a word's first byte, or every pair is read out of step. None stands for not
   // found, a failed load and a stop alike. keep_going is asked only before a block is loaded, so
   // a stop takes effect at the next load.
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
         // Taken anew on each pass, because SkipRun may have loaded another block.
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
         // Without a run this may be the block's odd last byte; the next pass loads from there and
         // sees the whole word.
         at = run ? SkipRun(origin + offset + 2) : origin + offset;
      }
      return None;
   }

   void TFSFWordReader::ForEachArray(std::uint64_t start, std::uint8_t id, bool any, TTake const &take)
   {
      // Begins after the id word at start, so that record itself is not reported.
      ScanPiece(TScanPoint{start + 2, false}, size, id, any, take);
   }

   void TFSFWordReader::ForEachArrayInPieces(TScanHelpers &helpers, std::uint64_t start, std::uint8_t id, bool any,
      std::uint64_t piece, std::size_t block, TTake const &take, std::function<bool()> const &going)
   {
      TPieceWalk walk;
      walk.start = start + 2;
      walk.end = size;
      walk.piece = piece;
      walk.scan = [this, id, any, block](TScanPoint from, std::uint64_t limit, TPieceFinds &found,
                     std::atomic<bool> const &stop) {
         // Each piece scans with a reader of its own, since the block buffer can't be shared
         // between threads.
         TFSFWordReader words(stream, size, block);
         return words.ScanPiece(from, limit, id, any, [&](std::uint64_t const *positions, std::size_t count) {
            found.Add(positions, count);
            // Relaxed is enough: the flag only asks for a stop and guards no other data.
            return !stop.load(std::memory_order_relaxed);
         });
      };
      walk.going = going;
      WalkInPieces(helpers, walk, take);
   }

   TScanPoint TFSFWordReader::ScanPiece(TScanPoint from, std::uint64_t limit, std::uint8_t id, bool any,
      TTake const &take)
   {
      // Asked at run time, since AVX2 instructions fault on a processor without them; SSE2 is the
      // fallback.
      if(ByteLanes::HaveAvx2())
         return ScanArraysAvx2(from, limit, id, any, take);
      if(any)
         return ScanArrays<ByteLanes::Sse2, true>(from, limit, id, take);
      return ScanArrays<ByteLanes::Sse2, false>(from, limit, id, take);
   }

   TScanPoint TFSFWordReader::ScanArraysAvx2(TScanPoint from, std::uint64_t limit, std::uint8_t id,
      bool any, TTake const &take)
   {
      if(any)
         return ScanArrays<ByteLanes::Avx2, true>(from, limit, id, take);
      return ScanArrays<ByteLanes::Avx2, false>(from, limit, id, take);
   }

   // Reports the ids of all words that start before the limit and returns where the next scan must
   // begin, possibly inside a run. Words at odd positions with limit 100 end with the one at 99,
   // so the result is 101. After take returns false, the point returned is where the current pass
   // began, not how far it got.
   template <class L, bool Any>
   TScanPoint TFSFWordReader::ScanArrays(TScanPoint point, std::uint64_t limit, std::uint8_t id,
      TTake const &take)
   {
      bool const any = Any;
      // Room for the starts Spread writes ahead of the count.
      std::uint64_t found[Batch + 4];
      std::size_t n = 0;
      constexpr std::uint64_t even = 0x5555555555555555ull;
      typename L::TStorageKey const key(id);
      // Words that start before end are this scan's.
      std::uint64_t const end = std::min(limit, size);
      // The bytes up to the run's end are text and must not be read as words.
      if(point.in_run)
      {
         point = SkipRun(point.at, limit);
         if(point.in_run)
         {
            take(found, 0);
            return point;
         }
      }
      std::uint64_t at = point.at;
      while(at < end && size - at >= 2)
      {
         if(at < origin || at + 2 > origin + length)
            if(!Load(at))
               break;
         std::uint8_t const *const data = buffer.get();
         std::size_t const held = length;
         // The extra 1 makes this bound idle when the end lies beyond the block; the checks
         // against held then decide.
         std::size_t const stop = static_cast<std::size_t>(std::min<std::uint64_t>(end - origin, held + 1));
         std::size_t w = static_cast<std::size_t>(at - origin);
         // Windows of 64 bytes (and the id byte after them) in the block,
         // a word a bit: from is the window's first word start, or in a
         // text run the first byte that may end it. A run moves the words
         // by a byte when its length is odd.
         std::size_t from = 0;
         bool in_run = false;
         // A word may start at byte 63, so its id byte at 64 must be held too.
         for(; w + 65 <= held && w + 64 <= stop; w += 64)
         {
            if(n > Batch - 64)
            {
               if(!take(found, n))
                  return {at, false};
               n = 0;
            }
            ByteLanes::TStorageMarks const marks = L::template StorageMarks<!Any>(key, data + w);
            std::uint64_t const records = Any ? marks.ids : marks.ids & marks.own;
            // The window's records outside text runs, on its words.
            std::uint64_t taken = 0;
            std::size_t f = from;
            if(in_run)
            {
               // The f < 64 test matters because shifting a 64-bit value by 64 is undefined.
               std::uint64_t const stops = f < 64 ? marks.stops & (~std::uint64_t(0) << f) : 0;
               f = stops != 0 ? static_cast<std::size_t>(std::countr_zero(stops)) + 1 : std::max<std::size_t>(f, 64);
               in_run = stops == 0;
            }
            while(f < 64)
            {
               // Marks the word starts from f on, with f's parity: f = 5 selects bits 5, 7, 9 and
               // so on.
               std::uint64_t const words = (even << (f & 1)) & (~std::uint64_t(0) << f);
               std::uint64_t const runs = marks.runs & words;
               if(runs == 0)
               {
                  taken |= records & words;
                  // With odd words the last one covers byte 64, so the next window begins at byte
                  // 1.
                  f = 64 + (f & 1);
                  break;
               }
               // The records before the run; the run's bytes after its word.
               taken |= records & words & ((runs & (~runs + 1)) - 1);
               std::size_t const after = static_cast<std::size_t>(std::countr_zero(runs)) + 2;
               std::uint64_t const stops = after < 64 ? marks.stops & (~std::uint64_t(0) << after) : 0;
               if(stops == 0)
               {
                  in_run = true;
                  // A run word at byte 63 makes after 65, so the search for its end begins at byte
                  // 1 of the next window.
                  f = std::max<std::size_t>(after, 64);
                  break;
               }
               // Words resume right after the 0xFF, perhaps with the other parity: a run word at
               // 10 closed at 14 continues at 15.
               f = static_cast<std::size_t>(std::countr_zero(stops)) + 1;
            }
            from = f - 64;
            // A record of all arrays is some 20 bytes, of one of a few ids some 60.
            n += ByteLanes::Spread<Any ? 4 : 1>(taken, origin + w, found + n);
         }
         bool run = false;
         std::size_t offset = w + from;
         if(in_run)
         {
            // The run goes on past the windows: its end searched as one.
            run = true;
            // SkipRun below is called with offset + 2, but here offset is already the first byte
            // to search.
            offset -= 2;
         }
         // The words at the block's end one by one.
         for(; !run && offset + 2 <= held && offset < stop; offset += 2)
         {
            if(data[offset] == 0x7D)
               run = true;
            else if(data[offset] == 0xFC && (any || data[offset + 1] == id))
            {
               found[n++] = origin + offset;
               if(n == Batch)
               {
                  if(!take(found, n))
                     return {at, false};
                  n = 0;
               }
            }
            if(run)
               break;
         }
         if(run)
         {
            // May replace the block; the starts in found are file positions and stay valid.
            TScanPoint const after = SkipRun(origin + offset + 2, limit);
            if(after.in_run)
            {
               take(found, n);
               return after;
            }
            at = after.at;
         }
         else
            at = origin + offset;
         // A block's records, and at a run's end those before it.
         if(!run || n > 0)
         {
            if(!take(found, n))
               return {at, false};
            n = 0;
         }
      }
      // Each pass leaves n at 0, so this call passes an empty batch, which take must accept.
      take(found, n);
      return {at, false};
   }

   // Gives the values' byte offsets from the record's start, with 0 first for the id word when
   // asked. An array-id word of any id ends the record. A text run at offset 4 with three bytes
   // and its 0xFF puts the next word at 10. An unreadable start gives an empty list.
   std::vector<std::uint32_t> TFSFWordReader::RecordValues(std::uint64_t start, bool with_id, std::size_t limit)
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
            // Cuts the record before an offset would wrap in 32 bits or the list outgrow the
            // limit.
            if(at - start > std::numeric_limits<std::uint32_t>::max() || offsets.size() >= limit)
               break;
            offsets.push_back(static_cast<std::uint32_t>(at - start));
         }
         at = After(at, word);
      }
      return offsets;
   }

   // Counts what follows the id word up to the next matching one; without any, id words of other
   // arrays are counted and passed. A text run counts once, whatever its length. stop remains None
   // when the reader's size is reached first.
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
