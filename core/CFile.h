#ifndef CORE_CFILE_H
#define CORE_CFILE_H

#include "core/StrUni.h"

#include <cstddef>
#include <cstdio>

namespace Qel
{
   // Opens a C file by the library's name and an fopen mode; null on failure.
   FILE *open_file(StrUni const &name, StrUni const &mode);

   // Transfer all count elements or throw Win32::OsException ("File read error",
   // "File write error"); a zero size or count does nothing.
   void read_block(void *buffer, std::size_t element_size, std::size_t count, FILE *file);
   void write_block(void const *buffer, std::size_t element_size, std::size_t count, FILE *file);
}

#endif
