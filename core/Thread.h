#ifndef CORE_THREAD_H
#define CORE_THREAD_H

#include "core/Win32Thread.h"

namespace Qel
{
   // The library's thread class; the worker classes derive from it and supply execute.
   class Thread: public Win32::Win32Thread
   {
   public:
      Thread() = default;
      ~Thread() override = default;
   };
}

#endif
