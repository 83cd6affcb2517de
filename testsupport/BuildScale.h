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
}

#endif
