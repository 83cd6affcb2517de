/*
 * Checks that character classes, digit values and case mapping follow ASCII alone, for char,
 * wchar_t and int arguments. The last test switches the process to a Turkish locale and runs
 * lookups and case-blind compares from other parts of the library, which must give the same
 * results there.
 */
#include "core/Ascii.h"

#include "core/DataFileHeader.h"
#include "core/DataTypes.h"
#include "core/Languages.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"
#include "core/VersionNumber.h"

#include "testsupport/Files.h"
#include "testsupport/ProcessLocale.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace Ascii = Qel::Ascii;

TEST(Ascii, ClassesOfCharacters)
{
   for(char const c: std::string(" \t\n\v\f\r"))
      EXPECT_TRUE(Ascii::is_space(c) && Ascii::is_space(wchar_t(c))) << int(c);
   // neither the Latin-1 no-break space nor a byte of UTF-8 is space
   for(int const c: {0x00, 0x08, 0x0E, 0x1C, int('x'), 0x85, 0xA0})
      EXPECT_FALSE(Ascii::is_space(c) || Ascii::is_space(char(c)) || Ascii::is_space(wchar_t(c))) << c;
   // The ideographic space, white space in Unicode but not in ASCII.
   EXPECT_FALSE(Ascii::is_space(wchar_t(0x3000)));

   EXPECT_TRUE(Ascii::is_digit('0') && Ascii::is_digit('9') && Ascii::is_digit(L'5'));
   // Slash and colon are the neighbours of 0 and 9. 0x0661 is an Arabic-Indic digit, and 0xB2 the
   // superscript two of Latin-1.
   EXPECT_FALSE(Ascii::is_digit('/') || Ascii::is_digit(':') || Ascii::is_digit(wchar_t(0x0661)) || Ascii::is_digit(char(0xB2)));
   EXPECT_TRUE(Ascii::is_punct('!') && Ascii::is_punct('.') && Ascii::is_punct('~') && Ascii::is_punct('_'));
   EXPECT_FALSE(Ascii::is_punct(' ') || Ascii::is_punct('a') || Ascii::is_punct('7') || Ascii::is_punct(char(0xB7)));
}

TEST(Ascii, DigitValues)
{
   // The expected results of hex_value() and digit_value(), -1 where the character has no value.
   struct Case
   {
      int c;
      int hex;
      int digit;
   };
   // The two functions part after f: g is 16 and Z is 35 as a digit, but neither is a hex digit.
   // The punctuation marks sit right beside the ranges of digits and letters, where a wrong bound
   // would show.
   Case const cases[] = {
      {'0', 0, 0}, {'9', 9, 9}, {'a', 10, 10}, {'F', 15, 15}, {'f', 15, 15},
      {'g', -1, 16}, {'Z', -1, 35}, {'/', -1, -1}, {':', -1, -1}, {'@', -1, -1}, {'`', -1, -1},
      {0xE9, -1, -1}, {-23, -1, -1}};
   for(auto const &c: cases)
   {
      EXPECT_EQ(Ascii::hex_value(c.c), c.hex) << c.c;
      EXPECT_EQ(Ascii::hex_value(static_cast<char>(c.c)), c.hex) << c.c;
      // The mask keeps a negative value within one byte: -23 becomes 233, which is no digit
      // either.
      EXPECT_EQ(Ascii::hex_value(static_cast<wchar_t>(c.c & 0xFF)), c.c < 0 ? -1 : c.hex) << c.c;
      EXPECT_EQ(Ascii::digit_value(c.c), c.digit) << c.c;
      EXPECT_EQ(Ascii::is_hex_digit(c.c), c.hex >= 0) << c.c;
   }
   EXPECT_EQ(std::string(Ascii::lower_hex_digits), "0123456789abcdef");
}

TEST(Ascii, CaseOfLettersOnly)
{
   EXPECT_EQ(Ascii::to_upper('i'), 'I');
   EXPECT_EQ(Ascii::to_lower('I'), 'i');
   EXPECT_EQ(Ascii::to_upper(L'z'), L'Z');
   EXPECT_EQ(Ascii::to_upper('{'), '{');
   EXPECT_EQ(Ascii::to_lower('@'), '@');
   EXPECT_EQ(Ascii::to_upper(char(0xE9)), char(0xE9));
   EXPECT_EQ(Ascii::to_upper(wchar_t(0x0131)), wchar_t(0x0131)); // dotless i stays itself
   EXPECT_TRUE(Ascii::equal_no_case("ieee4", "IEEE4"));
   EXPECT_FALSE(Ascii::equal_no_case("ieee4", "IEEE8"));
   EXPECT_FALSE(Ascii::equal_no_case("ieee", "IEEE4"));
   EXPECT_FALSE(Ascii::equal_no_case("[", "{")); // one letter's distance, but no letters
}

// Under a Turkish locale <cctype> upper-cases 'i' to something that is not
// 'I'; the library's lookups and case-blind compares must not follow it.
TEST(Ascii, LookupsHoldUnderATurkishLocale)
{
   testsupport::ProcessLocaleGuard turkish("tr_TR.UTF-8");
   ASSERT_TRUE(turkish.available()) << "no tr_TR.UTF-8 locale: scripts/setup makes one";
   // Under a locale with the ordinary case rule the checks below would pass without proving
   // anything.
   ASSERT_NE(std::toupper('i'), 'I') << "the locale does not show the Turkish case rule";

   std::uint32_t code = 0;
   std::uint32_t length = 0;
   Qel::parse_file_data_type("IEEE4", code, length);
   std::uint32_t const ieee4 = code;
   // Comparing spellings is not enough, since they would also agree if every one of them gave 0.
   ASSERT_NE(ieee4, 0u);
   for(char const *name: {"ieee4", "Ieee4", "iEEE4"})
   {
      Qel::parse_file_data_type(name, code, length);
      EXPECT_EQ(code, ieee4) << name;
   }
   // The same with a length in the name: the lower case form must give the same code and still
   // yield 12.
   Qel::parse_file_data_type("ASCII(12)", code, length);
   std::uint32_t const ascii = code;
   ASSERT_NE(ascii, 0u);
   Qel::parse_file_data_type("ascii(12)", code, length);
   EXPECT_EQ(code, ascii);
   EXPECT_EQ(length, 12u);

   EXPECT_NE(Qel::language_id_from_code("it"), 0u);
   EXPECT_EQ(Qel::language_id_from_code("IT"), Qel::language_id_from_code("it"));
   EXPECT_EQ(Qel::language_id_from_code("it-ch"), Qel::language_id_from_code("it-CH"));

   // The names used here contain an i, the letter whose case mapping the locale changes.
   EXPECT_EQ(Qel::StrAsc("file").compare("FILE", false), 0);
   EXPECT_EQ(Qel::StrUni(L"Ivra").compare(L"IVRA", false), 0);
   // Equality of StrUni is expected to ignore case by itself, without a flag.
   EXPECT_TRUE(Qel::StrUni(L"ivra") == Qel::StrUni(L"IVRA"));

   testsupport::ScratchDir dir;
   // The type name in the first field has an i in it too, so detection is tried under the same
   // rule.
   testsupport::write_file(dir / "ci.dat", "\"toaci1\",\"stn\",\"tbl\"\n");
   EXPECT_EQ(Qel::detect_data_file_type((dir / "ci.dat").c_str()), Qel::data_file_type_toaci1);

   VersionNumber const version("1.3.13.1 build");
   // The four numbers count, the word after them does not.
   EXPECT_EQ(version.size(), 4u);
}
