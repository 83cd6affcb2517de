#ifndef PLOTWELL_RUNTIME_TASYNCHRONOUSDELETER_H
#define PLOTWELL_RUNTIME_TASYNCHRONOUSDELETER_H

#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iQelReceiver.h"

namespace Plotwell
{
   // A receiver that frees what it gets, so an object can be freed later
   // on the GUI thread: a counted message gives up its reference, anything
   // else is deleted.
   class TAsynchronousDeleter: public TStaticInterfacedObject, public iQelReceiver
   {
   public:
      void receive(TObject *obj) override;
   };
}

#endif
