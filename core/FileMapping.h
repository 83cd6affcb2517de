#ifndef CORE_FILEMAPPING_H
#define CORE_FILEMAPPING_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Qel::Win32
{
   // A file mapped read-only into memory, view by view. One thread uses an
   // object at a time.
   class FileMapping
   {
   public:
      // The name is passed to the system as it is. Throws OsException "file
      // open failed" when the file cannot be opened and "faile mapping failed"
      // when it cannot be mapped (an empty file cannot).
      explicit FileMapping(char const *file_name);
      FileMapping(FileMapping const &) = delete;
      FileMapping &operator=(FileMapping const &) = delete;
      ~FileMapping();

      std::uint64_t get_size() const;

      // Maps count bytes from the offset (count 0: to the end of the file). The
      // offset must be a multiple of the page size. Throws OsException
      // "open_view failure".
      void const *open_view(std::uint32_t offset_low, std::uint32_t offset_high, std::size_t count);

      // An address this object did not return is ignored.
      void close_view(void const *address);

   private:
      struct View
      {
         void *address;
         std::size_t length;
      };

      int file;
      std::uint64_t size;
      std::vector<View> views;
   };
}

#endif
