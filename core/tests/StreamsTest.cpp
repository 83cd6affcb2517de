/*
 * Exercises the string-building output streams, the input streams over a caller's memory block,
 * the file streams and the free functions that move whole blocks through a C FILE. The memory
 * input tests are written once and run for both the narrow and the wide stream type. The file
 * tests work in a scratch directory of their own, write first and then open the same name again,
 * so the statements inside each one depend on their order.
 */
#include "core/CFile.h"
#include "core/IBuffStream.h"
#include "core/IBuffStreamw.h"
#include "core/OStrAscStream.h"
#include "core/OStrUniStream.h"
#include "core/OsException.h"
#include "core/ifstream.h"
#include "core/ofstream.h"

#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using Qel::StrAsc;
using Qel::StrUni;

namespace
{
   // A fresh directory per test, removed afterwards.
   class TempDir: public testsupport::ScratchDir
   {
   public:
      // Only builds the path and creates nothing, so a test can also use it to name a file that
      // must be absent.
      std::string file(char const *name) const
      { return (path() / name).string(); }
   };
}

TEST(OStrAscStream, AppendsAfterTheInitialText)
{
   Qel::OStrAscStream out(StrAsc("ab"));
   out << 12;
   EXPECT_STREQ(out.str().c_str(), "ab12");
   out << ' ' << "x" << 1.5;
   EXPECT_STREQ(out.str().c_str(), "ab12 x1.5");
   // Passing a string to str() swaps the whole text and returns the new one. The next insertion
   // must land after "new", not at the old offset, which gives "new!".
   EXPECT_STREQ(out.str(StrAsc("new")).c_str(), "new");
   out << '!';
   EXPECT_STREQ(out.str().c_str(), "new!");
   // a block with a zero inside is taken whole
   out.write("a\0b", 3);
   // Four characters of "new!" plus the three of the block make 7. A comparison through c_str()
   // would stop at the embedded zero, so the length is checked instead.
   EXPECT_EQ(out.str().length(), 7u);
}

TEST(OStrUniStream, AppendsUnitsUnchanged)
{
   Qel::OStrUniStream out(StrUni(L"ab"));
   // The last two values are the halves of one surrogate pair, sent separately. Each must come out
   // as its own unit, neither merged nor replaced.
   out << 12 << L'\u00e9' << wchar_t(0xD83D) << wchar_t(0xDE00);
   EXPECT_EQ(std::wstring(out.str().c_str()), std::wstring(L"ab12\u00e9") + wchar_t(0xD83D) + wchar_t(0xDE00));
   EXPECT_EQ(std::wstring(out.str(StrUni(L"x")).c_str()), L"x");
   out << L"yz";
   EXPECT_EQ(std::wstring(out.str().c_str()), L"xyz");
}

namespace
{
   template <class Stream>
   class IBuffStreams: public ::testing::Test
   {
   protected:
      using Char = typename Stream::char_type;

      // The ASCII text in the stream's character type.
      static std::basic_string<Char> text(char const *ascii)
      { return std::basic_string<Char>(ascii, ascii + std::char_traits<char>::length(ascii)); }
   };

   using IBuffStreamTypes = ::testing::Types<Qel::IBuffStream, Qel::IBuffStreamw>;
}

TYPED_TEST_SUITE(IBuffStreams, IBuffStreamTypes);

TYPED_TEST(IBuffStreams, ReadAndSeekWithinTheBlock)
{
   using Char = typename TestFixture::Char;
   using traits = std::char_traits<Char>;
   auto const data = TestFixture::text("0123456789");
   TypeParam in(data.data(), 10);
   Char three[3];
   in.read(three, 3);
   EXPECT_EQ(in.tellg(), std::streampos(3));
   EXPECT_EQ(std::basic_string<Char>(three, 3), TestFixture::text("012"));

   // Position 10 is one past the last character and is still a valid target; only the read that
   // follows meets the end.
   in.seekg(10);
   EXPECT_TRUE(in.good());
   EXPECT_EQ(in.get(), traits::eof());
   EXPECT_TRUE(in.eof());

   // The failed get() leaves failbit set, and seekg() does nothing while it is set, so the state
   // is cleared before each new attempt.
   in.clear();
   in.seekg(11);
   EXPECT_TRUE(in.fail());

   in.clear();
   // Two back from the end of 10 is position 8. Reading '8' moves to 9, one step back returns to
   // 8, and the second read ends at 9, which the offset query then confirms.
   in.seekg(-2, std::ios_base::end);
   EXPECT_EQ(in.get(), traits::to_int_type(Char('8')));
   in.seekg(-1, std::ios_base::cur);
   EXPECT_EQ(in.get(), traits::to_int_type(Char('8')));
   EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in), std::streampos(9));
   in.seekg(-1, std::ios_base::beg);
   EXPECT_TRUE(in.fail());

   // seeking that names the output side fails
   EXPECT_EQ(in.rdbuf()->pubseekpos(0, std::ios_base::in | std::ios_base::out), std::streampos(-1));
   // Asking for the output side is refused even when the input side is named as well and the
   // offset itself is valid.
   EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios_base::beg, std::ios_base::in | std::ios_base::out), std::streampos(-1));
   EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios_base::beg, std::ios_base::out), std::streampos(-1));
}

TYPED_TEST(IBuffStreams, ParseFormattedInput)
{
   using Char = typename TestFixture::Char;
   auto const data = TestFixture::text("12 34.5 x");
   TypeParam numbers(data.data(), data.size());
   int i = 0;
   double d = 0;
   std::basic_string<Char> word;
   numbers >> i >> d >> word;
   EXPECT_EQ(i, 12);
   EXPECT_EQ(d, 34.5);
   EXPECT_EQ(word, TestFixture::text("x"));

   // A null block is accepted when its length is zero and behaves as a stream already at its end.
   TypeParam empty(nullptr, 0);
   EXPECT_EQ(empty.get(), std::char_traits<Char>::eof());
}

TEST(FileStreams, OpenByUtf8AndWideNames)
{
   TempDir dir;
   // The name mixes accented letters with a character beyond the 16-bit range, all as UTF-8 bytes,
   // so both the narrow and the wide route have to convert it to the same file name.
   std::string const name = dir.file("d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80.txt");
   {
      Qel::ofstream out(name.c_str());
      ASSERT_TRUE(out.good());
      out << "line";
      // Without the flush the word could still sit in the writer's buffer when the reader looks
      // for it.
      out.flush();
      // another reader may open the file while it is being written
      Qel::ifstream reader(name.c_str());
      std::string word;
      reader >> word;
      EXPECT_EQ(word, "line");
   }
   StrUni const wide(name.c_str(), true);
   Qel::ifstream in;
   in.open(wide);
   ASSERT_TRUE(in.good());
   std::string word;
   in >> word;
   EXPECT_EQ(word, "line");

   // Append mode keeps the existing "line", hence "line2" below. Closing before the next open puts
   // the new text in the file.
   Qel::ofstream appended(wide, std::ios_base::app);
   appended << "2";
   appended.close();
   Qel::ifstream again(name.c_str());
   again >> word;
   EXPECT_EQ(word, "line2");

   Qel::ifstream missing(dir.file("missing").c_str());
   EXPECT_TRUE(missing.fail());
   // Opening for output creates a file but not the directories leading to it, so this must fail.
   Qel::ofstream nowhere(StrUni(dir.file("no/such/dir/file").c_str(), true));
   EXPECT_TRUE(nowhere.fail());
}

TEST(FileStreams, StrictBlockTransfer)
{
   TempDir dir;
   StrUni const name(dir.file("block.bin").c_str(), true);
   FILE *out = Qel::open_file(name, StrUni(L"wb"));
   ASSERT_NE(out, nullptr);
   int const values[3] = {1, 2, 3};
   Qel::write_block(values, sizeof(int), 3, out);
   // An element size of zero means there is nothing to write, so the null pointer must be
   // tolerated and the file stays at three ints.
   Qel::write_block(nullptr, 0, 5, out);
   std::fclose(out);

   FILE *in = Qel::open_file(name, StrUni(L"rb"));
   ASSERT_NE(in, nullptr);
   int read[3] = {};
   // A count of zero must neither throw nor move the position, since the next read expects the
   // first value.
   Qel::read_block(read, sizeof(int), 0, in);
   Qel::read_block(read, sizeof(int), 3, in);
   EXPECT_EQ(read[2], 3);
   try
   {
      // All three ints have been consumed, so this read meets the end of the file. A short read
      // has to be reported by an exception, not by a return value.
      Qel::read_block(read, sizeof(int), 1, in);
      ADD_FAILURE();
   }
   catch(Qel::Win32::OsException const &e)
   {
      // rfind with position 0 is a prefix test, which leaves the rest of the message free to vary.
      EXPECT_EQ(std::string(e.what()).rfind("File read error", 0), 0u) << e.what();
   }
   std::fclose(in);

   FILE *read_only = Qel::open_file(name, StrUni(L"rb"));
   ASSERT_NE(read_only, nullptr);
   try
   {
      // The file was opened for reading, so the write is refused and the exception should arrive
      // before the lines below are reached.
      Qel::write_block(values, sizeof(int), 3, read_only);
      std::fflush(read_only);
      ADD_FAILURE();
   }
   catch(Qel::Win32::OsException const &e)
   {
      EXPECT_EQ(std::string(e.what()).rfind("File write error", 0), 0u) << e.what();
   }
   std::fclose(read_only);

   // Unlike the block functions, opening reports failure by a null result and does not throw.
   EXPECT_EQ(Qel::open_file(StrUni(dir.file("missing").c_str(), true), StrUni(L"rb")), nullptr);
}
