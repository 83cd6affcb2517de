/*
 * Pins the data type table, the lookups built on it and the parser for type names found in files.
 * Types have two numberings, the table's own codes and alternate codes, and the tests fix where
 * these differ. The parser writes a code and a length through references and throws
 * std::invalid_argument for a name it does not know.
 */
#include "core/DataTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(DataTypes, TableCoversEveryCodeOnceAndEndsWithEmptyRow)
{
   // Indexed directly by code, with slot 0 unused.
   bool seen[34] = {};
   std::size_t rows = 0;
   // The row with code 0 ends the walk, so it has to stay last in the table.
   for(Qel::DataTypeRow const *row = Qel::data_type_table; row->code != 0; ++row, ++rows)
   {
      // Stops the test before an out-of-range code could index past the array. With no code
      // repeated and 33 rows counted, codes 1 to 33 each occur exactly once.
      ASSERT_LT(row->code, 34u);
      EXPECT_FALSE(seen[row->code]) << row->name;
      seen[row->code] = true;
   }
   EXPECT_EQ(rows, 33u);
   EXPECT_STREQ(Qel::data_type_table[rows].name, "");
   for(std::uint32_t code = 1; code <= 33; ++code)
      EXPECT_TRUE(Qel::is_valid_data_type(code)) << code;
   EXPECT_FALSE(Qel::is_valid_data_type(0));
   EXPECT_FALSE(Qel::is_valid_data_type(34));
}

TEST(DataTypes, LookupsFollowTableOrderAndNumberings)
{
   // The two numberings differ exactly at 27 and 28.
   EXPECT_EQ(Qel::data_type_from_alternate(0), Qel::QelInt8);
   // The same number means different types: 28 is QelBool4 as an alternate code but QelLgrDateLsf
   // as a table code.
   EXPECT_EQ(Qel::data_type_from_alternate(28), Qel::QelBool4);
   EXPECT_EQ(Qel::data_type_from_alternate(27), Qel::QelBool2);
   EXPECT_STREQ(Qel::data_type_name(28), "QelLgrDateLsf");
   EXPECT_STREQ(Qel::data_type_name_from_alternate(28), "QelBool4");
   EXPECT_EQ(Qel::data_type_alternate_code(Qel::QelBool2), 27u);
   // QelFsf reports alternate code 0, yet looking up 0 gives QelInt8, so converting there and back
   // does not restore every type.
   EXPECT_EQ(Qel::data_type_alternate_code(Qel::QelFsf), 0u);
   EXPECT_EQ(Qel::data_type_alternate_code(Qel::QelIeee4), 9u);
   EXPECT_EQ(Qel::data_type_from_alternate(99), 0u);

   EXPECT_STREQ(Qel::data_type_name(0), "unknown");
   EXPECT_STREQ(Qel::data_type_name(34), "unknown");
   EXPECT_STREQ(Qel::data_type_name_from_alternate(99), "unknown");
   // The file and XSD lookups return null when there is no name, unlike data_type_name, which
   // falls back to "unknown".
   EXPECT_EQ(Qel::data_type_file_name(Qel::QelAsciiZ), nullptr);
   EXPECT_EQ(Qel::data_type_file_name(99), nullptr);
   EXPECT_STREQ(Qel::data_type_file_name(Qel::QelFs2), "FP2");
   EXPECT_STREQ(Qel::data_type_xsd_name(Qel::QelUSec), "xsd:dateTime");
   EXPECT_EQ(Qel::data_type_xsd_name(0), nullptr);

   EXPECT_EQ(Qel::data_type_bytes(Qel::QelUSec), 6u);
   EXPECT_EQ(Qel::data_type_bits(Qel::QelUSec), 48u);
   // The bit count is not simply eight times the byte count: QelBool8 takes one byte but counts as
   // one bit.
   EXPECT_EQ(Qel::data_type_bytes(Qel::QelBool8), 1u);
   EXPECT_EQ(Qel::data_type_bits(Qel::QelBool8), 1u);
   EXPECT_EQ(Qel::data_type_bytes(Qel::QelFs3), 3u);
   EXPECT_EQ(Qel::data_type_bytes(0), 0u);
   EXPECT_EQ(Qel::data_type_bits(34), 0u);
}

TEST(DataTypes, ParseFileDataType)
{
   struct Case { char const *text; std::uint32_t code; std::uint32_t length; };
   // Case is ignored and the name ends at a blank or a parenthesis. A missing or non-numeric
   // length gives 0, and one too large is capped at 0xFFFFFFFF. The codes for BOOL2 and BOOL4, 27
   // and 28, belong to the alternate numbering.
   Case const cases[] = {
      { "ascii(20)", 11, 20 },
      { "ASCII(", 11, 0 },
      { "ASCII(x5)", 11, 0 },
      { "ASCII(99999999999)", 11, 0xFFFFFFFF },
      { "IEEE4 ", 24, 0 },
      { "IEEE4 trailing words", 24, 0 },
      { "IEEE4L", 24, 0 },
      { "ieee4b", 9, 0 },
      { "IEEE8", 25, 0 },
      { "IEEE8L", 18, 0 },
      { "SecNano", 23, 0 },
      { "NSEC", 14, 0 },
      { "Bool4", 28, 0 },
      { "BOOL2", 27, 0 },
      { "BOOL8", 17, 0 },
      { "BOOL", 10, 0 },
      { "ULONG", 22, 0 },
      { "UINT4", 3, 0 },
      { "FP2", 7, 0 },
   };
   for(auto const &c : cases)
   {
      // Preset to a value no case expects, which proves that both outputs are written.
      std::uint32_t code = 77, length = 77;
      Qel::parse_file_data_type(c.text, code, length);
      EXPECT_EQ(code, c.code) << c.text;
      EXPECT_EQ(length, c.length) << c.text;
   }

   // The length is already set when the name is refused.
   Case const bad[] = { { " IEEE4", 0, 0 }, { "", 0, 0 }, { "IEEE", 0, 0 }, { "IEEE4X", 0, 0 },
                        { "FLOAT(3)", 0, 3 }, { "(12)", 0, 12 } };
   for(auto const &c : bad)
   {
      std::uint32_t code = 77, length = 77;
      try
      {
         Qel::parse_file_data_type(c.text, code, length);
         ADD_FAILURE() << "accepted " << c.text;
      }
      catch(std::invalid_argument const &e)
      {
         EXPECT_STREQ(e.what(), "Unknown data type specified");
      }
      // The code is cleared on failure, while "FLOAT(3)" still leaves 3 in the length.
      EXPECT_EQ(code, 0u) << c.text;
      EXPECT_EQ(length, c.length) << c.text;
   }
}
