#ifndef PLOTWELL_RUNTIME_TSTATICINTERFACEDOBJECT_H
#define PLOTWELL_RUNTIME_TSTATICINTERFACEDOBJECT_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>

namespace Plotwell
{
   // Base of objects that expose interfaces but are freed by their owner:
   // references are counted for diagnosis only, and a release never frees,
   // whatever the count. The count is a plain number, touched on one thread.
   class TStaticInterfacedObject: public TObject, public virtual IInterface
   {
   public:
      std::int32_t _AddRef() override;
      std::int32_t _Release() override;

      template <class I>
      HRESULT QueryInterface(I *&out) noexcept { return Plotwell::QueryInterface(this, out); }

      std::int32_t RefCount() const noexcept { return FRefCount; }

   protected:
      std::int32_t FRefCount = 0;
   };
}

#endif
