/*
 * Keeps the values in one contiguous array that is replaced whenever the capacity changes. Add and
 * Insert make room through Grow, AddAll works out its final capacity first, and both ways end in
 * SetCapacity, which allocates and copies. Values leave through Delete or are overwritten by Put,
 * which report lnDeleted. A 0 counts as an empty slot: it is stored and counted but not passed to
 * Notify. Assign is built from these same steps, so an override of Notify sees its changes too.
 */
#include "plotwell/runtime/TQelLongWordList.h"

#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TQelKeyedList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Plotwell
{
   std::int32_t TQelLongWordList::Add(std::uint32_t Item)
   {
      std::int32_t const index = FCount;
      if(FCount == FCapacity)
         Grow();
      FList[static_cast<std::size_t>(index)] = Item;
      ++FCount;
      if(Item != 0)
         Notify(Item, lnAdded);
      return index;
   }

   // With 3 values in a capacity of 4, adding 10 needs room for 13, so the capacity steps 4, 8,
   // 12, 28 and the array is replaced once. Items must not point into this list when it has to
   // grow, because SetCapacity frees the old array before the values are read.
   void TQelLongWordList::AddAll(std::uint32_t const *Items, std::size_t Count)
   {
      if(Count == 0)
         return;
      // Comparing with the room left below the 32-bit maximum avoids a sum that could overflow.
      // Both bounds are tested before the list is touched, so a refusal leaves it as it was.
      if(Count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - FCount))
         throw EListError("List capacity out of bounds");
      std::int32_t const count = static_cast<std::int32_t>(Count);
      std::int32_t capacity = FCapacity;
      while(capacity - FCount < count)
      {
         std::int32_t const delta = GrowthOf(capacity);
         if(capacity > std::numeric_limits<std::int32_t>::max() - delta)
            throw EListError("List capacity out of bounds");
         capacity += delta;
      }
      SetCapacity(capacity);
      for(std::size_t i = 0; i < Count; ++i)
      {
         FList[static_cast<std::size_t>(FCount++)] = Items[i];
         if(Items[i] != 0)
            Notify(Items[i], lnAdded);
      }
   }

   void TQelLongWordList::Insert(std::int32_t Index, std::uint32_t Item)
   {
      // A position equal to the count is allowed and appends; the move below then covers zero
      // bytes.
      if(Index != FCount)
         CheckListIndex(Index, FCount);
      if(FCount == FCapacity)
         Grow();
      // The pointer is taken after Grow, which may have replaced the array. With 5 values and
      // Index 2, the three at 2 to 4 move to 3 to 5; the ranges overlap, hence memmove.
      std::uint32_t *const list = FList.get();
      std::memmove(list + Index + 1, list + Index, static_cast<std::size_t>(FCount - Index) * sizeof *list);
      list[Index] = Item;
      ++FCount;
      if(Item != 0)
         Notify(Item, lnAdded);
   }

   std::uint32_t TQelLongWordList::Get(std::int32_t Index) const
   {
      CheckListIndex(Index, FCount);
      return FList[static_cast<std::size_t>(Index)];
   }

   void TQelLongWordList::Put(std::int32_t Index, std::uint32_t Item)
   {
      CheckListIndex(Index, FCount);
      std::uint32_t const old = FList[static_cast<std::size_t>(Index)];
      // Storing the value already there is no change and notifies nobody. Otherwise the new value
      // is in place before the old one is reported deleted and then the new one added.
      if(old == Item)
         return;
      FList[static_cast<std::size_t>(Index)] = Item;
      if(old != 0)
         Notify(old, lnDeleted);
      if(Item != 0)
         Notify(Item, lnAdded);
   }

   std::int32_t TQelLongWordList::IndexOf(std::uint32_t Item) const noexcept
   {
      for(std::int32_t i = 0; i < FCount; ++i)
         if(FList[static_cast<std::size_t>(i)] == Item)
            return i;
      return -1;
   }

   std::int32_t TQelLongWordList::Remove(std::uint32_t Item)
   {
      std::int32_t const index = IndexOf(Item);
      if(index >= 0)
         Delete(index);
      return index;
   }

   void TQelLongWordList::Delete(std::int32_t Index)
   {
      CheckListIndex(Index, FCount);
      std::uint32_t *const list = FList.get();
      std::uint32_t const old = list[Index];
      // Lowering the count first makes FCount - Index the number of values behind the gap:
      // deleting position 2 of 5 moves 4 - 2 = 2 values. The capacity stays.
      --FCount;
      std::memmove(list + Index, list + Index + 1, static_cast<std::size_t>(FCount - Index) * sizeof *list);
      if(old != 0)
         Notify(old, lnDeleted);
   }

   void TQelLongWordList::Move(std::int32_t CurIndex, std::int32_t NewIndex)
   {
      if(CurIndex == NewIndex)
         return;
      // NewIndex is checked here and CurIndex by Get, both before anything moves. Moving 0 to 2 in
      // a, b, c, d gives b, c, a, d. No value enters or leaves, so Notify is not called.
      CheckListIndex(NewIndex, FCount);
      std::uint32_t const item = Get(CurIndex);
      std::uint32_t *const list = FList.get();
      if(CurIndex < NewIndex)
         std::memmove(list + CurIndex, list + CurIndex + 1, static_cast<std::size_t>(NewIndex - CurIndex) * sizeof *list);
      else
         std::memmove(list + NewIndex + 1, list + NewIndex, static_cast<std::size_t>(CurIndex - NewIndex) * sizeof *list);
      list[NewIndex] = item;
   }

   void TQelLongWordList::SetCount(std::int32_t NewCount)
   {
      if(NewCount < 0)
         throw EListError("List count out of bounds (" + std::to_string(NewCount) + ")");
      if(NewCount > FCapacity)
         SetCapacity(NewCount);
      // New slots hold 0 and so need no notification. Shrinking goes through Delete from the end,
      // which shifts nothing and reports each value other than 0.
      if(NewCount > FCount)
         std::fill(FList.get() + FCount, FList.get() + NewCount, 0u);
      else
         for(std::int32_t i = FCount - 1; i >= NewCount; --i)
            Delete(i);
      FCount = NewCount;
   }

   void TQelLongWordList::SetCapacity(std::int32_t NewCapacity)
   {
      if(NewCapacity < FCount)
         throw EListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
      if(NewCapacity == FCapacity)
         return;
      // The new array is allocated before the old one is let go, so a failed allocation leaves the
      // list intact. Capacity 0 holds no array at all, which is why the copy is skipped for an
      // empty list.
      std::unique_ptr<std::uint32_t[]> list(NewCapacity > 0 ? new std::uint32_t[static_cast<std::size_t>(NewCapacity)] : nullptr);
      if(FCount > 0)
         std::memcpy(list.get(), FList.get(), static_cast<std::size_t>(FCount) * sizeof(std::uint32_t));
      FList = std::move(list);
      FCapacity = NewCapacity;
   }

   void TQelLongWordList::Pack()
   {
      // Going backwards, a deletion shifts only values that were already looked at, so no position
      // is skipped.
      for(std::int32_t i = FCount - 1; i >= 0; --i)
         if(FList[static_cast<std::size_t>(i)] == 0)
            Delete(i);
   }

   void TQelLongWordList::Clear()
   {
      // The count has to reach 0 first, since SetCapacity refuses a capacity below it.
      SetCount(0);
      SetCapacity(0);
   }

   void TQelLongWordList::Grow()
   {
      // From empty, repeated growth gives capacities 4, 8, 12, 28, 44, 60, 76, 95.
      std::int32_t const delta = GrowthOf(FCapacity);
      if(FCapacity > std::numeric_limits<std::int32_t>::max() - delta)
         throw EListError("List capacity out of bounds");
      SetCapacity(FCapacity + delta);
   }

   void TQelLongWordList::Notify(std::uint32_t, TListNotification)
   {
   }

   void TQelLongWordList::Assign(TQelLongWordList const &ListA, TListAssignOp AOperator, TQelLongWordList const *ListB)
   {
      // Snapshots: either list may be this one.
      std::vector<std::uint32_t> source;
      std::int32_t source_capacity = 0;
      if(ListB != nullptr)
      {
         // Both lists are copied before SetCount(0), which would otherwise empty a source that is
         // this list.
         std::vector<std::uint32_t> const a(ListA.List(), ListA.List() + ListA.Count());
         std::int32_t const a_capacity = ListA.Capacity();
         source.assign(ListB->List(), ListB->List() + ListB->Count());
         source_capacity = ListB->Capacity();
         SetCount(0);
         SetCapacity(a_capacity);
         for(std::uint32_t value: a)
            Add(value);
      }
      else
      {
         source.assign(ListA.List(), ListA.List() + ListA.Count());
         source_capacity = ListA.Capacity();
      }
      auto const in_source = [&source](std::uint32_t value) {
         return std::find(source.begin(), source.end(), value) != source.end();
      };
      switch(AOperator)
      {
      case laCopy:
         SetCount(0);
         SetCapacity(std::max<std::int32_t>(source_capacity, static_cast<std::int32_t>(source.size())));
         for(std::uint32_t value: source)
            Add(value);
         break;
      case laAnd:
         for(std::int32_t i = FCount - 1; i >= 0; --i)
            if(!in_source(FList[static_cast<std::size_t>(i)]))
               Delete(i);
         break;
      case laOr:
         // The list grows during the loop, so a value repeated in the source is appended once.
         for(std::uint32_t value: source)
            if(IndexOf(value) < 0)
               Add(value);
         break;
      case laXor:
      {
         // The values to append are collected while the list is still whole; after the deletions a
         // shared value would look absent and come back. List 1, 2, 3 with source 3, 4, 5 collects
         // 4 and 5, deletes 3 and ends as 1, 2, 4, 5.
         std::vector<std::uint32_t> collected;
         for(std::uint32_t value: source)
            if(IndexOf(value) < 0)
               collected.push_back(value);
         for(std::int32_t i = FCount - 1; i >= 0; --i)
            if(in_source(FList[static_cast<std::size_t>(i)]))
               Delete(i);
         for(std::uint32_t value: collected)
            Add(value);
         break;
      }
      case laSrcUnique:
         for(std::int32_t i = FCount - 1; i >= 0; --i)
            if(in_source(FList[static_cast<std::size_t>(i)]))
               Delete(i);
         break;
      case laDestUnique:
      {
         // The comparison needs the old contents, so the list is emptied only afterwards. List 1,
         // 2, 3 with source 3, 4, 5 becomes 5, 4.
         std::vector<std::uint32_t> collected;
         for(auto it = source.rbegin(); it != source.rend(); ++it)
            if(IndexOf(*it) < 0)
               collected.push_back(*it);
         SetCount(0);
         for(std::uint32_t value: collected)
            Add(value);
         break;
      }
      }
   }
}
