#include "platform/UserDirs.h"

#include <cstdlib>
#include <stdexcept>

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

      // Makes the folder when missing; true when it is the user's and
      // closed to everyone else.
      bool is_private_directory(std::string const &path)
      {
         ::mkdir(path.c_str(), 0700);
         struct stat info{};
         return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
            && (info.st_mode & 077) == 0;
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
      return is_private_directory(path) ? path : std::string();
   }

   std::string app_runtime_directory(std::string const &app)
   {
      char const *xdg = std::getenv("XDG_RUNTIME_DIR");
      std::string const path = xdg != nullptr && xdg[0] == '/'
         ? strip_trailing_slashes(xdg) + "/" + app
         : "/tmp/" + app + "-" + std::to_string(getuid());
      if(!is_private_directory(path))
         throw std::runtime_error(path + " is not a folder of this user's closed to others");
      return path;
   }
}
