#ifndef PLOTWELL_RUNTIME_TQELINTERFACEDOBJECT_H
#define PLOTWELL_RUNTIME_TQELINTERFACEDOBJECT_H

#include "plotwell/runtime/IInterface.h"
#include "plotwell/runtime/TObject.h"

#include <atomic>
#include <cstdint>

namespace Plotwell
{
   // What QueryInterface of a TqelInterfacedObject answers when the object
   // does not implement the interface asked for.
   constexpr HRESULT E_QEL_NOINTERFACE = static_cast<HRESULT>(0x80004004u);

   // Base of the message receivers: objects exposed through interfaces whose
   // owner frees them explicitly. The count starts at 1 (the owner's) and
   // changes atomically on any thread; no release ever frees the object.
   class TqelInterfacedObject: public TObject, public virtual IInterface
   {
   public:
      std::int32_t _AddRef() override;
      std::int32_t _Release() override;

      // The owner's own reference, given back before the object goes.
      void BeforeDestruction() { _Release(); }

      // A checked cast: S_OK and a new reference in out, or
      // E_QEL_NOINTERFACE and none.
      template <class I>
      HRESULT QueryInterface(I *&out) noexcept
      {
         return Plotwell::QueryInterface(this, out) == S_OK ? S_OK : E_QEL_NOINTERFACE;
      }

      std::int32_t refCount() const noexcept { return FRefCount.load(); }

   private:
      std::atomic<std::int32_t> FRefCount{1};
   };
}

#endif
