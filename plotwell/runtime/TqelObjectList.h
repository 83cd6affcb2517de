#ifndef PLOTWELL_RUNTIME_TQELOBJECTLIST_H
#define PLOTWELL_RUNTIME_TQELOBJECTLIST_H

#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Plotwell
{
   // An ordered list of object references that owns none of them. Locks
   // nothing; a position outside the list raises EListError.
   class TqelObjectList
   {
   public:
      TObject *Get(std::int32_t Index) const;
      void Put(std::int32_t Index, TObject *Item);
      std::int32_t Add(TObject *Item);
      TObject *First() const { return Get(0); }
      TObject *Last() const { return Get(Count() - 1); }
      std::int32_t IndexOf(TObject const *Item) const;
      void Insert(std::int32_t Index, TObject *Item);
      // The first occurrence from the front; its former position, or -1.
      std::int32_t Remove(TObject const *Item);
      void Delete(std::int32_t Index);
      void Clear() { items.clear(); }
      std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items.size()); }

      // A new list of the same objects in the same order.
      std::unique_ptr<TqelObjectList> Clone() const;

   private:
      std::vector<TObject *> items;
   };
}

#endif
