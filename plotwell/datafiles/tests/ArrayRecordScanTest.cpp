/*
 * Tests that the scans for comma-delimited lines and final-storage words find the same record
 * starts however they are run. Each case's bytes go to a scratch file, and a walk that asks for
 * one record after another gives the expected list. The same stream is then scanned by blocks of
 * many sizes, with and without AVX2, and in pieces with and without helper threads, and each list
 * must equal the expected one. The last test drives the piece walk itself with a made-up scan, to
 * check stopping early, a scan that throws, and helpers still at work.
 */
#include "plotwell/datafiles/ByteLanes.h"
#include "plotwell/datafiles/TCDFLines.h"
#include "plotwell/datafiles/TFSFWords.h"
#include "plotwell/datafiles/TPieceScan.h"
#include "plotwell/datafiles/tests/FSFBytes.h"

#include "testsupport/Files.h"
#include "testsupport/plotwell/RecordStarts.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Plotwell;
using namespace std::string_literals;

namespace
{
   using Starts = testsupport::RecordStarts;

   // Block sizes that put block ends inside ids, line ends and words.
   constexpr std::size_t block_sizes[] = {1, 3, 7, 64, 65, 200, TCDFLines::BlockSize};

   // The scans' AVX2 copies (where the processor has them) and their SSE2 ones.
   struct Lanes
   {
      bool avx2;
      // The choice stays in force after this call, so the object has to live for as long as the
      // scans it is meant for. The destructor allows AVX2 again even when a failed check leaves
      // the loop, so later tests are not held to SSE2.
      explicit Lanes(bool avx2_): avx2(avx2_) { ByteLanes::AllowAvx2(avx2); }
      ~Lanes() { ByteLanes::AllowAvx2(true); }
      char const *Name() const { return avx2 ? "" : ", without AVX2"; }
   };

   // A file's bytes, named for the failure message.
   struct ScanCase
   {
      char const *name;
      std::string bytes;
   };

   struct ScanFile
   {
      // Declared before path, because path's initializer already uses the directory and members
      // are built in the order of their declaration.
      testsupport::ScratchDir scratch;
      std::string path;
      explicit ScanFile(std::string const &bytes): path((scratch / "a.dat").string())
      {
         testsupport::write_file(path, bytes);
      }
   };

   // The records one NextRecord at a time, from the first.
   Starts cdf_one_by_one(TFileStream const &stream, std::uint32_t id, bool all)
   {
      // Each search starts from the position the last one returned, so this walk uses neither the
      // batches nor the block scan it is compared with. A file without a fitting record gives an
      // empty list.
      TCDFLines lines(stream, stream.Size());
      Starts starts;
      for(std::uint64_t at = lines.FirstRecord(id, all); at != TCDFLines::None; at = lines.NextRecord(at, id, all))
         starts.push_back(at);
      return starts;
   }

   using testsupport::first_and_scanned;

   // One reader with the given block size finds the first record and then scans on from there.
   // None is passed along because a file may hold no record of the id.
   Starts cdf_by_blocks(TFileStream const &stream, std::uint32_t id, bool all, std::size_t block)
   {
      TCDFLines lines(stream, stream.Size(), block);
      return first_and_scanned(lines.FirstRecord(id, all), TCDFLines::None, [&](std::uint64_t first, auto const &take) {
         lines.ForEachRecord(first, id, all, take);
      });
   }

   // Pieces drawn from the list by a fixed sequence, so that ids, line ends
   // and blank lines fall at every place of the scans' 64-byte windows.
   std::string drawn(std::vector<std::string> const &pieces, std::size_t bytes)
   {
      std::string text;
      // The fixed start value makes every run draw the same text, so a failure can be repeated.
      // Unsigned arithmetic wraps at 32 bits, which the sequence relies on.
      std::uint32_t state = 12345;
      while(text.size() < bytes)
      {
         state = state * 1103515245u + 12345u;
         // The upper 16 bits choose the piece, since the low bits of such a sequence repeat after
         // a few steps. The first state is 3554416254, whose upper half is 54236; with twelve
         // pieces that leaves 8, the ninth piece. The last piece may carry the text past the size
         // asked for.
         text += pieces[(state >> 16) % pieces.size()];
      }
      return text;
   }

   // Lines of the three ids, of lengths that change, with CR LF and blank lines among them.
   std::string mixed_lines(int count)
   {
      std::string text;
      char const *const ids[] = {"102", "1020", "10"};
      char const *const ends[] = {"\n", "\r\n", "\r", "\r\n\r\n", "\n\n\n"};
      for(int i = 0; i < count; ++i)
      {
         text += ids[i % 3];
         text += "," + std::string(static_cast<std::size_t>(i * 7 % 61), '5');
         text += ends[i % 5];
      }
      return text;
   }
}

namespace
{
   std::vector<ScanCase> comma_cases()
   {
      return {
         {"plain", "102,1\n103,2\n102,3\n"},
         {"ids sharing digits", "1020,1\r\n102,2\r\n10,3\r\n102"},
         {"blank lines first", "\r\n\r\n102,1\r\n\r\n102,2\n"},
         {"line ends last", "102,1\n102,2\r\n\r\n\n"},
         {"no line end", "102,1,2,3"},
         {"only line ends", "\r\n\n\r"},
         {"an id alone at the end", "7,1\n102"},
         {"mixed", mixed_lines(400)},
         {"drawn", drawn({"102", "10", "1020", "7", ",", ",5", "55", "\r", "\n", "\r\n", "\n102,", "\n10,"}, 6000)},
      };
   }
}

TEST(ArrayRecordScan, CommaRecordsFoundByBlocksAreThoseFoundOneByOne)
{
   // The expected list is taken once for each id and flag, then compared with 14 scans: seven
   // block sizes, each with and without AVX2. The id 4000000000 is in none of the files and is too
   // large for a signed 32-bit number, while 10, 102 and 1020 are beginnings of one another.
   for(ScanCase const &c: comma_cases())
   {
      ScanFile const file(c.bytes);
      TFileStream const stream(file.path);
      for(std::uint32_t const id: {102u, 10u, 1020u, 7u, 4000000000u})
         for(bool const all: {false, true})
         {
            Starts const expected = cdf_one_by_one(stream, id, all);
            for(bool const avx2: {true, false})
            {
               Lanes const lanes(avx2);
               for(std::size_t const block: block_sizes)
                  EXPECT_EQ(cdf_by_blocks(stream, id, all, block), expected)
                     << c.name << ", id " << id << (all ? ", all" : "") << ", block " << block << lanes.Name();
            }
         }
   }
}

TEST(ArrayRecordScan, ACommaScanStopsWhenItsTakerSaysSo)
{
   // The file has to hold more records than one call hands over. Otherwise the scan would end
   // after a single call anyway, and the check on calls would pass even if the taker's false were
   // ignored.
   ScanFile const file(mixed_lines(3000));
   TFileStream const stream(file.path);
   TCDFLines lines(stream, stream.Size());
   std::size_t calls = 0, taken = 0;
   lines.ForEachRecord(0, 102, true, [&](std::uint64_t const *, std::size_t count) {
      ++calls;
      taken += count;
      return false;
   });
   EXPECT_EQ(calls, 1u);
   EXPECT_LE(taken, TCDFLines::Batch);
}

namespace
{
   // The search goes on at + 2, just past the two bytes of the id word found. Searching from at
   // itself would find the same record again, and a step of one byte would leave the word bounds
   // that a text run may have moved.
   Starts fsf_one_by_one(TFileStream const &stream, std::uint8_t id, bool any)
   {
      TFSFWordReader words(stream, stream.Size());
      Starts starts;
      for(std::uint64_t at = words.FindArray(0, id, any); at != TFSFWordReader::None;
          at = words.FindArray(at + 2, id, any))
         starts.push_back(at);
      return starts;
   }

   Starts fsf_by_blocks(TFileStream const &stream, std::uint8_t id, bool any, std::size_t block)
   {
      TFSFWordReader words(stream, stream.Size(), block);
      return first_and_scanned(words.FindArray(0, id, any), TFSFWordReader::None,
         [&](std::uint64_t first, auto const &take) { words.ForEachArray(first, id, any, take); });
   }

   // Records of ids 1 and 2 with text runs of odd and even lengths (which
   // move the words by a byte) and words whose second byte is 0xFC or 0x7D.
   std::string mixed_words(int count)
   {
      std::string bytes;
      // Every third record gets a run of 3 + i % 4 bytes. Record 0 adds 7D 41 FF, three bytes,
      // which moves all later words to odd positions; record 3 adds six bytes and leaves the
      // alignment as it was.
      for(int i = 0; i < count; ++i)
      {
         bytes += fsftest::words({static_cast<std::uint16_t>(0xFC00 | (1 + i % 2)), 0x01FC, 0x107D});
         if(i % 3 == 0)
            bytes += fsftest::words({0x7D41}) + std::string(static_cast<std::size_t>(i % 4), 'x') + "\xFF";
         bytes += fsftest::words({0x0203, 0xFD01});
      }
      return bytes;
   }

   std::vector<ScanCase> storage_cases()
   {
      // The two drawn pieces with a zero byte need the s suffix: taken as plain C strings they
      // would end at the zero, the first cut to 7D and the second empty. In the case with an id
      // inside a run, the run takes five bytes from byte 2, so the next record starts at the odd
      // byte 7.
      return {
         {"plain", fsftest::words({0xFC01, 0x0001, 0xFC02, 0x0002, 0xFC01, 0x0003})},
         {"id in a second byte", fsftest::words({0x00FC, 0xFC01, 0x01FC, 0x0001})},
         {"a run with an id inside", fsftest::words({0xFC01, 0x7D00}) + "\xFC\x01\xFF" + fsftest::words({0xFC01})},
         {"a run to the end", fsftest::words({0xFC01, 0x7D00}) + "\xFC\x01\xFC\x01"},
         {"a lone last byte", fsftest::words({0xFC01, 0x0001}) + "\xFC"},
         {"mixed", mixed_words(300)},
         {"mixed, odd start", "\x01" + mixed_words(300)},
         {"drawn", drawn({"\xFC\x01", "\xFC\x02", "\xFC", "\x01", "\x7D", "\xFF", "\x7D\x00x\xFF"s, "\x00\x03"s}, 6000)},
      };
   }
}

TEST(ArrayRecordScan, StorageRecordsFoundByBlocksAreThoseFoundOneByOne)
{
   for(ScanCase const &c: storage_cases())
   {
      ScanFile const file(c.bytes);
      TFileStream const stream(file.path);
      for(std::uint8_t const id: {1, 2, 3})
         for(bool const any: {false, true})
         {
            Starts const expected = fsf_one_by_one(stream, id, any);
            for(bool const avx2: {true, false})
            {
               Lanes const lanes(avx2);
               for(std::size_t const block: block_sizes)
                  EXPECT_EQ(fsf_by_blocks(stream, id, any, block), expected)
                     << c.name << ", id " << int(id) << (any ? ", any" : "") << ", block " << block << lanes.Name();
            }
         }
   }
}

namespace
{
   // Piece sizes that put piece bounds inside ids, line ends, words and
   // text runs; the odd ones start pieces off the words, so that most
   // final-storage pieces are scanned again from where the last one stopped.
   constexpr std::uint64_t piece_sizes[] = {1, 2, 7, 64, 65, 1000};

   // The sizes of a walk with helpers: a piece of a byte or two costs a helper's task each.
   std::vector<std::uint64_t> sizes_for(TScanHelpers const &helpers)
   {
      // A walk without helpers gets all six sizes; with helpers 1 and 2 are dropped and 7, 64, 65
      // and 1000 remain.
      std::vector<std::uint64_t> sizes(std::begin(piece_sizes), std::end(piece_sizes));
      if(helpers.Threads() > 0)
         std::erase_if(sizes, [](std::uint64_t size) { return size < 7; });
      return sizes;
   }

   Starts cdf_in_pieces(TFileStream const &stream, std::uint32_t id, bool all, TScanHelpers &helpers,
      std::uint64_t piece)
   {
      // Blocks of 64 bytes make the larger pieces span several blocks, while the small ones lie
      // within one.
      TCDFLines lines(stream, stream.Size(), 64);
      return first_and_scanned(lines.FirstRecord(id, all), TCDFLines::None, [&](std::uint64_t first, auto const &take) {
         lines.ForEachRecordInPieces(helpers, first, id, all, piece, 200, take);
      });
   }

   Starts fsf_in_pieces(TFileStream const &stream, std::uint8_t id, bool any, TScanHelpers &helpers,
      std::uint64_t piece)
   {
      TFSFWordReader words(stream, stream.Size(), 64);
      return first_and_scanned(words.FindArray(0, id, any), TFSFWordReader::None,
         [&](std::uint64_t first, auto const &take) {
            words.ForEachArrayInPieces(helpers, first, id, any, piece, 200, take);
         });
   }
}

TEST(ArrayRecordScan, RecordsFoundInPiecesAreThoseFoundOneByOne)
{
   // The walk alone, and with helpers that scan pieces ahead of it.
   TScanHelpers none(0), two(2);
   for(TScanHelpers *const helpers: {&none, &two})
   {
      for(ScanCase const &c: comma_cases())
      {
         ScanFile const file(c.bytes);
         TFileStream const stream(file.path);
         for(std::uint32_t const id: {102u, 10u, 7u})
            for(bool const all: {false, true})
            {
               Starts const expected = cdf_one_by_one(stream, id, all);
               for(std::uint64_t const piece: sizes_for(*helpers))
                  EXPECT_EQ(cdf_in_pieces(stream, id, all, *helpers, piece), expected)
                     << c.name << ", id " << id << (all ? ", all" : "") << ", pieces of " << piece << ", "
                     << helpers->Threads() << " helpers";
            }
      }
      for(ScanCase const &c: storage_cases())
      {
         ScanFile const file(c.bytes);
         TFileStream const stream(file.path);
         for(std::uint8_t const id: {1, 2})
            for(bool const any: {false, true})
            {
               Starts const expected = fsf_one_by_one(stream, id, any);
               for(std::uint64_t const piece: sizes_for(*helpers))
                  EXPECT_EQ(fsf_in_pieces(stream, id, any, *helpers, piece), expected)
                     << c.name << ", id " << int(id) << (any ? ", any" : "") << ", pieces of " << piece << ", "
                     << helpers->Threads() << " helpers";
            }
      }
   }
}

namespace
{
   // A format of fixed finds: every tenth position, each piece stopping at
   // its limit.
   TScanPoint tenths(TScanPoint from, std::uint64_t limit, Starts &found)
   {
      // Rounds the start up to a multiple of ten: from 5 gives 10, and from 10 stays 10. The limit
      // is excluded, so a find there belongs to the next piece and is not taken twice.
      for(std::uint64_t at = (from.at + 9) / 10 * 10; at < limit; at += 10)
         found.push_back(at);
      // The next piece begins where this one stopped, and the maximum keeps that point from moving
      // back when the start is already past the limit.
      return {std::max(from.at, limit), false};
   }
}

TEST(ArrayRecordScan, AWalkInPiecesEndsWithNoScanLeftAndGetsPastAScanThatFailed)
{
   for(std::size_t const threads: {0u, 3u})
   {
      // These are declared outside the inner block because the scan refers to them from helper
      // threads: they must outlive the helpers.
      std::atomic<int> scanning{0}, late{0};
      std::atomic<bool> returned{false}, thrown{false};
      {
         TScanHelpers helpers(threads);
         TPieceWalk walk;
         // Pieces start at 5, 105, 205 and 305, which makes 305 the fourth. The end lies far
         // beyond the eight pieces taken, so helpers can still have work ahead when the walk is
         // told to stop.
         walk.start = 5;
         walk.end = 100000;
         walk.piece = 100;
         walk.scan = [&](TScanPoint from, std::uint64_t limit, TPieceFinds &found, std::atomic<bool> const &) {
            if(returned.load())
               ++late;
            ++scanning;
            // The fourth piece fails once, wherever it is scanned.
            if(from.at == 305 && !thrown.exchange(true))
            {
               // The throw skips the decrement at the end, so the count is lowered here; otherwise
               // the check for running scans would fail.
               --scanning;
               throw std::runtime_error("no memory left");
            }
            Starts finds;
            TScanPoint const exit = tenths(from, limit, finds);
            found.Add(finds.data(), finds.size());
            --scanning;
            return exit;
         };
         Starts taken;
         int calls = 0;
         WalkInPieces(helpers, walk, [&](std::uint64_t const *finds, std::size_t count) {
            taken.insert(taken.end(), finds, finds + count);
            // False on the eighth call ends the walk. Each piece holds ten finds, so 80 have been
            // taken by then, from 10 to 800.
            return ++calls < 8;
         });
         returned.store(true);
         // This catches a scan still running when the walk returned; late catches one that starts
         // afterwards, and is read once the helpers are gone.
         EXPECT_EQ(scanning.load(), 0) << threads;
         // Eight pieces handed on, the failed one among them, as one scan finds them.
         Starts expected;
         tenths({5, false}, 805, expected);
         EXPECT_EQ(taken, expected) << threads;
         EXPECT_TRUE(thrown.load());
      }
      EXPECT_EQ(late.load(), 0) << threads << " helpers scanned after the walk";
   }
}
