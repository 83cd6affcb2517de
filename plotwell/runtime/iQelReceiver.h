#ifndef PLOTWELL_RUNTIME_IQELRECEIVER_H
#define PLOTWELL_RUNTIME_IQELRECEIVER_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"

#include <stdexcept>

namespace Plotwell
{
   // Whatever can be the destination of the message routers. The object
   // handed to receive belongs to the receiver from then on.
   class iQelReceiver: public virtual IInterface
   {
   public:
      virtual void receive(TObject *obj) = 0;

   protected:
      ~iQelReceiver() = default;
   };

   // A router was asked to deliver to, or flush, an object that is no receiver.
   class EQelNotAReceiver: public std::invalid_argument
   {
   public:
      using std::invalid_argument::invalid_argument;
   };

   // The receiver an object implements; none when it implements none.
   inline iQelReceiver *AsReceiver(TObject *object) noexcept
   {
      return dynamic_cast<iQelReceiver *>(object);
   }
}

#endif
