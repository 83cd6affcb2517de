#include "plotwell/runtime/TqelInt64List.h"

#include <utility>

namespace Plotwell
{
   namespace
   {
      // The sign of the low 32 bits of pivot - entry: entries above the
      // pivot go before it.
      int descending(TqelInt64List::Entry const &entry, TqelInt64List::Entry const &pivot)
      {
         auto const low = static_cast<std::int32_t>(static_cast<std::uint32_t>(
            static_cast<std::uint64_t>(pivot.Value) - static_cast<std::uint64_t>(entry.Value)));
         return low < 0 ? -1 : low > 0 ? 1 : 0;
      }

      // Hoare partition around the middle entry; recursion on the left part,
      // a loop on the right. The scans are bounded, so a comparison that is
      // no order (wrapping differences) cannot run off the list.
      template <class Compare>
      void quick_sort(std::vector<TqelInt64List::Entry> &list, std::size_t l, std::size_t r, Compare compare)
      {
         while(l < r)
         {
            TqelInt64List::Entry const pivot = list[l + (r - l) / 2];
            std::size_t i = l, j = r;
            for(;;)
            {
               while(i < r && compare(list[i], pivot) < 0)
                  ++i;
               while(j > l && compare(list[j], pivot) > 0)
                  --j;
               if(i > j)
                  break;
               std::swap(list[i], list[j]);
               ++i;
               if(j == 0)
                  break;
               --j;
               if(i > j)
                  break;
            }
            if(j > l && j < r)
               quick_sort(list, l, j, compare);
            if(i <= l)
               i = l + 1;
            l = i;
         }
      }
   }

   void TqelInt64List::Sort(TCompare Compare)
   {
      if(entries.size() < 2)
         return;
      if(Compare != nullptr)
         quick_sort(entries, 0, entries.size() - 1, Compare);
      else
         quick_sort(entries, 0, entries.size() - 1, descending);
   }
}
