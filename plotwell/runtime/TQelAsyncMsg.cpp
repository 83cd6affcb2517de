/*
 * Counts references down atomically; the caller that reaches zero deletes the object.
 */
#include "plotwell/runtime/TQelAsyncMsg.h"

namespace Plotwell
{
   void TQelAsyncMsg::release() noexcept
   {
      if(refCnt.fetch_sub(1) - 1 <= 0)
         delete this;
   }
}
