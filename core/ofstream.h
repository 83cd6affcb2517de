#ifndef CORE_OFSTREAM_H
#define CORE_OFSTREAM_H

#include "core/StrUni.h"

#include <fstream>

namespace Qel
{
   // An output file stream that takes the library's names; failure to open sets
   // the failbit.
   class ofstream: public std::ofstream
   {
   public:
      ofstream() = default;
      explicit ofstream(StrUni const &name, std::ios_base::openmode mode = std::ios_base::out);
      // The name is UTF-8.
      explicit ofstream(char const *name, std::ios_base::openmode mode = std::ios_base::out);
      void open(StrUni const &name, std::ios_base::openmode mode = std::ios_base::out);
   };
}

#endif
