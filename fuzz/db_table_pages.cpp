// Pages of a database table as the server answers them, through the table
// reader's walk and value rules: any stamps (Null, repeated, backwards,
// far apart), record numbers and values. The walk must count the rows it
// was given, its run list must answer every row without fault, and every
// value must show in every column format.
#include "plotwell/datafiles/database/TDBTableIndexer.h"
#include "plotwell/datafiles/database/TQelDBFile.h"

#include "fuzz/ByteSource.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

using namespace Plotwell;

namespace
{
   // The first byte read becomes the highest: 0x01 then 0x02 give 0x0102, or 258. Eight bytes fill
   // the result.
   std::uint64_t Word(fuzzing::ByteSource &in, int bytes)
   {
      std::uint64_t value = 0;
      for(int i = 0; i < bytes; ++i)
         value = value << 8 | in.byte();
      return value;
   }

   // The first byte modulo 7 picks the kind of value, with 6 falling to the text in the default
   // branch.
   TDBValue AnyValue(fuzzing::ByteSource &in)
   {
      switch(in.byte() % 7)
      {
      case 0: return {};
      case 1: return (in.byte() & 1) != 0;
      case 2: return static_cast<std::int64_t>(Word(in, 8));
      case 3: return Word(in, 8);
      case 4:
      {
         // Copying raw bits lets infinities, NaNs and denormals occur, which a conversion from an
         // integer would not give.
         double value = 0;
         std::uint64_t bits = Word(in, 8);
         static_assert(sizeof bits == sizeof value);
         __builtin_memcpy(&value, &bits, sizeof value);
         return value;
      }
      // The signed 32-bit number counts sixteenths of a day, so 24 gives 1.5 days and negative
      // values are possible.
      case 5: return TDBDateTime{static_cast<double>(static_cast<std::int32_t>(Word(in, 4))) / 16};
      default:
      {
         auto const bytes = in.bytes();
         return std::string(bytes.begin(), bytes.end());
      }
      }
   }

   // One page: up to 1001 rows whose stamps step by what the input says.
   void MakePage(fuzzing::ByteSource &in, TQelDBQueryResult &page, double &days)
   {
      // The modulo gives 0 to 1001 rows, so a page can be empty, short, exactly 1000 long or one
      // over.
      std::int32_t const rows = static_cast<std::int32_t>(Word(in, 2) % 1002);
      page.Clear();
      auto &stamps = page.AddColumn("TmStamp", TTob1DataType::dtSecNano, rows).ColumnData();
      auto &nanoseconds = page.AddColumn("NANOSECONDS", TTob1DataType::dtLong, rows).ColumnData();
      auto &records = page.AddColumn("RecNum", TTob1DataType::dtULong, rows).ColumnData();
      auto &values = page.AddColumn("Value", TTob1DataType::dtIEEE8, rows).ColumnData();
      std::uint8_t const step = in.byte();
      for(std::int32_t r = 0; r < rows; ++r)
      {
         auto const i = static_cast<std::size_t>(r);
         // Once the input runs out, the remaining rows share one step, so a short input can still
         // fill a long page with evenly spaced stamps.
         std::uint8_t const kind = in.more() ? in.byte() : step;
         if(kind == 0xFF)
            stamps[i] = {};
         else
         {
            // The low four bits move the time on by 0 to 15 seconds and the top bit takes a day
            // off: 0x05 adds 5 seconds, 0x10 repeats the stamp, and 0x81 goes back a day less one
            // second. The caller keeps the running time, so it carries over to the next page.
            days += (kind % 16) / 86400.0 - (kind & 0x80 ? 1.0 : 0.0);
            stamps[i] = TDBDateTime{days};
         }
         nanoseconds[i] = static_cast<std::int64_t>(kind) * 1000;
         records[i] = static_cast<std::uint64_t>(r) + kind;
         values[i] = in.more() ? AnyValue(in) : TDBValue{};
      }
   }
}

// The indexing mode and starting values come from the input first, then up to eight pages. The
// harness keeps its own row count beside the walk and compares the two after Finish, before it
// queries the run list and formats the last page.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   fuzzing::ByteSource in{data, size};
   TDBIndexerStart start;
   start.IndexingMode = in.byte() & 1 ? pimRecordNumber : pimTimeStamp;
   start.ExpectedInterval = static_cast<std::int64_t>(Word(in, 4));
   start.FirstRecordNumber = static_cast<std::uint32_t>(Word(in, 4));
   start.FirstTimeStamp = static_cast<std::int64_t>(Word(in, 8));
   TDBTableShared shared;
   std::uint32_t lines = 0;
   TDBTableWalk walk(start, shared, [&](std::uint32_t, std::string const &line) { lines += line.empty() ? 0 : 1; });

   double days = 45000;
   bool const by_record = start.IndexingMode == pimRecordNumber;
   // Each page begins with the last row of the one before.
   std::uint64_t counted = 0;
   TQelDBQueryResult page;
   for(int pages = 0; pages < 8 && in.more(); ++pages)
   {
      MakePage(in, page, days);
      std::int32_t const rows = page.GetNumRows();
      // The walk takes the page before SortDBResult, so it meets the stamps in the order the input
      // gave. The sorted page is what the formatting loop reads later.
      walk.Page(page);
      IsEventDrivenResult(page);
      SortDBResult(page);
      if(rows == 0)
         break;
      // By record number, a page counts for at most 1000 rows. By time stamp, every page after the
      // first repeats one row, so pages of 1000 and 400 rows count 1000 + 399 = 1399, against 1400
      // by record number.
      if(by_record)
         counted += static_cast<std::uint64_t>(std::min(rows, 1000));
      else
         counted += static_cast<std::uint64_t>(rows) - (counted == 0 ? 0 : 1);
      // A page of fewer than 1000 rows is the last one.
      if(rows < 1000)
         break;
   }
   walk.Finish();
   if(walk.Row() != counted)
      std::abort();

   TDBRLEList const &runs = shared.FDBRLEList;
   // Row numbers are arbitrary 32-bit values, so many lie beyond the last row walked.
   for(int i = 0; i < 64; ++i)
   {
      auto const row = static_cast<std::uint32_t>(Word(in, 4));
      runs.GetDBTimeStamp(row);
      runs.GetDBRecordNumber(row);
   }
   for(TColumnFormatType format: {cfInt, cfFloat, cfDateTime, cfString, cfBoolean, cfBool8})
   {
      TColumnSettingsObject settings;
      settings.FFormatType = format;
      if(format == cfDateTime)
         settings.SetFormatString("yyyy-mm-dd hh:nn:ss.zzz");
      // Formatting stops after 50 rows of each column, which bounds the work for six formats.
      for(std::int32_t c = 0; c < page.GetNumColumns(); ++c)
         for(std::int32_t r = 0; r < page.GetNumRows() && r < 50; ++r)
         {
            TDBValue const value = page.GetRowColumnValue(r, c);
            DBElementText(value, settings);
            DBElementDouble(value, format);
         }
   }
   return 0;
}
