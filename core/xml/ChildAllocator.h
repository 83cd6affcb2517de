#ifndef CORE_XML_CHILDALLOCATOR_H
#define CORE_XML_CHILDALLOCATOR_H

#include "core/NodePool.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace Qel
{
   namespace Xml
   {
      // The nodes of the lists of children. Those a reading adds come from
      // its arena, right after the block of the child they hold, so that a
      // release walks a read tree in the order it lies in memory; the others
      // from NodePool. Each carries the address of its arena (or null) just
      // before it. One from an arena stays there: it lies in a list of an
      // element that holds the arena, and leaves it only in a release, which
      // keeps the arena's holds until it is done (NodePool::Arena::Batch).
      namespace ChildNodes
      {
         // The arena of the reading under way on this thread, if any.
         extern thread_local NodePool::Arena *reading;

         inline void *allocate(std::size_t bytes)
         {
            NodePool::Arena *const arena = reading;
            unsigned char *const block = static_cast<unsigned char *>(arena != nullptr ?
                  arena->allocate(sizeof(arena) + bytes, alignof(NodePool::Arena *)) :
                  NodePool::allocate_any(sizeof(arena) + bytes));
            std::memcpy(block, &arena, sizeof(arena));
            return block + sizeof(arena);
         }
         void deallocate(void *node, std::size_t bytes) noexcept;

         // While one lives on a thread, the nodes made there come from arena:
         // only around the reading's own additions, so that nothing else
         // that runs meanwhile (a stream buffer, say) puts one elsewhere.
         class FromArena
         {
         public:
            explicit FromArena(NodePool::Arena &arena) noexcept;
            ~FromArena();
            FromArena(FromArena const &) = delete;
            FromArena &operator=(FromArena const &) = delete;

         private:
            NodePool::Arena *outer;
         };
      }

      // A stateless allocator over ChildNodes, equal to every other, so that
      // nodes splice between lists of children. Anything but single nodes
      // goes to std::allocator.
      template <class T>
      class ChildAllocator
      {
      public:
         typedef T value_type;

         ChildAllocator() noexcept = default;
         template <class U>
         ChildAllocator(ChildAllocator<U> const &) noexcept
         { }

         T *allocate(std::size_t n)
         {
            if(single(n))
               return static_cast<T *>(ChildNodes::allocate(sizeof(T)));
            return std::allocator<T>().allocate(n);
         }

         void deallocate(T *p, std::size_t n) noexcept
         {
            if(single(n))
               ChildNodes::deallocate(p, sizeof(T));
            else
               std::allocator<T>().deallocate(p, n);
         }

         template <class U>
         bool operator==(ChildAllocator<U> const &) const noexcept
         { return true; }

      private:
         // the address before the node keeps it aligned to eight
         static constexpr bool single(std::size_t n)
         { return n == 1 && alignof(T) <= sizeof(void *) && sizeof(T) + sizeof(void *) <= NodePool::largest; }
      };
   }
}

#endif
