/*
 * Installs process-wide date formats that fit none of the test data and then has stamps scanned: a
 * scan leaning on the shared settings would give wrong times, and one writing to them would show
 * in the comparison afterwards. The first test reads three open files in mixed order, the second
 * runs the import check on two threads. Both prepare their readers or previews before the foreign
 * formats go in, and ScopedFormats resets the settings when the test's block ends, also after a
 * failed assertion.
 */
#include "plotwell/datafiles/CSVImportDetection.h"
#include "plotwell/datafiles/TCSVFile.h"
#include "plotwell/datafiles/TTOA5File.h"
#include "plotwell/runtime/TFormatSettings.h"

#include "testsupport/plotwell/ReaderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Plotwell;

// Each reader scans its time stamps by formats of its own: two open files of
// different formats, read in turn or on two threads, do not read by each
// other's, nor by what the process-wide settings hold.
namespace
{
   // Joins both separators and both patterns so that one comparison covers all four; the foreign
   // formats give ".. yyyy.dd.mm hh.nn".
   std::string formats_of(TFormatSettings const &s)
   {
      return std::string(1, s.DateSeparator) + s.TimeSeparator + " " + s.ShortDateFormat + " " + s.LongTimeFormat;
   }

   // What another reader, or the user's locale, may have left process-wide.
   TFormatSettings foreign_formats()
   {
      TFormatSettings s;
      s.DateSeparator = '.';
      s.TimeSeparator = '.';
      s.ShortDateFormat = "yyyy.dd.mm";
      s.LongTimeFormat = "hh.nn";
      return s;
   }

   // Encodes the expected time from numbers instead of scanning text, so it does not depend on the
   // formats under test. The time is a fraction of a day added to the date: 12:30 adds about
   // 0.5208.
   TDateTime stamp(int year, int month, int day, int hour, int minute)
   {
      TDateTime date = 0, time = 0;
      EXPECT_TRUE(TryEncodeDate(year, month, day, date));
      EXPECT_TRUE(TryEncodeTime(hour, minute, 0, 0, time));
      return date + time;
   }

   struct ScopedFormats
   {
      explicit ScopedFormats(TFormatSettings const &s) { SetFormatSettings(s); }
      ~ScopedFormats() { ResetFormatSettings(); }
   };

   TEST(ReaderStampFormats, ReadersInTurnScanByTheirOwnFormats)
   {
      readertest::Reader<TCSVFile> days_first, months_first;
      days_first.file->SetTimeString("dd/mm/yyyy hh:nn:ss");
      days_first.file->IndexFile(days_first.write("d.csv", "T,V\n25/01/2020 12:30:00,1\n26/01/2020 12:31:00,2\n"));
      months_first.file->SetTimeString("mm/dd/yyyy hh:nn:ss");
      months_first.file->IndexFile(months_first.write("m.csv", "T,V\n01/25/2020 13:30:00,1\n01/26/2020 13:31:00,2\n"));
      readertest::Reader<TTOA5File> table;
      table.file->IndexFile(table.write("t.dat", "\"TOA5\",\"S\",\"M\",\"1\",\"OS\",\"P\",\"1\",\"T\"\n"
                                                 "\"TIMESTAMP\",\"RECORD\",\"T\"\n\"TS\",\"RN\",\"C\"\n\"\",\"\",\"Smp\"\n"
                                                 "\"2020-01-25 14:30:00\",0,1.5\n\"2020-01-26 14:31:00\",1,2.5\n"));
      ASSERT_TRUE(days_first.loaded());
      ASSERT_TRUE(months_first.loaded());
      ASSERT_TRUE(table.loaded());

      // Goes in only after all three files have loaded, so every read below meets settings that
      // none of the three readers asked for.
      ScopedFormats const foreign(foreign_formats());
      struct Case
      {
         char const *what;
         TViewFile *file;
         std::uint32_t row;
         TDateTime expected;
      };
      // No two neighbouring cases use the same file, so a format left over from the read before
      // would show: 25/01/2020 read month first has a month 25.
      Case const cases[] = {
         {"day first, row 1", days_first.file, 1, stamp(2020, 1, 25, 12, 30)},
         {"month first, row 1", months_first.file, 1, stamp(2020, 1, 25, 13, 30)},
         {"table, row 1", table.file, 1, stamp(2020, 1, 25, 14, 30)},
         {"day first, row 2", days_first.file, 2, stamp(2020, 1, 26, 12, 31)},
         {"table, row 2", table.file, 2, stamp(2020, 1, 26, 14, 31)},
         {"month first, row 2", months_first.file, 2, stamp(2020, 1, 26, 13, 31)},
      };
      for(Case const &c: cases)
      {
         EXPECT_DOUBLE_EQ(c.file->GetTimeStamp(c.row), c.expected) << c.what;
         EXPECT_EQ(formats_of(FormatSettings()), formats_of(foreign_formats())) << c.what << ": left its formats process-wide";
      }
      // The table reader's own run over many rows at once.
      std::vector<TDateTime> const stamps = table.file->GetTimeStamps({2, 1});
      // The rows were asked for in falling order, and the stamps have to follow the request: row 2
      // comes first.
      ASSERT_EQ(stamps.size(), 2u);
      EXPECT_DOUBLE_EQ(stamps[0], stamp(2020, 1, 26, 14, 31));
      EXPECT_DOUBLE_EQ(stamps[1], stamp(2020, 1, 25, 14, 30));
      EXPECT_EQ(formats_of(FormatSettings()), formats_of(foreign_formats()));
   }

   TCSVPreview preview(std::string const &text)
   {
      TCSVPreview result;
      for(char c: text)
         result.Feed(c);
      return result;
   }

   // The import dialog's check of a column, on two threads at once with
   // formats that read each other's stamps as no dates (month 25): each
   // check sees only its own format, whichever runs when.
   TEST(ReaderStampFormats, ImportChecksOnTwoThreadsKeepTheirFormats)
   {
      TCSVPreview const days_first = preview("T\n25/01/2020 12:30:00\n26/01/2020 12:31:00\n");
      TCSVPreview const months_first = preview("T\n01/25/2020 12:30:00\n01/26/2020 12:31:00\n");
      // On one thread first: each format takes its own preview and refuses the other's. Without
      // the two refusals, the threads below could scan by each other's format and still count no
      // failure.
      ASSERT_TRUE(CSVTimeStampsScan(days_first, 1, 0, "dd/mm/yyyy hh:nn:ss"));
      ASSERT_FALSE(CSVTimeStampsScan(days_first, 1, 0, "mm/dd/yyyy hh:nn:ss"));
      ASSERT_TRUE(CSVTimeStampsScan(months_first, 1, 0, "mm/dd/yyyy hh:nn:ss"));
      ASSERT_FALSE(CSVTimeStampsScan(months_first, 1, 0, "dd/mm/yyyy hh:nn:ss"));

      ScopedFormats const foreign(foreign_formats());
      int const rounds = 2000;
      // Only counts, into a counter that belongs to one thread; the expectations read the counters
      // after both joins, when no thread writes to them any more.
      auto const check = [&](TCSVPreview const &p, char const *format, int &failed) {
         for(int i = 0; i < rounds; ++i)
            if(!CSVTimeStampsScan(p, 1, 0, format))
               ++failed;
      };
      int days_failed = 0, months_failed = 0;
      // std::thread copies its arguments, so std::cref keeps the preview shared and std::ref lets
      // the count reach the local variable.
      std::thread days(check, std::cref(days_first), "dd/mm/yyyy hh:nn:ss", std::ref(days_failed));
      std::thread months(check, std::cref(months_first), "mm/dd/yyyy hh:nn:ss", std::ref(months_failed));
      days.join();
      months.join();
      EXPECT_EQ(days_failed, 0);
      EXPECT_EQ(months_failed, 0);
      EXPECT_EQ(formats_of(FormatSettings()), formats_of(foreign_formats()));
   }
}
