/*
 * Hands out memory in two independent ways. The pool keeps one SizeClass for each block size, each
 * with its own lock: allocate takes a released block, else cuts one from the newest slab, and
 * deallocate puts blocks back on the free list. An Arena instead moves a pointer through slabs of
 * growing size and frees them together when its count of holds reaches zero. A Batch delays
 * releases on its thread so that the count is touched less often.
 */
#include "core/NodePool.h"

#include "platform/Mutex.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Qel::NodePool
{
   namespace
   {
      constexpr std::size_t slab_size = 64 * 1024;
      constexpr std::size_t class_count = largest / granularity;

      struct FreeBlock
      {
         // The link lies in the released block itself, so the list needs no memory of its own;
         // even the smallest block, 16 bytes, has room for it.
         FreeBlock *next;
      };

      // The first bytes of a slab chain it to the others, so that the slabs
      // stay reachable for leak checkers.
      struct Slab
      {
         Slab *next;
      };
      // Rounded up to the granularity so that the blocks after it keep their alignment: an 8-byte
      // link takes 16 bytes.
      constexpr std::size_t slab_header = (sizeof(Slab) + granularity - 1) / granularity * granularity;

      // A pop or push under it takes a few instructions; a mutex's lock and
      // unlock cost several times that on every block of a tree.
      class QEL_CAPABILITY("mutex") SpinLock
      {
      public:
         void lock() noexcept QEL_ACQUIRE()
         {
            // The exchange writes to the shared flag, so waiting is done with plain reads until it
            // looks free. Acquire here pairs with the release in unlock, which makes the previous
            // holder's changes visible.
            while(held.exchange(true, std::memory_order_acquire))
            {
               while(held.load(std::memory_order_relaxed))
                  std::this_thread::yield();
            }
         }
         void unlock() noexcept QEL_RELEASE()
         { held.store(false, std::memory_order_release); }

      private:
         std::atomic<bool> held{ false };
      };

      // fresh to fresh_end is the part of the newest slab not yet cut up. free_count covers
      // released blocks only.
      struct SizeClass
      {
         SpinLock lock;
         FreeBlock *free QEL_GUARDED_BY(lock) = nullptr;
         std::size_t free_count QEL_GUARDED_BY(lock) = 0;
         char *fresh QEL_GUARDED_BY(lock) = nullptr;
         char *fresh_end QEL_GUARDED_BY(lock) = nullptr;
         Slab *slabs QEL_GUARDED_BY(lock) = nullptr;
         std::size_t slab_count QEL_GUARDED_BY(lock) = 0;
      };

      // Never destroyed: blocks may be released while statics go down.
      SizeClass *classes()
      {
         alignas(SizeClass) static unsigned char storage[sizeof(SizeClass) * class_count];
         // A static local is initialised once, even when several threads arrive together.
         static SizeClass *const rtn = [] {
            SizeClass *first = reinterpret_cast<SizeClass *>(storage);
            for(std::size_t i = 0; i < class_count; ++i)
               new(first + i) SizeClass;
            return first;
         }();
         return rtn;
      }

      // 1 to 16 bytes give class 0, 17 gives 1 and 512 gives 31, the last; more would index past
      // the array, so callers have to check pooled() first.
      std::size_t class_of(std::size_t bytes)
      { return bytes == 0 ? 0 : (bytes - 1) / granularity; }
   }

   void *allocate(std::size_t bytes)
   {
      std::size_t const index = class_of(bytes);
      std::size_t const block_size = (index + 1) * granularity;
      SizeClass &c = classes()[index];
      platform::LockGuard<SpinLock> guard(c.lock);
      if(c.free != nullptr)
      {
         FreeBlock *const rtn = c.free;
         c.free = rtn->next;
         --c.free_count;
         // the next pop reads that block's link: a chain of loads the
         // processor cannot see coming, so it is fetched now
         if(c.free != nullptr)
            __builtin_prefetch(c.free, 1);
         return rtn;
      }
      // Both pointers start out null, so the first request of a class also comes here. A tail too
      // short for a block is given up.
      if(static_cast<std::size_t>(c.fresh_end - c.fresh) < block_size)
      {
         // If this throws, the size class has not been changed yet.
         char *const memory = static_cast<char *>(::operator new(slab_size));
         Slab *const slab = new(memory) Slab{ c.slabs };
         c.slabs = slab;
         ++c.slab_count;
         c.fresh = memory + slab_header;
         c.fresh_end = memory + slab_size;
      }
      void *const rtn = c.fresh;
      c.fresh += block_size;
      return rtn;
   }

   // The block has no header: bytes alone finds its class and must match the size it was allocated
   // with. The block released last is handed out first.
   void deallocate(void *block, std::size_t bytes) noexcept
   {
      if(block == nullptr)
         return;
      SizeClass &c = classes()[class_of(bytes)];
      platform::LockGuard<SpinLock> guard(c.lock);
      c.free = new(block) FreeBlock{ c.free };
      ++c.free_count;
   }

   void *allocate_any(std::size_t bytes)
   {
      if(pooled(bytes, alignof(std::max_align_t)))
         return allocate(bytes);
      return ::operator new(bytes);
   }

   // Repeats the test of allocate_any, so the same bytes lead back to the same source.
   void release_any(void *block, std::size_t bytes) noexcept
   {
      if(pooled(bytes, alignof(std::max_align_t)))
         deallocate(block, bytes);
      else
         ::operator delete(block);
   }

   namespace
   {
      // A document of a few elements takes one small slab; a large one
      // takes slabs of a megabyte, each a single allocation.
      constexpr std::size_t first_slab = 2048;
      constexpr std::size_t largest_slab = std::size_t(1) << 20;

      constexpr std::size_t rounded_up(std::size_t value, std::size_t align)
      { return (value + align - 1) / align * align; }
   }

   Arena *Arena::make()
   {
      // the arena lives at the start of its first slab
      constexpr std::size_t head = rounded_up(sizeof(Slab), alignof(std::max_align_t));
      constexpr std::size_t self = rounded_up(sizeof(Arena), alignof(std::max_align_t));
      // With pooling off the first slab has no room beyond the arena itself.
      std::size_t const size = enabled ? first_slab : head + self + readable_after;
      char *const memory = static_cast<char *>(::operator new(size));
      Slab *const slab = new(memory) Slab{ nullptr, size };
      Arena *const rtn = new(memory + head) Arena;
      rtn->slabs = slab;
      rtn->next = memory + head + self;
      // Stops short of the real end, so reading readable_after bytes past the last piece stays
      // inside the slab.
      rtn->end = memory + size - readable_after;
      rtn->next_slab = 2 * first_slab;
      return rtn;
   }

   void Arena::add_slab(std::size_t bytes)
   {
      constexpr std::size_t head = rounded_up(sizeof(Slab), alignof(std::max_align_t));
      std::size_t size = head + bytes + readable_after;
      if(enabled)
      {
         // A request larger than the planned slab gets one of its own size; the plan still
         // doubles, up to a megabyte. What was left of the previous slab is not used again.
         size = std::max(size, next_slab);
         next_slab = std::min(2 * next_slab, largest_slab);
      }
      char *const memory = static_cast<char *>(::operator new(size));
      slabs = new(memory) Slab{ slabs, size };
      next = memory + head;
      end = memory + size - readable_after;
   }

   void *Arena::allocate_in_new_slab(std::size_t bytes)
   {
      // a slab starts aligned for anything
      add_slab(bytes);
      char *const rtn = next;
      next += bytes;
      return rtn;
   }

   char *Arena::extend(char *run, std::size_t used, std::size_t more)
   {
      // Growing in place works only while the run is the last thing taken.
      if(enabled && run + used == next && static_cast<std::size_t>(end - next) >= more)
         return run;
      // the run moves into a slab with room for it to grow again
      std::size_t const wanted = used + more;
      // Asks for about twice the need, so that a run growing in small steps is seldom copied: 100
      // bytes used and 20 more ask for 240.
      char *const moved = room(enabled ? std::max(2 * wanted, wanted + 64) : wanted);
      if(used > 0)
         std::memcpy(moved, run, used);
      // Only the copied bytes count as taken; the rest waits for commit.
      next = moved + used;
      return moved;
   }

   namespace
   {
      // The releases a Batch gathers on this thread.
      struct Gathered
      {
         unsigned depth = 0;
         Arena *arena = nullptr;
         std::size_t count = 0;
      };
      thread_local Gathered gathered;
   }

   Arena::Batch::Batch() noexcept
   { ++gathered.depth; }

   Arena::Batch::~Batch()
   {
      if(--gathered.depth == 0 && gathered.arena != nullptr)
      {
         Arena *const arena = gathered.arena;
         std::size_t const count = gathered.count;
         // Cleared first, since release_now may destroy the arena.
         gathered.arena = nullptr;
         gathered.count = 0;
         release_now(arena, count);
      }
   }

   char *Arena::room_for_run(char *run, std::size_t kept, std::size_t bytes, std::size_t align)
   {
      if(enabled)
      {
         // Negating next and masking gives the bytes up to the next multiple of align, a power of
         // two: an address ending in 5 needs 3 for 8.
         char *const at = run != nullptr ? run : next + (-reinterpret_cast<std::uintptr_t>(next) & (align - 1));
         // Aligning may step past end, so that is tested before the subtraction.
         if(at <= end && static_cast<std::size_t>(end - at) >= bytes)
            return at;
      }
      // a slab starts aligned for anything
      add_slab(bytes);
      if(kept > 0)
         std::memcpy(next, run, kept);
      return next;
   }

   void Arena::release(Arena *arena, std::size_t count) noexcept
   {
      if(arena == nullptr || count == 0)
         return;
      if(gathered.depth == 0)
      {
         release_now(arena, count);
         return;
      }
      // Only one arena is gathered at a time; a change of arena settles the earlier one. On the
      // first release of a batch that one is null, which release_now ignores.
      if(gathered.arena != arena)
      {
         Arena *const before = gathered.arena;
         std::size_t const before_count = gathered.count;
         gathered.arena = arena;
         gathered.count = 0;
         release_now(before, before_count);
      }
      gathered.count += count;
   }

   void Arena::release_now(Arena *arena, std::size_t count) noexcept
   {
      // fetch_sub returns the value before: with 5 holds, releasing 3 sees 5 and stops; releasing
      // the other 2 sees 2 and frees. acq_rel makes what other threads did before their releases
      // visible here.
      if(arena == nullptr || count == 0 || arena->holds.fetch_sub(count, std::memory_order_acq_rel) != count)
         return;
      // the first slab, which holds the arena, goes last
      Slab *slab = arena->slabs;
      arena->~Arena();
      while(slab != nullptr)
      {
         // Read before the slab that contains the link is deleted.
         Slab *const next_one = slab->next;
         ::operator delete(slab);
         slab = next_one;
      }
   }

   std::size_t Arena::slab_bytes() const
   {
      std::size_t rtn = 0;
      for(Slab const *slab = slabs; slab != nullptr; slab = slab->next)
         rtn += slab->size;
      return rtn;
   }

   // Reports the whole size class, so 20 and 32 bytes give the same figures. The uncut part of the
   // newest slab counts in slab_bytes but not in free_blocks.
   Usage usage(std::size_t bytes)
   {
      SizeClass &c = classes()[class_of(bytes)];
      platform::LockGuard<SpinLock> guard(c.lock);
      Usage rtn;
      rtn.slab_bytes = c.slab_count * slab_size;
      rtn.free_blocks = c.free_count;
      return rtn;
   }
}
