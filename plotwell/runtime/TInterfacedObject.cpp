/*
 * Counts references atomically; the release that brings the count to 0 deletes the object on its
 * own thread.
 */
#include "plotwell/runtime/TInterfacedObject.h"

namespace Plotwell
{
   std::int32_t TInterfacedObject::_AddRef()
   {
      return FRefCount.fetch_add(1) + 1;
   }

   std::int32_t TInterfacedObject::_Release()
   {
      std::int32_t const count = FRefCount.fetch_sub(1) - 1;
      if(count == 0)
         delete this;
      return count;
   }
}
