#ifndef PLATFORM_THREADOWNER_H
#define PLATFORM_THREADOWNER_H

#include <cstdint>

namespace platform
{
   // The thread an object belongs to: the one that made it. Methods meant for
   // that thread only call check() first, so that a call from another thread
   // fails at once and by name instead of racing.
   class ThreadOwner
   {
   public:
      ThreadOwner() noexcept;

      // Throws std::logic_error naming the method when the calling thread is
      // not the owner.
      void check(char const *method) const;

      bool is_current() const noexcept;
      std::uint32_t thread_id() const noexcept
      { return owner; }

   private:
      std::uint32_t const owner;
   };
}

#endif
