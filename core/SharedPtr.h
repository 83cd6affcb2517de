#ifndef CORE_SHAREDPTR_H
#define CORE_SHAREDPTR_H

#include "core/Win32CriticalSection.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace Qel
{
   // Thrown by a converting SharedPtr copy whose object is of another class.
   class BadCast: public std::bad_cast
   {
   public:
      char const *what() const noexcept override
      { return "bad cast"; }
   };

   namespace SharedPtrHelpers
   {
      // "attempt to reference null pointer of type " and the printable type
      // name (kind and qualified name), cut to 255 characters.
      std::uint32_t format_null_text(
         char *buffer, std::uint32_t buffer_size, std::type_info const &type, char const *kind);

      template <class T>
      constexpr char const *type_kind()
      {
         if constexpr(std::is_union_v<T>)
            return "union ";
         else if constexpr(std::is_class_v<T>)
            return "class ";
         else if constexpr(std::is_enum_v<T>)
            return "enum ";
         else
            return "";
      }
   }

   // Thrown on use of a null SharedPtr<T>.
   template <class T>
   class SharedPtrException: public std::exception
   {
   public:
      SharedPtrException()
      {
         text_len = SharedPtrHelpers::format_null_text(
            text, sizeof(text), typeid(T), SharedPtrHelpers::type_kind<T>());
      }
      SharedPtrException(SharedPtrException const &other):
         std::exception(other),
         text_len(other.text_len)
      { std::memcpy(text, other.text, sizeof(text)); }

      char const *what() const noexcept override
      { return text; }

   private:
      char text[256];
      std::uint32_t text_len;
   };

   // A reference-counted owner. The count sits under a lock of its own, so
   // copies may be taken and dropped on any thread; a single SharedPtr object
   // is not guarded (two threads must not assign, bind or destroy the same one
   // at once). The object's destructor runs under the count's lock and must
   // not take or drop a reference of the same group.
   template <class T>
   class SharedPtr
   {
   public:
      SharedPtr():
         SharedPtr(static_cast<T *>(nullptr))
      { }

      // Takes ownership; a null pointer gets its own count and lock too.
      // Explicit, so that handing a raw pointer that already has an owner to
      // something taking a SharedPtr cannot make a second owner by accident.
      explicit SharedPtr(T *rep_):
         rep(rep_)
      { new_group(rep_, count, lock); }

      SharedPtr(SharedPtr const &other)
      { share(other.rep, other.count, other.lock); }

      // From a SharedPtr of a related class. When the object is not a T the
      // reference is dropped again and BadCast (a std::bad_cast) is thrown.
      template <class U>
      SharedPtr(SharedPtr<U> const &other)
      {
         T *converted;
         if constexpr(std::is_convertible_v<U *, T *>)
            converted = other.rep;
         else
            converted = dynamic_cast<T *>(other.rep);
         share(converted, other.count, other.lock);
         if(converted == nullptr && other.rep != nullptr)
         {
            release();
            throw BadCast();
         }
      }

      ~SharedPtr()
      { release(); }

      SharedPtr &operator=(SharedPtr const &other)
      {
         if(rep != other.rep)
         {
            // Take the new reference before dropping the old one: other may
            // live inside the object this reference keeps alive.
            SharedPtr taken(other);
            release();
            rep = taken.rep;
            count = taken.count;
            lock = taken.lock;
            taken.rep = nullptr;
            taken.count = nullptr;
            taken.lock = nullptr;
         }
         return *this;
      }

      template <class U>
      SharedPtr &operator=(SharedPtr<U> const &other)
      {
         SharedPtr converted(other);
         return *this = converted;
      }

      // Replaces the held object; the other references of a shared object
      // keep it (and its count), this one gets a count of its own.
      void bind(T *new_rep)
      {
         if(new_rep == rep)
            return;
         std::int32_t *new_count;
         Win32::Win32CriticalSection *new_lock;
         new_group(new_rep, new_count, new_lock);
         lock->lock();
         if(*count > 0)
            --*count;
         if(*count > 0)
         {
            lock->unlock();
            count = new_count;
            lock = new_lock;
         }
         else
         {
            delete rep;
            lock->unlock();
            *count = 1;
            delete new_count;
            delete new_lock;
         }
         rep = new_rep;
      }

      // Throw SharedPtrException<T> for a null pointer.
      T *operator->() const
      {
         if(rep == nullptr)
            throw SharedPtrException<T>();
         return rep;
      }
      T &operator*() const
      {
         if(rep == nullptr)
            throw SharedPtrException<T>();
         return *rep;
      }

      // The stored pointer, null allowed.
      T *get_rep() const
      { return rep; }

      // How many references share the object (for tests and diagnostics).
      std::int32_t get_reference_count() const
      {
         std::lock_guard<Win32::Win32CriticalSection> guard(*lock);
         return *count;
      }

   private:
      template <class U>
      friend class SharedPtr;

      // A count of 1 and a lock for a new group; the object is deleted when
      // they cannot be had, since nobody else owns it.
      static void new_group(T *owned, std::int32_t *&count_, Win32::Win32CriticalSection *&lock_)
      {
         count_ = nullptr;
         try
         {
            count_ = new std::int32_t(1);
            lock_ = new Win32::Win32CriticalSection;
         }
         catch(...)
         {
            delete count_;
            delete owned;
            throw;
         }
      }

      void share(T *rep_, std::int32_t *count_, Win32::Win32CriticalSection *lock_)
      {
         lock_->lock();
         lock = lock_;
         rep = rep_;
         count = count_;
         ++*count;
         lock_->unlock();
      }

      void release()
      {
         if(lock == nullptr)
            return;
         lock->lock();
         if(*count > 0)
            --*count;
         if(*count > 0)
         {
            lock->unlock();
            return;
         }
         delete rep;
         delete count;
         lock->unlock();
         delete lock;
         rep = nullptr;
         count = nullptr;
         lock = nullptr;
      }

      T *rep;
      std::int32_t *count;
      Win32::Win32CriticalSection *lock;
   };
}

#endif
