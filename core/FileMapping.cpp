/*
 * Maps parts of a regular file into memory for reading. The constructor opens the file and fixes
 * the size that open_view checks its range against; open_view records each mapping in views, and
 * close_view or the destructor unmaps it. Pointers handed out therefore die with the object.
 */
#include "core/FileMapping.h"

#include "core/OsException.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Qel::Win32
{
   FileMapping::FileMapping(char const *file_name):
      file(-1),
      size(0)
   {
      file = open(file_name, O_RDONLY | O_CLOEXEC);
      if(file < 0)
         throw OsException(std::uint32_t(errno), "file open failed");
      struct stat info{};
      int const stat_result = fstat(file, &info);
      // Saved because the close below may change errno.
      int const error = errno;
      if(stat_result != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
      {
         // The destructor does not run when the constructor throws, so the descriptor is closed
         // here.
         close(file);
         throw OsException(stat_result != 0 ? std::uint32_t(error) : 0u, "faile mapping failed");
      }
      size = std::uint64_t(info.st_size);
   }

   FileMapping::~FileMapping()
   {
      for(View const &view: views)
         munmap(view.address, view.length);
      if(file >= 0)
         close(file);
   }

   std::uint64_t FileMapping::get_size() const
   {
      return size;
   }

   void const *FileMapping::open_view(std::uint32_t offset_low, std::uint32_t offset_high, std::size_t count)
   {
      std::uint64_t const offset = (std::uint64_t(offset_high) << 32) | offset_low;
      // A view past the end would fault when read, so it is refused as the
      // original platform refuses a view larger than the mapping.
      if(offset >= size || count > size - offset)
         throw OsException(std::uint32_t(EINVAL), "open_view failure");
      // With size 10000 and offset 4096, a count of 0 maps the remaining 5904 bytes. mmap needs
      // the offset to be a multiple of the page size.
      std::size_t const length = count == 0 ? std::size_t(size - offset) : count;
      void *address = mmap(nullptr, length, PROT_READ, MAP_SHARED, file, off_t(offset));
      if(address == MAP_FAILED)
         throw OsException(std::uint32_t(errno), "open_view failure");
      try
      {
         views.push_back(View{address, length});
      }
      catch(...)
      {
         // Without a record in views nothing could unmap it later.
         munmap(address, length);
         throw;
      }
      return address;
   }

   void FileMapping::close_view(void const *address)
   {
      // An address not found in views is ignored.
      for(auto it = views.begin(); it != views.end(); ++it)
      {
         if(it->address == address)
         {
            munmap(it->address, it->length);
            views.erase(it);
            return;
         }
      }
   }
}
