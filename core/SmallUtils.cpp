/*
 * Small helpers over the system clocks, the process's memory limits and raw bytes, with no state
 * kept between calls. The free address space is worked out from two readings, the limit and the
 * size now mapped, and a reading that fails is replaced by a default instead of being reported.
 */
#include "core/SmallUtils.h"

#include "platform/Clock.h"

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ctime>
#include <unistd.h>

namespace
{
   // Virtual size of this process from /proc/self/statm (its first field, in
   // pages); 0 when it cannot be read.
   std::uint64_t virtual_size()
   {
      std::FILE *f = std::fopen("/proc/self/statm", "r");
      if(f == nullptr)
         return 0;
      unsigned long long pages = 0;
      if(std::fscanf(f, "%llu", &pages) != 1)
         pages = 0;
      std::fclose(f);
      long const page_size = sysconf(_SC_PAGESIZE);
      // A count of 1000 pages of 4096 bytes gives 4096000.
      return pages * static_cast<std::uint64_t>(page_size > 0 ? page_size : 4096);
   }
}

namespace Qel
{
   std::uint32_t counter_diff(std::uint32_t start)
   {
      // Unsigned subtraction wraps with the counter: from 0xFFFFFFF0 to 0x10 gives 32.
      return counter_diff(start, platform::tick_count());
   }

   std::uint32_t msec_since_midnight()
   {
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::tm parts{};
      time_t const secs = now.tv_sec;
      localtime_r(&secs, &parts);
      // 01:02:03.004 gives 3723 * 1000 + 4 = 3723004. This is wall-clock time, so it jumps when
      // the clock is set.
      return static_cast<std::uint32_t>((parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec) * 1000)
         + static_cast<std::uint32_t>(now.tv_nsec / 1000000);
   }

   std::uint64_t get_available_memory()
   {
      // 47 bits: the user address range of the usual 64-bit layouts.
      std::uint64_t limit = std::uint64_t(1) << 47;
      rlimit lim{};
      if(getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
         limit = std::min<std::uint64_t>(limit, lim.rlim_cur);
      std::uint64_t const used = virtual_size();
      // An unreadable size counts as 0 and leaves the whole limit; a size at or above the limit
      // gives 0 instead of wrapping to a huge number.
      return used < limit ? limit - used : 0;
   }

   std::uint32_t find_bytes(void const *buffer, std::uint32_t buffer_len, void const *pattern, std::uint32_t pattern_len)
   {
      if(buffer_len == 0 || pattern_len == 0 || pattern_len >= buffer_len)
         return buffer_len;
      auto const *b = static_cast<unsigned char const *>(buffer);
      // With 5 bytes and a pattern of 2 the last offset tried is 3, so memcmp stays inside the
      // buffer.
      for(std::uint32_t offset = 0; offset + pattern_len <= buffer_len; ++offset)
      {
         if(std::memcmp(b + offset, pattern, pattern_len) == 0)
            return offset;
      }
      return buffer_len;
   }

   std::uint32_t reverse_byte_order(void *bytes, std::uint32_t length)
   {
      auto *p = static_cast<unsigned char *>(bytes);
      // An odd length leaves the middle byte in place: 5 bytes take 2 swaps.
      std::reverse(p, p + length);
      return length / 2;
   }

   char const *data_file_type_name(std::uint32_t code)
   {
      // The code is the index, so the order of the names must not change.
      static char const *const names[] = {
         "unknown", "TOACI1", "TOA5", "TOB1", "TOB2", "TOB3", "QELXML", "CSV", "PRINTABLE", "BINARY"};
      return code < std::size(names) ? names[code] : names[0];
   }
}
