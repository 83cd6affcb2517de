/*
 * Deletes the temporaries that interrupted saves of one file left beside it, and counts them. A
 * name must be the file's own, a dot and six letters or digits. Where the folder cannot be opened,
 * the count is 0.
 */
#include "platform/StaleTemporaries.h"

#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      // What mkstemp puts in place of its six X.
      bool is_template_letter(char c)
      {
         return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      }
   }

   int remove_stale_temporaries(std::string const &path, std::chrono::seconds min_age)
   {
      std::size_t const slash = path.rfind('/');
      // "/a/b" gives folder "/a" and prefix "b."; for "/b" the slash itself is kept as the folder.
      std::string const dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
      std::string const prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
      int const dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if(dir_fd < 0)
         return 0;
      DIR *const listing = ::fdopendir(dir_fd);
      if(listing == nullptr)
      {
         ::close(dir_fd);
         return 0;
      }
      std::time_t const now = std::time(nullptr);
      int removed = 0;
      while(dirent const *entry = ::readdir(listing))
      {
         std::string const name = entry->d_name;
         if(name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
         bool letters = true;
         for(std::size_t i = prefix.size(); i < name.size(); ++i)
            letters = letters && is_template_letter(name[i]);
         struct stat info{};
         // Only regular files of the effective user go; links are not followed. A modification
         // time in the future gives a negative age, so that file stays even when min_age is 0.
         if(!letters || ::fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || info.st_uid != ::geteuid() || now - info.st_mtime < min_age.count())
            continue;
         if(::unlinkat(dir_fd, name.c_str(), 0) == 0)
            ++removed;
      }
      ::closedir(listing);
      return removed;
   }
}
