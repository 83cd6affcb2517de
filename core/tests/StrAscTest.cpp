/*
 * Pins down the narrow string class, mostly with tables of inputs and expected results. Two
 * conventions recur: a search without a match returns the string's length, and comparisons and
 * searches ignore case unless a flag asks for exact text. Many edge cases concern the inline
 * buffer of 16 characters, zero bytes that end a text, and arguments that point into the string
 * being changed. The last tests cover stream input and output and two free functions, for
 * wildcards and for WEP keys.
 */
#include "core/StrAsc.h"

#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using Qel::StrAsc;

using testsupport::what_of;

TEST(StrAsc, RelationalOperatorsIgnoreCase)
{
   // expected is the sign of the comparison, from which the results of all six operators are
   // derived.
   struct Case { char const *left; char const *right; int expected; };
   Case const cases[] = {
      { "Server", "server", 0 },
      { "a", "B", -1 },
      { "B", "a", 1 },
      { "", "a", -1 },
      { "a", "", 1 },
      { "", "", 0 },
      { "ab", "abc", -1 },
      { "ABC", "abd", -1 },
      { "\xE9", "A", -1 }, // signed bytes: 0xE9 is negative
      { "[", "a", 1 },     // 'a' folds to 'A', below '['
   };
   for(auto const &c: cases)
   {
      StrAsc const l(c.left), r(c.right);
      SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
      EXPECT_EQ(l == r, c.expected == 0);
      EXPECT_EQ(l != r, c.expected != 0);
      EXPECT_EQ(l < r, c.expected < 0);
      EXPECT_EQ(l <= r, c.expected <= 0);
      EXPECT_EQ(l > r, c.expected > 0);
      EXPECT_EQ(l >= r, c.expected >= 0);
      EXPECT_EQ(l == c.right, c.expected == 0);
      // compare yields exactly -1, 0 or 1, not just a value of the right sign.
      EXPECT_EQ(l.compare(r), c.expected);
   }
}

TEST(StrAsc, CompareWithCaseFlagIsExact)
{
   // With the flag set, 'A' (0x41) stays below 'a' (0x61), so "ABC" is less than "abc".
   struct Case { char const *left; char const *right; int expected; };
   Case const cases[] = {
      { "ABC", "abc", -1 },
      { "abc", "ABC", 1 },
      { "abc", "abc", 0 },
      { "\xE9", "A", -1 },
      { "abc", "ab", 1 },
      { "", "x", -1 },
   };
   for(auto const &c: cases)
      EXPECT_EQ(StrAsc(c.left).compare(c.right, true), c.expected) << c.left << " vs " << c.right;
   // the counted form compares against exactly count characters
   EXPECT_EQ(StrAsc("abc").compare("abcdef", 3, true), 0);
   // A count of 0 compares with an empty text: "abc" is greater, and an empty string is equal.
   EXPECT_EQ(StrAsc("abc").compare("abcdef", 0, true), 1);
   EXPECT_EQ(StrAsc().compare("abc", 0, true), 0);
}

TEST(StrAsc, MapKeysAreCaseInsensitive)
{
   // The map orders its keys with operator<, so "PASSWORD" finds the entry made as "Password" and
   // the size stays 2.
   std::map<StrAsc, int> options;
   options["Password"] = 1;
   options["user"] = 2;
   EXPECT_EQ(options.count("password"), 1u);
   EXPECT_EQ(options.count("USER"), 1u);
   options["PASSWORD"] = 3;
   EXPECT_EQ(options.size(), 2u);
   EXPECT_EQ(options["password"], 3);
}

TEST(StrAsc, ShortTextsStayInline)
{
   StrAsc s;
   // The capacity includes the terminator, so 15 characters fit inline.
   EXPECT_EQ(s.capacity(), 16u);
   EXPECT_STREQ(s.c_str(), "");
   for(int i = 0; i < 15; ++i)
      s += char('a' + i);
   EXPECT_TRUE(s.uses_inline_storage());
   EXPECT_EQ(s.capacity(), 16u);
   // The 16th character leaves no room for the terminator, so the text moves out of the inline
   // buffer and the capacity doubles to 32.
   s += 'p';
   EXPECT_FALSE(s.uses_inline_storage());
   EXPECT_EQ(s.capacity(), 32u);
   EXPECT_STREQ(s.c_str(), "abcdefghijklmnop");

   StrAsc t;
   t.append("0123456789abcdef", 16);
   // Appended as one block, the same number of characters leads to a capacity of 33, not 32, so
   // growth depends on how the text arrives.
   EXPECT_EQ(t.capacity(), 33u);

   s.clear();
   // Clearing keeps the larger buffer, so refilling the string need not allocate again.
   EXPECT_EQ(s.capacity(), 32u);
   EXPECT_EQ(s.length(), 0u);
   EXPECT_STREQ(s.c_str(), "");
}

TEST(StrAsc, AssignStopsAtZeroAndSelfAssignmentKeepsText)
{
   // The length is only an upper limit: copying ends at the zero byte, after 3 of the 7
   // characters.
   StrAsc s("abc\0def", 7);
   EXPECT_EQ(s.length(), 3u);
   s.assign("xyz", 2);
   EXPECT_EQ(s, "xy");
   // A null source counts as empty text, whatever length comes with it.
   s.assign(nullptr, 5);
   EXPECT_EQ(s.length(), 0u);
   StrAsc n(nullptr);
   EXPECT_STREQ(n.c_str(), "");

   StrAsc t("keep");
   StrAsc &same = t;
   t = same;
   EXPECT_EQ(t, "keep");
   // The source is the string's own buffer, so emptying the string before copying would lose the
   // text.
   t.assign(t.c_str(), 4);
   EXPECT_EQ(t, "keep");
   // a source inside the string survives the growth it causes
   StrAsc u("0123456789abcde");
   u.append(u.c_str(), u.length());
   EXPECT_STREQ(u.c_str(), "0123456789abcde0123456789abcde");
}

TEST(StrAsc, FindAndRfindAtTheirEdges)
{
   StrAsc const s("abcb");
   // In both result columns 4 is the length of "abcb" and means not found.
   struct Case { char const *pattern; std::uint32_t from; std::uint32_t found; std::uint32_t rfound; };
   // rfind uses `from` as its end
   Case const cases[] = {
      { "", 0, 4, 4 },
      { "b", 2, 3, 1 },
      { "b", 0, 1, 4 },   // nothing lies wholly before 0
      { "B", 0, 1, 4 },
      { "cb", 0, 2, 4 },
      { "cb", 3, 4, 4 },
      { "abcb", 0, 0, 4 },
      { "abcbx", 0, 4, 4 },
      { "b", 9, 4, 3 },
      { "z", 0, 4, 4 },
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(std::string(c.pattern) + " from " + std::to_string(c.from));
      EXPECT_EQ(s.find(c.pattern, c.from), c.found);
      EXPECT_EQ(s.rfind(c.pattern, c.from), c.rfound);
   }
   // A match has to end at or before the given end. The "b" at 3 would end at 4, so the one at 1
   // is found.
   EXPECT_EQ(s.rfind("b", 3), 1u);
   EXPECT_EQ(s.rfind("b"), 3u);
   // An end beyond the text is treated as the end of the text.
   EXPECT_EQ(s.rfind("b", 99), 3u);
   EXPECT_EQ(s.find("B", 0, true), 4u);
   EXPECT_EQ(s.find("B", 0, false), 1u);
   EXPECT_EQ(s.rfind("AB", StrAsc::npos, true), 4u);
   // The counted form uses only the first 2 characters of the pattern, so it looks for "cb".
   EXPECT_EQ(s.find("cbz", 2, 0, true), 2u);
}

TEST(StrAsc, InsertCutSubAtTheirEdges)
{
   StrAsc s("abc");
   // Inserting at the length is allowed and appends.
   s.insert("X", 3);
   EXPECT_EQ(s, "abcX");
   s.insert("12", 0);
   EXPECT_STREQ(s.c_str(), "12abcX");
   // With three arguments the count comes first and the position second: two characters are
   // inserted at 4.
   s.insert("--", 2, 4);
   EXPECT_STREQ(s.c_str(), "12ab--cX");
   // Position 9 lies beyond the 8 characters. The call throws and leaves the string as it was.
   EXPECT_THROW(s.insert("y", 9), std::bad_alloc);
   EXPECT_EQ(what_of([&] { s.insert("y", 9); }), "bad allocation");
   EXPECT_STREQ(s.c_str(), "12ab--cX");

   // insert that has to grow
   StrAsc g("0123456789abcde");
   // 15 and 2 characters no longer fit inline, so the text before and after position 5 has to
   // reach the new buffer.
   g.insert("XY", 5);
   EXPECT_STREQ(g.c_str(), "01234XY56789abcde");
   EXPECT_EQ(g.capacity(), 32u);

   StrAsc c("abcdef");
   c.cut(1, 2);
   EXPECT_STREQ(c.c_str(), "adef");
   // A count that runs past the end is clipped to what is left.
   c.cut(2, 100);
   EXPECT_STREQ(c.c_str(), "ad");
   // Cutting at or beyond the end, or cutting nothing, has no effect and does not throw.
   c.cut(2, 1);
   c.cut(5, 1);
   c.cut(0, 0);
   EXPECT_STREQ(c.c_str(), "ad");
   // Without a count, everything from the position on is removed.
   c.cut(0);
   EXPECT_STREQ(c.c_str(), "");

   StrAsc const src("abcdef");
   StrAsc dest("old");
   src.sub(dest, 2, 3);
   EXPECT_STREQ(dest.c_str(), "cde");
   src.sub(dest, 4, 10);
   EXPECT_STREQ(dest.c_str(), "ef");
   // Starting exactly at the end gives an empty result and still replaces the old content of dest.
   src.sub(dest, 6, 1);
   EXPECT_STREQ(dest.c_str(), "");
   StrAsc self("abcdef");
   // Source and destination may be the same string, so the part must not be lost when the
   // destination is overwritten.
   self.sub(self, 1, 3);
   EXPECT_STREQ(self.c_str(), "bcd");
}

TEST(StrAsc, ReplaceCountsAndContinuesAfterInsertedText)
{
   struct Case
   {
      char const *text, *pattern, *replacement;
      std::uint32_t start, max;
      bool exact;
      std::uint32_t count;
      char const *result;
   };
   // The search goes on behind the inserted text. In "aaaa" the first "aa" becomes "a", the search
   // continues at 1 and replaces the second, giving "aa" and a count of 2. Without that rule
   // "abab" with "ab" replaced by "abab" would never finish. An empty pattern matches nothing.
   Case const cases[] = {
      { "aaaa", "aa", "a", 0, StrAsc::npos, true, 2, "aa" },
      { "aaaa", "aa", "a", 0, 0, true, 0, "aaaa" },
      { "aaaa", "aa", "a", 0, 1, true, 1, "aaa" },
      { "a.b.c", ".", "", 0, StrAsc::npos, true, 2, "abc" },
      { "xAx", "a", "aa", 0, StrAsc::npos, false, 1, "xaax" },
      { "xAx", "a", "b", 0, StrAsc::npos, true, 0, "xAx" },
      { "abab", "ab", "abab", 0, StrAsc::npos, true, 2, "abababab" },
      { "abab", "ab", "X", 1, StrAsc::npos, true, 1, "abX" },
      { "abc", "", "X", 0, StrAsc::npos, true, 0, "abc" },
   };
   for(auto const &c: cases)
   {
      StrAsc s(c.text);
      EXPECT_EQ(s.replace(c.pattern, c.replacement, c.start, c.max, c.exact), c.count) << c.text;
      EXPECT_STREQ(s.c_str(), c.result);
   }
}

TEST(StrAsc, IndexingThrowsAtTheTerminator)
{
   StrAsc s("ab");
   EXPECT_EQ(s[1], 'b');
   s[0] = 'X';
   EXPECT_EQ(s.charAt(0), 'X');
   // Index 2 is the terminator of "ab"; it exists in memory but counts as out of range. charAt
   // throws the same type with its own text.
   EXPECT_EQ(what_of([&] { (void)s[2]; }), "subscript out of range");
   EXPECT_THROW((void)s[2], std::out_of_range);
   EXPECT_EQ(what_of([&] { (void)s.charAt(2); }), "Invalid charAt subscript");
   EXPECT_THROW((void)StrAsc().charAt(0), std::out_of_range);
   StrAsc const cs("q");
   EXPECT_THROW((void)cs[1], std::out_of_range);
   // Unlike indexing, last() does not throw on an empty string but returns 0.
   EXPECT_EQ(StrAsc().last(), 0);
   EXPECT_EQ(s.last(), 'b');
}

TEST(StrAsc, SmallOperations)
{
   StrAsc s("abc");
   s.reverse();
   EXPECT_STREQ(s.c_str(), "cba");
   StrAsc one("x");
   one.reverse();
   EXPECT_STREQ(one.c_str(), "x");

   StrAsc hex;
   unsigned char const bytes[] = { 0x00, 0xAB, 0x7F };
   // Two lower-case digits for each byte, with a space between bytes but none at the end.
   hex.append_hex(bytes, 3);
   EXPECT_STREQ(hex.c_str(), "00 ab 7f");

   StrAsc f;
   f.fill('z', 20);
   EXPECT_STREQ(f.c_str(), "zzzzzzzzzzzzzzzzzzzz");
   EXPECT_STREQ((StrAsc("ab") + StrAsc("cd")).c_str(), "abcd");
}

TEST(StrAsc, ReadLineDropsCarriageReturns)
{
   // Carriage returns are dropped wherever they stand, not just before a newline. A newline at the
   // end of the input is followed by one more, empty line.
   struct Case { std::string input; std::vector<std::string> lines; };
   Case const cases[] = {
      { "a\r\nb", { "a", "b" } },
      { "x\ry\n", { "xy", "" } },
      { "", { "" } },
      { "\n\n", { "", "", "" } },
   };
   for(auto const &c: cases)
   {
      std::istringstream in(c.input);
      std::vector<std::string> got;
      StrAsc line;
      // The stream is tested after the read, so a last line without a newline is still collected.
      do
      {
         line.read_line(in);
         got.emplace_back(line.c_str());
      } while(in.good());
      EXPECT_EQ(got, c.lines);
   }

   FILE *f = std::tmpfile();
   ASSERT_NE(f, nullptr);
   std::fputs("one\r\ntwo", f);
   // The position must be reset between writing and reading the same FILE.
   std::rewind(f);
   StrAsc line;
   // The FILE form returns the character that ended the line, which tells a complete line from one
   // cut off by the end of the file.
   EXPECT_EQ(line.read_line(f), '\n');
   EXPECT_STREQ(line.c_str(), "one");
   EXPECT_EQ(line.read_line(f), EOF);
   EXPECT_STREQ(line.c_str(), "two");
   std::fclose(f);
}

TEST(StrAsc, StreamWordsAndOutput)
{
   std::istringstream in("  first\tsecond\nthird");
   StrAsc a, b, c, d;
   in >> a >> b >> c;
   EXPECT_STREQ(a.c_str(), "first");
   EXPECT_STREQ(b.c_str(), "second");
   EXPECT_STREQ(c.c_str(), "third");
   in >> d;
   // The fourth read finds no word left, which sets the stream's fail state.
   EXPECT_TRUE(in.fail());
   EXPECT_STREQ(d.c_str(), "");

   std::ostringstream out;
   out << StrAsc("ab\0cd", 5) << StrAsc("!");
   EXPECT_EQ(out.str(), "ab!");

   std::wostringstream wout;
   // Wide output decodes the bytes as UTF-8, so C3 A9 comes out as one character.
   wout << StrAsc("A\xC3\xA9");
   EXPECT_EQ(wout.str(), L"A\u00e9");
}

TEST(StrAsc, MatchesWildcard)
{
   // The pattern must cover the whole text: '*' stands for any run, even an empty one, and '?' for
   // exactly one character. A star may have to try again: for "*aab" on "aaab" the attempt at 0
   // fails at the third character and the one at 1 succeeds.
   struct Case { char const *text; char const *pattern; bool matches; };
   Case const cases[] = {
      { "Report.TXT", "*.txt", true },
      { "ab", "a", false },
      { "a", "ab", false },
      { "", "", true },
      { "", "*", true },
      { "", "?", false },
      { "abc", "a?c", true },
      { "abc", "a*", true },
      { "abc", "*", true },
      { "abc", "*c", true },
      { "abc", "*b", false },
      { "aaab", "*aab", true },
      { "ab", "*?", true },
      { "data_2024.dat", "data*.DAT", true },
      { "data.dat.bak", "*.dat", false },
      { "x.dat.dat", "*.dat", true },
      { "abcd", "a**d", true },
   };
   for(auto const &c: cases)
      EXPECT_EQ(Qel::matches_wildcard(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

TEST(StrAsc, WepKeys)
{
   // Valid keys are 5 or 13 printable characters, or 10 or 26 hex digits. "012345678g" has the
   // length of a hex key but a wrong digit, and "1234\x01" has the right length but a control
   // character.
   struct Case { char const *key; bool valid; };
   Case const cases[] = {
      { "12345", true },
      { "abcdefghijklm", true },
      { "0123456789", true },
      { "0123456789abcdefABCDEF0123", true },
      { "123456", false },
      { "012345678g", false },
      { "0123456789abcdefABCDEF012g", false },
      { "1234\x01", false },
      { "abcdefghijkl\x7f", false },
      { "", false },
   };
   for(auto const &c: cases)
      EXPECT_EQ(Qel::is_valid_wep_key(c.key), c.valid) << c.key;
}
