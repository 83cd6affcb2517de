/*
 * Keeps one process-wide set of the addresses of live objects, entered by the constructors and
 * removed by the destructor. The templates in the header hold the same lock over both the lookup
 * and the cast that follows it.
 */
#include "messaging/InstanceValidator.h"

#include "platform/Mutex.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_set>

namespace Qel
{
   namespace
   {
      // Made on first use and never destroyed: objects with static storage
      // may register before it would be built and leave after it would die.
      struct Registry
      {
         // Recursive, so a thread that already holds it can register, remove or check an object.
         platform::RecursiveMutex lock;
         std::unordered_set<InstanceValidator const *> objects;
      };

      Registry &registry()
      {
         static Registry *const rtn = new Registry;
         return *rtn;
      }
   }

   InstanceValidator::InstanceValidator()
   {
      Registry &r = registry();
      platform::LockGuard guard(r.lock);
      r.objects.insert(this);
   }

   // Delegates, so that the copy enters its own address.
   InstanceValidator::InstanceValidator(InstanceValidator const &):
      InstanceValidator()
   { }

   InstanceValidator::~InstanceValidator()
   {
      Registry &r = registry();
      platform::LockGuard guard(r.lock);
      r.objects.erase(this);
   }

   platform::RecursiveMutex &InstanceValidator::registry_lock()
   {
      return registry().lock;
   }

   // The caller holds registry_lock. The pointer is only compared, so a dead address does no harm
   // here.
   bool InstanceValidator::is_registered_locked(InstanceValidator const *object)
   {
      return registry().objects.count(object) != 0;
   }

   std::string InstanceValidator::class_name_of(InstanceValidator const &object)
   {
      char const *const raw = typeid(object).name();
      int status = 0;
      // The demangled name comes from malloc, hence std::free; on failure the raw name is
      // returned.
      std::unique_ptr<char, void (*)(void *)> readable(
         abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
      return status == 0 && readable ? std::string(readable.get()) : std::string(raw);
   }

   void InstanceValidator::write_instances(std::ostream &out)
   {
      Registry &r = registry();
      platform::LockGuard guard(r.lock);
      for(InstanceValidator const *object: r.objects)
         out << class_name_of(*object) << "\n";
   }
}
