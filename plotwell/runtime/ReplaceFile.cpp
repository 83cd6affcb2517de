#include "plotwell/runtime/ReplaceFile.h"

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

      std::string directory_of(std::string const &path)
      {
         std::size_t const slash = path.rfind('/');
         if(slash == std::string::npos)
            return ".";
         if(slash == 0)
            return "/";
         return path.substr(0, slash);
      }
   }

   bool ReplaceFileContents(std::string const &path, std::string_view bytes, std::string &error)
   {
      if(path.empty())
      {
         error = "no file name";
         return false;
      }
      std::string temp = path + ".XXXXXX";
      int const fd = ::mkostemp(temp.data(), O_CLOEXEC);
      if(fd < 0)
      {
         error = reason("cannot create a temporary file for", path, errno);
         return false;
      }
      auto fail = [&](std::string const &what, int code) {
         ::close(fd);
         ::unlink(temp.c_str());
         error = reason(what, path, code);
         return false;
      };
      std::size_t written = 0;
      while(written < bytes.size())
      {
         ssize_t const n = ::write(fd, bytes.data() + written, bytes.size() - written);
         if(n < 0)
         {
            if(errno == EINTR)
               continue;
            return fail("cannot write", errno);
         }
         written += static_cast<std::size_t>(n);
      }
      if(::fsync(fd) != 0)
         return fail("cannot sync", errno);
      if(::close(fd) != 0)
      {
         int const code = errno;
         ::unlink(temp.c_str());
         error = reason("cannot close", path, code);
         return false;
      }
      if(::rename(temp.c_str(), path.c_str()) != 0)
      {
         int const code = errno;
         ::unlink(temp.c_str());
         error = reason("cannot rename the temporary file to", path, code);
         return false;
      }
      // The rename itself reaches the disk only with its directory.
      int const dir = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if(dir >= 0)
      {
         ::fsync(dir);
         ::close(dir);
      }
      return true;
   }

   bool ReadWholeFile(std::string const &path, std::string &bytes, bool &missing, std::string &error)
   {
      bytes.clear();
      missing = false;
      int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if(fd < 0)
      {
         missing = errno == ENOENT;
         error = reason("cannot open", path, errno);
         return false;
      }
      struct stat info{};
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
            int const code = errno;
            ::close(fd);
            bytes.clear();
            error = reason("cannot read", path, code);
            return false;
         }
         if(n == 0)
            break;
         bytes.append(buffer, static_cast<std::size_t>(n));
      }
      ::close(fd);
      return true;
   }
}
