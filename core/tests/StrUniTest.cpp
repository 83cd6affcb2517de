/*
 * Checks the wide string class, above all its conversions between UTF-8, code page 1252 and 16-bit
 * units. Decoding takes the input as UTF-8 if all of it is valid and otherwise reads the whole of
 * it through the code page; encoding turns each unit into bytes by itself. Helpers convert strings
 * to lists of numbers so that results can be compared unit by unit. The editing tests repeat the
 * rules of the narrow string, and the last ones cover multibyte and stream output.
 */
#include "core/StrUni.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using Qel::StrAsc;
using Qel::StrUni;

namespace
{
   std::vector<unsigned> units_of(StrUni const &s)
   {
      std::vector<unsigned> rtn;
      for(wchar_t const u: s)
         rtn.push_back(static_cast<unsigned>(u));
      return rtn;
   }

   // The cast to unsigned char comes first, or a byte such as 0xE9 could be sign-extended to
   // 0xFFFFFFE9.
   std::vector<unsigned> bytes_of(StrAsc const &s)
   {
      std::vector<unsigned> rtn;
      for(char const c: s)
         rtn.push_back(static_cast<unsigned char>(c));
      return rtn;
   }

   // Passes the length explicitly, so the decoder sees exactly the given bytes, zeros included.
   StrUni decode(std::string const &bytes)
   {
      StrUni rtn;
      rtn.append_utf8(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      return rtn;
   }
}

TEST(StrUni, DecodesUtf8AndFallsBackToCodePage1252)
{
   // F0 9F 98 80 is U+1F600 and becomes the surrogate pair D83D DE00. The cut-off E2 82 is no
   // UTF-8, so both bytes go through the code page and give E2 and 201A. For C3 C3 the low bits
   // combine to (3 << 6) | 3, which is 0xC3.
   struct Case { std::string bytes; std::vector<unsigned> units; };
   Case const cases[] = {
      { "\x41\xC3\xA9", { 0x41, 0xE9 } },
      { "\x41\xE9\x42", { 0x41, 0xE9, 0x42 } },
      // one stray byte sends the whole input through the code page
      { "\xC3\xA9x\x80", { 0xC3, 0xA9, 0x78, 0x20AC } },
      { "\xE2\x82", { 0xE2, 0x201A } },
      { "\xE2\x82\xAC", { 0x20AC } },
      { "\xF0\x9F\x98\x80", { 0xD83D, 0xDE00 } },
      { "\xED\xA0\xBD\xED\xB8\x80", { 0xD83D, 0xDE00 } },
      { std::string("\xC0\x80", 2), { 0 } },
      // continuation bytes are only tested for their top bit
      { "\xC3\xC3", { 0xC3 } },
      { "\xF4\x8F\xBF\xBF", { 0xDBFF, 0xDFFF } },
      // beyond U+10FFFF is invalid
      { "\xF4\x90\x80\x80", { 0xF4, 0x90, 0x20AC, 0x20AC } },
      { "\xF8\x88\x80\x80\x80", { 0xF8, 0x2C6, 0x20AC, 0x20AC, 0x20AC } },
      { "\x81\x8D\x8F\x90\x9D", { 0x81, 0x8D, 0x8F, 0x90, 0x9D } },
      { "", {} },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(::testing::PrintToString(c.bytes));
      EXPECT_EQ(units_of(decode(c.bytes)), c.units);
   }
   EXPECT_EQ(units_of(StrUni(StrAsc(), true)), std::vector<unsigned>{});
}

// Runs of ASCII are taken several bytes at a time: the sequences must come
// out the same wherever they fall within such a run, and at its end.
TEST(StrUni, DecodesSequencesAtEveryPlaceInALongerText)
{
   // cp1252_units is what the same bytes give when the text falls back to the code page. An empty
   // utf8_units marks a form that is not valid UTF-8.
   struct Form { std::string bytes; std::vector<unsigned> utf8_units; std::vector<unsigned> cp1252_units; };
   Form const forms[] = {
      { "\xC3\xA9", { 0xE9 }, { 0xC3, 0xA9 } },
      { "\xE2\x82\xAC", { 0x20AC }, { 0xE2, 0x201A, 0xAC } },
      { "\xF0\x9F\x98\x80", { 0xD83D, 0xDE00 }, { 0xF0, 0x178, 0x2DC, 0x20AC } },
      // five bytes after a lead of 0xFC, within range
      { "\xFC\x80\x80\x80\x80\x81", { 0x1 }, { 0xFC, 0x20AC, 0x20AC, 0x20AC, 0x20AC, 0x81 } },
      // a stray continuation byte: the whole text through the code page
      { "\x80", {}, { 0x20AC } },
   };
   for(auto const &form: forms)
   {
      // Up to 17 leading letters move the sequence across each offset of an 8- or 16-byte run and
      // just beyond it.
      for(std::size_t before = 0; before < 18; ++before)
      {
         for(std::size_t after: { 0, 1, 4, 5, 7, 9, 12 })
         {
            std::string const bytes = std::string(before, 'a') + form.bytes + std::string(after, 'b');
            SCOPED_TRACE(::testing::PrintToString(bytes));
            bool const valid = !form.utf8_units.empty();
            std::vector<unsigned> expected(before, 'a');
            for(unsigned const unit: valid ? form.utf8_units : form.cp1252_units)
               expected.push_back(unit);
            // The letters around the sequence read the same in both encodings, so only the middle
            // depends on which one applies.
            expected.insert(expected.end(), after, 'b');
            EXPECT_EQ(units_of(decode(bytes)), expected);
            // the same units in 16 bits each
            std::vector<std::uint16_t> narrow(bytes.size() + 1, 0xFFFF);
            std::uint32_t const written =
               Qel::utf8_to_units(narrow.data(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            EXPECT_EQ(std::vector<unsigned>(narrow.begin(), narrow.begin() + written), expected);
            // The extra element behind the buffer must keep its mark: decoding may write at most
            // one unit for each input byte.
            EXPECT_EQ(narrow[bytes.size()], 0xFFFF);
            // cut inside the sequence it is no UTF-8
            if(form.bytes.size() > 1)
            {
               // Without its last byte the sequence is incomplete, so all of the text falls back
               // and the expected units are the code page ones less the last. A form of one byte
               // is skipped, as nothing of it would remain.
               std::string const cut = std::string(before, 'a') + form.bytes.substr(0, form.bytes.size() - 1);
               std::vector<unsigned> cut_expected(before, 'a');
               cut_expected.insert(cut_expected.end(), form.cp1252_units.begin(), form.cp1252_units.end() - 1);
               EXPECT_EQ(units_of(decode(cut)), cut_expected);
            }
         }
      }
   }
}

TEST(StrUni, DecodingAppendsAfterExistingText)
{
   StrUni s(L"x");
   s.append_utf8("\xC3\xA9");
   // Each append chooses its encoding by its own bytes: C3 A9 is valid UTF-8, the lone E9 is not,
   // and both add the unit E9.
   s.append_utf8("\xE9");
   EXPECT_EQ(units_of(s), (std::vector<unsigned>{ 'x', 0xE9, 0xE9 }));
   s.set_utf8(StrAsc("ab"));
   EXPECT_EQ(s, L"ab");

   StrUni strict(L"k");
   // The strict form has no fallback. On failure it leaves the string unchanged, without even the
   // valid "a".
   EXPECT_FALSE(strict.try_append_utf8("a\x80", 2));
   EXPECT_EQ(strict, L"k");
   EXPECT_TRUE(strict.try_append_utf8("\xC3\xA9", 2));
   EXPECT_EQ(units_of(strict), (std::vector<unsigned>{ 'k', 0xE9 }));

   // The second argument chooses UTF-8 when true and the code page when false.
   StrUni mb(StrAsc("\x80z"), false);
   EXPECT_EQ(units_of(mb), (std::vector<unsigned>{ 0x20AC, 'z' }));
   StrUni from_ptr("\xC3\xA9", true);
   EXPECT_EQ(units_of(from_ptr), std::vector<unsigned>{ 0xE9 });
   StrUni ansi_ptr("\xC3\xA9", false);
   EXPECT_EQ(units_of(ansi_ptr), (std::vector<unsigned>{ 0xC3, 0xA9 }));
}

TEST(StrUni, EncodesEachUnitByItself)
{
   // A surrogate pair is not joined: D83D and DE00 become three bytes each, not the four bytes of
   // the whole code point. The decoder accepts that form, so the round trip below still holds.
   struct Case { std::vector<unsigned> units; std::vector<unsigned> bytes; };
   Case const cases[] = {
      { { 0x41 }, { 0x41 } },
      { { 0xE9 }, { 0xC3, 0xA9 } },
      { { 0x7FF }, { 0xDF, 0xBF } },
      { { 0x20AC }, { 0xE2, 0x82, 0xAC } },
      { { 0xD83D, 0xDE00 }, { 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80 } },
      { {}, {} },
   };
   for(auto const &c: cases)
   {
      StrUni s;
      for(unsigned u: c.units)
         s.append_char(static_cast<wchar_t>(u));
      // Old content shows that the output is replaced, not appended to.
      StrAsc utf8("stale");
      s.to_utf8(utf8);
      EXPECT_EQ(bytes_of(utf8), c.bytes);
      EXPECT_EQ(decode(std::string(utf8.c_str(), utf8.length())), s);
      EXPECT_EQ(bytes_of(s.to_utf8()), c.bytes);
   }

   // whole code points, as the JSON writer hands them
   StrAsc points;
   StrUni::encode_utf8(points, 0x1F600);
   // 0x110000 is just past the last code point and is written as '?', appended after the four
   // bytes of the first call.
   StrUni::encode_utf8(points, 0x110000);
   EXPECT_EQ(bytes_of(points), (std::vector<unsigned>{ 0xF0, 0x9F, 0x98, 0x80, '?' }));
}

TEST(StrUni, CodePage1252Table)
{
   EXPECT_EQ(Qel::cp1252_to_unit(0x41), L'A');
   EXPECT_EQ(Qel::cp1252_to_unit(0x80), wchar_t(0x20AC));
   EXPECT_EQ(Qel::cp1252_to_unit(0x9F), wchar_t(0x178));
   EXPECT_EQ(Qel::cp1252_to_unit(0xE9), wchar_t(0xE9));
   // Every byte must come back from its unit, including those to which the code page gives no
   // character.
   for(unsigned b = 0; b < 256; ++b)
   {
      unsigned char back = 0;
      ASSERT_TRUE(Qel::unit_to_cp1252(Qel::cp1252_to_unit(static_cast<unsigned char>(b)), back)) << b;
      EXPECT_EQ(back, b);
   }
   unsigned char byte = 0;
   // Byte 0x80 belongs to 0x20AC, so the unit 0x80 itself has no byte to go to.
   EXPECT_FALSE(Qel::unit_to_cp1252(wchar_t(0x80), byte));
   EXPECT_FALSE(Qel::unit_to_cp1252(wchar_t(0x4E2D), byte));
}

TEST(StrUni, OnlyAsciiLettersFold)
{
   EXPECT_TRUE(StrUni(L"A") == StrUni(L"a"));
   EXPECT_FALSE(StrUni(L"\u00e9") == StrUni(L"\u00c9"));
   EXPECT_TRUE(StrUni(L"Server") == L"server");
   EXPECT_TRUE(StrUni(L"a") < StrUni(L"B"));
   EXPECT_TRUE(StrUni(L"z") < StrUni(L"\u00e9")); // units are unsigned
   EXPECT_EQ(StrUni(L"ABC").compare(L"abc", true), -1);
   EXPECT_EQ(StrUni(L"ab").compare(StrUni(L"AB")), 0);
}

TEST(StrUni, EditingFormsShareTheNarrowRules)
{
   StrUni s(L"abcb");
   EXPECT_EQ(s.find(L"b", 2), 3u);
   EXPECT_EQ(s.find(L""), 4u);
   EXPECT_EQ(s.rfind(L"b", 3), 1u);
   s.insert(L"X", 4);
   EXPECT_EQ(s, L"abcbX");
   // The string has 5 units, so 5 would still append and 6 is out of range.
   EXPECT_THROW(s.insert(L"X", 6), std::bad_alloc);
   s.cut(1, 2);
   EXPECT_EQ(s, L"abX");
   StrUni part;
   // The count of 5 is clipped to the two units left after position 1.
   s.sub(part, 1, 5);
   EXPECT_EQ(part, L"bX");
   StrUni r(L"aaaa");
   EXPECT_EQ(r.replace(L"aa", L"a", 0, StrUni::npos, true), 2u);
   EXPECT_EQ(r, L"aa");
   EXPECT_EQ(s.first(), L'a');
   EXPECT_EQ(s.last(), L'X');
   EXPECT_EQ(StrUni().first(), 0);
   EXPECT_EQ(StrUni().last(), 0);
   // Index 3 is the terminator of "abX", which is out of range as in the narrow string.
   EXPECT_THROW((void)s[3], std::out_of_range);
   s[0] = L'z';
   EXPECT_EQ(s[0], L'z');
   EXPECT_EQ(StrUni(L"ab") + StrUni(L"cd"), L"abcd");

   StrUni a(L"abc\0def", 7);
   EXPECT_EQ(a.length(), 3u);
   a = L"xyz";
   EXPECT_EQ(a.length(), 3u);
   a.assign(nullptr, 3);
   EXPECT_EQ(a.length(), 0u);
   EXPECT_EQ(StrUni::measure(nullptr), 0u);
   EXPECT_STREQ(StrUni().c_str(), L"");

   StrUni inl;
   // As with narrow text, 15 units fit inline and the 16th moves the string to a capacity of 32.
   for(int i = 0; i < 15; ++i)
      inl += L'a';
   EXPECT_TRUE(inl.uses_inline_storage());
   inl += L'b';
   EXPECT_EQ(inl.capacity(), 32u);
}

TEST(StrUni, ToMultiLeavesOutUnitsWithoutAForm)
{
   StrUni s(L"ab");
   s.append_char(wchar_t(0xD800)); // a lone surrogate has a form in no locale
   s.append_char(L'c');
   StrAsc multi("stale");
   // The unit without a form is dropped with no substitute, and the old text is replaced.
   s.to_multi(multi);
   EXPECT_STREQ(multi.c_str(), "abc");
}

TEST(StrUni, Streams)
{
   std::wostringstream wout;
   wout << StrUni(L"ab") << StrUni();
   EXPECT_EQ(wout.str(), L"ab");

   using Qel::operator<<; // the standard's own form for wide pointers is deleted
   std::ostringstream out;
   // A narrow stream receives wide text as UTF-8, from plain pointers as well as from StrUni.
   out << L"\u00e9" << StrUni(L"!");
   EXPECT_EQ(out.str(), "\xC3\xA9!");

   std::istringstream in("  one two");
   StrUni w1, w2;
   in >> w1 >> w2;
   EXPECT_EQ(w1, L"one");
   EXPECT_EQ(w2, L"two");
}
