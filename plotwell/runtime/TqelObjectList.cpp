/*
 * Keeps raw pointers in a vector, so dropping or overwriting an entry leaves the object itself
 * alone. Get, Put and Delete pass their position through CheckListIndex before touching the
 * vector; Remove gets its position from IndexOf, which compares pointers, not contents.
 */
#include "plotwell/runtime/TqelObjectList.h"

#include "plotwell/runtime/TQelKeyedList.h"

namespace Plotwell
{
   TObject *TqelObjectList::Get(std::int32_t Index) const
   {
      CheckListIndex(Index, Count());
      return items[static_cast<std::size_t>(Index)];
   }

   void TqelObjectList::Put(std::int32_t Index, TObject *Item)
   {
      CheckListIndex(Index, Count());
      items[static_cast<std::size_t>(Index)] = Item;
   }

   std::int32_t TqelObjectList::Add(TObject *Item)
   {
      items.push_back(Item);
      return Count() - 1;
   }

   std::int32_t TqelObjectList::IndexOf(TObject const *Item) const
   {
      // Duplicates and null entries are allowed; the first match wins.
      for(std::size_t i = 0; i < items.size(); ++i)
         if(items[i] == Item)
            return static_cast<std::int32_t>(i);
      return -1;
   }

   void TqelObjectList::Insert(std::int32_t Index, TObject *Item)
   {
      // Count() itself is a valid position here and appends: with 3 entries, 0 to 3 are accepted
      // and 4 is not.
      if(Index != Count())
         CheckListIndex(Index, Count());
      items.insert(items.begin() + Index, Item);
   }

   std::int32_t TqelObjectList::Remove(TObject const *Item)
   {
      std::int32_t const index = IndexOf(Item);
      if(index >= 0)
         items.erase(items.begin() + index);
      return index;
   }

   void TqelObjectList::Delete(std::int32_t Index)
   {
      CheckListIndex(Index, Count());
      items.erase(items.begin() + Index);
   }

   std::unique_ptr<TqelObjectList> TqelObjectList::Clone() const
   {
      auto copy = std::make_unique<TqelObjectList>();
      copy->items = items;
      return copy;
   }
}
