/*
 * Checks which directory is chosen for runtime files and that a fallback folder is private to the
 * user. The first two tests steer the choice through XDG_RUNTIME_DIR; the others call
 * runtime_directory_under with a scratch parent, where folders with chosen modes or owners can be
 * set up without touching the real /tmp.
 */
#include "platform/UserDirs.h"

#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
   TEST(UserDirs, RuntimeDirectoryIsTheXdgOneWhenAbsolute)
   {
      // The trailing slash is dropped from the result.
      testsupport::EnvGuard xdg("XDG_RUNTIME_DIR", "/run/user/4242/");
      EXPECT_EQ(platform::runtime_directory(), "/run/user/4242");
   }

   TEST(UserDirs, RuntimeDirectoryFallsBackToAPrivateTmpFolder)
   {
      // The cast gives the list one element type; a bare nullptr beside string literals would not
      // compile.
      for(char const *value: {static_cast<char const *>(nullptr), "relative/dir", ""})
      {
         testsupport::EnvGuard xdg("XDG_RUNTIME_DIR", value);
         std::string const path = platform::runtime_directory();
         EXPECT_EQ(path, "/tmp/qel-runtime-" + std::to_string(getuid()));
         struct stat info{};
         // lstat does not follow symbolic links, so a link to a directory under this name would
         // fail the S_ISDIR check below.
         ASSERT_EQ(::lstat(path.c_str(), &info), 0);
         EXPECT_TRUE(S_ISDIR(info.st_mode));
         // The mask keeps the bits of group and others: 0700 leaves 0, while 0750 would leave 050.
         EXPECT_EQ(info.st_mode & 077, 0u);
      }
   }

   // A folder of the fallback's name that someone else made first, or one
   // open to others, is refused and left as it is; a fresh private one
   // serves, and serves the next caller too.
   TEST(UserDirs, APlantedRuntimeFolderIsRefusedAndAFreshPrivateOneServes)
   {
      struct Case
      {
         char const *what;
         mode_t mode;
         bool other_owner;
      };
      std::vector<Case> cases{{"open to all", 0777, false}, {"open to the group", 0750, false}};
      // only root can give a folder away
      if(::geteuid() == 0)
         cases.push_back({"owned by nobody", 0700, true});
      for(Case const &c: cases)
      {
         testsupport::ScratchDir parent;
         std::string const planted = parent.str() + "/qel-runtime-" + std::to_string(getuid());
         ASSERT_EQ(::mkdir(planted.c_str(), 0700), 0);
         // The umask cuts the mode given to mkdir, so that 0777 could end as 0755; chmod sets the
         // case's mode exactly.
         ASSERT_EQ(::chmod(planted.c_str(), c.mode), 0);
         if(c.other_owner)
         {
            // The mode of this case is private already, so the owner alone must cause the refusal.
            ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
         }

         std::string const path = platform::runtime_directory_under(parent.str());
         EXPECT_NE(path, planted) << c.what;
         // A search from position 0 backwards can match only at the start, which makes this a
         // prefix test.
         EXPECT_EQ(path.rfind(planted + "-", 0), 0u) << c.what << ": " << path;
         struct stat info{};
         ASSERT_EQ(::lstat(path.c_str(), &info), 0) << c.what;
         EXPECT_TRUE(S_ISDIR(info.st_mode)) << c.what;
         EXPECT_EQ(info.st_uid, getuid()) << c.what;
         EXPECT_EQ(info.st_mode & 077, 0u) << c.what;
         // The second call must settle on the same folder, so its name cannot be picked afresh
         // each time.
         EXPECT_EQ(platform::runtime_directory_under(parent.str()), path) << c.what << ": a later process finds it";

         ASSERT_EQ(::lstat(planted.c_str(), &info), 0);
         EXPECT_EQ(info.st_mode & 0777, c.mode) << c.what << ": the planted folder is left alone";
      }
   }

   TEST(UserDirs, AnOwnPrivateRuntimeFolderIsUsedAsItIs)
   {
      testsupport::ScratchDir parent;
      std::string const expected = parent.str() + "/qel-runtime-" + std::to_string(getuid());
      // The first call starts without the folder and the second meets what the first left; both
      // must give the plain name with no suffix.
      EXPECT_EQ(platform::runtime_directory_under(parent.str()), expected);
      EXPECT_EQ(platform::runtime_directory_under(parent.str()), expected);
   }
}
