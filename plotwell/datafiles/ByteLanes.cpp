/*
 * Decides whether AVX2 scans may run, from a processor check made once and a switch that can
 * change later.
 */
#include "plotwell/datafiles/ByteLanes.h"

#include <atomic>

namespace Plotwell::ByteLanes
{
#if defined(__x86_64__)
   namespace
   {
      std::atomic<bool> allowed{true};
   }

   bool HaveAvx2() noexcept
   {
      static bool const have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi")
         && __builtin_cpu_supports("popcnt");
      // Read on every call, so AllowAvx2 takes effect afterwards too.
      return have && allowed.load(std::memory_order_relaxed);
   }

   void AllowAvx2(bool allow) noexcept
   {
      allowed.store(allow, std::memory_order_relaxed);
   }
#endif
}
