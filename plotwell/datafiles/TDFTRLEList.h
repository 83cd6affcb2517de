#ifndef PLOTWELL_DATAFILES_TDFTRLELIST_H
#define PLOTWELL_DATAFILES_TDFTRLELIST_H

#include "plotwell/datafiles/ViewFileSupport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plotwell
{
   // Where the records of a binary file lie, held as runs: an entry gives
   // one record's position and how many records each frame holds from there
   // on, so a file of full frames needs one entry. For TOB2/TOB3 a position
   // counts from the start of the oldest frame with the ring unrolled, and
   // every whole frame passed adds its header and 4-byte footer; for other
   // types an entry is one record at the library's data offset.
   //
   // Entries are appended in ascending record number. Positions are 64-bit.
   // Locks nothing: the reader and its indexing thread share it under the
   // reader's lock.
   class TDFTRLEList
   {
   public:
      std::uint32_t FHeaderSize = 0;
      std::uint32_t FRecordSize = 0;
      // When set, a whole frame passed adds what its records leave of it
      // (header, footer and any bytes no whole record fits in).
      std::uint32_t FFrameSize = 0;
      TViewFileType FFileType = ftUnknown;

      std::int32_t AddInfo(std::uint32_t RecordNumber, std::uint64_t Offset, std::uint16_t RecordsPerFrame);
      std::int32_t Add(std::uint32_t RecordNumber) { return AddInfo(RecordNumber, 0, 1); }

      std::uint32_t Get(std::int32_t Index) const;
      void Put(std::int32_t Index, std::uint32_t RecordNumber);
      std::uint64_t GetOffset(std::int32_t Index) const;
      void PutOffset(std::int32_t Index, std::uint64_t Offset);
      std::uint16_t getRecordsPerFrame(std::int32_t Index) const;
      void setRecordsPerFrame(std::int32_t Index, std::uint16_t RecordsPerFrame);

      // The first entry of that record number, or -1.
      std::int32_t IndexOf(std::uint32_t RecordNumber) const noexcept;
      // Deletes that entry; its former index, or -1.
      std::int32_t remove(std::uint32_t RecordNumber);
      void Delete(std::int32_t Index);
      void Clear() noexcept { items.clear(); }
      std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items.size()); }

      // The record's position, from the entry with the largest record number
      // not above it; 0 on an empty list. A record before the first entry
      // lies at record × record size.
      std::uint64_t GetDataPosition(std::uint32_t RecordNumber) const noexcept;
      // The same, and in following how many records from it on lie one
      // record size after the one before: the rest of its frame in its run
      // (of its run, for other types); unbounded past the last entry.
      std::uint64_t GetDataPosition(std::uint32_t RecordNumber, std::uint64_t &following) const noexcept;

      std::size_t MemoryBytes() const noexcept { return items.capacity() * sizeof(Item); }

   private:
      struct Item
      {
         std::uint32_t FRecordNumber;
         std::uint16_t FRecordsPerFrame;
         std::uint64_t FOffset;
      };
      Item &At(std::int32_t Index);
      Item const &At(std::int32_t Index) const;

      std::vector<Item> items;
   };
}

#endif
