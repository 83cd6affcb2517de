#include "core/FileMapping.h"

#include "core/OsException.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
   class FileMappingTest: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         dir = std::filesystem::temp_directory_path() /
            ("filemapping-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
         std::filesystem::create_directories(dir);
      }
      void TearDown() override { std::filesystem::remove_all(dir); }

      std::string make(char const *name, std::string const &content)
      {
         auto path = (dir / name).string();
         std::ofstream(path, std::ios::binary) << content;
         return path;
      }

      std::filesystem::path dir;
   };

   std::string thrown_text(char const *file)
   {
      try
      {
         Qel::Win32::FileMapping m(file);
      }
      catch(Qel::Win32::OsException const &e)
      {
         return e.what();
      }
      return "nothing thrown";
   }
}

TEST_F(FileMappingTest, MapsViewsOfAFile)
{
   Qel::Win32::FileMapping m(make("data", "hello mapping").c_str());
   EXPECT_EQ(m.get_size(), 13u);
   auto whole = static_cast<char const *>(m.open_view(0, 0, 0));
   EXPECT_EQ(std::string(whole, 13), "hello mapping");
   auto part = static_cast<char const *>(m.open_view(0, 0, 5));
   EXPECT_EQ(std::string(part, 5), "hello");
   m.close_view(part);
   int not_a_view;
   m.close_view(&not_a_view);
   EXPECT_THROW(m.open_view(4096, 0, 0), Qel::Win32::OsException);
   EXPECT_THROW(m.open_view(0, 0, 14), Qel::Win32::OsException) << "past the end";
   EXPECT_THROW(m.open_view(0, 1, 1), Qel::Win32::OsException) << "offset above 4 GiB";
   // The whole view is left for the destructor.
}

TEST_F(FileMappingTest, MissingAndEmptyFilesThrow)
{
   EXPECT_EQ(std::string(thrown_text((dir / "missing").c_str())).rfind("file open failed", 0), 0u);
   EXPECT_EQ(std::string(thrown_text(make("empty", "").c_str())).rfind("faile mapping failed", 0), 0u);
}
