// Detects the type of arbitrary bytes held as a file; it must answer, never fail.
#include "plotwell/datafiles/FileTypeDetection.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   int const fd = ::memfd_create("file-type", MFD_CLOEXEC);
   if(fd < 0)
      return 0;
   if(::write(fd, data, size) == static_cast<ssize_t>(size))
   {
      Plotwell::TViewFileType const type = Plotwell::GetFileType("/proc/self/fd/" + std::to_string(fd));
      if(type > Plotwell::ftPRA)
         std::abort();
   }
   ::close(fd);
   return 0;
}
