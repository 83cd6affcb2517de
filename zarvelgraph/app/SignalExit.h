#ifndef ZARVELGRAPH_APP_SIGNALEXIT_H
#define ZARVELGRAPH_APP_SIGNALEXIT_H

#include "platform/wx/SignalExit.h"

namespace ZarvelGraph
{
   // The programs' shared ending on a logout or a kill, under the name the
   // application knows.
   class SignalExit: public platform::SignalExit
   {
   public:
      using platform::SignalExit::SignalExit;
   };
}

#endif
