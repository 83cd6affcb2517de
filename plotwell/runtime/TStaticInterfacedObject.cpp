/*
 * Adjusts a plain reference count and returns the updated value; zero triggers nothing.
 */
#include "plotwell/runtime/TStaticInterfacedObject.h"

namespace Plotwell
{
   std::int32_t TStaticInterfacedObject::_AddRef()
   {
      return ++FRefCount;
   }

   std::int32_t TStaticInterfacedObject::_Release()
   {
      return --FRefCount;
   }
}
