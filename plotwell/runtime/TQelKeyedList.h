#ifndef PLOTWELL_RUNTIME_TQELKEYEDLIST_H
#define PLOTWELL_RUNTIME_TQELKEYEDLIST_H

#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/TRBTree.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Plotwell
{
   // What the two keyed object lists share: an ordered sequence of (key,
   // object) entries, either simple (looked up by a scan from the front) or
   // indexed by a red-black tree. The index holds at most one node per key:
   // the object of the first entry added with that key, while that key has
   // not been removed since. Objects are freed with the list only when
   // OwnsObjects is set. Locks nothing; a position outside the list raises
   // EListError.
   template <class Key>
   class TQelKeyedList
   {
   public:
      struct Entry
      {
         Key Value;
         TObject *Object;
      };

      explicit TQelKeyedList(bool SimpleList = true);
      virtual ~TQelKeyedList();
      TQelKeyedList(TQelKeyedList const &) = delete;
      TQelKeyedList &operator=(TQelKeyedList const &) = delete;

      std::int32_t Add(Key val) { return AddObject(val, nullptr); }
      std::int32_t AddObject(Key val, TObject *AnObject);
      void Insert(std::int32_t Index, Key val) { InsertObject(Index, val, nullptr); }
      void InsertObject(std::int32_t Index, Key val, TObject *AnObject);

      Key Get(std::int32_t Index) const { return At(Index).Value; }
      TObject *GetObject(std::int32_t Index) const { return At(Index).Object; }
      Key First() const { return At(0).Value; }
      TObject *FirstObject() const { return At(0).Object; }
      Key Last() const { return At(Count() - 1).Value; }
      TObject *LastObject() const { return At(Count() - 1).Object; }

      // The first position with the key, scanning from the front (also when
      // indexed); -1 when absent.
      std::int32_t IndexOf(Key val) const;

      // Simple: the first entry's object; indexed: the index's object.
      TObject *GetObjectById(Key Id) const;

      // Frees the entry, not its object; an indexed list drops the key from the index.
      void Delete(std::int32_t Index);
      // Deletes the first entry with the key; its former position, or -1.
      std::int32_t Remove(Key val);
      void RemoveByIndex(std::int32_t index) { Delete(index); }

      // Empties list and index; frees the objects when OwnsObjects is set.
      void Clear();

      std::int32_t Count() const noexcept { return static_cast<std::int32_t>(entries.size()); }
      bool SimpleList() const noexcept { return FSimpleList; }
      bool OwnsObjects() const noexcept { return FOwnsObjects; }
      void SetOwnsObjects(bool owns) noexcept { FOwnsObjects = owns; }

      // Makes room for that many entries without changing the count.
      void Reserve(std::int32_t capacity);

   protected:
      Entry const &At(std::int32_t Index) const;
      std::vector<Entry> entries;

   private:
      void FreeObjects() noexcept;

      bool FSimpleList;
      bool FOwnsObjects = false;
      std::unique_ptr<TRBTreeOf<Key>> RBTree;   // the index, when not simple
   };

   extern template class TQelKeyedList<std::int32_t>;
   extern template class TQelKeyedList<std::int64_t>;

   // Raises EListError for a position outside a list of count entries.
   void CheckListIndex(std::int64_t index, std::int64_t count);
}

#endif
