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

      THexViewModel &Viewed(std::string const &bytes)
      {
         std::string const path = (scratch / "bytes.bin").string();
         testsupport::write_file(path, bytes);
         model.ViewFileAsHex(path);
         return model;
      }

      static std::string Bytes(std::size_t count)
      {
         std::string bytes;
         for(std::size_t i = 0; i < count; ++i)
            bytes += static_cast<char>('a' + i % 26);
         return bytes;
      }

      THexViewModel model;
   };

   TEST_F(HexViewTest, FortyBytesAreTwoWholeLinesAndAPartialOne)
   {
      THexViewModel &hex = Viewed(Bytes(40));
      EXPECT_TRUE(hex.HasFile());
      EXPECT_EQ(hex.GetViewMode(), vmHex);
      EXPECT_EQ(hex.GetTotalLines(), 2u);
      EXPECT_EQ(hex.ScrollMax(), 2u);
      std::vector<THexViewModel::TRow> const rows = hex.Rows(1, 5);
      ASSERT_EQ(rows.size(), 5u);
      EXPECT_EQ(rows[0].Address, "00000000 ");
      EXPECT_EQ(rows[0].Bytes[0], "61");
      EXPECT_EQ(rows[0].Characters[0], "a");
      // The third row: 8 bytes, then blank cells.
      EXPECT_EQ(rows[2].Address, "00000020 ");
      for(std::size_t i = 0; i < 16; ++i)
      {
         EXPECT_EQ(rows[2].Bytes[i] == " ", i >= 8) << i;
         EXPECT_EQ(rows[2].Characters[i] == " ", i >= 8) << i;
      }
      EXPECT_EQ(rows[2].Bytes[7], "6E");
      // The rows below show their offsets and nothing else.
      EXPECT_EQ(rows[3].Address, "00000030 ");
      EXPECT_EQ(rows[4].Address, "00000040 ");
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
         std::uint32_t code;
      };
      std::vector<Case> const cases = {
         {9, ".", 46}, {13, ".", 46}, {10, ".", 46}, {32, ".", 46}, {0, ".", 46}, {28, ".", 46}, {160, ".", 46},
         // Other control bytes show themselves.
         {7, "\x07", 7}, {27, "\x1B", 27}, {127, "\x7F", 127},
         {'A', "A", 65}, {0x80, "\xE2\x82\xAC", 128}, {0xE9, "\xC3\xA9", 233},
         // Undefined in the code page: its C1 control code.
         {0x81, "\xC2\x81", 129}, {0x9D, "\xC2\x9D", 157},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(int(c.byte));
         EXPECT_EQ(HexReplaced(c.byte), std::string(c.shown) == "." && c.byte != '.');
         EXPECT_EQ(HexCharacter(c.byte), c.shown);
         EXPECT_EQ(HexCharacterCode(c.byte), c.code);
      }
   }

   TEST_F(HexViewTest, GetLineGivesTheOffsetThePairsAndTheCharacters)
   {
      std::string bytes(16, 'z');
      bytes += std::string("ABC\r") + std::string(12, '\0');
      bytes += "xy";
      THexViewModel &hex = Viewed(bytes);
      EXPECT_EQ(hex.GetLine(2), "00000010 41 42 43 0D 00 00 00 00 00 00 00 00 00 00 00 00 ABC.............");
      // Past the end blanks; a line that holds no byte is empty.
      EXPECT_EQ(hex.GetLine(3), "00000020 78 79" + std::string(14 * 3 + 1, ' ') + "xy" + std::string(14, ' '));
      EXPECT_EQ(hex.GetLine(4), "");
      EXPECT_EQ(hex.GetLine(0), "");
      EXPECT_EQ(HexLineText(0x123456789ull, "\x01"), "123456789 01" + std::string(15 * 3 + 1, ' ') + "\x01"
         + std::string(15, ' '));
      EXPECT_EQ(HexAddress(0xFFFFFFFFFFull), "FFFFFFFFFF");
   }

   TEST_F(HexViewTest, TheStatusNamesTheSelectedByteAndNoneBeyondTheEnd)
   {
      THexViewModel &hex = Viewed(Bytes(0x200));
      std::string address, value;
      // Row 2, column 5 at scroll position 10.
      EXPECT_EQ(THexViewModel::CellOffset(10, 2, 5), 0xB5u);
      ASSERT_TRUE(hex.StatusTexts(10, 2, 5, address, value));
      EXPECT_EQ(address, "Address: 000000B5");
      EXPECT_EQ(value, "Value: " + std::to_string(int('a' + 0xB5 % 26)));
      EXPECT_FALSE(hex.StatusTexts(32, 1, 0, address, value));
   }

   TEST_F(HexViewTest, AFileShorterThanALineShowsItAndAnEmptyOneNothing)
   {
      THexViewModel &hex = Viewed(Bytes(10));
      EXPECT_EQ(hex.GetTotalLines(), 0u);
      EXPECT_EQ(hex.ScrollMax(), 1u);
      THexViewModel::TRow const row = hex.Rows(1, 1)[0];
      EXPECT_EQ(row.Bytes[9], "6A");
      EXPECT_EQ(row.Bytes[10], " ");
      EXPECT_EQ(hex.GetLine(1).substr(0, 12), "00000000 61 ");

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
