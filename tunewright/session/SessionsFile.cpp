#include "tunewright/session/SessionsFile.h"

#include "platform/NamedLock.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tunewright
{
   SessionsFile::SessionsFile(Qel::StrAsc const &path_):
      path(path_)
   { }

   namespace
   {
      // A writer killed in the middle of its line left it without its line
      // feed: that piece goes, so that the next line is not glued to it.
      // Whether the file now ends after a line feed (or is empty).
      bool drop_torn_line(int fd)
      {
         struct stat info{};
         if(::fstat(fd, &info) != 0)
            return false;
         off_t end = info.st_size;
         char buffer[4096];
         while(end > 0)
         {
            off_t const from = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
            ssize_t const got = ::pread(fd, buffer, static_cast<std::size_t>(end - from), from);
            if(got != end - from)
               return false;
            for(ssize_t i = got; i > 0; --i)
               if(buffer[i - 1] == '\n')
                  return from + i == info.st_size || ::ftruncate(fd, from + i) == 0;
            end = from;
         }
         return info.st_size == 0 || ::ftruncate(fd, 0) == 0;
      }
   }

   void SessionsFile::append(Qel::StrAsc const &line) const
   {
      platform::NamedLock lock((path + ".lock").c_str());
      platform::NamedLockGuard held(lock);
      int const fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if(fd < 0)
         throw std::runtime_error("cannot open the sessions file " + std::string(path.c_str()));
      // should the torn piece stay, the line still starts on a line of its own
      Qel::StrAsc const text = drop_torn_line(fd) ? line : "\n" + line;
      std::size_t written = 0;
      while(written < text.length())
      {
         auto const done = ::write(fd, text.c_str() + written, text.length() - written);
         if(done < 0 && errno == EINTR)
            continue;
         if(done <= 0)
            break;
         written += static_cast<std::size_t>(done);
      }
      ::close(fd);
      if(written != text.length())
         throw std::runtime_error("cannot write the sessions file " + std::string(path.c_str()));
   }

   std::vector<Qel::StrAsc> SessionsFile::take_lines() const
   {
      Qel::StrAsc const taken = path + ".taken";
      {
         platform::NamedLock lock((path + ".lock").c_str());
         platform::NamedLockGuard held(lock);
         // the file is taken away whole; a copy left by a reader that died
         // is read with it
         if(::access(taken.c_str(), F_OK) != 0)
         {
            if(std::rename(path.c_str(), taken.c_str()) != 0 && errno != ENOENT)
               return {};
         }
         else if(std::FILE *rest = std::fopen(path.c_str(), "rb"))
         {
            std::FILE *copy = std::fopen(taken.c_str(), "ab");
            bool good = copy != nullptr;
            char buffer[8192];
            std::size_t count = 0;
            while(good && (count = std::fread(buffer, 1, sizeof buffer, rest)) > 0)
               good = std::fwrite(buffer, 1, count, copy) == count;
            if(copy != nullptr)
               good = std::fclose(copy) == 0 && good;
            std::fclose(rest);
            if(good)
               std::remove(path.c_str());
         }
      }
      std::ifstream in(taken.c_str(), std::ios::binary);
      if(!in)
         return {};
      auto rtn = split_lines(in);
      in.close();
      std::remove(taken.c_str());
      return rtn;
   }

   std::vector<Qel::StrAsc> SessionsFile::split_lines(std::istream &in)
   {
      std::vector<Qel::StrAsc> rtn;
      std::string line;
      bool too_long = false;
      auto const finish_line = [&] {
         if(!too_long && !line.empty())
            rtn.emplace_back(line.data(), static_cast<std::uint32_t>(line.size()));
         line.clear();
         too_long = false;
      };
      char buffer[8192];
      while(in.read(buffer, sizeof buffer) || in.gcount() > 0)
      {
         auto const count = in.gcount();
         for(std::streamsize i = 0; i < count; ++i)
         {
            char const ch = buffer[i];
            if(ch == '\n')
               finish_line();
            else if(ch != '\r')
            {
               if(line.size() >= max_line)
                  too_long = true;
               else
                  line += ch;
            }
         }
      }
      // a last line without its line feed is one whose writer was killed
      return rtn;
   }
}
