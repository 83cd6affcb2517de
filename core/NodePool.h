#ifndef CORE_NODEPOOL_H
#define CORE_NODEPOOL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

// Under AddressSanitizer every block is its own allocation, so that a use
// after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define QEL_NODEPOOL_ENABLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_NODEPOOL_ENABLED 0
#endif
#endif
#ifndef QEL_NODEPOOL_ENABLED
#define QEL_NODEPOOL_ENABLED 1
#endif

namespace Qel
{
   // Small blocks of one size from slabs: the list and map nodes and the
   // shared pointer blocks trees are made of. A document of a million nodes
   // then costs a million pops from a free list instead of a million trips
   // through malloc with a header each. A released block waits for the next
   // block of its size; the slabs stay with the process. Safe to call from
   // any thread; a block may be released on another thread than the one
   // that took it.
   namespace NodePool
   {
      constexpr bool enabled = QEL_NODEPOOL_ENABLED != 0;
      constexpr std::size_t granularity = 16;
      constexpr std::size_t largest = 512;

      // Whether blocks of this size and alignment come from the pool.
      constexpr bool pooled(std::size_t bytes, std::size_t align)
      { return enabled && bytes <= largest && align <= granularity; }

      // bytes must be pooled(); throws std::bad_alloc.
      void *allocate(std::size_t bytes);
      // A block from allocate(bytes), with the same bytes.
      void deallocate(void *block, std::size_t bytes) noexcept;

      // A block from the pool when pooled(bytes, alignof(std::max_align_t)),
      // else from operator new; give it back with release_any and the same
      // bytes.
      void *allocate_any(std::size_t bytes);
      void release_any(void *block, std::size_t bytes) noexcept;

      struct Usage
      {
         std::size_t slab_bytes = 0;
         std::size_t free_blocks = 0;
      };
      // What the pool holds for blocks of this size.
      Usage usage(std::size_t bytes);

      // Blocks of any size handed out one after another from slabs of its
      // own, and given back all together when the last holder lets go: a
      // tree read from a document goes in one piece, not block by block, and
      // its blocks lie in the order they were made. One thread at a time
      // fills an arena (allocate, room, commit, extend); holds and releases
      // may come from any thread. Under AddressSanitizer every piece is an
      // allocation of its own, so that an overrun is still caught.
      class Arena
      {
      public:
         // A new arena, held once by the caller.
         static Arena *make();
         Arena(Arena const &) = delete;
         Arena &operator=(Arena const &) = delete;

         // Past the end of whatever an arena hands out, this many bytes may
         // be read (not written): a scan may load a whole block of them at
         // a time.
         static constexpr std::size_t readable_after = 16;

         // bytes aligned to align, which is at most alignof(max_align_t).
         void *allocate(std::size_t bytes, std::size_t align)
         {
            char *const at = next + (-reinterpret_cast<std::uintptr_t>(next) & (align - 1));
            if(!enabled || at > end || static_cast<std::size_t>(end - at) < bytes)
               return allocate_in_new_slab(bytes);
            next = at + bytes;
            return at;
         }

         // At least bytes of room right after what has been taken, for a
         // run whose length is known once it is written; nothing is taken
         // until commit(), so that a run that fails leaves nothing behind.
         char *room(std::size_t bytes)
         {
            if(!enabled || static_cast<std::size_t>(end - next) < bytes)
               add_slab(bytes);
            return next;
         }
         // Takes bytes (at most what room() gave) of that room.
         void commit(std::size_t bytes) noexcept
         { next += bytes; }

         // Room for a run that is written a piece at a time and taken once
         // whole (commit_run), while nothing else is taken from the arena:
         // first with run null, then with what room_for_run gave and the
         // bytes of it written so far, which move along when the slab has
         // no room for bytes from the run's start. The run starts aligned
         // to align (at most alignof(max_align_t)).
         char *room_for_run(char *run, std::size_t kept, std::size_t bytes, std::size_t align);
         void commit_run(char *run, std::size_t bytes) noexcept
         { next = run + bytes; }

         // The run of used bytes that the last commit ended, with room for
         // more bytes after it: where it is when the slab has that room,
         // else a copy further on. Nothing is taken until commit(more).
         char *extend(char *run, std::size_t used, std::size_t more);

         void hold(std::size_t count) noexcept
         { holds.fetch_add(count, std::memory_order_relaxed); }
         // Lets count holds go; the last one frees every slab. Within a
         // Batch they may wait until it ends.
         static void release(Arena *arena, std::size_t count) noexcept;

         // While one lives on a thread, the releases made on that thread are
         // gathered and made when the outermost one ends (or another arena's
         // come between): the release of a tree gives its arena back a few
         // times rather than once a block.
         class Batch
         {
         public:
            Batch() noexcept;
            ~Batch();
            Batch(Batch const &) = delete;
            Batch &operator=(Batch const &) = delete;
         };

         // What an arena hands out lies in the order it was asked for; a
         // walk over it in that order (the release or the writing of a read
         // tree, say) asks here, at each block of some 500 bytes, for the
         // 512 bytes a kilobyte after p, before it gets to them: the
         // processor does not see that walk coming by itself.
         static void look_ahead(void const *p) noexcept
         {
            char const *const at = static_cast<char const *>(p);
            for(int line = 16; line < 24; ++line)
               __builtin_prefetch(at + 64 * line);
         }

         // What the slabs take, for tests and diagnostics.
         std::size_t slab_bytes() const;

      private:
         struct Slab
         {
            Slab *next;
            std::size_t size;
         };
         Arena() = default;
         ~Arena() = default;
         // A slab with room for bytes, which becomes the one filled.
         void add_slab(std::size_t bytes);
         void *allocate_in_new_slab(std::size_t bytes);
         static void release_now(Arena *arena, std::size_t count) noexcept;

         Slab *slabs = nullptr;
         char *next = nullptr;
         char *end = nullptr;
         std::size_t next_slab = 0;
         std::atomic<std::size_t> holds{ 1 };
      };
   }

   // A stateless allocator over NodePool: every instance equals every other,
   // so that nodes splice between containers and containers move and swap
   // as with std::allocator. Large or over-aligned requests go to operator
   // new.
   template <class T>
   class NodeAllocator
   {
   public:
      typedef T value_type;

      NodeAllocator() noexcept = default;
      template <class U>
      NodeAllocator(NodeAllocator<U> const &) noexcept
      { }

      T *allocate(std::size_t n)
      {
         if(fits(n))
            return static_cast<T *>(NodePool::allocate(n * sizeof(T)));
         return std::allocator<T>().allocate(n);
      }

      void deallocate(T *p, std::size_t n) noexcept
      {
         if(fits(n))
            NodePool::deallocate(p, n * sizeof(T));
         else
            std::allocator<T>().deallocate(p, n);
      }

      static constexpr bool fits(std::size_t n)
      { return n <= NodePool::largest / sizeof(T) && NodePool::pooled(n * sizeof(T), alignof(T)); }

      template <class U>
      bool operator==(NodeAllocator<U> const &) const noexcept
      { return true; }
   };
}

#endif
