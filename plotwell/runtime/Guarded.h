#ifndef PLOTWELL_RUNTIME_GUARDED_H
#define PLOTWELL_RUNTIME_GUARDED_H

#include "plotwell/runtime/PlainMessage.h"

#include <exception>

namespace Plotwell
{
   // The windows' commands end here: what goes wrong is told, never thrown
   // into the toolkit.
   template <class Work>
   void Guarded(Work &&work)
   {
      try
      {
         work();
      }
      catch(std::exception const &error)
      {
         ShowPlainMessage(error.what());
      }
   }
}

#endif
