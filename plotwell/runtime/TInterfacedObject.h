#ifndef PLOTWELL_RUNTIME_TINTERFACEDOBJECT_H
#define PLOTWELL_RUNTIME_TINTERFACEDOBJECT_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"

#include <atomic>
#include <cstdint>

namespace Plotwell
{
   // Base of objects whose last interface reference frees them. The count
   // starts at 0 and may change on any thread; make such objects with new
   // and hand them at once to an IntfPtr.
   class TInterfacedObject: public TObject, public virtual IInterface
   {
   public:
      std::int32_t _AddRef() override;
      std::int32_t _Release() override;

      template <class I>
      HRESULT QueryInterface(I *&out) noexcept { return Plotwell::QueryInterface(this, out); }

      std::int32_t RefCount() const noexcept { return FRefCount.load(); }

   private:
      std::atomic<std::int32_t> FRefCount{0};
   };
}

#endif
