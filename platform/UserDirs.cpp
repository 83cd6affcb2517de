#include "platform/UserDirs.h"

#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      std::string strip_trailing_slashes(std::string path)
      {
         while(path.size() > 1 && path.back() == '/')
            path.pop_back();
         return path;
      }
   }

   std::string home_directory()
   {
      char const *home = std::getenv("HOME");
      if(home != nullptr && home[0] == '/')
         return strip_trailing_slashes(home);
      if(passwd const *pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
         return strip_trailing_slashes(pw->pw_dir);
      return "/";
   }

   std::string config_directory()
   {
      char const *xdg = std::getenv("XDG_CONFIG_HOME");
      if(xdg != nullptr && xdg[0] == '/')
         return strip_trailing_slashes(xdg);
      std::string const home = home_directory();
      return (home == "/" ? std::string() : home) + "/.config";
   }

   std::string runtime_directory()
   {
      char const *xdg = std::getenv("XDG_RUNTIME_DIR");
      if(xdg != nullptr && xdg[0] == '/')
         return strip_trailing_slashes(xdg);
      std::string const path = "/tmp/qel-runtime-" + std::to_string(getuid());
      ::mkdir(path.c_str(), 0700);
      struct stat info{};
      if(::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
         || (info.st_mode & 077) != 0)
         return std::string();
      return path;
   }
}
