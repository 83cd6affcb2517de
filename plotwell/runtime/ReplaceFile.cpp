/*
 * Replaces files through the platform layer and reads whole files through plain descriptors. The
 * two replacing functions differ in the clearing of old temporaries and in the mode of a new file.
 * Failures come back as false with a text in error, not as exceptions of their own.
 */
#include "plotwell/runtime/ReplaceFile.h"

#include "platform/ReplaceFile.h"
#include "platform/StaleTemporaries.h"

#include <chrono>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      std::string reason(std::string const &what, std::string const &path, int code)
      {
         return what + " " + path + ": " + std::strerror(code);
      }
   }

   bool ReplaceFileContents(std::string const &path, std::string_view bytes, std::string &error)
   {
      // Earlier versions made their temporaries as path + ".XXXXXX"; a killed
      // save's may hold a protected password.
      platform::remove_stale_temporaries(path, std::chrono::seconds(600));
      return platform::replace_file(path, bytes, error);
   }

   bool ReplaceExportedFile(std::string const &path, std::string_view bytes, std::string &error)
   {
      platform::ReplaceOptions shared;
      // The umask is taken off this mode: with 022 a new export gets 0644.
      shared.new_mode = 0666;
      return platform::replace_file(path, bytes, error, nullptr, shared);
   }

   bool ReadWholeFile(std::string const &path, std::string &bytes, bool &missing, std::string &error, std::size_t limit)
   {
      bytes.clear();
      missing = false;
      int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if(fd < 0)
      {
         // Other failures, such as a denied permission, leave missing false, so a caller can tell
         // an absent file from an unreadable one.
         missing = errno == ENOENT;
         error = reason("cannot open", path, errno);
         return false;
      }
      struct stat info{};
      // Opening a directory for reading succeeds, so it has to be caught here to get a clear
      // message.
      if(::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode))
      {
         ::close(fd);
         error = path + " is not a file";
         return false;
      }
      char buffer[65536];
      for(;;)
      {
         ssize_t const n = ::read(fd, buffer, sizeof buffer);
         if(n < 0)
         {
            if(errno == EINTR)
               continue;
            // close may overwrite errno, so the code is kept before it.
            int const code = errno;
            ::close(fd);
            bytes.clear();
            error = reason("cannot read", path, code);
            return false;
         }
         if(n == 0)
            break;
         // Tested before appending, so bytes never outgrows the limit: with a limit of 100,
         // exactly 100 bytes pass and 101 fail. The failing paths clear bytes, so no caller sees
         // half a file.
         if(bytes.size() + static_cast<std::size_t>(n) > limit)
         {
            ::close(fd);
            bytes.clear();
            error = path + " is larger than the " + std::to_string(limit) + " bytes it may hold";
            return false;
         }
         bytes.append(buffer, static_cast<std::size_t>(n));
      }
      ::close(fd);
      return true;
   }
}
