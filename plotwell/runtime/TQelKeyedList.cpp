/*
 * Keeps keys with object pointers in list order and, unless the list is simple, also in a tree for
 * lookup by key. Changes go to both, entries first, so the tree must be kept in step by any new
 * method that alters entries. Positions are found by a linear search; only GetObjectById uses the
 * tree.
 */
#include "plotwell/runtime/TQelKeyedList.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"

namespace Plotwell
{
   void CheckListIndex(std::int64_t index, std::int64_t count)
   {
      if(index < 0 || index >= count)
         throw EListError("List index out of bounds (" + IntToStr(index) + ")");
   }

   template <class Key>
   TQelKeyedList<Key>::TQelKeyedList(bool SimpleList): FSimpleList(SimpleList)
   {
      if(!FSimpleList)
         RBTree = std::make_unique<TRBTreeOf<Key>>();
   }

   template <class Key>
   TQelKeyedList<Key>::~TQelKeyedList()
   {
      FreeObjects();
   }

   // Deletes from last to first and clears the pointers, but leaves the entries themselves to the
   // caller. Does nothing unless FOwnsObjects is set.
   template <class Key>
   void TQelKeyedList<Key>::FreeObjects() noexcept
   {
      if(!FOwnsObjects)
         return;
      for(auto it = entries.rbegin(); it != entries.rend(); ++it)
      {
         delete it->Object;
         it->Object = nullptr;
      }
   }

   template <class Key>
   typename TQelKeyedList<Key>::Entry const &TQelKeyedList<Key>::At(std::int32_t Index) const
   {
      CheckListIndex(Index, Count());
      return entries[static_cast<std::size_t>(Index)];
   }

   template <class Key>
   std::int32_t TQelKeyedList<Key>::AddObject(Key val, TObject *AnObject)
   {
      entries.push_back(Entry{val, AnObject});
      if(RBTree)
         RBTree->Add(val, AnObject);
      return Count() - 1;
   }

   template <class Key>
   void TQelKeyedList<Key>::InsertObject(std::int32_t Index, Key val, TObject *AnObject)
   {
      // An Index equal to Count() is allowed and appends; with three entries, 3 is valid here but
      // throws in At.
      if(Index != Count())
         CheckListIndex(Index, Count());
      entries.insert(entries.begin() + Index, Entry{val, AnObject});
      if(RBTree)
         RBTree->Add(val, AnObject);
   }

   template <class Key>
   std::int32_t TQelKeyedList<Key>::IndexOf(Key val) const
   {
      for(std::size_t i = 0; i < entries.size(); ++i)
         if(entries[i].Value == val)
            return static_cast<std::int32_t>(i);
      return -1;
   }

   template <class Key>
   TObject *TQelKeyedList<Key>::GetObjectById(Key Id) const
   {
      if(RBTree)
      {
         TObject *found = nullptr;
         RBTree->Find(Id, found);
         return found;
      }
      std::int32_t const index = IndexOf(Id);
      return index < 0 ? nullptr : entries[static_cast<std::size_t>(index)].Object;
   }

   template <class Key>
   void TQelKeyedList<Key>::Delete(std::int32_t Index)
   {
      CheckListIndex(Index, Count());
      // The key is copied because the erase destroys the entry, and the tree still needs it. The
      // object is not deleted, even by an owning list.
      Key const key = entries[static_cast<std::size_t>(Index)].Value;
      entries.erase(entries.begin() + Index);
      if(RBTree)
         RBTree->Remove(key);
   }

   // Takes out the first entry with the key and returns the position it had, or -1; later
   // duplicates stay in the list.
   template <class Key>
   std::int32_t TQelKeyedList<Key>::Remove(Key val)
   {
      std::int32_t const index = IndexOf(val);
      if(index >= 0)
         Delete(index);
      return index;
   }

   template <class Key>
   void TQelKeyedList<Key>::Clear()
   {
      // Runs before the entries go, as they hold the pointers to delete.
      FreeObjects();
      entries.clear();
      if(RBTree)
         RBTree->Clear();
   }

   template <class Key>
   void TQelKeyedList<Key>::Reserve(std::int32_t capacity)
   {
      // A negative capacity would turn into a huge unsigned size, so it is ignored.
      if(capacity > 0)
         entries.reserve(static_cast<std::size_t>(capacity));
   }

   // The method bodies are in this source file, so a list with another key type needs its own line
   // here to link.
   template class TQelKeyedList<std::int32_t>;
   template class TQelKeyedList<std::int64_t>;
}
