// Readers that index on the calling thread (as the fuzz targets run them)
// show what their threads show, and end without waiting on a clock.
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/datafiles/TDFTFile.h"
#include "plotwell/datafiles/TFSFFile.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/datafiles/TTOACI1File.h"
#include "testsupport/plotwell/ReaderFixture.h"
#include "tools/datagen/ArrayWriters.h"
#include "tools/datagen/TextWriters.h"
#include "tools/datagen/Toa5Writer.h"
#include "tools/datagen/TobWriter.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Plotwell;

namespace
{
   // Everything a table and a graph read of the file.
   struct Shown
   {
      std::uint32_t total = 0, columns = 0;
      std::vector<std::string> cells;
      std::vector<double> stamps;
      std::vector<std::uint32_t> records;
   };

   // Takes the total and the width once, then goes one row and one column past each end, so the
   // answers for places outside the file are compared along with its cells. A file of 2500 lines
   // gives rows 0 to 2501.
   Shown read_all(TViewFile &file)
   {
      Shown shown;
      shown.total = file.GetTotalLines();
      shown.columns = file.GetMaxColumns();
      for(std::uint32_t row = 0; row <= shown.total + 1; ++row)
      {
         // The cast keeps the comparison signed. Against an unsigned bound the starting -1 would
         // turn into the largest value, and the loop would end before its first cell.
         for(std::int32_t column = -1; column <= static_cast<std::int32_t>(shown.columns) + 1; ++column)
            shown.cells.push_back(file.GetElement(row, column));
         shown.cells.push_back(file.GetLine(row));
         shown.stamps.push_back(file.GetTimeStamp(row));
         shown.records.push_back(file.GetRecordNumber(row));
      }
      return shown;
   }

   // Pairs a reader with the generator of its format. What make returns already has the settings
   // it needs before IndexFile, and the caller ends it with Release.
   struct Kind
   {
      char const *name;
      std::function<TViewFile *()> make;
      std::function<void(std::string const &)> write;
   };

   // Files of some thousand rows, so that rows come in several blocks of jobs.
   std::vector<Kind> kinds()
   {
      return {
         {"TOA5", [] { return new TTOA5File; },
            [](std::string const &path) {
               Datagen::Toa5Options options;
               options.lines = 2500;
               options.varying = true;
               Datagen::write_toa5(path, options);
            }},
         {"TOACI1", [] { return new TTOACI1File; },
            [](std::string const &path) {
               Datagen::Toaci1Options options;
               options.lines = 2500;
               options.varying = true;
               Datagen::write_toaci1(path, options);
            }},
         {"CSV",
            [] {
               auto *file = new TCSVFile;
               file->SetTimeString("yyyy-mm-dd hh:nn:ss");
               return file;
            },
            [](std::string const &path) {
               Datagen::CsvOptions options;
               options.lines = 2500;
               options.varying = true;
               Datagen::write_csv(path, options);
            }},
         {"FSF",
            [] {
               auto *file = new TFSFFile;
               file->SetArrayID(102);
               file->SetFSLFilename("");
               return file;
            },
            [](std::string const &path) {
               Datagen::FsfOptions options;
               options.records = 1500;
               Datagen::write_fsf(path, options);
            }},
         {"TOB3", [] { return new TDFTFile; },
            [](std::string const &path) {
               Datagen::TobOptions options;
               options.frames = 50;
               // With the minor frames in the place of one of the fifty, this makes 49 * 25 + 3 +
               // 4 = 1232 records, above the 1000 rows the test asks for.
               options.records_per_frame = 25;
               options.minor_records = {3, 4};
               options.minor_after = 20;
               Datagen::write_tob(path, options);
            }},
      };
   }

   TEST(CallingThread, ReadersShowWhatTheirThreadsShow)
   {
      for(Kind const &kind: kinds())
      {
         SCOPED_TRACE(kind.name);
         testsupport::ScratchDir scratch;
         std::string const path = (scratch / "data.dat").string();
         kind.write(path);
         // Indexed by the flag of the loop: 0 holds what the reader's threads showed, 1 what the
         // calling thread showed of the same file.
         Shown shown[2];
         for(bool here: {false, true})
         {
            readertest::Listener listener;
            TViewFile *file = kind.make();
            // Has to come before IndexFile, which starts the walk.
            file->SetIndexOnCallingThread(here);
            file->Subscribe(&listener);
            file->IndexFile(path);
            if(here)
            {
               // The walk has ended by now: the count is whole before any news.
               EXPECT_GT(file->GetTotalLines(), 1000u);
               EXPECT_FALSE(listener.Heard(ViewFileMessage::LoadingFinished));
            }
            EXPECT_TRUE(platform::pump_until([&] { return listener.Heard(ViewFileMessage::LoadingFinished); },
               std::chrono::seconds(20)));
            // Read only after the finishing news, since a count that is still growing would make
            // the two readings differ by timing alone.
            shown[here] = read_all(*file);
            file->UnSubscribe(&listener);
            file->Release();
         }
         // Two readers that both found nothing would agree too, so the size is checked first.
         EXPECT_GT(shown[0].total, 1000u);
         EXPECT_EQ(shown[1].total, shown[0].total);
         EXPECT_EQ(shown[1].columns, shown[0].columns);
         // Compared as a plain bool, so a failure does not print thousands of cells. The stamps
         // must hold no NaN, which never equals itself and would fail here even when both readings
         // have it.
         EXPECT_TRUE(shown[1].cells == shown[0].cells);
         EXPECT_TRUE(shown[1].stamps == shown[0].stamps);
         EXPECT_TRUE(shown[1].records == shown[0].records);
      }
   }

   // Released at once, before its news is pumped, and released while
   // news waits: nothing is left to run.
   TEST(CallingThread, AReaderLetGoBeforeItsNewsEndsAtOnce)
   {
      for(Kind const &kind: kinds())
      {
         SCOPED_TRACE(kind.name);
         testsupport::ScratchDir scratch;
         std::string const path = (scratch / "data.dat").string();
         kind.write(path);
         TViewFile *file = kind.make();
         file->SetIndexOnCallingThread(true);
         file->IndexFile(path);
         // The rows can be read before any news has been pumped.
         EXPECT_NE(file->GetElement(5, 1), "");
         file->Release();
         // The condition never holds, so the call ends by its zero limit; news still aimed at the
         // released reader would run here.
         platform::pump_until([] { return false; }, std::chrono::milliseconds(0));
      }
   }

   TEST(CallingThread, NewLinesOfAGrowingFileAreFoundOnTheCallingThread)
   {
      readertest::Reader<TTOA5File> reader;
      reader.file->SetIndexOnCallingThread(true);
      Datagen::Toa5Options options;
      options.lines = 1500;
      std::string const path = (reader.scratch / "growing.dat").string();
      Datagen::write_toa5(path, options);
      reader.file->IndexFile(path);
      ASSERT_TRUE(reader.loaded());
      ASSERT_EQ(reader.file->GetTotalLines(), 1500u);
      // The file is written again with its old bytes in front and records 1500 to 1699 behind,
      // made from the same options, so the rows already indexed stay as they were.
      std::string bytes = testsupport::read_file(path);
      for(std::uint64_t record = 1500; record < 1700; ++record)
         bytes += Datagen::toa5_line(options, record);
      testsupport::write_file(path, bytes);
      // Drops the news of the first walk, which would otherwise answer the next wait at once.
      reader.listener.heard.clear();
      reader.file->IndexNewRecords();
      ASSERT_TRUE(reader.loaded());
      EXPECT_EQ(reader.file->GetTotalLines(), 1700u);
      // Row r shows record r - 1. The four rows are the first, the last old one, the first new one
      // (record 1500) and the last.
      for(std::uint32_t row: {1u, 1500u, 1501u, 1700u})
         EXPECT_EQ(reader.file->GetElement(row, 2), Datagen::toa5_value(options, row - 1, 2)) << row;
   }
}
