#ifndef PLATFORM_RANDOM_H
#define PLATFORM_RANDOM_H

#include <cstddef>

namespace platform
{
   // Fills the bytes from the system's random source (getrandom), waiting
   // for it to be seeded. Throws std::system_error when it cannot.
   void fill_random(void *bytes, std::size_t count);
}

#endif
