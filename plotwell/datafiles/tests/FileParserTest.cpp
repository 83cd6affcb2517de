/*
 * Tests the byte-level parser that reads a file block by block, and the ReadBlock function that
 * fills such blocks. The parser keeps a position and a current character: ReadByte takes the byte
 * at the position and moves on, and the text readers start from the character already read, which
 * is why the tests call ReadByte before them. Several tests place their data across a block
 * boundary or change the file while it is open.
 */
#include "plotwell/datafiles/TFileParser.h"

#include "plotwell/runtime/Exceptions.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Plotwell;

namespace
{
   struct ParserTest: ::testing::Test
   {
      testsupport::ScratchDir scratch;
      // The file has the same name each time, so a second call in a test overwrites what the first
      // parser is reading.
      TFileParser open(std::string const &bytes)
      {
         testsupport::write_file(scratch / "p.dat", bytes);
         return TFileParser((scratch / "p.dat").string());
      }
   };

   TEST_F(ParserTest, EndOfFileIsTheLastByteOrBeyond)
   {
      TFileParser parser = open("abc");
      parser.ReadByte();
      EXPECT_FALSE(parser.EndOfFile());
      parser.ReadByte();
      // After two reads the position is 2, the index of the last byte, and that byte is still
      // unread. A loop that stops here has to handle it separately.
      EXPECT_TRUE(parser.EndOfFile());
      parser.ReadByte();
      parser.ReadByte();
      EXPECT_EQ(parser.CurrentCharacter(), 0);   // past the end: 0, and the position goes on
      EXPECT_EQ(parser.Position(), 4u);
      parser.JumpBackwardBy(3);
      parser.ReadByte();
      EXPECT_EQ(parser.CurrentCharacter(), 'b');
   }

   TEST_F(ParserTest, QuotedStrings)
   {
      TFileParser parser = open("\"\",x \"  two\r\nlines\" \"caf\xC3\xA9\"\"open");
      parser.ReadByte();
      EXPECT_EQ(parser.GetUTF8String(), "");
      // The reader stops on the closing quote and does not pass it, so one more ReadByte is needed
      // to reach what follows.
      EXPECT_EQ(parser.CurrentCharacter(), '"');
      parser.ReadByte();
      EXPECT_EQ(parser.CurrentCharacter(), ',');   // the comma is left unread
      parser.ReadByte();
      parser.ReadByte();
      parser.ReadByte();
      EXPECT_EQ(parser.GetUTF8String(), "twolines");   // leading blanks and the line end dropped
      parser.ReadByte();
      parser.ReadByte();
      EXPECT_EQ(parser.GetUTF8String(), "caf\xC3\xA9");
      parser.ReadByte();
      EXPECT_EQ(parser.GetUTF8String(), "open");   // to the end of the file
   }

   TEST_F(ParserTest, NumbersNamesAndLineStarts)
   {
      TFileParser parser = open("4294967295 4294967296 abc_+.9 -1.5 \n10,7\n101,8\n");
      parser.ReadByte();
      EXPECT_EQ(parser.GetCardinal(), 4294967295u);
      parser.ReadByte();
      // 4294967296 is one more than 32 bits can hold. The result is the same as for a real 0.
      EXPECT_EQ(parser.GetCardinal(), 0u);   // too large: the error's 0
      parser.ReadByte();
      EXPECT_EQ(parser.GetUTF8Name(false), "abc_+.9");
      parser.ReadByte();
      EXPECT_FLOAT_EQ(parser.GetSingle(), -1.5f);
      parser.ReadByte();
      EXPECT_TRUE(parser.MatchID(10));
      parser.NextLine();
      // The whole field has to match, not just its first digits.
      EXPECT_FALSE(parser.MatchID(10));   // 101 is no 10
      parser.SeekTo(0);
      EXPECT_TRUE(parser.MatchBytes("-1.5", 1000));
      // A match leaves the position just after the text: -1.5 starts at 30, so 34.
      EXPECT_EQ(parser.Position(), 34u);
      // The limit is an offset in the file, not a distance from the current position. A failed
      // search stops there.
      EXPECT_FALSE(parser.MatchBytes("zz", 40));
      EXPECT_EQ(parser.Position(), 40u);
   }

   TEST_F(ParserTest, BinaryReadsAreLittleEndianAcrossBlocks)
   {
      std::string bytes(TFileParser::BlockSize - 2, 'x');
      bytes += std::string("\x01\x02\x03\x04\x05\x06", 6);
      TFileParser parser = open(bytes);
      // Two of the six bytes lie in the first block and four in the next, so the first number is
      // put together from both: 01 02, then 03 04.
      parser.SeekTo(TFileParser::BlockSize - 2);
      EXPECT_EQ(parser.BinaryGetCardinal(), 0x04030201u);
      EXPECT_EQ(parser.BinaryGetWord(), 0x0605u);
   }

   TEST_F(ParserTest, CopyBytesReadsAcrossBlocksUpToTheSizeAndMovesNothing)
   {
      std::string bytes(TFileParser::BlockSize - 2, 'x');
      bytes += "abcdef";
      TFileParser parser = open(bytes);
      char out[8] = {};
      // Takes x, a and b from the end of the first block and c and d from the second. The next
      // call asks for 8 bytes where 2 remain, and gets those 2.
      EXPECT_EQ(parser.CopyBytes(TFileParser::BlockSize - 3, out, 5), 5u);
      EXPECT_EQ(std::string(out, 5), "xabcd");
      EXPECT_EQ(parser.CopyBytes(TFileParser::BlockSize + 2, out, 8), 2u);
      EXPECT_EQ(std::string(out, 2), "ef");
      EXPECT_EQ(parser.CopyBytes(bytes.size(), out, 8), 0u);
      EXPECT_EQ(parser.Position(), 0u);
   }

   // Bytes the size promises but a read no longer finds read as 0, never
   // as what the block held before.
   TEST_F(ParserTest, BytesLostToAShrunkFileReadAsZero)
   {
      TFileParser parser = open("first block");
      testsupport::write_file(scratch / "p.dat", std::string(TFileParser::BlockSize + 10, 'y'));
      // The size is remembered, so the grown file is noticed only after this call.
      parser.Refresh();
      // Moving to the second block matters: the first is no longer held, and going back to offset
      // 1 has to read the shrunk file again.
      parser.SeekTo(TFileParser::BlockSize + 2);
      parser.ReadByte();
      EXPECT_EQ(parser.CurrentCharacter(), 'y');
      testsupport::write_file(scratch / "p.dat", "ab");
      parser.SeekTo(1);
      parser.ReadByte();
      EXPECT_EQ(parser.CurrentCharacter(), 'b');
      parser.ReadByte();
      EXPECT_EQ(parser.CurrentCharacter(), 0);
      // The parser still believes the old size. Of the block it now gets 2 bytes, and the rest
      // must be zeros rather than the y bytes held before.
      EXPECT_EQ(parser.BytesAt(2), std::string(TFileParser::BlockSize - 2, '\0'));

      TFileParser empty = open("");
      empty.ReadByte();
      testsupport::write_file(scratch / "p.dat", "late");
      EXPECT_EQ(empty.FileSize(), 4u);   // taken again while it was 0
      empty.SeekTo(0);
      empty.ReadByte();
      EXPECT_EQ(empty.CurrentCharacter(), 'l');
   }

   // A block buffer holds what the file has from the offset, up to its most:
   // opening a small file clears no MiB.
   TEST_F(ParserTest, ABlockGrowsOnlyToWhatTheFileHolds)
   {
      testsupport::write_file(scratch / "b.dat", std::string(300, 'b') + "end");
      TFileStream const stream((scratch / "b.dat").string());
      std::vector<std::uint8_t> block;
      EXPECT_EQ(ReadBlock(stream, 0, block, 1 << 20), 303u);
      EXPECT_EQ(block.size(), 303u);
      // The buffer keeps its 303 bytes, but just the first 3 are from this read. Callers must go
      // by the returned count, not by the size of the buffer.
      EXPECT_EQ(ReadBlock(stream, 300, block, 1 << 20), 3u);
      EXPECT_EQ(std::string(block.begin(), block.begin() + 3), "end");
      EXPECT_EQ(block.size(), 303u);   // kept, not shrunk
      EXPECT_EQ(ReadBlock(stream, 10, block, 100), 100u);
      EXPECT_EQ(ReadBlock(stream, 303, block, 100), 0u);
      // An offset this large would wrap around if a length were added to it; it has to count as
      // past the end.
      EXPECT_EQ(ReadBlock(stream, UINT64_MAX, block, 100), 0u);
   }

   TEST_F(ParserTest, AMissingFileIsNotCreated)
   {
      // Opening must fail with an exception and leave the directory as it was.
      EXPECT_THROW(TFileParser((scratch / "absent").string()), EFOpenError);
      EXPECT_FALSE(std::filesystem::exists(scratch / "absent"));
   }
}
