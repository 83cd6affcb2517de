#ifndef PLOTWELL_RUNTIME_TQELSYNCHRONOUSMESSAGEROUTER_H
#define PLOTWELL_RUNTIME_TQELSYNCHRONOUSMESSAGEROUTER_H

#include "plotwell/runtime/TObject.h"

namespace Plotwell
{
   // The asynchronous router's twin that delivers at once, on the calling thread.
   class TqelsynchronousMessageRouter: public TObject
   {
   public:
      // Raises EQelNotAReceiver ("destination is not a receiver") when dest
      // is no receiver; then nothing is delivered.
      void SendTo(TObject *dest, TObject *obj);
   };
}

#endif
