/*
 * Hands obj to dest's receive before SendTo returns, so whatever receive throws reaches the caller
 * of SendTo.
 */
#include "plotwell/runtime/TqelsynchronousMessageRouter.h"

#include "plotwell/runtime/iQelReceiver.h"

namespace Plotwell
{
   void TqelsynchronousMessageRouter::SendTo(TObject *dest, TObject *obj)
   {
      iQelReceiver *const receiver = AsReceiver(dest);
      if(receiver == nullptr)
         throw EQelNotAReceiver("destination is not a receiver");
      receiver->receive(obj);
   }
}
