#include "platform/UserDirs.h"

#include "testsupport/EnvGuard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
   TEST(UserDirs, RuntimeDirectoryIsTheXdgOneWhenAbsolute)
   {
      testsupport::EnvGuard xdg("XDG_RUNTIME_DIR", "/run/user/4242/");
      EXPECT_EQ(platform::runtime_directory(), "/run/user/4242");
   }

   TEST(UserDirs, RuntimeDirectoryFallsBackToAPrivateTmpFolder)
   {
      for(char const *value: {static_cast<char const *>(nullptr), "relative/dir", ""})
      {
         testsupport::EnvGuard xdg("XDG_RUNTIME_DIR", value);
         std::string const path = platform::runtime_directory();
         EXPECT_EQ(path, "/tmp/qel-runtime-" + std::to_string(getuid()));
         struct stat info{};
         ASSERT_EQ(::lstat(path.c_str(), &info), 0);
         EXPECT_TRUE(S_ISDIR(info.st_mode));
         EXPECT_EQ(info.st_mode & 077, 0u);
      }
   }
}
