#ifndef PLOTWELL_RUNTIME_TQELMETHODINTLIST_H
#define PLOTWELL_RUNTIME_TQELMETHODINTLIST_H

#include "plotwell/runtime/TObject.h"
#include "plotwell/runtime/TQelKeyedList.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Plotwell
{
   // An ordered list of (key, callback) entries without an index: a
   // session's dispatch table from message type to handler. Method is the
   // callback type (a handler of one message, say). Locks nothing; a
   // position outside the list raises EListError.
   template <class Method = std::function<void(TObject *)>>
   class TqelMethodIntList
   {
   public:
      std::int32_t Add(std::int32_t val) { return AddMethod(val, Method()); }
      std::int32_t AddMethod(std::int32_t val, Method callback)
      {
         entries.push_back(Entry{val, std::move(callback)});
         return Count() - 1;
      }
      void Insert(std::int32_t Index, std::int32_t val) { InsertMethod(Index, val, Method()); }
      void InsertMethod(std::int32_t Index, std::int32_t val, Method callback)
      {
         if(Index != Count())
            CheckListIndex(Index, Count());
         entries.insert(entries.begin() + Index, Entry{val, std::move(callback)});
      }

      std::int32_t Get(std::int32_t Index) const { return At(Index).Value; }
      Method const &GetMethod(std::int32_t Index) const { return At(Index).Callback; }
      std::int32_t First() const { return At(0).Value; }
      Method const &FirstMethod() const { return At(0).Callback; }
      std::int32_t Last() const { return At(Count() - 1).Value; }
      Method const &LastMethod() const { return At(Count() - 1).Callback; }

      std::int32_t IndexOf(std::int32_t val) const
      {
         for(std::size_t i = 0; i < entries.size(); ++i)
            if(entries[i].Value == val)
               return static_cast<std::int32_t>(i);
         return -1;
      }

      // Deletes the first entry with the key; its former position, or -1.
      std::int32_t Remove(std::int32_t val)
      {
         std::int32_t const index = IndexOf(val);
         if(index >= 0)
            entries.erase(entries.begin() + index);
         return index;
      }

      void Delete(std::int32_t Index)
      {
         CheckListIndex(Index, Count());
         entries.erase(entries.begin() + Index);
      }

      void Clear() { entries.clear(); }
      std::int32_t Count() const noexcept { return static_cast<std::int32_t>(entries.size()); }

   private:
      struct Entry
      {
         std::int32_t Value;
         Method Callback;
      };

      Entry const &At(std::int32_t Index) const
      {
         CheckListIndex(Index, Count());
         return entries[static_cast<std::size_t>(Index)];
      }

      std::vector<Entry> entries;
   };
}

#endif
