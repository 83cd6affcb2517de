#ifndef PLOTWELL_DATAFILES_DATABASE_TDBRLELIST_H
#define PLOTWELL_DATAFILES_DATABASE_TDBRLELIST_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Plotwell
{
   // One entry of a table's run list: a row, its time stamp (nanoseconds
   // since 1990) and record number, and the interval to the rows after it
   // (0 in event-driven tables).
   struct TDBRLEItem
   {
      std::uint32_t FRow = 0;
      std::int64_t FQelTime = 0;
      std::uint32_t FRecordNumber = 0;
      std::int64_t FInterval = 0;
   };

   // Where a row's page is queried from.
   struct TTimeStampAndRecordNumber
   {
      std::int64_t QelTime = 0;
      std::uint32_t RecordNumber = 0;
      bool operator==(TTimeStampAndRecordNumber const &) const = default;
   };

   // The time stamps and record numbers of a database table's rows, held as
   // runs: an entry wherever the interval between rows changes, so a table
   // stored at one interval needs a handful whatever its size. Entries are
   // appended in ascending row; the look-ups rely on it.
   //
   // Locks nothing: the table reader guards it with its own lock.
   class TDBRLEList
   {
   public:
      std::int32_t AddInfo(std::uint32_t Row, std::uint32_t RecordNumber, std::int64_t Interval, std::int64_t QelTime);
      std::int32_t Add(std::uint32_t Row) { return AddInfo(Row, 0, 0, 0); }

      // By entry index; an index outside the list raises EListError.
      std::uint32_t Get(std::int32_t Index) const { return At(Index).FRow; }
      void Put(std::int32_t Index, std::uint32_t Row) { At(Index).FRow = Row; }
      std::int64_t GetTime(std::int32_t Index) const { return At(Index).FQelTime; }
      void PutTime(std::int32_t Index, std::int64_t QelTime) { At(Index).FQelTime = QelTime; }
      std::int64_t GetInterval(std::int32_t Index) const { return At(Index).FInterval; }
      void PutInterval(std::int32_t Index, std::int64_t Interval) { At(Index).FInterval = Interval; }
      std::uint32_t GetRecordNumber(std::int32_t Index) const { return At(Index).FRecordNumber; }
      void PutRecordNumber(std::int32_t Index, std::uint32_t RecordNumber) { At(Index).FRecordNumber = RecordNumber; }
      TTimeStampAndRecordNumber getTimeStampRecordNumber(std::int32_t Index) const;
      void putTimeStampRecordNumber(std::int32_t Index, TTimeStampAndRecordNumber const &Value);

      std::uint32_t Rows(std::int32_t Index) const { return Get(Index); }
      std::int64_t QelTimes(std::int32_t Index) const { return GetTime(Index); }
      std::int64_t Intervals(std::int32_t Index) const { return GetInterval(Index); }
      std::uint32_t RecordNumbers(std::int32_t Index) const { return GetRecordNumber(Index); }
      TTimeStampAndRecordNumber TSRN(std::int32_t Index) const { return getTimeStampRecordNumber(Index); }

      // The first entry of that row, or -1.
      std::int32_t IndexOf(std::uint32_t Row) const noexcept;
      // Deletes that entry; its former index, or -1.
      std::int32_t remove(std::uint32_t Row);
      void Delete(std::int32_t Index);
      void Clear() noexcept { items.clear(); }
      std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items.size()); }
      std::size_t Capacity() const noexcept { return items.capacity(); }
      std::size_t MemoryBytes() const noexcept { return items.capacity() * sizeof(TDBRLEItem); }

      // The row's time stamp and record number by the interval of its run
      // (tables located by time stamp). Time 0 and record 0 on an empty list.
      TTimeStampAndRecordNumber GetDBTimeStamp(std::uint32_t Row) const noexcept;
      // The row's record number and the time stamp of its run's entry
      // (event-driven tables).
      TTimeStampAndRecordNumber GetDBRecordNumber(std::uint32_t Row) const noexcept;

   private:
      TDBRLEItem &At(std::int32_t Index);
      TDBRLEItem const &At(std::int32_t Index) const;
      // The entry nearest at or below the row; Exact when it is the row's own.
      std::size_t Search(std::uint32_t Row, bool &Exact) const noexcept;

      std::vector<TDBRLEItem> items;
   };
}

#endif
