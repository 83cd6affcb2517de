/*
 * Maps small files into memory and checks the views, the size and the errors. A FileMapping opens
 * its file in the constructor and hands out views by offset and length, and views still open are
 * left to its destructor. Errors are thrown, from the constructor as well as from open_view.
 */
#include "core/FileMapping.h"

#include "core/OsException.h"

#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{
   class FileMappingTest: public ::testing::Test
   {
   protected:
      std::string make(char const *name, std::string const &content)
      {
         auto path = (dir / name).string();
         testsupport::write_file(path, content);
         return path;
      }

      testsupport::ScratchDir scratch;
      std::filesystem::path const dir = scratch.path();
   };

   // Works on constructor errors, as nothing else is called on the mapping.
   std::string thrown_text(char const *file)
   { return testsupport::what_of([file] { Qel::Win32::FileMapping m(file); }); }
}

TEST_F(FileMappingTest, MapsViewsOfAFile)
{
   // The path is a temporary, so its pointer is valid only while the constructor runs.
   Qel::Win32::FileMapping m(make("data", "hello mapping").c_str());
   EXPECT_EQ(m.get_size(), 13u);
   // Length 0 maps through to the end of the file. Mapped bytes have no terminator, so the strings
   // are built with explicit lengths.
   auto whole = static_cast<char const *>(m.open_view(0, 0, 0));
   EXPECT_EQ(std::string(whole, 13), "hello mapping");
   auto part = static_cast<char const *>(m.open_view(0, 0, 5));
   EXPECT_EQ(std::string(part, 5), "hello");
   m.close_view(part);
   // Only its address is used: closing a pointer that is not a view must be harmless.
   int not_a_view;
   m.close_view(&not_a_view);
   EXPECT_THROW(m.open_view(4096, 0, 0), Qel::Win32::OsException);
   EXPECT_THROW(m.open_view(0, 0, 14), Qel::Win32::OsException) << "past the end";
   // The second argument is the upper half of the offset, so 1 here means 4294967296.
   EXPECT_THROW(m.open_view(0, 1, 1), Qel::Win32::OsException) << "offset above 4 GiB";
   // The whole view is left for the destructor.
}

TEST_F(FileMappingTest, MissingAndEmptyFilesThrow)
{
   // Searching backwards from position 0 tests for a prefix, which leaves the appended code and
   // system text open. The empty file passes the open step and fails at mapping.
   EXPECT_EQ(std::string(thrown_text((dir / "missing").c_str())).rfind("file open failed", 0), 0u);
   EXPECT_EQ(std::string(thrown_text(make("empty", "").c_str())).rfind("faile mapping failed", 0), 0u);
}
