/*
 * Replaces a file by writing a temporary, syncing and closing it, and renaming it over the target,
 * whose folder is then synced. The write, sync, close and rename calls go through a table that
 * set_replace_calls() can swap; the other system calls are made directly. Each failure before the
 * rename succeeds removes the temporary and leaves the target alone.
 */
#include "platform/ReplaceFile.h"

#include "platform/StaleTemporaries.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
   namespace
   {
      ReplaceCalls const system_calls = {
         [](int fd, void const *data, std::size_t length) { return ::write(fd, data, length); },
         [](int fd) { return ::fsync(fd); },
         [](int fd) { return ::close(fd); },
         [](char const *from, char const *to) { return ::rename(from, to); },
      };

      std::atomic<ReplaceCalls const *> calls{&system_calls};

      // No lock keeps two programs' saves of one file apart: only a
      // temporary older than any save takes is a killed one's.
      constexpr std::chrono::seconds stale_after{600};

      // Gives "/a" for "/a/b.png", "/" for "/b.png" and "." for a bare "b.png".
      std::string folder_of(std::string const &path)
      {
         std::size_t const slash = path.rfind('/');
         if(slash == std::string::npos)
            return ".";
         if(slash == 0)
            return "/";
         return path.substr(0, slash);
      }

      std::string reason(char const *what, std::string const &path, int code)
      {
         char buffer[256];
         // This is the GNU form, which returns the text and may leave the buffer unused, so the
         // returned pointer is the one to read.
         char const *text = strerror_r(code, buffer, sizeof buffer);
         return std::string(what) + " " + path + ": " + (text != nullptr ? text : "unknown error");
      }
   }

   ReplaceCalls const *set_replace_calls(ReplaceCalls const *replacement)
   {
      return calls.exchange(replacement != nullptr ? replacement : &system_calls);
   }

   bool replace_file(
      std::string const &path, std::string_view bytes, std::string &error, int *code, ReplaceOptions const &options)
   {
      // Read once, so a swap on another thread cannot change the table in the middle of a save.
      // The table must outlive the saves that use it.
      ReplaceCalls const &call = *calls.load();
      auto failed = [&](char const *what, int system_code) {
         error = reason(what, path, system_code);
         if(code != nullptr)
            *code = system_code;
         return false;
      };
      if(path.empty())
      {
         error = "no file name";
         if(code != nullptr)
            *code = EINVAL;
         return false;
      }
      std::string temp = options.temp_pattern;
      if(temp.empty())
      {
         // The sweep adds the final dot and six letters itself, hence ".tmp" without them. A
         // caller's own pattern gets no sweep.
         remove_stale_temporaries(path + ".tmp", stale_after);
         temp = path + ".tmp.XXXXXX";
      }
      int const fd = ::mkostemp(temp.data(), O_CLOEXEC);
      if(fd < 0)
         return failed("cannot create a temporary file for", errno);
      // mkostemp already creates the file with 0600, so that mode needs no further step.
      if(options.new_mode != 0600)
      {
         struct stat existing{};
         mode_t mode = options.new_mode;
         if(::stat(path.c_str(), &existing) == 0)
            mode = existing.st_mode & 07777;
         else
         {
            mode_t const mask = ::umask(0);
            ::umask(mask);
            // For a new file, 0666 under a mask of 022 gives 0644.
            mode &= ~mask;
         }
         ::fchmod(fd, mode);
      }
      // The code is passed by value, so closing and unlinking cannot overwrite it. open is false
      // once close() has been tried: the descriptor's number may by then belong to another file.
      auto abandon = [&](char const *what, int system_code, bool open) {
         if(open)
            call.close(fd);
         ::unlink(temp.c_str());
         return failed(what, system_code);
      };
      std::size_t written = 0;
      while(written < bytes.size())
      {
         ssize_t const n = call.write(fd, bytes.data() + written, bytes.size() - written);
         if(n < 0)
         {
            if(errno == EINTR)
               continue;
            return abandon("cannot write", errno, true);
         }
         // Nothing written and no error would repeat forever, so it is treated as a full disk.
         if(n == 0)
            return abandon("cannot write", ENOSPC, true);
         written += static_cast<std::size_t>(n);
      }
      if(call.fsync(fd) != 0)
         return abandon("cannot write", errno, true);
      if(call.close(fd) != 0)
         return abandon("cannot write", errno, false);
      if(call.rename(temp.c_str(), path.c_str()) != 0)
         return abandon("cannot replace", errno, false);
      // The rename itself reaches the disk only with its folder.
      int const dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      // The new file is already in place, so failing to open or sync the folder does not turn the
      // result into a failure.
      if(dir >= 0)
      {
         ::fsync(dir);
         ::close(dir);
      }
      return true;
   }
}
