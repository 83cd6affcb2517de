/*
 * Keeps a table's runs in a vector and computes a row's time stamp and record number from the run
 * that covers it. Search finds that run by halving, and the two GetDB look-ups count on from its
 * entry. Nothing here sorts: an entry added or changed out of row order misleads Search.
 */
#include "plotwell/datafiles/database/TDBRLEList.h"

#include "plotwell/runtime/TQelKeyedList.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   TDBRLEItem &TDBRLEList::At(std::int32_t Index)
   {
      CheckListIndex(Index, Count());
      return items[static_cast<std::size_t>(Index)];
   }

   TDBRLEItem const &TDBRLEList::At(std::int32_t Index) const
   {
      CheckListIndex(Index, Count());
      return items[static_cast<std::size_t>(Index)];
   }

   std::int32_t TDBRLEList::AddInfo(std::uint32_t Row, std::uint32_t RecordNumber, std::int64_t Interval,
      std::int64_t QelTime)
   {
      // 5 % steps once it is large: a long event-driven table adds an entry a page.
      if(items.size() == items.capacity())
      {
         // Starting empty, the capacities asked for are 4, 8, 12, 28, 44, 60, 76, then 79, since
         // 76 / 20 is 3.
         std::size_t const capacity = items.capacity();
         items.reserve(capacity + (capacity > 64 ? capacity / 20 : capacity > 8 ? 16 : 4));
      }
      items.push_back(TDBRLEItem{Row, QelTime, RecordNumber, Interval});
      return Count() - 1;
   }

   TTimeStampAndRecordNumber TDBRLEList::getTimeStampRecordNumber(std::int32_t Index) const
   {
      TDBRLEItem const &item = At(Index);
      return {item.FQelTime, item.FRecordNumber};
   }

   void TDBRLEList::putTimeStampRecordNumber(std::int32_t Index, TTimeStampAndRecordNumber const &Value)
   {
      TDBRLEItem &item = At(Index);
      item.FQelTime = Value.QelTime;
      item.FRecordNumber = Value.RecordNumber;
   }

   std::int32_t TDBRLEList::IndexOf(std::uint32_t Row) const noexcept
   {
      auto const found = std::find_if(items.begin(), items.end(), [Row](TDBRLEItem const &item) { return item.FRow == Row; });
      return found == items.end() ? -1 : static_cast<std::int32_t>(found - items.begin());
   }

   std::int32_t TDBRLEList::remove(std::uint32_t Row)
   {
      std::int32_t const index = IndexOf(Row);
      if(index >= 0)
         Delete(index);
      return index;
   }

   void TDBRLEList::Delete(std::int32_t Index)
   {
      // Called for its index check alone; erasing outside the vector would be undefined.
      At(Index);
      items.erase(items.begin() + Index);
   }

   std::size_t TDBRLEList::Search(std::uint32_t Row, bool &Exact) const noexcept
   {
      Exact = false;
      // The list must not be empty, which both callers test first: the logarithm of 0 and the
      // probe of an entry would have no meaning.
      std::int64_t const n = static_cast<std::int64_t>(items.size());
      std::int64_t best = 0;
      std::int64_t bestDistance = 2147483647;
      std::int64_t mid = n / 2, low = 0, high = n;
      // Probes by halving; entry 0 answers when none below the row is met.
      auto const rounds = static_cast<std::int64_t>(std::nearbyint(std::log2(static_cast<double>(n)))) + 1;
      // With entries at rows 0, 100, 200 and 300 there are 2 + 1 rounds. Row 250 probes entry 2
      // (distance 50, kept as best), then entry 3 twice, which lies above, and gets entry 2.
      for(std::int64_t round = 0; round < rounds; ++round)
      {
         if(mid >= n || mid < 0)
            mid = n - 1;
         std::uint32_t const v = items[static_cast<std::size_t>(mid)].FRow;
         if(v > Row)
         {
            high = mid;
            mid -= (mid - low) / 2;
            continue;
         }
         std::int64_t const distance = static_cast<std::int64_t>(Row) - v;
         if(distance < bestDistance)
         {
            best = mid;
            bestDistance = distance;
         }
         if(v == Row)
         {
            Exact = true;
            return static_cast<std::size_t>(mid);
         }
         low = mid;
         mid += (high - mid) / 2;
      }
      return static_cast<std::size_t>(best);
   }

   TTimeStampAndRecordNumber TDBRLEList::GetDBTimeStamp(std::uint32_t Row) const noexcept
   {
      if(items.empty())
         return {};
      bool exact = false;
      TDBRLEItem const &item = items[Search(Row, exact)];
      if(exact)
         return {item.FQelTime, item.FRecordNumber};
      std::uint32_t const d = Row - item.FRow;
      // Unsigned, so that extreme stamps wrap instead of overflowing. An entry at row 100 with
      // time 5000, interval 10 and record 501 gives row 103 time 5030 and record 504.
      auto const time = static_cast<std::uint64_t>(item.FQelTime) + static_cast<std::uint64_t>(item.FInterval) * d;
      return {static_cast<std::int64_t>(time), item.FRecordNumber + d};
   }

   TTimeStampAndRecordNumber TDBRLEList::GetDBRecordNumber(std::uint32_t Row) const noexcept
   {
      if(items.empty())
         return {};
      bool exact = false;
      TDBRLEItem const &item = items[Search(Row, exact)];
      // An exact hit needs no case of its own here: the difference is then 0.
      return {item.FQelTime, item.FRecordNumber + (Row - item.FRow)};
   }
}
