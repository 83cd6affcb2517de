/*
 * Checks that replace_file either replaces a file whole or leaves it as it was, by running it on
 * real files in a scratch directory. One test makes the save fail and then saves again without
 * faults, one looks at which leftover temporaries a save clears away, and one reads the permission
 * bits a save leaves. Directory listings and modes are compared as well as contents, since a stray
 * temporary or a wrong mode would not show in the text.
 */
#include "platform/ReplaceFile.h"

#include "testsupport/Files.h"
#include "testsupport/SaveFaults.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <utime.h>

using platform::replace_file;

TEST(ReplaceFile, AFaultLeavesTheEarlierFileAndNoTemporaryAndSaysWhyOnce)
{
   testsupport::ScratchDir scratch;
   auto const file = scratch / "saved.txt";
   testsupport::write_file(file, "the earlier version\n");
   std::string const bytes(300, 'x');
   testsupport::expect_save_survives_faults(
      file,
      [&] {
         std::string error;
         EXPECT_FALSE(replace_file(file.string(), bytes, error));
         // the file once, the reason in words
         std::size_t const first = error.find(file.string());
         EXPECT_NE(first, std::string::npos) << error;
         // Starting at first + 1 finds a second mention of the path. If the path is missing, first
         // is npos and the sum wraps to 0, so this check passes and only the one above reports the
         // failure.
         EXPECT_EQ(error.find(file.string(), first + 1), std::string::npos) << error;
         EXPECT_EQ(error.find("\",\""), std::string::npos) << error;
         return error;
      },
      "replace_file");
   std::string error;
   ASSERT_TRUE(replace_file(file.string(), bytes, error)) << error;
   EXPECT_EQ(testsupport::read_file(file), bytes);
   EXPECT_EQ(testsupport::names_in(scratch.path()), std::vector<std::string>{"saved.txt"});
}

TEST(ReplaceFile, AKilledSavesTemporaryGoesAtTheNextSaveButAFreshOneStays)
{
   testsupport::ScratchDir scratch;
   auto const file = scratch / "plotwell.ini";
   testsupport::write_file(scratch / "plotwell.ini.tmp.Ab12Cd", "a killed save's");
   testsupport::write_file(scratch / "plotwell.ini.tmp.Zz99zz", "another program's save under way");
   // not of the pattern: the user's own
   testsupport::write_file(scratch / "plotwell.ini.backup", "kept");
   // A time 1000 seconds after the epoch makes a file look long abandoned, while the Zz99zz
   // temporary keeps the time of its writing just now.
   struct utimbuf const old_times{1000, 1000};
   ASSERT_EQ(::utime((scratch / "plotwell.ini.tmp.Ab12Cd").c_str(), &old_times), 0);
   // The backup is made just as old, so its survival must come from its name and not from its age.
   ASSERT_EQ(::utime((scratch / "plotwell.ini.backup").c_str(), &old_times), 0);
   std::string error;
   ASSERT_TRUE(replace_file(file.string(), "[a]\n", error)) << error;
   EXPECT_EQ(testsupport::names_in(scratch.path()),
      (std::vector<std::string>{"plotwell.ini", "plotwell.ini.backup", "plotwell.ini.tmp.Zz99zz"}));
}

TEST(ReplaceFile, APrivateFileIsTheOwnersAndAnExportKeepsTheModeItHad)
{
   testsupport::ScratchDir scratch;
   std::string error;
   auto const secret = scratch / "secret.ini";
   testsupport::write_file(secret, "old");
   ::chmod(secret.c_str(), 0644);
   ASSERT_TRUE(replace_file(secret.string(), "new", error)) << error;
   struct stat info{};
   ASSERT_EQ(::stat(secret.c_str(), &info), 0);
   // With the default options the earlier mode is not carried over: 0644 becomes 0600. The mask
   // drops the file type bits.
   EXPECT_EQ(info.st_mode & 0777, 0600u);

   platform::ReplaceOptions shared;
   // Here the mode of the existing file wins: 0640 neither widens to 0666 nor narrows to 0600.
   shared.new_mode = 0666;
   auto const picture = scratch / "picture.png";
   testsupport::write_file(picture, "old");
   ::chmod(picture.c_str(), 0640);
   ASSERT_TRUE(replace_file(picture.string(), "new", error, nullptr, shared)) << error;
   ASSERT_EQ(::stat(picture.c_str(), &info), 0);
   EXPECT_EQ(info.st_mode & 0777, 0640u);
   EXPECT_EQ(testsupport::read_file(picture), "new");
}
