/*
 * Keeps copies of values in heap nodes linked both ways, which the list owns and clear deletes.
 * Lookups by index go through seekToIndex, which moves the cursor and its index together. A lookup
 * therefore changes the list, so there is no const access by index, and threads sharing a list
 * need a lock even to read it that way.
 */
#ifndef CORE_LISTOF_H
#define CORE_LISTOF_H

#include "core/MsgExcept.h"

#include <cstdint>
#include <utility>

namespace Qel
{
   // A doubly linked list with a cursor that remembers the last element reached,
   // so walking the list by ascending index costs one step per element.
   template <class T>
   class ListOf
   {
   public:
      ListOf() = default;
      ListOf(ListOf const &other)
      {
         for(node_type *n = other.first; n; n = n->next)
            add(n->value);
      }
      ListOf &operator=(ListOf const &other)
      {
         if(this != &other)
         {
            // The copy is finished before this list changes, so a throw while copying leaves the
            // old elements in place. After the swap, copy holds the old nodes and its destructor
            // deletes them.
            ListOf copy(other);
            swap(copy);
         }
         return *this;
      }
      ~ListOf() { clear(); }

      // Appends a copy and moves the cursor to it; gives the new count.
      std::uint32_t add(T const &value)
      {
         node_type *n = new node_type{nullptr, last, value};
         if(last)
            last->next = n;
         else
            first = n;
         last = n;
         cursor = n;
         cursor_index = count;
         return ++count;
      }

      std::uint32_t size() const { return count; }

      void clear()
      {
         while(first)
         {
            node_type *next = first->next;
            delete first;
            first = next;
         }
         first = last = cursor = nullptr;
         count = cursor_index = 0;
      }

      // Throws MsgExcept for an index not below the count.
      T &seekToIndex(std::uint32_t index)
      {
         if(index >= count)
            throw MsgExcept("ListOf::seekToIndex: bounds error");
         std::uint32_t const from_first = index;
         // The bounds check has already refused an empty list, so count - 1 cannot wrap.
         std::uint32_t const from_last = count - 1 - index;
         std::uint32_t const from_cursor = index > cursor_index ? index - cursor_index : cursor_index - index;
         // Starts from the nearest of first, last and cursor. With 10 elements and the cursor at
         // 9, index 2 is 2 steps from first and 7 from the other two, so the walk starts at first.
         // When first and last are equally near, index is the middle and the cursor is no farther
         // away, so it is kept.
         if(from_first < from_last && from_first < from_cursor)
         {
            cursor = first;
            cursor_index = 0;
         }
         else if(from_last < from_first && from_last < from_cursor)
         {
            cursor = last;
            cursor_index = count - 1;
         }
         while(cursor_index < index)
         {
            cursor = cursor->next;
            ++cursor_index;
         }
         while(cursor_index > index)
         {
            cursor = cursor->previous;
            --cursor_index;
         }
         return cursor->value;
      }

      T &operator[](std::uint32_t index) { return seekToIndex(index); }

   private:
      struct node_type
      {
         node_type *next;
         node_type *previous;
         T value;
      };

      void swap(ListOf &other)
      {
         std::swap(first, other.first);
         std::swap(last, other.last);
         std::swap(cursor, other.cursor);
         std::swap(count, other.count);
         std::swap(cursor_index, other.cursor_index);
      }

      node_type *first = nullptr;
      node_type *last = nullptr;
      node_type *cursor = nullptr;
      std::uint32_t count = 0;
      std::uint32_t cursor_index = 0;
   };
}

#endif
