/*
 * Both calls return the new count; fetch_add and fetch_sub yield the old.
 */
#include "plotwell/runtime/TqelInterfacedObject.h"

namespace Plotwell
{
   std::int32_t TqelInterfacedObject::_AddRef()
   {
      return FRefCount.fetch_add(1) + 1;
   }

   std::int32_t TqelInterfacedObject::_Release()
   {
      return FRefCount.fetch_sub(1) - 1;
   }
}
