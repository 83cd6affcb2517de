#ifndef TESTSUPPORT_BUILDSCALE_H
#define TESTSUPPORT_BUILDSCALE_H

#include <cstdint>

namespace testsupport
{
   // The line count of the tests' longest generated files. Under the
   // sanitizers every byte read costs many times more, so there these files
   // are a tenth as long (QEL_SANITIZED_BUILD comes from the build type):
   // still thousands of index blocks, many runs and publish steps, so the
   // tests check the same things, only on less data.
#ifdef QEL_SANITIZED_BUILD
   inline constexpr std::uint32_t long_file_lines = 200000;
#else
   inline constexpr std::uint32_t long_file_lines = 2000000;
#endif

   // The size of the tests' gibibyte files, a sixteenth of it there. (Only
   // gcc defines __SANITIZE_ADDRESS__, so a clang build wrote the whole size.)
#ifdef QEL_SANITIZED_BUILD
   inline constexpr std::uint64_t big_file_bytes = 64ull << 20;
#else
   inline constexpr std::uint64_t big_file_bytes = 1ull << 30;
#endif
}

#endif
