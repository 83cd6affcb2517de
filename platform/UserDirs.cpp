/*
 * Picks the user's home, config and runtime folders, taking an environment variable only when it
 * holds an absolute path. Without one, config_directory builds on home_directory, and
 * runtime_directory on a folder under /tmp. The folders made here must pass is_private_existing:
 * when one fails, runtime_directory_under turns to another folder, while app_runtime_directory
 * throws.
 */
#include "platform/UserDirs.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      std::string strip_trailing_slashes(std::string path)
      {
         // Stops at one character, so "/run/user//" becomes "/run/user" but "/" stays "/".
         while(path.size() > 1 && path.back() == '/')
            path.pop_back();
         return path;
      }

      // True when the folder is the user's and closed to everyone else.
      bool is_private_existing(std::string const &path)
      {
         // lstat does not follow a symbolic link, so a link to a folder fails S_ISDIR. Mode 0750
         // fails too, as 0750 & 077 leaves 050.
         struct stat info{};
         return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
            && (info.st_mode & 077) == 0;
      }

      // The same, the folder made first when missing.
      bool is_private_directory(std::string const &path)
      {
         ::mkdir(path.c_str(), 0700);
         // The result of mkdir is not needed: a folder that was there already and one that could
         // not be made are both judged by this check.
         return is_private_existing(path);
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
      // A home of "/" is dropped here, or the result would be "//.config".
      return (home == "/" ? std::string() : home) + "/.config";
   }

   std::string runtime_directory()
   {
      char const *xdg = std::getenv("XDG_RUNTIME_DIR");
      if(xdg != nullptr && xdg[0] == '/')
         return strip_trailing_slashes(xdg);
      return runtime_directory_under("/tmp");
   }

   std::string runtime_directory_under(std::string const &parent)
   {
      std::string const name = "qel-runtime-" + std::to_string(getuid());
      std::string const path = parent + "/" + name;
      if(is_private_directory(path))
         return path;
      // Someone else's folder, or one open to others: left alone. A fresh
      // one of ours beside it serves instead, and the first of those that
      // an earlier process made serves every later one, so that they still
      // find each other.
      std::string const prefix = name + "-";
      std::vector<std::string> ours;
      if(DIR *dir = ::opendir(parent.c_str()); dir != nullptr)
      {
         while(dirent const *entry = ::readdir(dir))
         {
            std::string const entry_name = entry->d_name;
            // The 6 matches the six X of the mkdtemp pattern below; change both together. For user
            // 1000 the prefix has 17 characters, so a name must have 23.
            if(entry_name.size() == prefix.size() + 6 && entry_name.compare(0, prefix.size(), prefix) == 0
               && is_private_existing(parent + "/" + entry_name))
               ours.push_back(entry_name);
         }
         ::closedir(dir);
      }
      // readdir promises no order; taking the smallest name lets processes that see the same
      // folders agree on one.
      if(!ours.empty())
         return parent + "/" + *std::min_element(ours.begin(), ours.end());
      std::string pattern = path + "-XXXXXX";
      if(::mkdtemp(pattern.data()) == nullptr || !is_private_existing(pattern))
         return std::string();
      return pattern;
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
