#ifndef MESSAGING_INSTANCEVALIDATOR_H
#define MESSAGING_INSTANCEVALIDATOR_H

#include "platform/Mutex.h"

#include <ostream>
#include <string>

namespace Qel
{
   // Base of every object that may be the target of a callback or an event.
   // An object is registered from the end of this base's constructor to the
   // start of this base's destructor, which runs after the derived ones; before
   // any callback the caller asks whether the target is still registered and
   // of the class it expects. The registry is safe on any thread, but a check
   // keeps nothing alive: it is sound only where the object is destroyed on
   // the thread that checks it (the GUI thread, for events and callbacks).
   class InstanceValidator
   {
   public:
      InstanceValidator();
      InstanceValidator(InstanceValidator const &);
      InstanceValidator &operator=(InstanceValidator const &) { return *this; }
      virtual ~InstanceValidator();

      // True when the object is registered and its run-time class is T or
      // derived from T. An object whose destruction runs on another thread
      // meanwhile is no safe target, whatever this gives: its derived parts
      // may be gone while it is still registered, and it may go right after.
      template <class T>
      static bool is_valid_instance(InstanceValidator const *object)
      {
         if(object == nullptr)
            return false;
         platform::LockGuard guard(registry_lock());
         // Asking about an object that is gone is what this is for: its
         // address is only looked up, and the cast runs only on a live one;
         // gcc's optimiser, seeing the delete inlined before, warns all the same.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
         return is_registered_locked(object) && dynamic_cast<T const *>(object) != nullptr;
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
      }

      // The object as a T when is_valid_instance<T> holds, else null.
      template <class T>
      static T *checked_cast(InstanceValidator *object)
      {
         if(object == nullptr)
            return nullptr;
         platform::LockGuard guard(registry_lock());
         return is_registered_locked(object) ? dynamic_cast<T *>(object) : nullptr;
      }

      // Writes the class name of every registered object, one a line.
      static void write_instances(std::ostream &out);

      // The readable name of the object's run-time class; the caller makes
      // sure the object lives.
      static std::string class_name_of(InstanceValidator const &object);

   private:
      static platform::RecursiveMutex &registry_lock();
      static bool is_registered_locked(InstanceValidator const *object);
   };
}

#endif
