/*
 * Checks the hex view from a file on disk to the texts on screen: rows of 16 byte cells with
 * address and characters, whole lines as text, and the status of a selected cell. The fixture
 * writes known bytes to a scratch file and opens it in its model, which the tests then ask for
 * rows, lines or status texts. Scroll positions and line numbers count from 1, rows and columns
 * within the view from 0. The character and address helpers are also called directly, without a
 * file.
 */
#include "plotwell/app/THexViewModel.h"
#include "plotwell/app/ViewLineText.h"
#include "plotwell/runtime/Exceptions.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   struct HexViewTest: ::testing::Test
   {
      testsupport::ScratchDir scratch;

      // Writes the bytes to one fixed path and opens it in the fixture's own model, so a second
      // call in a test would replace the first content. The reference stays good until the fixture
      // ends.
      THexViewModel &Viewed(std::string const &bytes)
      {
         std::string const path = (scratch / "bytes.bin").string();
         testsupport::write_file(path, bytes);
         model.ViewFileAsHex(path);
         return model;
      }

      // The byte at offset i is 'a' + i % 26, so an expected value can be worked out from its
      // offset alone.
      static std::string Bytes(std::size_t count)
      {
         std::string bytes;
         for(std::size_t i = 0; i < count; ++i)
            bytes += static_cast<char>('a' + i % 26);
         return bytes;
      }

      // Declared after scratch and therefore destroyed before it.
      THexViewModel model;
   };

   TEST_F(HexViewTest, FortyBytesAreTwoWholeLinesAndAPartialOne)
   {
      THexViewModel &hex = Viewed(Bytes(40));
      EXPECT_TRUE(hex.HasFile());
      EXPECT_EQ(hex.GetViewMode(), vmHex);
      // Only whole lines count here: 40 / 16 gives 2, and the 8 bytes left over show up in
      // ByteLines alone.
      EXPECT_EQ(hex.GetTotalLines(), 2u);
      // The view scrolls to the partial line, not past it.
      EXPECT_EQ(hex.ByteLines(), 3u);
      std::vector<THexViewModel::TRow> const rows = hex.Rows(1, 5);
      ASSERT_EQ(rows.size(), 5u);
      EXPECT_EQ(rows[0].Address, "00000000 ");
      EXPECT_EQ(rows[0].Bytes[0], "61");
      EXPECT_EQ(rows[0].Characters[0], "a");
      // The third row: 8 bytes, then blank cells.
      EXPECT_EQ(rows[2].Address, "00000020 ");
      for(std::size_t i = 0; i < 16; ++i)
      {
         // Compares two truth values, so a cell must be blank from column 8 on and must not be
         // blank before it.
         EXPECT_EQ(rows[2].Bytes[i] == " ", i >= 8) << i;
         EXPECT_EQ(rows[2].Characters[i] == " ", i >= 8) << i;
      }
      // Column 7 of the third row is offset 39, and 39 % 26 = 13 makes it 'n', 6E.
      EXPECT_EQ(rows[2].Bytes[7], "6E");
      // No row after the last byte: the rows below are blank, their addresses too.
      EXPECT_EQ(rows[3].Address, "");
      EXPECT_EQ(rows[4].Address, "");
      EXPECT_EQ(rows[4].Bytes[0], " ");
      EXPECT_EQ(rows[4].Characters[15], " ");
      // From the last position, the partial line follows the last whole one.
      EXPECT_EQ(hex.Rows(2, 2)[1].Address, "00000020 ");
   }

   TEST_F(HexViewTest, ControlBytesAndTheSpaceShowAsDotsTheRestAsCodePage1252)
   {
      struct Case
      {
         std::uint8_t byte;
         char const *shown;
      };
      std::vector<Case> const cases = {
         {9, "."}, {13, "."}, {10, "."}, {32, "."}, {0, "."}, {28, "."}, {160, "."},
         // Other control bytes show themselves.
         {7, "\x07"}, {27, "\x1B"}, {127, "\x7F"},
         {'A', "A"}, {0x80, "\xE2\x82\xAC"}, {0xE9, "\xC3\xA9"},
         // Undefined in the code page: its C1 control code.
         {0x81, "\xC2\x81"}, {0x9D, "\xC2\x9D"},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(int(c.byte));
         // The expected flag comes from the shown text: a dot means the byte was replaced, unless
         // the byte is itself a full stop.
         EXPECT_EQ(HexReplaced(c.byte), std::string(c.shown) == "." && c.byte != '.');
         EXPECT_EQ(HexCharacter(c.byte), c.shown);
      }
   }

   TEST_F(HexViewTest, GetLineGivesTheOffsetThePairsAndTheCharacters)
   {
      std::string bytes(16, 'z');
      // Built from parts with an explicit count, because a literal holding the zero bytes would be
      // cut at the first one when turned into a string.
      bytes += std::string("ABC\r") + std::string(12, '\0');
      bytes += "xy";
      THexViewModel &hex = Viewed(bytes);
      EXPECT_EQ(hex.GetLine(2), "00000010 41 42 43 0D 00 00 00 00 00 00 00 00 00 00 00 00 ABC.............");
      // Past the end blanks; a line that holds no byte is empty.
      EXPECT_EQ(hex.GetLine(3), "00000020 78 79" + std::string(14 * 3 + 1, ' ') + "xy" + std::string(14, ' '));
      EXPECT_EQ(hex.GetLine(4), "");
      EXPECT_EQ(hex.GetLine(0), "");
      // Eight digits are the least an address takes, not the most: a larger offset widens the line
      // instead of losing its upper digits.
      EXPECT_EQ(HexLineText(0x123456789ull, "\x01"), "123456789 01" + std::string(15 * 3 + 1, ' ') + "\x01"
         + std::string(15, ' '));
      EXPECT_EQ(HexAddress(0xFFFFFFFFFFull), "FFFFFFFFFF");
   }

   TEST_F(HexViewTest, TheStatusNamesTheSelectedBytesAddressAndValueAndNoneBeyondTheEnd)
   {
      std::string bytes = Bytes(0x200);
      bytes[0xB5] = '\t';
      bytes[0x10] = '\xE9';
      THexViewModel &hex = Viewed(bytes);
      // Row 2, column 5 at scroll position 10.
      EXPECT_EQ(THexViewModel::CellOffset(10, 2, 5), 0xB5u);
      struct Case
      {
         std::uint64_t position;
         std::size_t row, column;
         char const *address;
         char const *value;
      };
      // The E9 case guards the sign: read as a signed char the byte would come out as -23 instead
      // of 233. In the last case, offset 31 * 16 + 15 = 511 is the file's final byte, and 511 % 26
      // = 17 makes it 'r', 114.
      std::vector<Case> const cases = {
         // The byte's own value, though the character column shows a dot.
         {10, 2, 5, "Address: 000000B5 hex", "Value: 9 decimal, 09 hex"},
         {1, 1, 0, "Address: 00000010 hex", "Value: 233 decimal, E9 hex"},
         {32, 0, 15, "Address: 000001FF hex", "Value: 114 decimal, 72 hex"},
      };
      for(Case const &c: cases)
      {
         std::string address, value;
         ASSERT_TRUE(hex.StatusTexts(c.position, c.row, c.column, address, value)) << c.address;
         EXPECT_EQ(address, c.address);
         EXPECT_EQ(value, c.value);
      }
      std::string address, value;
      // This cell is offset 32 * 16 = 512, one past the last byte of the 512.
      EXPECT_FALSE(hex.StatusTexts(32, 1, 0, address, value));
   }

   TEST_F(HexViewTest, AFileShorterThanALineShowsItAndAnEmptyOneNothing)
   {
      THexViewModel &hex = Viewed(Bytes(10));
      EXPECT_EQ(hex.GetTotalLines(), 0u);
      EXPECT_EQ(hex.ByteLines(), 1u);
      THexViewModel::TRow const row = hex.Rows(1, 1)[0];
      EXPECT_EQ(row.Bytes[9], "6A");
      EXPECT_EQ(row.Bytes[10], " ");
      EXPECT_EQ(hex.GetLine(1).substr(0, 12), "00000000 61 ");

      // An empty file opens without an error but leaves the model as if nothing were open, its
      // name empty too; a path that does not exist throws instead.
      THexViewModel empty;
      std::string const path = (scratch / "empty.bin").string();
      testsupport::write_file(path, "");
      empty.ViewFileAsHex(path);
      EXPECT_FALSE(empty.HasFile());
      EXPECT_EQ(empty.GetFilename(), "");
      EXPECT_EQ(empty.GetLine(1), "");
      EXPECT_THROW(empty.ViewFileAsHex((scratch / "none").string()), EFOpenError);
   }
}
