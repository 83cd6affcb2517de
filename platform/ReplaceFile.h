#ifndef PLATFORM_REPLACEFILE_H
#define PLATFORM_REPLACEFILE_H

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform
{
   // Every save that replaces a file goes through here: the bytes go to a
   // new temporary file beside it (path + ".tmp." and six letters), every
   // write, the sync and the close are checked, and only then is the
   // temporary renamed over the file and the folder synced. So a full disk,
   // an I/O error or a kill leaves either the old file whole or the new one.
   //
   // False on failure, with error naming the file once and the system's
   // reason in words ("cannot write /a/b.png: No space left on device") and
   // code the errno value; the old file is then untouched and the temporary
   // is gone. Temporaries of this pattern that a killed save left, older
   // than any save takes, are removed first.
   struct ReplaceOptions
   {
      // 0600 keeps a file that may hold a secret to its owner, whatever its
      // mode was; any other mode (an export's 0666, the umask applied) is
      // that of a new file, and an existing one keeps its own.
      mode_t new_mode = 0600;
      // Where the temporary goes: "" for path + ".tmp.XXXXXX"; else a
      // pattern ending in "XXXXXX" in the same folder.
      std::string temp_pattern;
   };

   bool replace_file(std::string const &path, std::string_view bytes, std::string &error, int *code = nullptr,
      ReplaceOptions const &options = ReplaceOptions());

   // The system calls replace_file makes, so that tests can make them fail.
   struct ReplaceCalls
   {
      ssize_t (*write)(int fd, void const *data, std::size_t length);
      int (*fsync)(int fd);
      int (*close)(int fd);
      int (*rename)(char const *from, char const *to);
   };

   // Sets the calls (null: the system's own) and gives the previous ones.
   ReplaceCalls const *set_replace_calls(ReplaceCalls const *calls);
}

#endif
