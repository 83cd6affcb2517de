/*
 * Checks the in-memory registry tree and its text form without touching any file. Values and keys
 * are put into a RegistryData, written with format() and read back with parse(), and the tests
 * compare trees as well as exact lines. Key paths go through normalise_key_path(), whose depth and
 * length limits are tried on both sides. Parsing reports a fault through an optional error holding
 * a line number and a detail, and an empty optional means success.
 */
#include "platform/RegistryData.h"

#include <gtest/gtest.h>

using platform::RegistryData;
using platform::RegType;

TEST(RegistryData, FormatAndParseRoundTripEveryType)
{
   RegistryData data;
   data.set_value("SOFTWARE\\Maker\\Prog\\2.6", "WorkDir", RegType::string, "/home/u/work dir/");
   // The length of 18 takes in the literal's closing zero byte: 17 characters and the zero. That
   // is why the escaped line below ends in %01%00.
   data.set_value("SOFTWARE\\Maker\\Prog\\2.6", "Odd", RegType::string, std::string("tab\there\nnl%pct\r\x01", 18));
   data.set_value("SOFTWARE\\Maker\\Prog\\2.6", "", RegType::string, "default value");
   // A dword is held as four raw bytes, lowest first: 78 56 34 12 is written as 0x12345678.
   data.set_value("SOFTWARE\\Maker", "Count", RegType::dword, std::string("\x78\x56\x34\x12", 4));
   // The explicit length is needed, since the first byte is zero and a plain literal would end
   // there.
   data.set_value("SOFTWARE\\Maker", "Blob", RegType::binary, std::string("\x00\xff\x10", 3));
   data.set_value("SOFTWARE\\Maker", "Empty", RegType::binary, "");
   data.set_value("SOFTWARE\\Maker\\Prog\\2.6", "Utf8", RegType::string, "gr\xc3\xbc\xc3\x9f");
   data.create_key("SOFTWARE\\Other\\Empty");
   // A line starting with # is a comment, so a key path starting with it has to be escaped. The
   // name and the data come later in the line and keep their # as it is.
   data.set_value("#not a comment", "#name", RegType::string, "#data");

   std::string const text = data.format();
   EXPECT_NE(text.find("SOFTWARE\\Maker\tCount\tdword\t0x12345678\n"), std::string::npos);
   EXPECT_NE(text.find("SOFTWARE\\Maker\tBlob\tbinary\t00ff10\n"), std::string::npos);
   EXPECT_NE(text.find("Odd\tsz\ttab%09here%0anl%25pct%0d%01%00\n"), std::string::npos);
   // A key without values or subkeys would vanish from the text, so it gets a line of its own with
   // the type "key" and empty name and data.
   EXPECT_NE(text.find("SOFTWARE\\Other\\Empty\t\tkey\t\n"), std::string::npos);
   EXPECT_NE(text.find("\n%23not a comment\t#name\tsz\t#data\n"), std::string::npos);

   RegistryData back;
   ASSERT_FALSE(RegistryData::parse(text, back).has_value());
   EXPECT_TRUE(back == data);
   EXPECT_TRUE(back.key_exists("software\\other\\empty"));
   // No line names this key; it exists because a key below it does.
   EXPECT_TRUE(back.key_exists("SOFTWARE\\Other"));
   ASSERT_NE(back.find_value("software\\maker\\prog\\2.6", "odd"), nullptr);
   EXPECT_EQ(back.find_value("software\\maker\\prog\\2.6", "odd")->data, std::string("tab\there\nnl%pct\r\x01", 18));
   // Formatting the parsed copy gives the same bytes, so order and spelling survive a round trip
   // too.
   EXPECT_EQ(back.format(), text);
}

TEST(RegistryData, NamesIgnoreCaseAndKeepFirstSpelling)
{
   RegistryData data;
   data.set_value("SOFTWARE\\Maker", "WorkDir", RegType::string, "a");
   data.set_value("software\\MAKER", "workdir", RegType::string, "b");
   std::string const text = data.format();
   // The second write replaces the data but not the spelling of the key or the value name.
   EXPECT_NE(text.find("SOFTWARE\\Maker\tWorkDir\tsz\tb\n"), std::string::npos) << text;
   EXPECT_EQ(text.find("workdir"), std::string::npos);
   EXPECT_TRUE(data.key_exists("SOFTWARE"));
   // Components are compared whole, so the beginning of a name is not a key.
   EXPECT_FALSE(data.key_exists("SOFTWARE\\Make"));
}

TEST(RegistryData, KeyPathsAreNormalised)
{
   struct Case { char const *in; char const *out; };
   Case const good[] = {
      {"", ""},
      {"a", "a"},
      {"a\\b\\", "a\\b"},
      {"a\\b\\\\", "a\\b"},
      {"a b\\c", "a b\\c"},
   };
   for(auto const &c: good)
   {
      auto const normal = platform::normalise_key_path(c.in);
      ASSERT_TRUE(normal.has_value()) << c.in;
      EXPECT_EQ(*normal, c.out) << c.in;
   }
   // Backslashes at the end are dropped, but one at the start or a doubled one inside is an error,
   // as is a component of 256 bytes.
   for(std::string const &bad: {std::string("\\a"), std::string("a\\\\b"), std::string(256, 'k')})
      EXPECT_FALSE(platform::normalise_key_path(bad).has_value()) << bad;

   // The depth and length limits, met and passed by one.
   auto path_of = [](std::size_t components, std::size_t length) {
      std::string path(length, 'k');
      for(std::size_t i = 1; i < components; ++i)
         path += '\\' + std::string(length, 'k');
      return path;
   };
   EXPECT_TRUE(platform::normalise_key_path(path_of(platform::max_key_depth, 1) + "\\").has_value());
   EXPECT_FALSE(platform::normalise_key_path(path_of(platform::max_key_depth + 1, 1)).has_value());
   // 512 components of 63 bytes and 511 separators make 32256 + 511 = 32767 bytes, just at the
   // length limit. One more byte is refused though the depth is unchanged.
   EXPECT_TRUE(platform::normalise_key_path(path_of(platform::max_key_depth, 63)).has_value());
   EXPECT_FALSE(platform::normalise_key_path(path_of(platform::max_key_depth, 63) + "k").has_value());
}

TEST(RegistryData, CopiesAreDeepAndEachKeyIsWrittenWithItsSubkeys)
{
   RegistryData data;
   data.set_value("A\\B", "v", RegType::string, "1");
   // A space sorts before a backslash, so ordering whole paths as plain strings would put "A B"
   // ahead of "A\B". The expected text below has it last, after everything under A. A itself gets
   // no line, as its subkeys imply it.
   data.create_key("A B");
   data.set_value("A\\B\\C", "w", RegType::string, "2");
   RegistryData copy = data;
   copy.set_value("A\\B", "v", RegType::string, "changed");
   copy.create_key("A\\D");
   EXPECT_EQ(data.find_value("a\\b", "v")->data, "1");
   EXPECT_FALSE(data.key_exists("A\\D"));
   EXPECT_FALSE(copy == data);
   data = copy;
   EXPECT_TRUE(copy == data);
   EXPECT_EQ(data.find_value("a\\b", "v")->data, "changed");

   // A key's subtree stands together, after the key's own values.
   EXPECT_EQ(data.format(), "# registry store: key path, value name, type, data (tab-separated)\n"
                            "A\\B\tv\tsz\tchanged\n"
                            "A\\B\\C\tw\tsz\t2\n"
                            "A\\D\t\tkey\t\n"
                            "A B\t\tkey\t\n");
}

TEST(RegistryData, BadTextIsRefusedWithItsLineAndLeavesTheOutputAlone)
{
   struct Case { char const *text; std::size_t line; char const *detail; };
   // Line numbers count from 1 and include comments and blank lines, as the second case shows. In
   // the last case "A" and "B" name the same value as "a" and "b", so the second line is a
   // duplicate even though its type differs.
   Case const cases[] = {
      {"a\tb\tsz\n", 1, "expected 4 tab-separated fields, found 3"},
      {"# comment\n\na\tb\tsz\tx\ty\n", 3, "expected 4 tab-separated fields, found 5"},
      {"a\tb\tqword\t1\n", 1, "unknown value type \"qword\""},
      {"a\tb\tdword\t12\n", 1, "bad dword data"},
      {"a\tb\tdword\t0x123456789\n", 1, "bad dword data"},
      {"a\tb\tdword\t0x\n", 1, "bad dword data"},
      {"a\tb\tbinary\t0\n", 1, "bad binary data"},
      {"a\tb\tbinary\tzz\n", 1, "bad binary data"},
      {"a\tb\tsz\t%4\n", 1, "bad sz data"},
      {"a\tb%zz\tsz\tx\n", 1, "value name: bad escape sequence"},
      {"a\x01\tb\tsz\tx\n", 1, "key path: unescaped control character"},
      {"\\a\tb\tsz\tx\n", 1, "invalid key path"},
      {"a\\\tb\tsz\tx\n", 1, "invalid key path"},
      {"a\\\\b\tb\tsz\tx\n", 1, "invalid key path"},
      {"a\tb\tkey\t\n", 1, "a key line has no value name or data"},
      {"a\tb\tsz\tx\nA\tB\tdword\t0x1\n", 2, "value given twice"},
   };
   for(auto const &c: cases)
   {
      RegistryData out;
      // The output starts with something in it, so a parser that cleared or half filled it before
      // failing would be noticed.
      out.set_value("keep", "me", RegType::string, "yes");
      RegistryData const before = out;
      auto const error = RegistryData::parse(c.text, out);
      ASSERT_TRUE(error.has_value()) << c.text;
      EXPECT_EQ(error->line, c.line) << c.text;
      EXPECT_EQ(error->detail, c.detail) << c.text;
      EXPECT_TRUE(out == before) << c.text;
   }
}

TEST(RegistryData, AcceptsCrLfCommentsAndUpperCaseHex)
{
   RegistryData out;
   // The carriage return has to go before the fields are read: left in place it would spoil the
   // hex data, and the line holding nothing else would not count as blank.
   auto const error = RegistryData::parse("# hand edited\r\n\r\nk\tv\tdword\t0xFF\r\nk\tb\tbinary\tABcd\r\n", out);
   ASSERT_FALSE(error.has_value()) << error->detail;
   ASSERT_NE(out.find_value("k", "v"), nullptr);
   EXPECT_EQ(out.find_value("k", "v")->data, std::string("\xff\0\0\0", 4));
   EXPECT_EQ(out.find_value("k", "b")->data, "\xab\xcd");
}
