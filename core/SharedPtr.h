#ifndef CORE_SHAREDPTR_H
#define CORE_SHAREDPTR_H

#include "core/NodePool.h"
#include "core/Win32CriticalSection.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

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

   namespace SharedPtrHelpers
   {
      // The count of a group of references and the lock it sits under, in
      // one block.
      struct Group
      {
         std::int32_t count QEL_GUARDED_BY(lock) = 1;
         // The object lives in the same block, right after the group.
         bool joint = false;
         // The size of the block when it came from NodePool, else 0.
         std::uint16_t pooled_size = 0;
         Win32::Win32CriticalSection lock;
      };

      // A group and the object it counts, in one allocation.
      template <class T>
      struct JointBlock
      {
         Group group;
         alignas(T) unsigned char object[sizeof(T)];
      };

      inline Group &group_of(Group &group)
      { return group; }
      template <class T>
      Group &group_of(JointBlock<T> &block)
      { return block.group; }

      // The pooled_size of a joint block that lives in a NodePool::Arena,
      // whose address stands in the bytes right before the group: the
      // block's last reference lets go of the arena's hold for it.
      constexpr std::uint16_t in_arena = 0xFFFF;
      static_assert(NodePool::largest < in_arena);

      template <class T>
      struct ArenaBlock
      {
         NodePool::Arena *arena;
         JointBlock<T> block;
      };

      inline NodePool::Arena *arena_of(Group *group)
      {
         NodePool::Arena *rtn;
         // gcc's optimiser cannot tell that only a group in an arena gets
         // here, and takes it for one of a block of its own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
         std::memcpy(&rtn, reinterpret_cast<unsigned char *>(group) - sizeof(rtn), sizeof(rtn));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
         return rtn;
      }

      // A group or joint block, from NodePool when its size allows.
      template <class Block>
      Block *new_block()
      {
         if constexpr(NodePool::pooled(sizeof(Block), alignof(Block)))
         {
            Block *const rtn = new(NodePool::allocate(sizeof(Block))) Block;
            group_of(*rtn).pooled_size = static_cast<std::uint16_t>(sizeof(Block));
            return rtn;
         }
         else
            return new(::operator new(sizeof(Block))) Block;
      }
   }

   template <class T>
   class SharedPtr;

   // A new T made from args, held with its count and lock in one block: one
   // allocation where SharedPtr(new T(...)) makes two.
   template <class T, class... Args>
   SharedPtr<T> make_shared_ptr(Args &&...args);

   // The same in a block of the arena. The caller has taken a hold on the
   // arena for the block (NodePool::Arena::hold, which a filler takes ahead
   // for many blocks at once: a counted step for each would hold up every
   // store before it); the block's last reference lets go of it, or its
   // owner does after taking it apart where it lies (release_in_arena).
   template <class T, class... Args>
   SharedPtr<T> make_shared_ptr_in(NodePool::Arena &arena, Args &&...args);

   // A reference-counted owner. The count sits under a lock of its own, so
   // copies may be taken and dropped on any thread; a single SharedPtr object
   // is not guarded (two threads must not assign, bind or destroy the same one
   // at once). The object's destructor runs under the count's lock and must
   // not take or drop a reference of the same group. A SharedPtr moved from
   // holds null and gets a count of its own again when one is needed.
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
         rep(rep_),
         group(new_group(rep_))
      { }

      SharedPtr(SharedPtr const &other)
      { share(other.rep, other.group); }

      // Takes other's reference over without touching the count.
      SharedPtr(SharedPtr &&other) noexcept:
         rep(other.rep),
         group(other.group)
      {
         other.rep = nullptr;
         other.group = nullptr;
      }

      // Takes over a reference to an object of a class derived from T.
      template <class U>
         requires std::is_convertible_v<U *, T *>
      SharedPtr(SharedPtr<U> &&other) noexcept:
         rep(other.rep),
         group(other.group)
      {
         other.rep = nullptr;
         other.group = nullptr;
      }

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
         share(converted, other.group);
         if(converted == nullptr && other.rep != nullptr)
         {
            release();
            throw BadCast();
         }
      }

      ~SharedPtr()
      { release(); }

      // Null, as one moved from holds it: without a count until one is
      // needed, so that a place held for a value to come costs nothing.
      static SharedPtr unheld() noexcept
      { return SharedPtr(nullptr, nullptr); }

      SharedPtr &operator=(SharedPtr const &other)
      {
         if(rep != other.rep)
         {
            // Take the new reference before dropping the old one: other may
            // live inside the object this reference keeps alive.
            SharedPtr taken(other);
            swap(taken);
         }
         return *this;
      }

      SharedPtr &operator=(SharedPtr &&other) noexcept
      {
         if(this != &other)
         {
            // as above: the old reference goes only once other is taken
            SharedPtr taken(std::move(other));
            swap(taken);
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
         if(new_rep == rep && group != nullptr)
            return;
         SharedPtrHelpers::Group *const new_group_ = new_group(new_rep);
         if(group == nullptr)
         {
            rep = new_rep;
            group = new_group_;
            return;
         }
         group->lock.lock();
         if(group->count > 0)
            --group->count;
         if(group->count > 0)
         {
            group->lock.unlock();
            group = new_group_;
         }
         else
         {
            destroy_object();
            group->count = 1;
            group->lock.unlock();
            free_group(new_group_);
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

      // How many references share the object (for tests and diagnostics); 1
      // for one moved from, whose count is yet to be made.
      std::int32_t get_reference_count() const
      {
         if(group == nullptr)
            return 1;
         platform::LockGuard guard(group->lock);
         return group->count;
      }

   private:
      template <class U>
      friend class SharedPtr;

      template <class U, class... Args>
      friend SharedPtr<U> make_shared_ptr(Args &&...args);
      template <class U, class... Args>
      friend SharedPtr<U> make_shared_ptr_in(NodePool::Arena &arena, Args &&...args);

      SharedPtr(T *rep_, SharedPtrHelpers::Group *group_) noexcept:
         rep(rep_),
         group(group_)
      { }

      // Groups of both kinds go back to the allocator the same way; a joint
      // block starts with its group.
      static void free_group(SharedPtrHelpers::Group *group_) noexcept
      {
         std::size_t const pooled_size = group_->pooled_size;
         if(pooled_size == SharedPtrHelpers::in_arena)
         {
            NodePool::Arena *const arena = SharedPtrHelpers::arena_of(group_);
            group_->~Group();
            NodePool::Arena::release(arena, 1);
            return;
         }
         group_->~Group();
         if(pooled_size != 0)
            NodePool::deallocate(group_, pooled_size);
         else
            ::operator delete(group_);
      }

      // The object goes; a joint block stays as long as its group.
      void destroy_object()
      {
         if(group->joint)
         {
            group->joint = false;
            if(rep != nullptr)
               rep->~T();
         }
         else
         {
            // gcc's optimiser cannot tell that the object of a joint block
            // never gets here, and takes rep for a pointer into one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
            delete rep;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
         }
      }

      // A count of 1 and a lock for a new group; the object is deleted when
      // they cannot be had, since nobody else owns it.
      static SharedPtrHelpers::Group *new_group(T *owned)
      {
         try
         {
            return SharedPtrHelpers::new_block<SharedPtrHelpers::Group>();
         }
         catch(...)
         {
            delete owned;
            throw;
         }
      }

      void share(T *rep_, SharedPtrHelpers::Group *group_)
      {
         if(group_ == nullptr)
         {
            // a copy of one moved from: null, with a count of its own
            rep = nullptr;
            group = new_group(nullptr);
            return;
         }
         group_->lock.lock();
         group = group_;
         rep = rep_;
         ++group_->count;
         group_->lock.unlock();
      }

      void swap(SharedPtr &other) noexcept
      {
         T *const r = rep;
         SharedPtrHelpers::Group *const g = group;
         rep = other.rep;
         group = other.group;
         other.rep = r;
         other.group = g;
      }

      void release()
      {
         if(group == nullptr)
            return;
         group->lock.lock();
         if(group->count > 0)
            --group->count;
         if(group->count > 0)
         {
            group->lock.unlock();
            return;
         }
         destroy_object();
         group->lock.unlock();
         free_group(group);
         rep = nullptr;
         group = nullptr;
      }

      T *rep;
      SharedPtrHelpers::Group *group;

   public:
      // For an owner that takes a tree of arena blocks apart in place: when
      // this is the only reference to an object made by make_shared_ptr_in,
      // it becomes null without running the object's destructor or touching
      // the block again, and the arena that still holds the block is given
      // back; the caller then releases what the object owns outside the
      // arena and lets go of that hold in its own time. Otherwise nothing
      // changes and null is given back.
      NodePool::Arena *release_in_arena() noexcept
      {
         if(group == nullptr || group->pooled_size != SharedPtrHelpers::in_arena)
            return nullptr;
         {
            // a count of one cannot grow under us: this is the only reference
            platform::LockGuard guard(group->lock);
            if(group->count != 1)
               return nullptr;
         }
         NodePool::Arena *const rtn = SharedPtrHelpers::arena_of(group);
         rep = nullptr;
         group = nullptr;
         return rtn;
      }
   };

   template <class T, class... Args>
   SharedPtr<T> make_shared_ptr(Args &&...args)
   {
      using Block = SharedPtrHelpers::JointBlock<T>;
      // the group is the block's first member, so the block goes back to the
      // allocator through the group's address
      Block *const block = SharedPtrHelpers::new_block<Block>();
      T *object;
      try
      {
         object = new(block->object) T(std::forward<Args>(args)...);
      }
      catch(...)
      {
         std::size_t const pooled_size = block->group.pooled_size;
         block->~Block();
         if(pooled_size != 0)
            NodePool::deallocate(block, pooled_size);
         else
            ::operator delete(block);
         throw;
      }
      block->group.joint = true;
      return SharedPtr<T>(object, &block->group);
   }

   template <class T, class... Args>
   SharedPtr<T> make_shared_ptr_in(NodePool::Arena &arena, Args &&...args)
   {
      using Block = SharedPtrHelpers::ArenaBlock<T>;
      // the group must follow the arena's address with nothing between
      static_assert(alignof(SharedPtrHelpers::JointBlock<T>) <= alignof(NodePool::Arena *));
      Block *const block = new(arena.allocate(sizeof(Block), alignof(Block))) Block;
      block->arena = &arena;
      SharedPtrHelpers::Group &group = block->block.group;
      group.pooled_size = SharedPtrHelpers::in_arena;
      T *object;
      try
      {
         object = new(block->block.object) T(std::forward<Args>(args)...);
      }
      catch(...)
      {
         // the bytes stay with the arena, which nothing holds for them
         block->~Block();
         throw;
      }
      group.joint = true;
      return SharedPtr<T>(object, &group);
   }
}

#endif
