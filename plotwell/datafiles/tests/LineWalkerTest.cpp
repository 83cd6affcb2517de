#include "plotwell/datafiles/TLineWalker.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Plotwell;
using namespace std::string_literals;

namespace
{
   using Pieces = std::vector<std::pair<std::uint64_t, std::uint64_t>>;   // end, length

   struct WalkerFile
   {
      testsupport::ScratchDir scratch;
      std::string path;
      explicit WalkerFile(std::string const &bytes): path((scratch / "w.txt").string())
      {
         testsupport::write_file(path, bytes);
      }
   };

   Pieces walk(TLineWalker &walker, std::uint64_t size)
   {
      Pieces pieces;
      walker.Walk(0, size, [&](std::uint64_t end, std::uint64_t length) {
         pieces.emplace_back(end, length);
         return true;
      });
      return pieces;
   }

   std::string zeros(std::size_t count)
   {
      return std::string(count, '\0');
   }

   TEST(LineWalker, ARunOfNulBytesIsOnePieceThatIsNoLine)
   {
      struct Case
      {
         char const *name;
         std::string bytes;
         Pieces pieces;                       // what Walk hands on (a run with length 0)
         std::vector<std::uint64_t> starts;   // LineStarts from line 1 at 0
      };
      // Blocks of 4 KiB, so that the runs cross blocks.
      Case const cases[] = {
         {"a gap between lines", "a1\r" + zeros(20000) + "b22\rc33\rd", {{3, 3}, {20003, 0}, {20007, 4}, {20011, 4}},
            {0, 20003, 20007, 20011}},
         {"a gap inside a line", "ab\0"s + zeros(9000) + "cd\re", {{3, 3}, {9003, 0}, {9006, 3}}, {0, 9003, 9006}},
         {"a gap after a short piece", "a\0"s + zeros(5000) + "xyz\rq", {{2, 2}, {5002, 0}, {5006, 4}}, {5002, 5006}},
         {"a gap up to the end", "abc\r" + zeros(9000), {{4, 4}}, {0, 4}},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.name);
         WalkerFile const file(c.bytes);
         TFileStream stream(file.path);
         TLineWalker walker(stream, 13, 4096);
         EXPECT_EQ(walk(walker, c.bytes.size()), c.pieces);
         TLineWalker starts(stream, 13, 4096);
         EXPECT_EQ(starts.LineStarts(1, 0, 1, 100, c.bytes.size()), c.starts);
      }
   }

   TEST(LineWalker, NextPieceTakesTheWholeRunOfNulBytes)
   {
      std::string const bytes = "a1\r" + zeros(20000) + "b22\r";
      WalkerFile const file(bytes);
      TFileStream stream(file.path);
      TLineWalker walker(stream, 13, 4096);
      TLineWalker::TPiece const run = walker.NextPiece(3, bytes.size());
      EXPECT_EQ(run.End, 20003u);
      EXPECT_TRUE(run.Terminated);
      EXPECT_FALSE(walker.Counts(run, 3));
      TLineWalker::TPiece const line = walker.NextPiece(20003, bytes.size());
      EXPECT_EQ(line.End, 20007u);
      EXPECT_TRUE(walker.Counts(line, 20003));
   }

   TEST(LineWalker, DelimitedLinesEndOnlyAtCrOrLf)
   {
      std::string const bytes = "1,2\n3,\0\x34\r\n"s + zeros(600);
      WalkerFile const file(bytes);
      TFileStream stream(file.path);
      TLineWalker walker(stream, 10, 4096, TLineEnds::Delimited);
      EXPECT_EQ(walk(walker, bytes.size()), (Pieces{{4, 4}, {10, 6}}));
      TLineWalker starts(stream, 10, 4096, TLineEnds::Delimited);
      EXPECT_EQ(starts.LineStarts(1, 0, 1, 1000, bytes.size()), (std::vector<std::uint64_t>{0, 4, 10}));
   }

   // One walker walks again from an earlier line, within the block it
   // holds: each walk gives the starts a fresh walker gives, whichever ends.
   TEST(LineWalker, AWalkFromAnEarlierLineIsTheWalkOfAFreshWalker)
   {
      std::string const bytes = "a1\n  b22\r\nc3\n"s + zeros(3) + "\nd4444\ne5\r\nf6\n";
      WalkerFile const file(bytes);
      TFileStream stream(file.path);
      struct Walk
      {
         std::int32_t from_line;
         std::uint64_t from;
         std::int32_t first, last;
      };
      for(TLineEnds const ends: {TLineEnds::Record, TLineEnds::Delimited})
      {
         TLineWalker reused(stream, 10, 4096, ends);
         for(Walk const w: {Walk{1, 0, 2, 6}, Walk{1, 0, 1, 3}, Walk{1, 0, 4, 8}, Walk{1, 0, 1, 8}})
         {
            TLineWalker fresh(stream, 10, 4096, ends);
            std::vector<std::uint64_t> const want = fresh.LineStarts(w.from_line, w.from, w.first, w.last, bytes.size());
            EXPECT_FALSE(want.empty());
            EXPECT_EQ(reused.LineStarts(w.from_line, w.from, w.first, w.last, bytes.size()), want)
               << (ends == TLineEnds::Delimited ? "delimited" : "record") << ", lines " << w.first << " to " << w.last;
         }
      }
   }

   // Searched a window at a time: an end in a later window, a CR after an
   // LF of an earlier one, and LF passed over when only CR ends a line.
   TEST(LineWalker, LineEndInFindsTheFirstCrOrLf)
   {
      std::string const long_text(700, 'x');
      struct Case
      {
         std::string text;
         bool cr_only;
         std::size_t end;
      };
      Case const cases[] = {
         {"", false, 0},
         {"abc", false, 3},
         {"ab\rcd\n", false, 2},
         {"ab\ncd\r", false, 2},
         {"ab\ncd\r", true, 5},
         {"\n", false, 0},
         {long_text + "\r", false, 700},
         {long_text + "\n" + long_text + "\r", false, 700},
         {long_text + "\n" + long_text + "\r", true, 1401},
         {std::string(255, 'x') + "\r\n", false, 255},
         {std::string(256, 'x') + "\n", false, 256},
         {long_text + "\n", true, 701},
      };
      for(Case const &c: cases)
         EXPECT_EQ(TLineWalker::LineEndIn(c.text.data(), c.text.size(), c.cr_only), c.end)
            << c.text.size() << (c.cr_only ? " CR only" : "");
   }

   TEST(LineWalker, AStopIsHonouredBeforeTheNextBlock)
   {
      std::string const bytes = "a1\r" + zeros(64 * 1024) + "b22\rc33\r";
      WalkerFile const file(bytes);
      TFileStream stream(file.path);
      for(TLineEnds ends: {TLineEnds::Record, TLineEnds::Delimited})
      {
         TLineWalker walker(stream, 13, 4096, ends);
         int checks = 0;
         walker.SetStopCheck([&] { return ++checks >= 3; });
         Pieces const pieces = walk(walker, bytes.size());
         EXPECT_TRUE(walker.Stopped());
         EXPECT_EQ(checks, 3);   // two blocks read, the third refused
         ASSERT_FALSE(pieces.empty());
         EXPECT_LT(pieces.back().first, 3u * 4096);
      }
   }

   TEST(LineWalker, LineStartsWithinALimitAreOnlyTheSettledOnes)
   {
      std::string const bytes = "a1\rb22\r" + zeros(20000) + "c33\r";
      WalkerFile const file(bytes);
      TFileStream stream(file.path);
      TLineWalker walker(stream, 13, 4096);
      // Line 3's start is still moving through the gap at the limit.
      EXPECT_EQ(walker.LineStarts(1, 0, 1, 100, bytes.size(), 10000), (std::vector<std::uint64_t>{0, 3}));
      TLineWalker whole(stream, 13, 4096);
      EXPECT_EQ(whole.LineStarts(1, 0, 1, 100, bytes.size()), (std::vector<std::uint64_t>{0, 3, 20007}));
   }

   // A walker made on a small file holds a small buffer; when the file grows
   // past it, the buffer grows with the loads and the walk is the one a fresh
   // walker of the file makes.
   TEST(LineWalker, AFileThatGrowsPastTheFirstBufferIsWalkedWhole)
   {
      for(std::size_t const lines: {10u, 1000u, 40000u})
      {
         WalkerFile file("a1\nb2\n");
         TFileStream stream(file.path);
         TLineWalker walker(stream, 10, 1 << 16);
         ASSERT_EQ(walk(walker, 6), (Pieces{{3, 3}}));
         std::string bytes = "a1\nb2\n";
         for(std::size_t i = 0; i < lines; ++i)
            bytes += "line " + std::to_string(i) + "\n";
         testsupport::write_file(file.path, bytes);
         walker.Forget();
         TFileStream fresh_stream(file.path);
         TLineWalker fresh(fresh_stream, 10, 1 << 16);
         EXPECT_EQ(walk(walker, bytes.size()), walk(fresh, bytes.size())) << lines;
      }
   }
}

namespace
{
   // The pieces NextPiece finds one after another, as Walk hands them on.
   Pieces piece_by_piece(TLineWalker &walker, std::uint64_t size)
   {
      Pieces pieces;
      for(std::uint64_t at = 0;;)
      {
         TLineWalker::TPiece const piece = walker.NextPiece(at, size);
         if(!piece.Terminated || piece.End >= size)
            return pieces;
         pieces.emplace_back(piece.End, piece.Zeros ? 0 : piece.End - at);
         at = piece.End;
      }
   }

   // Line ends of every spacing around the 64-byte windows the walk scans,
   // back to back, with lone NULs, NUL runs and short pieces among them,
   // across blocks of an odd size and of the default size.
   TEST(LineWalker, TheWalkHandsOnThePiecesNextPieceFinds)
   {
      std::uint32_t state = 12345;
      auto next = [&state](std::uint32_t below) {
         state = state * 1103515245u + 12345u;
         return (state >> 8) % below;
      };
      for(std::uint8_t const delimiter: {std::uint8_t(10), std::uint8_t(13)})
         for(int shape = 0; shape < 3; ++shape)
         {
            std::string bytes;
            while(bytes.size() < 300000)
            {
               std::uint32_t const length = shape == 0 ? 60 + next(20) : shape == 1 ? next(140) : next(4);
               bytes.append(length, 'v');
               std::uint32_t const what = next(100);
               if(what < 2)
                  bytes.append(1 + next(shape == 2 ? 3 : 200), '\0');
               else if(what < 4)
                  bytes += "\r\n";
               else
                  bytes += static_cast<char>(delimiter);
            }
            for(std::size_t const block: {std::size_t(1000), TLineWalker::DefaultBlock})
            {
               SCOPED_TRACE(testing::Message() << "delimiter " << int(delimiter) << ", shape " << shape
                  << ", block " << block);
               WalkerFile const file(bytes);
               TFileStream stream(file.path);
               TLineWalker walker(stream, delimiter, block);
               TLineWalker stepped(stream, delimiter, block);
               Pieces const expected = piece_by_piece(stepped, bytes.size());
               ASSERT_GT(expected.size(), 1000u);
               EXPECT_EQ(walk(walker, bytes.size()), expected);
            }
         }
   }
}

namespace
{
   // What a taker of many lines at once was handed: each piece by itself
   // (count 1, as Walk's on_piece) or n lines at once, the last's end and length.
   struct Taken
   {
      std::uint64_t count, end, length;
      bool operator==(Taken const &) const = default;
   };

   // Lines taken many at once stand for the very pieces NextPiece finds, in
   // files of every shape around the windows, whatever room the taker has.
   TEST(LineWalker, LinesTakenManyAtOnceAreThePiecesTheyStandFor)
   {
      std::uint32_t state = 777;
      auto next = [&state](std::uint32_t below) {
         state = state * 1103515245u + 12345u;
         return (state >> 8) % below;
      };
      // shape 4: lines of one length, as a run expects them, and a few others
      for(int shape = 0; shape < 5; ++shape)
      {
         std::uint64_t const step = shape == 4 ? 70 : 0;
         std::string bytes;
         while(bytes.size() < 200000)
         {
            std::uint32_t const length = shape == 0 ? 60 + next(20) : shape == 1 ? 3 + next(30) : shape == 2 ? next(6)
               : shape == 3 ? 200 : next(50) == 0 ? next(140) : 69;
            bytes.append(length, 'v');
            std::uint32_t const what = next(1000);
            if(what < 3)
               bytes.append(1 + next(90), '\0');
            else if(what < 6)
               bytes += '\0';
            else if(what < 20)
               bytes += "\r\n";
            else
               bytes += '\r';
         }
         for(std::size_t const block: {std::size_t(1000), std::size_t(4096), TLineWalker::DefaultBlock})
            for(std::size_t const most: {std::size_t(2), std::size_t(7), std::size_t(1000)})
            {
               SCOPED_TRACE(testing::Message() << "shape " << shape << ", block " << block << ", room " << most);
               WalkerFile const file(bytes);
               TFileStream stream(file.path);
               TLineWalker stepped(stream, 13, block);
               Pieces const pieces = piece_by_piece(stepped, bytes.size());
               std::vector<Taken> expected;
               for(auto const &[end, length]: pieces)
                  expected.push_back({1, end, length});
               std::vector<Taken> taken;
               struct Many
               {
                  std::vector<Taken> &taken;
                  std::size_t most;
                  std::uint64_t step;
                  std::size_t Room() const { return most; }
                  std::uint64_t Step() const { return step; }
                  void Take(std::size_t n, std::uint64_t end, std::uint64_t length)
                  {
                     taken.push_back({n, end, length});
                  }
               } many{taken, most, step};
               TLineWalker walker(stream, 13, block);
               walker.Walk(0, bytes.size(), [&](std::uint64_t end, std::uint64_t length) {
                  taken.push_back({1, end, length});
                  return true;
               }, many);
               // each group stands for that many lines of the pieces found one by one
               std::vector<Taken> spread;
               std::size_t at = 0, grouped = 0;
               for(Taken const &t: taken)
               {
                  if(t.count > 1)
                  {
                     ++grouped;
                     EXPECT_LE(t.count, most);
                     ASSERT_LE(at + t.count, pieces.size());
                     for(std::size_t i = at; i < at + t.count; ++i)
                     {
                        EXPECT_GT(pieces[i].second, 2u) << "piece " << i;
                        if(step != 0)
                        {
                           EXPECT_EQ(pieces[i].second, step) << "piece " << i;
                        }
                     }
                     EXPECT_EQ(pieces[at + t.count - 1], std::make_pair(t.end, t.length));
                     for(std::size_t i = at; i < at + t.count; ++i)
                        spread.push_back(expected[i]);
                     at += t.count;
                  }
                  else
                  {
                     spread.push_back(t);
                     ++at;
                  }
               }
               EXPECT_EQ(spread, expected);
               if((shape == 0 || shape == 4) && most > 2)
               {
                  EXPECT_GT(grouped, 10u);
               }
            }
      }
   }
}
