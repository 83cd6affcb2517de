/*
 * Opens a data file for reading and serves reads at given offsets, with no file position shared
 * between callers. The constructor either ends with a regular file open or throws, so the other
 * methods take the descriptor as theirs to use. ReadBlock combines Size and ReadAt to fit its
 * buffer to what the file still holds.
 */
#include "plotwell/datafiles/TFileStream.h"

#include "plotwell/runtime/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Plotwell
{
   namespace
   {
      [[noreturn]] void refuse(std::string const &name, int code)
      {
         throw EFOpenError("Cannot open file \"" + name + "\". " + std::strerror(code), code);
      }
   }

   TFileStream::TFileStream(std::string const &name_): name(name_)
   {
      // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
      fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
      if(fd < 0)
         refuse(name, errno);
      struct stat info{};
      if(::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
      {
         // A directory can be opened read-only, so it is told apart here. The descriptor is closed
         // by hand, as a destructor does not run when its constructor throws.
         int const code = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
         ::close(fd);
         fd = -1;
         refuse(name, code);
      }
   }

   TFileStream::~TFileStream()
   {
      if(fd >= 0)
         ::close(fd);
   }

   std::uint64_t TFileStream::Size() const noexcept
   {
      struct stat info{};
      if(::fstat(fd, &info) != 0 || info.st_size < 0)
         return 0;
      return static_cast<std::uint64_t>(info.st_size);
   }

   std::size_t TFileStream::ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const noexcept
   {
      int ignored = 0;
      return ReadAt(offset, buffer, count, ignored);
   }

   std::size_t TFileStream::ReadAt(std::uint64_t offset, void *buffer, std::size_t count, int &error) const noexcept
   {
      error = 0;
      std::size_t done = 0;
      auto *out = static_cast<char *>(buffer);
      while(done < count)
      {
         // off_t is signed, so an offset past INT64_MAX could not be passed on; the read ends
         // there with error left 0.
         if(offset + done > static_cast<std::uint64_t>(INT64_MAX))
            break;
         ssize_t const got = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
         if(got < 0 && errno == EINTR)
            continue;
         if(got < 0)
            error = errno;
         if(got <= 0)
            break;
         // pread may give less than asked: if 100 bytes bring 60, the next round asks for 40 at
         // offset + 60.
         done += static_cast<std::size_t>(got);
      }
      bytes_read.fetch_add(done, std::memory_order_relaxed);
      return done;
   }

   std::size_t ReadBlock(TFileStream const &stream, std::uint64_t offset, std::vector<std::uint8_t> &block,
      std::size_t most)
   {
      std::uint64_t const size = stream.Size();
      // With size 1000, offset 900 and most 4096, want is 100. The comparison comes first because
      // size - offset would wrap beyond the end.
      std::size_t const want = offset < size ? static_cast<std::size_t>(std::min<std::uint64_t>(most, size - offset)) : 0;
      if(want == 0)
         return 0;
      // The block never shrinks, so a reused one may hold old bytes past the returned count.
      if(block.size() < want)
         block.resize(want);
      return stream.ReadAt(offset, block.data(), want);
   }

   bool FileExists(std::string const &name) noexcept
   {
      struct stat info{};
      if(::stat(name.c_str(), &info) != 0)
         return errno != ENOENT && errno != ENOTDIR;
      return true;
   }
}
