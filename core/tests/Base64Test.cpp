/*
 * Runs fixed byte strings through the base64 functions and compares the text and the bytes that
 * come back. Three small wrappers turn the output strings into std::string, so that each test is a
 * plain comparison. The plain text form, the stream forms with their line breaks and both decoder
 * overloads are covered, the encoded output mostly being fed straight back into the decoder. The
 * later tests pin down how lenient the decoder is: it reports no error, so its exact output for
 * odd input is what counts.
 */
#include "core/Base64.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace Qel;

namespace
{
   std::string text_of(std::string const &bytes)
   {
      StrAsc out;
      base64_encode_text(out, bytes.data(), bytes.size());
      return out.c_str();
   }

   // The length is passed on explicitly so that zero bytes survive: "AA==" must come back as a
   // string of one zero byte, not as an empty one.
   std::string decoded(std::string const &text)
   {
      StrBin out;
      base64_decode(out, text.data(), text.size());
      return std::string(reinterpret_cast<char const *>(out.contents()), out.length());
   }

   std::string decoded(std::wstring const &text)
   {
      StrBin out;
      base64_decode(out, text.data(), text.size());
      return std::string(reinterpret_cast<char const *>(out.contents()), out.length());
   }
}

TEST(Base64, EncodesAsRfc4648)
{
   // The bytes are a std::string because one case holds a zero byte. The last two cases reach the
   // final letters of the alphabet: FB EF splits into the six-bit values 62, 62 and 60, which
   // gives "++8=".
   struct Case { std::string bytes; char const *text; };
   Case const cases[] = {
      {"", ""},
      {std::string(1, '\0'), "AA=="},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
      {"\xfb\xef", "++8="},
   };
   for(auto const &c: cases)
   {
      EXPECT_EQ(text_of(c.bytes), c.text) << c.text;
      EXPECT_EQ(decoded(std::string(c.text)), c.bytes) << c.text;
   }
}

TEST(Base64, StreamFormsBreakLinesAfterEvery64Characters)
{
   // A break follows each full line of 64 characters, padding included, and a shorter last line
   // gets none. 47 zeros give 63 letters and one "=", which fills the line, while 45 zeros give 60
   // letters and no break. The narrow form writes CR LF, the wide form LF alone.
   struct Case { std::size_t bytes; std::string narrow; std::wstring wide; };
   std::string const line(64, 'A');
   std::wstring const wline(64, L'A');
   Case const cases[] = {
      {45, std::string(60, 'A'), std::wstring(60, L'A')},
      {47, std::string(63, 'A') + "=\r\n", std::wstring(63, L'A') + L"=\n"},
      {48, line + "\r\n", wline + L"\n"},
      {49, line + "\r\nAA==", wline + L"\nAA=="},
      {96, line + "\r\n" + line + "\r\n", wline + L"\n" + wline + L"\n"},
   };
   for(auto const &c: cases)
   {
      std::string const zeros(c.bytes, '\0');
      std::ostringstream narrow;
      base64_encode(narrow, zeros.data(), zeros.size());
      EXPECT_EQ(narrow.str(), c.narrow) << c.bytes;
      std::wostringstream wide;
      base64_encode(wide, zeros.data(), zeros.size());
      EXPECT_TRUE(wide.str() == c.wide) << c.bytes;
      EXPECT_EQ(decoded(narrow.str()), zeros) << c.bytes;
      EXPECT_EQ(decoded(wide.str()), zeros) << c.bytes;
   }
}

TEST(Base64, DecodingSkipsWhiteSpaceOnlyBetweenGroups)
{
   std::string const bytes = "foobarfoobar";
   EXPECT_EQ(decoded(std::string("Zm9v\r\nYmFy\n Zm9v\tYmFy\r\n")), bytes);
   EXPECT_EQ(decoded(std::wstring(L"Zm9v\nYmFy \tZm9vYmFy")), bytes);
   // Inside a group white space is taken as a character (value 64).
   EXPECT_NE(decoded(std::string("Zm 9v")), "foo");
}

TEST(Base64, MalformedTextStillYieldsBytes)
{
   // A final group of two characters without padding: missing positions
   // count as "A", so three bytes come out.
   EXPECT_EQ(decoded(std::string("Zm")), std::string("f`\0", 3));
   // The values 25, 38, 61 and a missing 0 give 102, 111 and 64, that is "fo@".
   EXPECT_EQ(decoded(std::string("Zm9")), "fo@");
   // Characters outside the alphabet take the value 64 in the arithmetic.
   EXPECT_EQ(decoded(std::string("!!!!")), std::string("\x04\x10\x40", 3));
   // The wide form looks characters up by their low 8 bits.
   EXPECT_EQ(decoded(std::wstring(L"\u015a\u016d\u0139\u0176")), "foo");
   // The output starts with one byte in it, so a length of 0 shows that even empty input replaces
   // the old contents.
   StrBin out;
   out.append(static_cast<unsigned char>(7));
   base64_decode(out, "", 0);
   EXPECT_EQ(out.length(), 0u);
}
