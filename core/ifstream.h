#ifndef CORE_IFSTREAM_H
#define CORE_IFSTREAM_H

#include "core/StrUni.h"

#include <fstream>

namespace Qel
{
   // An input file stream that takes the library's names. Failure to open sets
   // the failbit; nothing is thrown. Other processes may read and write the file
   // meanwhile (POSIX files are never locked against sharing).
   class ifstream: public std::ifstream
   {
   public:
      ifstream() = default;
      // The name is UTF-8.
      explicit ifstream(char const *name, std::ios_base::openmode mode = std::ios_base::in);
      void open(StrUni const &name, std::ios_base::openmode mode = std::ios_base::in);
   };
}

#endif
