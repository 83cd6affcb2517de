/*
 * Keeps a list of observers and passes each notification to it with sender, message and tag
 * unchanged, whether it arrives through ObserverNotify or NotifySubscribers. The subscribed
 * message set is only stored and handed back here; neither relay tests it.
 */
#include "plotwell/runtime/TController.h"

#include "plotwell/runtime/Trace.h"

namespace Plotwell
{
   TController::~TController() = default;

   void TController::Subscribe(iObserver *Observer)
   {
      // Keeping one entry per observer is what lets UnSubscribe drop it completely with a single
      // RemoveFirst. A null observer is not rejected, only left untraced.
      if(FObservers.Count() > 0 && FObservers.Contains(Observer))
         return;
      FObservers.Append(Observer);
      if(Observer != nullptr && TraceListening("Observer"))
         CustomTrace("Observer", "Controller.Subscribe: " + ClassNameOf(Observer->ClassType()));
   }

   void TController::UnSubscribe(iObserver *Observer)
   {
      if(Observer != nullptr && TraceListening("Observer"))
         CustomTrace("Observer", "Controller.UnSubscribe: " + ClassNameOf(Observer->ClassType()));
      FObservers.RemoveFirst(Observer);
   }

   void TController::ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      FObservers.Notify(Sender, ObsMessage, tag);
   }

   void TController::NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag)
   {
      FObservers.Notify(Sender, ObsMessage, tag);
   }

   TMessageSet TController::GetSubscribedMessages()
   {
      return FSubscribedMessages;
   }

   void TController::SetSubscribedMessages(TMessageSet const &messages)
   {
      FSubscribedMessages = messages;
   }
}
