/*
 * Frees list nodes by the arena address stored before each one, and switches the thread's current
 * arena for the length of a scope.
 */
#include "core/xml/ChildAllocator.h"

#include <cstring>

namespace Qel
{
   namespace Xml
   {
      namespace ChildNodes
      {
         namespace
         {
            constexpr std::size_t head = sizeof(NodePool::Arena *);
         }

         thread_local NodePool::Arena *reading = nullptr;

         void deallocate(void *node, std::size_t bytes) noexcept
         {
            if(node == nullptr)
               return;
            // Must step back by as much as allocate() stepped forward.
            unsigned char *const block = static_cast<unsigned char *>(node) - head;
            NodePool::Arena *arena;
            std::memcpy(&arena, block, head);
            // a node from an arena stays with it
            if(arena == nullptr)
               NodePool::release_any(block, head + bytes);
         }

         FromArena::FromArena(NodePool::Arena &arena) noexcept:
            outer(reading)
         { reading = &arena; }

         // Guards nest, so they have to end in the reverse order of their making, on the same
         // thread.
         FromArena::~FromArena()
         { reading = outer; }
      }
   }
}
