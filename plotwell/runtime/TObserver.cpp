/*
 * Stores one message set that setter and getter share, so a new set counts from the next query.
 */
#include "plotwell/runtime/TObserver.h"

namespace Plotwell
{
   void TObserver::ObserverNotify(TObject *, std::uint32_t, TObserverTag)
   {
   }

   TMessageSet TObserver::GetSubscribedMessages()
   {
      return FSubscribedMessages;
   }

   void TObserver::SetSubscribedMessages(TMessageSet const &messages)
   {
      FSubscribedMessages = messages;
   }
}
