/*
 * Tests the time stamps that the final-storage reader gives its rows, as numbers counted in days
 * and as text. Each test opens a file built from 16-bit words, in which 0xFC65 (0xFC00 + 101)
 * starts a record of array 101. It then sets the time options and calls ArrayTimeOptionsChange
 * before reading any stamps made from them. Stamps come from the record's own values or from a
 * first time and an interval, and a row without one reads 0 and an empty text.
 */
#include "plotwell/datafiles/TFSFFile.h"

#include "plotwell/datafiles/tests/FSFBytes.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plotwell;

namespace
{
   using fsftest::Reader;
   using fsftest::open;
   using fsftest::words;

   TDateTime date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
   {
      // The date gives the whole days and the time the fraction, so 12:00 adds 0.5. A date that
      // cannot be encoded fails the test but does not stop it.
      TDateTime d = 0, t = 0;
      EXPECT_TRUE(TryEncodeDate(year, month, day, d));
      EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, t));
      return d + t;
   }

   // Shows stamps from the record's values: year, day, hhmm and seconds in table columns 1 to 4.
   void real_time(Reader &reader)
   {
      reader.file->SetYearColumn(1);
      reader.file->SetDayColumn(2);
      reader.file->SetTimeColumn(3);
      reader.file->SetSecondColumn(4);
      reader.file->SetDateTimeMethod(dtmRealTime);
      // Comes last, since it puts the options set above into effect and places "Time" in column 0,
      // which moves the record's values to columns 1 and up.
      reader.file->ArrayTimeOptionsChange();
   }

   TEST(ArrayTimeStamps, FromTheRecordsRealTimeValues)
   {
      Reader reader;
      open(reader, words({0xFC65, 2004, 45, 2400, 0, 0xFC65, 2004, 45, 1230, 0, 0xFC65, 2004, 1, 0, 5}), 101);
      real_time(reader);
      EXPECT_EQ(reader.file->GetFieldName(0), "Time");
      // The number of the last column, not a count: "Time" is 0 and the four values are 1 to 4.
      EXPECT_EQ(reader.file->GetMaxColumns(), 4u);
      struct Case
      {
         std::uint32_t row;
         TDateTime stamp;
         char const *text;
      };
      // Day 45 is 14 February (31 + 14), and 2400 carries row 1 over to the 15th. Row 3 has hhmm
      // 0, so its 5 seconds alone make the time.
      Case const cases[] = {
         {1, date(2004, 2, 15), "2004-02-15 00:00:00"},
         {2, date(2004, 2, 14, 12, 30), "2004-02-14 12:30:00"},
         {3, date(2004, 1, 1, 0, 0, 5), "2004-01-01 00:00:05"},
      };
      for(Case const &c: cases)
      {
         EXPECT_DOUBLE_EQ(reader.file->GetTimeStamp(c.row), c.stamp) << c.row;
         EXPECT_EQ(reader.file->GetTimeStampString(c.row), c.text);
         EXPECT_EQ(reader.file->GetElement(c.row, 0), c.text);
      }
      // Changed options take effect at once.
      reader.file->SetSecondColumn(0);
      // Row 3 was already read with its 5 seconds; from here on they no longer count.
      reader.file->InvalidateDateTimeStrings();
      EXPECT_EQ(reader.file->GetTimeStampString(3), "2004-01-01 00:00:00");
   }

   TEST(ArrayTimeStamps, AFixedYearWithoutADayColumnStaysInThatYear)
   {
      Reader reader;
      open(reader, words({0xFC65, 1230, 0xFC65, 1231}), 101);
      reader.file->SetYearColumn(0);
      reader.file->SetFixedYear(1);
      reader.file->SetDayColumn(0);
      reader.file->SetTimeColumn(1);
      reader.file->SetSecondColumn(0);
      reader.file->SetDateTimeMethod(dtmRealTime);
      reader.file->ArrayTimeOptionsChange();
      // With neither a day nor a year in the record, the fixed year 1 starts at 1 January and the
      // record adds 12:30.
      TDateParts const parts = DecodeDateTime(reader.file->GetTimeStamp(1));
      EXPECT_EQ(parts.Year, 1);
      EXPECT_EQ(parts.Month, 1);
      EXPECT_EQ(parts.Day, 1);
      EXPECT_EQ(parts.Hour, 12);
      EXPECT_EQ(parts.Minute, 30);
      EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy-mm-dd");
      EXPECT_EQ(reader.file->GetTimeStampString(2), "0001-01-01 12:31:00");
   }

   TEST(ArrayTimeStamps, GeneratedFromAFirstTimeAndAnInterval)
   {
      Reader reader;
      open(reader, words({0xFC65, 1, 0xFC65, 2, 0xFC65, 3}), 101);
      // Before anything is set, the interval is one second, written as a fraction of a day, and
      // the first time is within a day of now.
      EXPECT_DOUBLE_EQ(reader.file->GetDataInterval(), 1.0 / 86400);
      EXPECT_LT(std::fabs(reader.file->GetFirstTime() - NowDateTime()), 1.0);
      reader.file->SetFirstTime(date(2004, 1, 1));
      reader.file->SetDataInterval(1);
      reader.file->SetDateTimeMethod(dtmFirstAndInterval);
      reader.file->ArrayTimeOptionsChange();
      // Row 1 has the first time itself, so row 3 is two intervals of one day later.
      EXPECT_DOUBLE_EQ(reader.file->GetTimeStamp(3), date(2004, 1, 3));
      EXPECT_EQ(reader.file->GetTimeStampString(3), "2004-01-03 00:00:00");
      EXPECT_EQ(reader.file->GetElement(3, 0), "2004-01-03 00:00:00");
      EXPECT_EQ(reader.file->GetElement(3, 1), "3");
      // 01:00 on 2 January lies an hour after row 2 and 23 hours before row 3.
      EXPECT_EQ(reader.file->GetRowIndex(date(2004, 1, 2, 1)), 2u);
      reader.file->SetDateTimeMethod(dtmNone);
      reader.file->ArrayTimeOptionsChange();
      EXPECT_EQ(reader.file->GetTimeStamp(3), 0);
      EXPECT_EQ(reader.file->GetElement(3, 0), "3");
   }

   // The text in record 2 is the four bytes 7D 00 41 FF, an even number, so the words after it
   // stay aligned.
   TEST(ArrayTimeStamps, ARecordWithoutAValidDateHasNone)
   {
      Reader reader;
      // Record 2 holds text where the year stands, record 3 no values at
      // all, record 4 the year 0.
      open(reader,
         words({0xFC65, 2004, 45, 1230, 0, 0xFC65, 0x7D00, 0x41FF, 45, 1230, 0, 0xFC65, 0xFC65, 0, 45, 1230, 0}), 101);
      real_time(reader);
      ASSERT_EQ(reader.file->GetTotalLines(), 4u);
      EXPECT_NE(reader.file->GetTimeStamp(1), 0);
      // Rows 5 and 0 lie just outside the four records and must read like rows without a date.
      for(std::uint32_t row: {2u, 3u, 4u, 5u, 0u})
      {
         EXPECT_EQ(reader.file->GetTimeStamp(row), 0) << row;
         EXPECT_EQ(reader.file->GetTimeStampString(row), "") << row;
      }
      reader.file->SetYearColumn(0);
      // Row 1 had a valid stamp above; the year 10000 makes no date, so it must lose both number
      // and text.
      reader.file->SetFixedYear(10000);
      reader.file->InvalidateDateTimeStrings();
      EXPECT_EQ(reader.file->GetTimeStamp(1), 0);
      EXPECT_EQ(reader.file->GetTimeStampString(1), "");
   }
}
