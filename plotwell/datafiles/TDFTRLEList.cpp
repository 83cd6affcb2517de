/*
 * Keeps runs of records in a vector and turns a record number into a byte position by arithmetic
 * from the run that holds it. AddInfo appends without sorting, while GetDataPosition searches by
 * halves, so callers have to add in ascending order and a changed record number must keep it. The
 * frame and record sizes must be set before a position is asked for, since they are applied at
 * lookup and not stored with the entries.
 */
#include "plotwell/datafiles/TDFTRLEList.h"

#include "plotwell/runtime/TQelKeyedList.h"

#include <algorithm>

namespace Plotwell
{
   TDFTRLEList::Item &TDFTRLEList::At(std::int32_t Index)
   {
      CheckListIndex(Index, Count());
      return items[static_cast<std::size_t>(Index)];
   }

   TDFTRLEList::Item const &TDFTRLEList::At(std::int32_t Index) const
   {
      CheckListIndex(Index, Count());
      return items[static_cast<std::size_t>(Index)];
   }

   std::int32_t TDFTRLEList::AddInfo(std::uint32_t RecordNumber, std::uint64_t Offset, std::uint16_t RecordsPerFrame)
   {
      // 5 % steps: a file of many minor frames holds little spare.
      if(items.size() == items.capacity())
      {
         std::size_t const capacity = items.capacity();
         // Above 64 entries the step is at least 3 (65 / 20), so it never rounds down to nothing;
         // an empty list starts with room for 4.
         items.reserve(capacity + (capacity > 64 ? capacity / 20 : capacity > 8 ? 16 : 4));
      }
      items.push_back(Item{RecordNumber, RecordsPerFrame, Offset});
      return Count() - 1;
   }

   std::uint32_t TDFTRLEList::Get(std::int32_t Index) const
   {
      return At(Index).FRecordNumber;
   }

   void TDFTRLEList::Put(std::int32_t Index, std::uint32_t RecordNumber)
   {
      At(Index).FRecordNumber = RecordNumber;
   }

   std::uint64_t TDFTRLEList::GetOffset(std::int32_t Index) const
   {
      return At(Index).FOffset;
   }

   void TDFTRLEList::PutOffset(std::int32_t Index, std::uint64_t Offset)
   {
      At(Index).FOffset = Offset;
   }

   std::uint16_t TDFTRLEList::getRecordsPerFrame(std::int32_t Index) const
   {
      return At(Index).FRecordsPerFrame;
   }

   void TDFTRLEList::setRecordsPerFrame(std::int32_t Index, std::uint16_t RecordsPerFrame)
   {
      At(Index).FRecordsPerFrame = RecordsPerFrame;
   }

   std::int32_t TDFTRLEList::IndexOf(std::uint32_t RecordNumber) const noexcept
   {
      // Looks from the front rather than by halves, so it finds the first of equal record numbers.
      auto const found = std::find_if(items.begin(), items.end(),
         [RecordNumber](Item const &item) { return item.FRecordNumber == RecordNumber; });
      return found == items.end() ? -1 : static_cast<std::int32_t>(found - items.begin());
   }

   std::int32_t TDFTRLEList::remove(std::uint32_t RecordNumber)
   {
      std::int32_t const index = IndexOf(RecordNumber);
      if(index >= 0)
         Delete(index);
      return index;
   }

   void TDFTRLEList::Delete(std::int32_t Index)
   {
      // Called only for its index check, which has to come before the iterator is formed.
      At(Index);
      items.erase(items.begin() + Index);
   }

   std::uint64_t TDFTRLEList::GetDataPosition(std::uint32_t RecordNumber) const noexcept
   {
      std::uint64_t following = 0;
      return GetDataPosition(RecordNumber, following);
   }

   // With 220-byte frames, a 12-byte header, ten 20-byte records a frame and an entry for record 0
   // at 12, record 25 has passed 2 whole frames: 12 + 2 × 20 + 25 × 20 = 552, and following is 5.
   std::uint64_t TDFTRLEList::GetDataPosition(std::uint32_t RecordNumber, std::uint64_t &following) const noexcept
   {
      following = UINT64_MAX;
      if(items.empty())
         return 0;
      // The last entry whose record number is not above the record's.
      auto const after = std::upper_bound(items.begin(), items.end(), RecordNumber,
         [](std::uint32_t record, Item const &item) { return record < item.FRecordNumber; });
      std::uint64_t const record = RecordNumber;
      if(after != items.end())
         following = after->FRecordNumber - record;
      if(after == items.begin())
         return record * FRecordSize;
      Item const &entry = *(after - 1);
      std::uint64_t const passed = record - entry.FRecordNumber;
      if(FFileType == ftTOB2 || FFileType == ftTOB3)
      {
         // A run of empty frames holds no record; none of its records is asked for.
         std::uint64_t const frames = entry.FRecordsPerFrame ? passed / entry.FRecordsPerFrame : 0;
         std::uint64_t const filled = std::uint64_t(entry.FRecordsPerFrame) * FRecordSize;
         // Without a frame size larger than the records fill, a passed frame adds just its header
         // and the 4-byte footer.
         std::uint64_t const step = FFrameSize > filled ? FFrameSize - filled : std::uint64_t(FHeaderSize) + 4;
         // The run may end before the frame does, so the nearer limit counts.
         if(entry.FRecordsPerFrame)
            following = std::min(following, entry.FRecordsPerFrame - (passed - frames * entry.FRecordsPerFrame));
         return entry.FOffset + frames * step + passed * FRecordSize;
      }
      return entry.FOffset + passed * FRecordSize;
   }
}
