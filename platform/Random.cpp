#include "platform/Random.h"

#include <cerrno>
#include <cstdint>
#include <sys/random.h>
#include <system_error>

namespace platform
{
   void fill_random(void *bytes, std::size_t count)
   {
      auto *out = static_cast<std::uint8_t *>(bytes);
      while(count > 0)
      {
         // a large request may be cut short, or broken off by a signal
         ssize_t const got = getrandom(out, count, 0);
         if(got < 0)
         {
            if(errno == EINTR)
               continue;
            throw std::system_error(errno, std::generic_category(), "getrandom");
         }
         out += got;
         count -= static_cast<std::size_t>(got);
      }
   }
}
