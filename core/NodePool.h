#ifndef CORE_NODEPOOL_H
#define CORE_NODEPOOL_H

#include <cstddef>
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
