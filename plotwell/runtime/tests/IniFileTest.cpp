/*
 * Checks how integers are read from text, how file bytes are decoded to UTF-8, and how an ini
 * store reads, changes and saves its lines. The file-based tests put raw bytes at a path in a
 * scratch folder and construct TMemIniFile on it, which reads at once. Writes and deletions then
 * change only the store in memory until UpdateFile saves it. Other tests need no file and go
 * through SetText, GetText and Encode. The last ones make reading or saving fail and check that
 * what was on disk survives.
 */
#include "plotwell/runtime/IntegerText.h"
#include "plotwell/runtime/TMemIniFile.h"
#include "plotwell/runtime/TextEncoding.h"

#include "testsupport/FileSizeLimit.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <climits>
#include <string>
#include <vector>

using namespace Plotwell;
using testsupport::read_file;
using testsupport::write_file;

namespace
{
   TEST(IntegerText, ReadsDecimalAndTheThreeHexForms)
   {
      struct Case
      {
         char const *text;
         bool good;
         std::int32_t value;
      };
      // Decimals must fit a signed 32-bit value, while hex may use all 32 bits: $FFFFFFFF gives -1
      // and $100000000, needing 33 bits, is refused. Leading blanks pass but trailing ones do not,
      // and leading zeros do not count towards overflow.
      Case const cases[] = {
         {"0", true, 0}, {"42", true, 42}, {"+7", true, 7}, {"-7", true, -7}, {"  12", true, 12},
         {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN}, {"2147483648", false, 0},
         {"$A", true, 10}, {"0x1f", true, 31}, {"X1F", true, 31}, {"x10", true, 16}, {"-$10", true, -16},
         {"$FFFFFFFF", true, -1}, {"$100000000", false, 0}, {"x", false, 0}, {"$", false, 0}, {"0x", false, 0},
         {"", false, 0}, {"-", false, 0}, {"12 ", false, 0}, {"1.5", false, 0}, {"true", false, 0}, {"$G", false, 0},
         {"00000000000000000000000000001", true, 1}};
      for(Case const &c: cases)
      {
         // The value is compared only after a success, so the test leaves open what a failed call
         // does to it.
         std::int32_t value = 99;
         EXPECT_EQ(TryStrToIntText(c.text, value), c.good) << c.text;
         if(c.good)
         {
            EXPECT_EQ(value, c.value) << c.text;
         }
         // -5 is not the value of any good case, so a fallback cannot be mistaken for a parsed
         // number.
         EXPECT_EQ(StrToIntDef(c.text, -5), c.good ? c.value : -5) << c.text;
      }
   }

   TEST(TextEncoding, DecodesEachMarkAndCodePage1252)
   {
      std::size_t replaced = 0;
      // Without a mark the bytes are code page 1252, where E9 is the accented e and 80 the euro
      // sign.
      EXPECT_EQ(DecodeMarkedText("caf\xE9 \x80", replaced), "caf\xC3\xA9 \xE2\x82\xAC");
      // The literal is split because a hex escape takes every hex digit that follows: the c and a
      // of "caf" would join \xBF.
      EXPECT_EQ(DecodeMarkedText("\xEF\xBB\xBF" "caf\xC3\xA9", replaced), "caf\xC3\xA9");
      // The length is given because the text holds NUL bytes, at which a plain literal would be
      // cut.
      EXPECT_EQ(DecodeMarkedText(std::string("\xFF\xFE" "a\0\xE9\0", 6), replaced), "a\xC3\xA9");
      // D83D DE00 is a surrogate pair: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which takes four
      // bytes in UTF-8.
      EXPECT_EQ(DecodeMarkedText(std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), replaced), "a\xF0\x9F\x98\x80");
      EXPECT_EQ(replaced, 0u);
      // Unpaired surrogates, an odd byte, bad UTF-8: each becomes U+FFFD and is counted.
      EXPECT_EQ(DecodeMarkedText(std::string("\xFF\xFE\x00\xD8" "a", 5), replaced), "\xEF\xBF\xBD\xEF\xBF\xBD");
      EXPECT_EQ(replaced, 2u);
      replaced = 0;
      // C0 can never start a character and the 80 after it stands alone, so they count as two; ED
      // A0 80 is an encoded surrogate and counts as one, three in all.
      EXPECT_EQ(DecodeMarkedText("\xEF\xBB\xBF" "a\xC0\x80" "b\xED\xA0\x80", replaced),
         "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD");
      EXPECT_EQ(replaced, 3u);
   }

   struct IniFile: ::testing::Test
   {
      // path is built from scratch, so scratch must be declared first.
      testsupport::ScratchDir scratch;
      std::string path = (scratch / "plotwell.ini").string();
   };

   TEST_F(IniFile, ReadsTheFormatLineByLine)
   {
      // The text mixes CR LF, a lone LF and a lone CR, and each of them ends a line.
      write_file(path,
         "stray=before any section\r\n"
         "[Settings]\r\n"
         "  ShowHeader = 1  \r\n"
         "; a comment=1\r\n"
         "\r\n"
         "LockTimestamp=1\n"
         "Url=a=b\r"
         "no equals sign here\r\n"
         "[ Other ]\r\n"
         "Key=\r\n"
         "[settings]\r\n"
         "ShowHeader=0\r\n");
      TMemIniFile ini(path);
      EXPECT_TRUE(ini.ReadError().empty());
      // Headings are listed as spelled and as often as they occur, though lookups ignore case.
      EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Settings", "Other", "settings"}));
      EXPECT_FALSE(ini.ValueExists("Settings", "stray"));
      // With two sections of the same name the first one answers: 1, and not the 0 of the later
      // copy.
      EXPECT_EQ(ini.ReadString("SETTINGS", "showheader", "?"), "1");
      EXPECT_TRUE(ini.ReadBool("Settings", "LockTimeStamp", false));
      // Only the first equals sign separates key from value.
      EXPECT_EQ(ini.ReadString("Settings", "Url", ""), "a=b");
      EXPECT_EQ(ini.ReadString(" Settings ", " Url\t", ""), "a=b");   // names given are trimmed too
      EXPECT_EQ(ini.ReadSection("Settings"), (std::vector<std::string>{"ShowHeader", "LockTimestamp", "Url"}));
      // Lines without an equals sign are kept among the values but are no keys; comments and blank
      // lines appear in neither list.
      EXPECT_EQ(ini.ReadSectionValues("Settings"),
         (std::vector<std::string>{"ShowHeader=1", "LockTimestamp=1", "Url=a=b", "no equals sign here"}));
      EXPECT_TRUE(ini.ValueExists("other", "key"));
      // A key that is present with nothing after the equals sign gives the empty text, not the
      // default.
      EXPECT_EQ(ini.ReadString("Other", "Key", "default"), "");
      EXPECT_EQ(ini.ReadString("Other", "Missing", "default"), "default");
   }

   TEST_F(IniFile, ReadsIntegersAndBooleansAsThePlatformDid)
   {
      write_file(path, "[S]\nhex=$A\nx=x\nneg=-3\nbig=99999999999\nyes=true\ntwo=2\nzero=0\n");
      TMemIniFile ini(path);
      EXPECT_EQ(ini.ReadInteger("S", "hex", 0), 10);
      EXPECT_EQ(ini.ReadInteger("S", "x", 77), 77);
      EXPECT_EQ(ini.ReadInteger("S", "neg", 0), -3);
      // 99999999999 does not fit 32 bits, so the default is returned rather than a wrapped number.
      EXPECT_EQ(ini.ReadInteger("S", "big", 5), 5);
      EXPECT_TRUE(ini.ReadBool("S", "two", false));
      EXPECT_FALSE(ini.ReadBool("S", "zero", true));
      // "yes" is no number, so the default comes back whichever it is; a number other than 0, such
      // as 2, is true.
      EXPECT_FALSE(ini.ReadBool("S", "yes", false));
      EXPECT_TRUE(ini.ReadBool("S", "yes", true));
   }

   TEST_F(IniFile, ReadsEachEncodingByItsMark)
   {
      struct Case
      {
         char const *name;
         std::string bytes;
      };
      std::string utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
      // Adding a zero byte is enough to make UTF-16 here, because each of these characters has the
      // same number in code page 1252 as in Unicode. That would not hold for byte 80.
      for(char c: std::string("[S]\r\nName=caf\xE9\r\n"))
      {
         utf16le += c, utf16le += '\0';
         utf16be += '\0', utf16be += c;
      }
      Case const cases[] = {{"code page 1252", "[S]\r\nName=caf\xE9\r\n"},
         {"UTF-8 with mark", "\xEF\xBB\xBF[S]\r\nName=caf\xC3\xA9\r\n"}, {"UTF-16LE", utf16le}, {"UTF-16BE", utf16be}};
      for(Case const &c: cases)
      {
         write_file(path, c.bytes);
         TMemIniFile ini(path);
         EXPECT_EQ(ini.ReadString("S", "Name", ""), "caf\xC3\xA9") << c.name;
         EXPECT_EQ(ini.ReplacedCharacters(), 0u) << c.name;
      }
   }

   TEST_F(IniFile, AFlushKeepsKeysInPlaceAndAppendsNewOnes)
   {
      write_file(path, "[Settings]\r\nLockTimeStamp=0\r\nFontName=Tahoma\r\nkept line\r\n[RecentFiles]\r\nn0=a\r\n");
      {
         TMemIniFile ini(path);
         // The key matches without regard to case; its line keeps its place but takes the spelling
         // given here.
         EXPECT_TRUE(ini.WriteBool("Settings", "LockTimestamp", true));
         EXPECT_TRUE(ini.WriteInteger("Settings", "FontSize", 8));
         EXPECT_TRUE(ini.WriteString("New", "caf\xC3\xA9", "  spaced  "));
         // Removes the only key, after which the empty [RecentFiles] heading is still saved.
         ini.DeleteKey("RecentFiles", "N0");
         ASSERT_TRUE(ini.UpdateFile());
      }
      // The file had no mark, but the save adds the UTF-8 one. FontSize goes to the end of its own
      // section, after the line without an equals sign, and a new section goes to the end of the
      // file.
      EXPECT_EQ(read_file(path),
         "\xEF\xBB\xBF[Settings]\r\nLockTimestamp=1\r\nFontName=Tahoma\r\nkept line\r\nFontSize=8\r\n"
         "[RecentFiles]\r\n[New]\r\ncaf\xC3\xA9=spaced\r\n");
      struct stat info{};
      ASSERT_EQ(::stat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
      TMemIniFile again(path);
      EXPECT_TRUE(again.ReadBool("settings", "LockTimeStamp", false));
      EXPECT_EQ(again.ReadString("New", "CAF\xC3\xA9", ""), "spaced");
   }

   TEST_F(IniFile, ErasingASectionRemovesEveryCopyOfIt)
   {
      TMemIniFile ini;
      ini.SetText("[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n");
      // Were only the first copy removed, the later [a] would start to answer and k would read 3.
      ini.EraseSection("a");
      EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"B"});
      EXPECT_EQ(ini.ReadString("A", "k", "none"), "none");
      EXPECT_FALSE(ini.UpdateFile());   // no file name
   }

   TEST_F(IniFile, RefusesWritesThatWouldNotReadBack)
   {
      TMemIniFile ini;
      struct Case
      {
         char const *section, *key, *value;
      };
      // Each would come back as something else: a line break ends the line, "a=b" would be read as
      // key a, ";comment" as a comment, and "[x=y]" as a section heading. A lone FF byte is not
      // UTF-8.
      Case const refused[] = {{"S", "k", "two\nlines"}, {"S", "k", "cr\r"}, {"S\n", "k", "v"}, {"S", "a=b", "v"},
         {"S", ";comment", "v"}, {"S", "[x", "y]"}, {"S", "k", "\xFF"}};
      for(Case const &c: refused)
      {
         EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.key << "=" << c.value;
         // A refused write must not leave even an empty section behind.
         EXPECT_EQ(ini.GetText(), "") << c.key << "=" << c.value;
      }
      // What the reading refuses a whole file for: a NUL, a line too long.
      std::string const with_nul("a\0b", 3);
      EXPECT_FALSE(ini.WriteString("S", "k", with_nul));
      EXPECT_FALSE(ini.WriteString("S", with_nul, "v"));
      EXPECT_FALSE(ini.WriteString("S", "k", std::string(TMemIniFile::MaxLineBytes, 'x')));
      EXPECT_EQ(ini.GetText(), "");
      // "k=" takes two bytes, so this line has exactly MaxLineBytes and is the longest accepted.
      EXPECT_TRUE(ini.WriteString("S", "k", std::string(TMemIniFile::MaxLineBytes - 2, 'x')));
      ini.Clear();
      EXPECT_TRUE(ini.WriteString("S", "", "empty key"));
      TMemIniFile copy;
      copy.SetText(ini.Encode());
      EXPECT_EQ(copy, ini);
      EXPECT_EQ(copy.ReadString("S", "", ""), "empty key");
   }

   TEST_F(IniFile, AFileThatCannotBeReadIsNeverWrittenOver)
   {
      std::filesystem::create_directory(path);   // exists, but no file to read
      TMemIniFile ini(path);
      EXPECT_FALSE(ini.ReadError().empty());
      // The write succeeds in memory; only the save is refused, so content that was never read
      // cannot be replaced.
      EXPECT_TRUE(ini.WriteString("S", "k", "v"));
      EXPECT_FALSE(ini.UpdateFile());
      EXPECT_TRUE(std::filesystem::is_directory(path));
   }

   // A killed save of this version or an earlier one left its temporary,
   // which may hold a protected password: the next save removes it.
   TEST_F(IniFile, ASaveRemovesWhatKilledSavesLeft)
   {
      write_file(path, "[S]\nk=old\n");
      std::vector<std::string> const left = {path + ".Ab12Cd", path + ".tmp.Ef34Gh"};
      // Sets the times to 1000 seconds after the epoch, so the leftovers do not look like a save
      // still under way.
      struct utimbuf const long_ago{1000, 1000};
      for(std::string const &name: left)
      {
         write_file(name, "[S]\npassword=protected\n");
         ASSERT_EQ(::utime(name.c_str(), &long_ago), 0);
      }
      TMemIniFile ini(path);
      ini.WriteString("S", "k", "new");
      ASSERT_TRUE(ini.UpdateFile());
      for(std::string const &name: left)
         EXPECT_FALSE(std::filesystem::exists(name)) << name;
      // One entry left means that the save's own temporary file is gone as well.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), std::filesystem::directory_iterator()), 1);
   }

   TEST_F(IniFile, AFlushFailingMidwayLeavesTheOldFileAndNoTemporaryFile)
   {
      write_file(path, "[S]\nk=old\n");
      // The 200-byte value cannot fit under the limit of 64 bytes, so the save breaks off while
      // writing.
      int const flushed = testsupport::run_with_file_size_limit(64, [&] {
         TMemIniFile ini(path);
         ini.WriteString("S", "k", std::string(200, 'x'));
         return ini.UpdateFile();
      });
      EXPECT_EQ(flushed, 0);
      // The old text can survive only if the new one is not written straight over it.
      EXPECT_EQ(read_file(path), "[S]\nk=old\n");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), std::filesystem::directory_iterator()), 1);
   }
}
