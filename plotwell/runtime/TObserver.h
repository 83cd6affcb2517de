#ifndef PLOTWELL_RUNTIME_TOBSERVER_H
#define PLOTWELL_RUNTIME_TOBSERVER_H

#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iObserver.h"

namespace Plotwell
{
   // A ready-made observer whose set is given from outside; it hears
   // nothing until then, and what it hears it ignores.
   class TObserver: public TStaticInterfacedObject, public iObserver
   {
   public:
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;
      void SetSubscribedMessages(TMessageSet const &messages);

   protected:
      TMessageSet FSubscribedMessages;
   };
}

#endif
