#ifndef PLOTWELL_RUNTIME_TSUBJECT_H
#define PLOTWELL_RUNTIME_TSUBJECT_H

#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/TStaticInterfacedObject.h"
#include "plotwell/runtime/iSubject.h"

namespace Plotwell
{
   // A plain subject: observers in the order they subscribed, the same one
   // as often as it subscribes; the last subscribed hears a notification
   // first. Freed by its owner, never by a release.
   class TSubject: public TStaticInterfacedObject, public iSubject
   {
   public:
      void Subscribe(iObserver *Observer) override;

      // Removes the earliest occurrence; an observer not in the list is ignored.
      void UnSubscribe(iObserver *Observer) override;

      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      std::size_t ObserverCount() const { return FObservers.Count(); }

   private:
      TObserverList FObservers;
   };
}

#endif
