/*
 * Passes each subject call straight to the observer list, which alone settles order, repeats and
 * removal of unknown observers.
 */
#include "plotwell/runtime/TSubject.h"

namespace Plotwell
{
   void TSubject::Subscribe(iObserver *Observer)
   {
      FObservers.Append(Observer);
   }

   void TSubject::UnSubscribe(iObserver *Observer)
   {
      FObservers.RemoveFirst(Observer);
   }

   void TSubject::NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      FObservers.Notify(Sender, ObsMessage, tag);
   }
}
