/*
 * Frees a received object: messages by release(), others by delete, which ignores null.
 */
#include "plotwell/runtime/TAsynchronousDeleter.h"

#include "plotwell/runtime/TQelAsyncMsg.h"

namespace Plotwell
{
   void TAsynchronousDeleter::receive(TObject *obj)
   {
      if(auto *const msg = dynamic_cast<TQelAsyncMsg *>(obj))
         msg->release();
      else
         delete obj;
   }
}
