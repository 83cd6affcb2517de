#ifndef PLOTWELL_RUNTIME_IINTERFACE_H
#define PLOTWELL_RUNTIME_IINTERFACE_H

#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <utility>

namespace Plotwell
{
   using HRESULT = std::int32_t;
   constexpr HRESULT S_OK = 0;
   constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

   // Base of every interface the viewer's objects expose. Interfaces derive
   // from it virtually, so an object implementing several has one count.
   // Whether a release can free the object is the implementing class's
   // business (TStaticInterfacedObject never frees, TInterfacedObject does).
   class IInterface
   {
   public:
      virtual std::int32_t _AddRef() = 0;
      virtual std::int32_t _Release() = 0;

   protected:
      ~IInterface() = default;
   };

   // An interface reference that adds one reference while it holds the
   // interface and releases it when it lets go.
   template <class I>
   class IntfPtr
   {
   public:
      IntfPtr() noexcept = default;
      IntfPtr(I *interface_) noexcept: ptr(interface_) { if(ptr) ptr->_AddRef(); }
      IntfPtr(IntfPtr const &other) noexcept: IntfPtr(other.ptr) {}
      IntfPtr(IntfPtr &&other) noexcept: ptr(std::exchange(other.ptr, nullptr)) {}
      template <class J>
      IntfPtr(IntfPtr<J> const &other) noexcept: IntfPtr(other.get()) {}
      ~IntfPtr() { reset(); }

      IntfPtr &operator=(IntfPtr other) noexcept
      {
         std::swap(ptr, other.ptr);
         return *this;
      }

      void reset() noexcept
      {
         if(I *old = std::exchange(ptr, nullptr))
            old->_Release();
      }

      I *get() const noexcept { return ptr; }
      I *operator->() const noexcept { return ptr; }
      I &operator*() const noexcept { return *ptr; }
      explicit operator bool() const noexcept { return ptr != nullptr; }
      friend bool operator==(IntfPtr const &a, IntfPtr const &b) noexcept { return a.ptr == b.ptr; }

   private:
      I *ptr = nullptr;
   };

   // The object behind an interface reference; none for none.
   inline TObject *GetImplementingObject(IInterface *intf) noexcept
   {
      return intf != nullptr ? dynamic_cast<TObject *>(intf) : nullptr;
   }

   // The interface I of whatever implements from: S_OK with a new reference
   // in out, or E_NOINTERFACE and none.
   template <class I, class From>
   HRESULT QueryInterface(From *from, I *&out) noexcept
   {
      out = from != nullptr ? dynamic_cast<I *>(from) : nullptr;
      if(out == nullptr)
         return E_NOINTERFACE;
      out->_AddRef();
      return S_OK;
   }
}

#endif
