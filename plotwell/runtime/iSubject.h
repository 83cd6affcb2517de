#ifndef PLOTWELL_RUNTIME_ISUBJECT_H
#define PLOTWELL_RUNTIME_ISUBJECT_H

#include "plotwell/runtime/iObserver.h"

namespace Plotwell
{
   // Something observers subscribe to. The three operations belong to the
   // GUI thread (the thread that made the subject).
   class iSubject: public virtual IInterface
   {
   public:
      virtual void Subscribe(iObserver *Observer) = 0;
      virtual void UnSubscribe(iObserver *Observer) = 0;
      virtual void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) = 0;

   protected:
      ~iSubject() = default;
   };
}

#endif
