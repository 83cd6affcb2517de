#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOACI1File.h"

#include "testsupport/plotwell/ReaderFixture.h"

#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Plotwell;

// A text table is what its bytes say, however fast its indexer runs: the
// indexer is held at a latch where a slow machine would be, and the table
// is compared with the one read on the calling thread.
namespace
{
   std::string stamp(int record)
   {
      int const minutes = record % 60, hours = 12 + record / 60 % 12, day = 1 + record / 720;
      char text[32];
      std::snprintf(text, sizeof text, "2021-03-%02d %02d:%02d:00", day, hours, minutes);
      return text;
   }

   // How a format writes its header and a data line: the stamp, the record
   // number, a number and (with text) a quoted text.
   struct Format
   {
      std::string header;
      bool quoted_stamp, text;
      char end;
   };

   // lines data lines, line wide_at (from 1) with 40 more values: wider
   // than the names and the first lines, the width a late parse would give.
   std::string table(Format const &format, int lines, int wide_at)
   {
      std::string text = format.header;
      std::string const quote = format.quoted_stamp ? "\"" : "";
      for(int record = 0; record < lines; ++record)
      {
         text += quote + stamp(record) + quote + "," + std::to_string(record) + "," + std::to_string(record) + ".5";
         if(format.text)
            text += ",\"s\"";
         if(record + 1 == wide_at)
            for(int extra = 0; extra < 40; ++extra)
               text += ",9";
         text += format.end;
      }
      return text;
   }

   std::string toa5(int lines, int wide_at)
   {
      return table({"\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n\"TIMESTAMP\",\"RECORD\",\"A\",\"B\"\n"
                    "\"TS\",\"RN\",\"V\",\"\"\n\"\",\"\",\"Smp\",\"Smp\"\n",
                      true, true, '\n'},
         lines, wide_at);
   }

   std::string csv(int lines, int wide_at)
   {
      return table({"TIMESTAMP,RECORD,A,B\n", false, true, '\n'}, lines, wide_at);
   }

   std::string toaci1(int lines, int wide_at)
   {
      return table({"\"TOACI1\",\"S\",\"T\"\r\"TMSTAMP\",\"RECNBR\",\"A\"\r", true, false, '\r'}, lines, wide_at);
   }

   // What a view sees of a loaded table.
   struct Shown
   {
      std::uint32_t lines = 0, columns = 0;
      std::int64_t interval = 0;
      std::string stamps;
      std::vector<int> types;
      std::vector<std::vector<std::string>> cells;

      bool operator==(Shown const &other) const
      {
         return lines == other.lines && columns == other.columns && interval == other.interval
                && stamps == other.stamps && types == other.types && cells == other.cells;
      }
   };

   void PrintTo(Shown const &shown, std::ostream *out)
   {
      *out << shown.lines << " lines, " << shown.columns << " columns, interval " << shown.interval << ", \""
           << shown.stamps << "\", types " << ::testing::PrintToString(shown.types);
   }

   enum class Timing
   {
      calling_thread,   // the reference
      held_first_lines, // the thread's walk of the first lines held, no wait for it
      own_thread,
   };

   template <class File>
   Shown load(std::string const &bytes, std::uint64_t zero_tail, Timing timing,
      std::function<void(File &)> const &setup)
   {
      readertest::Reader<File> reader;
      if(setup)
         setup(*reader.file);
      std::string const path = reader.write("t.dat", bytes);
      if(zero_tail != 0)
      {
         EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(bytes.size() + zero_tail)), 0);
      }
      TEvent gate;
      TIndexWaits waits = reader.file->Waits();
      if(timing == Timing::held_first_lines)
      {
         waits.ReadyMs = 0;
         waits.FirstLinesGate = &gate;
      }
      reader.file->SetWaits(waits);
      reader.file->SetIndexOnCallingThread(timing == Timing::calling_thread);
      reader.file->IndexFile(path);
      if(timing == Timing::held_first_lines)
      {
         EXPECT_TRUE(reader.file->IndexInfo()->FReadyEvent.IsSet()) << "the first lines are the reader's own read";
         gate.SetEvent();
      }
      EXPECT_TRUE(reader.loaded());
      Shown shown;
      shown.lines = reader.file->GetTotalLines();
      shown.columns = reader.file->GetMaxColumns();
      shown.interval = reader.file->GetInterval();
      shown.stamps = reader.file->GetDateTimeString();
      for(std::int32_t column = -1; column <= static_cast<std::int32_t>(shown.columns); ++column)
         shown.types.push_back(static_cast<int>(reader.file->GetFieldType(column)));
      shown.cells = readertest::cells(reader);
      return shown;
   }

   template <class File>
   void expect_alike(std::string const &bytes, std::uint64_t zero_tail, std::function<void(File &)> const &setup = {})
   {
      Shown const reference = load<File>(bytes, zero_tail, Timing::calling_thread, setup);
      EXPECT_GT(reference.lines, 0u);
      EXPECT_EQ(load<File>(bytes, zero_tail, Timing::held_first_lines, setup), reference) << "first lines held";
      EXPECT_EQ(load<File>(bytes, zero_tail, Timing::own_thread, setup), reference) << "on its thread";
   }

   TEST(TextTableLoading, TheTableIsTheSameHoweverTheIndexerIsTimed)
   {
      std::function<void(TCSVFile &)> const stamped = [](TCSVFile &file) { file.SetTimeString("yyyy-mm-dd hh:nn:ss"); };
      std::uint64_t const zeros = std::uint64_t(16) << 20;   // past the first lines' walk
      struct Case
      {
         char const *name;
         std::uint64_t zero_tail;
      };
      for(Case const c: {Case{"a wide late line", 0}, Case{"a zero-filled tail", zeros}})
      {
         SCOPED_TRACE(c.name);
         {
            SCOPED_TRACE("TOA5");
            expect_alike<TTOA5File>(toa5(1500, 1200), c.zero_tail);
         }
         {
            SCOPED_TRACE("CSV");
            expect_alike<TCSVFile>(csv(1500, 1200), c.zero_tail, stamped);
         }
         {
            SCOPED_TRACE("TOACI1");
            expect_alike<TTOACI1File>(toaci1(1500, 1200), c.zero_tail);
         }
      }
   }

   TEST(TextTableLoading, ARowOfMillionsOfCellsPastTheFirstLinesWalkLeavesTheWidthToTheNames)
   {
      // The first line holds three million cells, more bytes than the walk
      // before the first news reads: the width is the names', on every run,
      // however far the indexer has parsed when the table is measured.
      std::string text = toa5(0, 0);
      text += "\"" + stamp(0) + "\",0";
      text.reserve(text.size() + 6000000 + 64 * 1500);
      for(int cell = 0; cell < 3000000; ++cell)
         text += ",1";
      text += "\n";
      std::string const rest = toa5(1500, 0);
      text += rest.substr(toa5(0, 0).size());
      Shown const reference = load<TTOA5File>(text, 0, Timing::calling_thread, {});
      EXPECT_EQ(reference.columns, 3u);
      EXPECT_EQ(reference.lines, 1501u);
      EXPECT_EQ(load<TTOA5File>(text, 0, Timing::held_first_lines, {}), reference) << "first lines held";
      EXPECT_EQ(load<TTOA5File>(text, 0, Timing::own_thread, {}), reference) << "on its thread";
   }

   // With the indexer's row jobs held, a row it has not parsed reads at
   // once, and a view's row shows as loading until the news that it came.
   template <class File>
   void expect_rows_without_waiting(std::string const &bytes, std::function<void(File &)> const &setup = {})
   {
      readertest::Reader<File> reader;
      if(setup)
         setup(*reader.file);
      TEvent jobs;
      TIndexWaits waits = reader.file->Waits();
      waits.JobGate = &jobs;
      waits.RequestMs = 0;   // a read that waited would give up at once
      reader.file->SetWaits(waits);
      reader.file->IndexFile(reader.write("t.dat", bytes));
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 2500u);
      std::shared_ptr<TIndexInfo> const info = reader.file->IndexInfo();

      ASSERT_FALSE(info->HasLine(1300));
      EXPECT_EQ(reader.file->GetElement(1300, 1), "1299");
      EXPECT_EQ(reader.file->GetElement(1300, 2), "1299.5");
      EXPECT_EQ(reader.file->GetElement(1300, 0), stamp(1299));
      EXPECT_EQ(reader.file->RowState(1300), TRowState::Ready);

      ASSERT_FALSE(info->HasLine(2200));
      EXPECT_EQ(reader.file->RowState(2200), TRowState::Loading);
      EXPECT_EQ(reader.file->RowState(2999), TRowState::Ready) << "past the end";
      platform::pump_until([] { return false; }, std::chrono::milliseconds(0));
      EXPECT_EQ(reader.file->RowState(2200), TRowState::Loading);
      EXPECT_FALSE(reader.listener.Heard(ViewFileMessage::RowsArrived));
      jobs.SetEvent();
      ASSERT_TRUE(platform::pump_until([&] { return reader.listener.Heard(ViewFileMessage::RowsArrived); },
         std::chrono::seconds(20)));
      EXPECT_TRUE(info->HasLine(2001));
      EXPECT_TRUE(info->HasLine(2500));
      EXPECT_EQ(reader.file->RowState(2200), TRowState::Ready);
      EXPECT_EQ(reader.file->GetElement(2200, 1), "2199");
   }

   TEST(TextTableLoading, ARowNotParsedYetReadsAtOnceAndAViewsRowFillsInOnItsNews)
   {
      {
         SCOPED_TRACE("TOA5");
         expect_rows_without_waiting<TTOA5File>(toa5(2500, 0));
      }
      {
         SCOPED_TRACE("CSV");
         expect_rows_without_waiting<TCSVFile>(
            csv(2500, 0), [](TCSVFile &file) { file.SetTimeString("yyyy-mm-dd hh:nn:ss"); });
      }
      {
         SCOPED_TRACE("TOACI1");
         expect_rows_without_waiting<TTOACI1File>(toaci1(2500, 0));
      }
   }
}
