#include "settings/model/LibraryManager.h"

#include "core/FileUtils.h"
#include "core/RegistryManager.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/Exceptions.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

using Qel::Prydon::LibraryManager;
using Qel::StrAsc;

namespace
{
   char const maker_key[] = "SOFTWARE\\Brenmoor Instruments";

   void set_library_value(StrAsc const &value)
   {
      ASSERT_TRUE(Qel::Win32::write_registry_string(value, "PrydonLib", maker_key, Qel::Win32::HKEY_LOCAL_MACHINE));
   }
}

TEST(LibraryManager, DefaultPathWithoutValueIsBesideTheProgram)
{
   testsupport::ScopedConfigHome home;
   home.keep("LANG");
   home.keep("LC_ALL");
   setenv("LC_ALL", "C", 1);
   StrAsc program;
   Qel::get_program_path(program);
   EXPECT_EQ(LibraryManager::default_library_path(), program + "/library/en/v2");
}

TEST(LibraryManager, DefaultPathFromTheValueTakesOneSeparator)
{
   testsupport::ScopedConfigHome home;
   home.keep("LANG");
   home.keep("LC_ALL");
   setenv("LC_ALL", "C", 1);
   std::string const folder = (home.path() / "x/library/en").string();
   for(std::string const &value: {folder, folder + "/"})
   {
      set_library_value(value.c_str());
      EXPECT_EQ(LibraryManager::default_library_path(), StrAsc((folder + "/v2").c_str())) << value;
   }
}

TEST(LibraryManager, DefaultPathPrefersTheUsersLanguageFolder)
{
   testsupport::ScopedConfigHome home;
   home.keep("LANG");
   home.keep("LC_ALL");
   auto const root = home.path() / "lib";
   for(char const *name: {"de", "en", "notalanguage"})
      std::filesystem::create_directories(root / name);
   set_library_value((root / "en").c_str());

   setenv("LC_ALL", "de_DE.UTF-8", 1);
   EXPECT_EQ(LibraryManager::default_library_path(), StrAsc((root / "de/v2").c_str()));
   setenv("LC_ALL", "en_US.UTF-8", 1);
   EXPECT_EQ(LibraryManager::default_library_path(), StrAsc((root / "en/v2").c_str()));
}

TEST(LibraryManager, MissingOrEmptyFolderIsTheEmptyLibrary)
{
   testsupport::ScratchDir scratch;
   std::filesystem::create_directories(scratch / "empty");
   testsupport::write_file(scratch / "plain.txt", "not a folder");
   for(auto const &path: {scratch / "missing", scratch / "empty", scratch / "plain.txt"})
   {
      LibraryManager library(path.c_str());
      EXPECT_EQ(library.size(), 0u) << path;
      EXPECT_EQ(library.get_library_path(), StrAsc(path.c_str()));
   }
}

TEST(LibraryManager, DescriptionFilesAreRefusedWithTheirReason)
{
   testsupport::ScratchDir scratch;
   testsupport::write_file(scratch / "readme.txt", "other files are no descriptions");
   testsupport::write_file(scratch / "model.dd", "<device-description device-type=\"7\"/>");
   EXPECT_EQ(testsupport::what_of([&] { LibraryManager library(scratch.path().c_str()); }),
      "device-description files are not read by this version");
}

TEST(LibraryManager, ExcludedModelsIgnoreCaseButNotLength)
{
   EXPECT_TRUE(LibraryManager::is_excluded_model("merrow"));
   EXPECT_TRUE(LibraryManager::is_excluded_model("QUORRAL"));
   EXPECT_TRUE(LibraryManager::is_excluded_model("Rillstone"));
   EXPECT_FALSE(LibraryManager::is_excluded_model("Merrow2"));
   EXPECT_FALSE(LibraryManager::is_excluded_model(""));
}
