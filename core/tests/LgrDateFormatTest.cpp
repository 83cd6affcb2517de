/*
 * Checks LgrDate in both directions, writing it through patterns and reading it from free text and
 * HTTP dates, and then the indexed access of ListOf. Output tests compare exact text, with the
 * stream locale or the time zone fixed where the result depends on it. Parsing tests hold a
 * LocaleGuard, since the order of day and month comes from the locale. One test joins the two
 * halves by parsing what the formatter wrote.
 */
#include "core/LgrDate.h"

#include "core/ListOf.h"
#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/OStrUniStream.h"
#include "core/StrAsc.h"
#include "core/StrUni.h"

#include "testsupport/EnvGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

using Qel::LgrDate;
using Qel::StrAsc;
using Qel::StrUni;
using testsupport::LocaleGuard;
using testsupport::ZoneGuard;

namespace
{
   std::string format(LgrDate const &d, char const *pattern)
   {
      std::ostringstream out;
      // Month and day names follow the stream's locale, so it is set here instead of being
      // inherited from the global one.
      out.imbue(std::locale::classic());
      d.format(out, StrAsc(pattern));
      return out.str();
   }
}

TEST(LgrDateFormat, Specifiers)
{
   LgrDate const half(2013, 1, 2, 12, 30, 45, 500000000);
   LgrDate const plain(2013, 1, 2, 12, 30, 45);
   LgrDate const fine(2013, 1, 2, 8, 5, 7, 12345678);
   // The stamp is a reference, and several rows bind it to a temporary. Brace initialisation of
   // the array keeps those temporaries alive as long as the array; building a row through a
   // constructor call would not.
   struct Case { LgrDate const &stamp; char const *pattern; char const *expected; };
   // The fraction is cut, not rounded: 12345678 ns is .012345678, so %6 writes 012345. %x adds the
   // dot itself, drops trailing zeros and writes nothing for a whole second. Unknown specifiers
   // and a lone final percent sign also write nothing.
   Case const cases[] = {
      { half, "%Y-%m-%dT%H:%M:%S%x", "2013-01-02T12:30:45.5" },
      { plain, "%Y-%m-%dT%H:%M:%S%x", "2013-01-02T12:30:45" },
      { fine, "%3", "012" },
      { fine, "%1|%6|%9", "0|012345|012345678" },
      { fine, "%x", ".012345678" },
      { LgrDate(2013, 1, 2, 0, 0, 0, 1000), "%x", ".000001" },
      { plain, "%%", "%" },
      { plain, "%%d", "%d" },
      { plain, "%%%d", "%02" },
      { plain, "a%", "a" },
      { plain, "%q%T|", "|" },
      { plain, "%#", "" },
      { fine, "%d %H %I %j %m %M %S %w %y %Y", "02 08 08 002 01 05 07 3 13 2013" },
      { fine, "%#d %#I %#j %#m %#M %#S %#y %#Y", "2 8 2 1 5 7 13 2013" },
      { plain, "%I %p", "12 PM" },
      { LgrDate(2013, 1, 2, 0, 5), "%I %p %#H", "12 AM 00" },
      { plain, "%a %A %b %B", "Wed Wednesday Jan January" },
      { plain, "%c|%n|%X", "Wed Jan  2 12:30:45 2013|01/02/13|12:30:45" },
      { plain, "%#c", "Wednesday, January 02, 2013, 12:30:45" },
      { plain, "%#n", "Wednesday, January 02, 2013" },
      // 2013-01-06 is the first Sunday, 2013-01-07 the first Monday
      { LgrDate(2013, 1, 5), "%U %W", "00 00" },
      { LgrDate(2013, 1, 6), "%U %W", "01 00" },
      { LgrDate(2013, 1, 7), "%U %W", "01 01" },
      { LgrDate(1850, 6, 1), "%Y %y", "1900 00" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(format(c.stamp, c.pattern), c.expected) << c.pattern;
}

TEST(LgrDateFormat, ZoneOfTheLocalReading)
{
   {
      // A POSIX zone string counts hours west of Greenwich as positive, so "XST-2" is two hours
      // ahead of UTC and prints +0200, while "YST+3:30" prints -0330.
      ZoneGuard zone("XST-2");
      EXPECT_EQ(format(LgrDate(2013, 7, 1, 12, 0, 0), "%z %Z"), "+0200 XST");
   }
   {
      ZoneGuard zone("YST+3:30");
      EXPECT_EQ(format(LgrDate(2013, 7, 1, 12, 0, 0), "%z %#Z"), "-0330 YST");
   }
   {
      // the offset follows daylight time at the stamp, not now
      ZoneGuard zone("CET-1CEST,M3.5.0,M10.5.0/3");
      // The rule runs daylight time from the last Sunday in March to the last Sunday in October,
      // so July is +0200 and January +0100.
      EXPECT_EQ(format(LgrDate(2013, 7, 1, 12, 0, 0), "%z %Z"), "+0200 CEST");
      EXPECT_EQ(format(LgrDate(2013, 1, 1, 12, 0, 0), "%z %Z"), "+0100 CET");
   }
}

TEST(LgrDateFormat, EndOfDayHour)
{
   struct Case { LgrDate stamp; char const *pattern; char const *expected; };
   // With %#H or %#h, a stamp whose hour and minute are both 0 is written as hour 24 of the day
   // before; seconds play no part, so 00:00:30 becomes 24:00:30. The date moves even when it comes
   // first in the pattern: "%d %#h" on 2 January gives "01 24", so the pattern has to be examined
   // before any field is written.
   Case const cases[] = {
      { LgrDate(2013, 1, 2), "%Y-%m-%d %#H:%M", "2013-01-01 24:00" },
      { LgrDate(2013, 1, 2, 0, 0, 30), "%#H:%M:%S", "24:00:30" },
      { LgrDate(2013, 1, 2), "%H", "00" },
      { LgrDate(2013, 1, 2, 0, 1), "%#H:%M", "00:01" },
      { LgrDate(2013, 1, 2, 13, 0), "%#H", "13" },
      { LgrDate(2013, 1, 2), "%d %#h", "01 24" },
      { LgrDate(2013, 1, 1), "%Y-%m-%d %#H", "2012-12-31 24" },
   };
   for(auto const &c : cases)
      EXPECT_EQ(format(c.stamp, c.pattern), c.expected) << c.pattern;
}

TEST(LgrDateFormat, StringAndWideForms)
{
   LgrDate const d(2013, 1, 2, 12, 30, 45, 500000000);
   StrAsc out("at ");
   // The text is appended to what the string already holds, and the returned pointer gives the
   // whole result.
   EXPECT_STREQ(d.format(out, StrAsc("%H:%M:%S%x")), "at 12:30:45.5");
   StrAsc empty;
   EXPECT_STREQ(d.format(empty, StrAsc("")), "");

   StrUni wide(L"at ");
   EXPECT_EQ(std::wstring(d.format(wide, StrUni(L"%Y-%m-%d %B %x"))), L"at 2013-01-02 January .5");

   std::ostringstream http;
   // The hour stays 8 although the text says GMT: the fields are written as stored, with no zone
   // conversion.
   LgrDate(1994, 11, 6, 8, 49, 37).format_http(http);
   EXPECT_EQ(http.str(), "Sun, 06 Nov 1994 08:49:37 GMT");
   StrAsc http_text;
   EXPECT_STREQ(LgrDate(1994, 11, 6, 8, 49, 37).format_http(http_text), "Sun, 06 Nov 1994 08:49:37 GMT");

   // the formatter sets the stream to decimal
   std::ostringstream hex;
   hex << std::hex;
   d.format(hex, StrAsc("%d"));
   // Had the stream stayed in hex, this would add "ff" instead of "255".
   hex << 255;
   EXPECT_EQ(hex.str(), "02255");
}

TEST(LgrDateFormat, ArrayTime)
{
   struct Case { LgrDate stamp; std::uint32_t flags; char const *expected; };
   // Flag 0x10 turns midnight into 2400 of the previous day, which can also change the year: 1
   // January 2013 becomes day 366 of 2012. Flag 0x02 alone writes the time as hour * 100 + minute
   // with at least three digits, so 8:05 is 805 and 0:07 is 007. 2 March is day 31 + 28 + 2 = 61.
   Case const cases[] = {
      { LgrDate(2013, 1, 1), 0x1F, "2012,366,2400,0" },
      { LgrDate(2013, 1, 1), 0x0F, "2013,1,000,0" },
      { LgrDate(2013, 3, 2), 0x1F, "2013,60,2400,0" },
      { LgrDate(2013, 3, 2, 8, 5, 7, 250000000), 0x1F, "2013,61,805,7.25" },
      { LgrDate(2013, 3, 2, 0, 7), 0x02, "007" },
      { LgrDate(2013, 3, 2, 0, 7, 9), 0x05, "61,9" },
      { LgrDate(2013, 3, 2), 0, "" },
   };
   for(auto const &c : cases)
   {
      std::ostringstream out;
      // These settings would turn the numbers into signed or hex text if they were used; the last
      // check makes sure that hex is back afterwards.
      out << std::hex << std::showpos;
      c.stamp.format_array_time(out, c.flags);
      EXPECT_EQ(out.str(), c.expected) << c.flags;
      EXPECT_TRUE(out.flags() & std::ios_base::hex);
   }
}

TEST(LgrDateParse, Layouts)
{
   LocaleGuard classic("C");
   struct Case { char const *text; LgrDate expected; };
   // Two-digit years go to the nearer century in these rows: 13 is 2013, 45 is 2045 and 99 is
   // 1999. A time without a date is placed on 1 January 2000. A day past the end of the month is
   // reduced to the last one, and fraction digits after the ninth are dropped. A trailing Z or PM
   // leaves the hour as it is.
   Case const cases[] = {
      { "2013-01-02T12:30:45.5", LgrDate(2013, 1, 2, 12, 30, 45, 500000000) },
      { "2013-01-02 12:30", LgrDate(2013, 1, 2, 12, 30, 0) },
      { "20130102", LgrDate(2013, 1, 2) },
      { "130102", LgrDate(2013, 1, 2) },
      { "20130102 08:09:10.123", LgrDate(2013, 1, 2, 8, 9, 10, 123000000) },
      { "Jan 2, 2013", LgrDate(2013, 1, 2) },
      { "2 jan 2013", LgrDate(2013, 1, 2) },
      { "5", LgrDate(2000, 1, 1, 5, 0, 0) },
      // a full month name is no month name: a time whose second is limited
      { "02 January 2013", LgrDate(2000, 1, 1, 2, 0, 59) },
      // two short leading numbers are a date: month first in the classic locale
      { "12:30:45", LgrDate(2045, 12, 30) },
      { "01/02/2013 13:14:15", LgrDate(2013, 1, 2, 13, 14, 15) },
      { "1/2/99", LgrDate(1999, 1, 2) },
      { "2013-02-30", LgrDate(2013, 2, 28) },
      { "2013-01-02 12:30:45Z", LgrDate(2013, 1, 2, 12, 30, 45) },
      { "2013-01-02 12:30:45.123456789123", LgrDate(2013, 1, 2, 12, 30, 45, 123456789) },
      { "2013-01-02 12:30:45 PM", LgrDate(2013, 1, 2, 12, 30, 45) },
   };
   for(auto const &c : cases)
      EXPECT_EQ(LgrDate::from_str(c.text), c.expected) << c.text;
}

TEST(LgrDateParse, UpperCaseTSplitsAWord)
{
   // "OCT" splits into "OC" and an empty token, so it is no month name and the
   // text falls to the time-only layout, the year becoming the fraction
   LocaleGuard classic("C");
   EXPECT_THROW(LgrDate::from_str("OCT"), Qel::MsgExcept);
   // The 2 is read as the hour and 2013 as the fraction .2013, which is 201300000 ns.
   EXPECT_EQ(LgrDate::from_str("2 OCT 2013"), LgrDate(2000, 1, 1, 2, 0, 0, 201300000));
   EXPECT_EQ(LgrDate::from_str("2 oct 2013"), LgrDate(2013, 10, 2));
}

TEST(LgrDateParse, RejectsTextWithoutLayout)
{
   LocaleGuard classic("C");
   // "x5" shows that a digit attached to a letter is not enough to be read as an hour, unlike the
   // plain "5" above.
   for(char const *text : { "", "hello", "Monday", "x5" })
   {
      try
      {
         LgrDate::from_str(text);
         ADD_FAILURE() << text;
      }
      catch(Qel::MsgExcept const &e)
      {
         EXPECT_STREQ(e.what(), "Unknown date format") << text;
      }
   }
}

TEST(LgrDateParse, HttpForms)
{
   LocaleGuard classic("C");
   LgrDate const expected(1994, 11, 6, 8, 49, 37);
   // These are the three date forms HTTP knows. The middle one has a two-digit year, and the last
   // is the asctime form, with a padded day and no zone.
   for(char const *text : {
          "Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994" })
   {
      LgrDate const d = LgrDate::from_http_str(text);
      EXPECT_EQ(d, expected) << text;
      EXPECT_EQ(d.nsec(), 0u) << text;
   }
   // Text in none of the HTTP forms is read in the same way as by from_str.
   EXPECT_EQ(LgrDate::from_http_str("2013-01-02"), LgrDate::from_str("2013-01-02"));
   // a month token that is no month name is January
   EXPECT_EQ(LgrDate::from_http_str("Sun, 06 Xyz 1994 08:49:37 GMT"), LgrDate(1994, 1, 6, 8, 49, 37));
   // the HTTP tokenizer keeps T inside words
   EXPECT_EQ(LgrDate::from_http_str("Thu, 06 Oct 1994 08:49:37 GMT"), LgrDate(1994, 10, 6, 8, 49, 37));
}

TEST(LgrDateParse, FormattedTimeStampsReadBack)
{
   LocaleGuard classic("C");
   // A fraction of 1 ns must be written as .000000001; losing its leading zeros would read back as
   // a tenth of a second. Midnight covers the case where %x writes nothing.
   for(LgrDate const &d : { LgrDate(2013, 1, 2, 12, 30, 45, 500000000), LgrDate(1989, 12, 31, 23, 59, 59, 1),
                           LgrDate(2013, 1, 2), LgrDate(2099, 7, 4, 1, 2, 3, 999999999) })
   {
      std::string const text = format(d, "%Y-%m-%dT%H:%M:%S%x");
      EXPECT_EQ(LgrDate::from_str(text.c_str()), d) << text;
   }
}

TEST(ListOf, SeeksFromTheNearestStartAndChecksBounds)
{
   Qel::ListOf<int> list;
   // An empty list has no valid index, not even 0.
   EXPECT_THROW(list.seekToIndex(0), Qel::MsgExcept);
   // add returns the new number of elements, not the index of the element just added.
   for(int i = 0; i < 10; ++i)
      EXPECT_EQ(list.add(i * 10), std::uint32_t(i + 1));
   // The order mixes jumps between the two ends with single steps in the middle, so a position
   // remembered from the last seek must work in both directions.
   for(std::uint32_t i : { 0u, 9u, 4u, 5u, 3u, 8u, 1u })
      EXPECT_EQ(list.seekToIndex(i), int(i) * 10);
   try
   {
      list.seekToIndex(10);
      ADD_FAILURE();
   }
   catch(Qel::MsgExcept const &e)
   {
      EXPECT_STREQ(e.what(), "ListOf::seekToIndex: bounds error");
   }
   // The copy is taken before the clear and must keep its own elements, so all ten are still
   // readable afterwards.
   Qel::ListOf<int> copy(list);
   list.clear();
   EXPECT_EQ(list.size(), 0u);
   EXPECT_EQ(copy.size(), 10u);
   EXPECT_EQ(copy[7], 70);
}
