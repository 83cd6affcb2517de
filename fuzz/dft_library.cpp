// Opens arbitrary bytes with our data-file library, formats the header,
// reads and formats every record, and seeks at positions taken from the
// input; nothing may fail but the library's own refusals.
#include "plotwell/datafiles/DftLibrary.h"

#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

using namespace Plotwell::Dft;

// Puts the input in an anonymous memory file and opens it through its path under /proc/self/fd,
// since the library takes a path. The descriptor has to stay open until then, or the path would
// lead nowhere. A short write skips the whole check.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   int const fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
   if(fd < 0)
      return 0;
   if(::write(fd, data, size) == static_cast<ssize_t>(size))
   {
      std::string const path = "/proc/self/fd/" + std::to_string(fd);
      THandle handle = nullptr;
      if(dft_open_file(handle, path.c_str()) == dftOpenSuccess)
      {
         char const *buffer = nullptr;
         std::uint32_t length = 0;
         dft_format_data_file_header(handle, dftOutputTOB1, 2);
         dft_format_data_file_header(handle, dftOutputTOB1, 3);
         dft_get_format_buffer(handle, buffer, length);
         std::int32_t a = 0, b = 0;
         std::int64_t time = 0;
         std::uint32_t number = 0;
         // The cap bounds the time spent on one input, whatever number of records it yields.
         for(int i = 0; i < 100000 && dft_read_next_record(handle, a, b, time, number) == dftReadSuccess; ++i)
         {
            dft_format_record(handle, dftOutputTOB1, 2);
            dft_get_format_buffer(handle, buffer, length);
         }
         for(std::size_t i = 0; i + 4 <= size && i < 64; i += 4)
         {
            // Three bytes, lowest first, make a position below 16777216: 0x10, 0x02, 0x00 give
            // 528. The fourth byte of each group is unused, and at most 16 seeks are made.
            std::int64_t const at = data[i] | data[i + 1] << 8 | data[i + 2] << 16;
            std::int64_t moved = 0;
            if(dft_seek_data_ex(handle, &at, moved))
               dft_read_next_record(handle, a, b, time, number);
         }
         dft_close_file(handle);
      }
   }
   ::close(fd);
   return 0;
}
