#ifndef PLOTWELL_RUNTIME_TCONTROLLER_H
#define PLOTWELL_RUNTIME_TCONTROLLER_H

#include "plotwell/runtime/TInterfacedObject.h"
#include "plotwell/runtime/TObserverList.h"
#include "plotwell/runtime/iObserver.h"
#include "plotwell/runtime/iSubject.h"

namespace Plotwell
{
   // A subject that is an observer too: what it hears (within its own set)
   // it relays, sender unchanged, to its own observers. Each observer is
   // subscribed once; subscription changes are traced to the channel
   // "Observer". Counted: the last release frees it. The subject base is
   // virtual, so an interface that is a subject too shares this one.
   class TController: public TInterfacedObject, public iObserver, public virtual iSubject
   {
   public:
      TController() = default;
      ~TController() override;

      void Subscribe(iObserver *Observer) override;
      void UnSubscribe(iObserver *Observer) override;
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;

      void NotifySubscribers(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) final;
      TMessageSet GetSubscribedMessages() final;
      void SetSubscribedMessages(TMessageSet const &messages);

      std::size_t ObserverCount() const { return FObservers.Count(); }

   private:
      TObserverList FObservers;
      TMessageSet FSubscribedMessages;
   };
}

#endif
