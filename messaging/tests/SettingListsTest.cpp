/*
 * Checks the settings that hold lists, such as ranges, dial strings, addresses and file records,
 * by giving them text or wire bytes and comparing what they then hold, format and write. Much of
 * it pins down what a failed call leaves behind, and that differs by type: some keep the old value
 * whole, some keep the records before the error, and some append to what is there. Several tests
 * carry one object from step to step, so their statements can't be reordered freely.
 */
#include "messaging/device/AllowedZarvelNeighbours.h"
#include "messaging/device/DialStringList.h"
#include "messaging/device/FileSynchControlEx.h"
#include "messaging/device/PooledTerminalServersSetting.h"
#include "messaging/device/SettingFileSynchControl.h"
#include "messaging/device/SettingInlocIds.h"
#include "messaging/device/TablesToExclude.h"
#include "messaging/device/ZarvelAddressesList.h"
#include "messaging/device/ZarvelTcpOutAddresses.h"

#include "messaging/tests/SettingHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace settingtest;
using namespace Ivra::Device;

namespace
{
   using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

   Ranges ranges_of(ZarvelAddressesList const &list)
   { return Ranges(list.get_ranges().begin(), list.get_ranges().end()); }
}

TEST(ZarvelAddressesListTest, RangesMergeWhenTheyOverlapOrTouch)
{
   struct Case { Ranges added; Ranges expected; };
   // Ends are inclusive, so 1-4 and 5-9 touch and merge, while 1-5 and 7-8 stay apart because 6 is
   // missing. In the fifth case 2-10 bridges three ranges into 1-11. The last case already ends at
   // the highest 32-bit value, where a touch test on end + 1 would wrap to 0.
   Case const cases[] = {
      {{{1, 4}, {10, 20}, {5, 9}}, {{1, 20}}},
      {{{10, 20}, {1, 4}}, {{1, 4}, {10, 20}}},
      {{{10, 20}, {1, 5}, {7, 8}}, {{1, 5}, {7, 8}, {10, 20}}},
      {{{5, 5}, {6, 6}, {4, 4}}, {{4, 6}}},
      {{{1, 3}, {5, 7}, {9, 11}, {2, 10}}, {{1, 11}}},
      {{{10, 20}, {12, 15}}, {{10, 20}}},
      {{{10, 20}, {21, 30}, {0, 9}}, {{0, 30}}},
      {{{0, 4294967295u}, {7, 9}}, {{0, 4294967295u}}},
   };
   for(auto const &c: cases)
   {
      ZarvelAddressesList list(110);
      for(auto const &[begin, end]: c.added)
         EXPECT_TRUE(list.add_range(begin, end));
      EXPECT_EQ(ranges_of(list), c.expected);
   }

   ZarvelAddressesList list(110);
   list.add_range(1, 4);
   EXPECT_FALSE(list.add_range(30, 25)) << "a begin above its end is refused";
   EXPECT_EQ(ranges_of(list), (Ranges{{1, 4}}));
   EXPECT_TRUE(list.contains(4));
   EXPECT_FALSE(list.contains(5));
}

TEST(ZarvelAddressesListTest, TextForms)
{
   AllowedZarvelNeighbours allowed;
   EXPECT_EQ(allowed.get_identifier(), 93u);
   EXPECT_EQ(text_of(allowed), "{1 4094}");

   ZarvelAddressesList list(110);
   ASSERT_TRUE(list.parse("7 {10 20}"));
   EXPECT_EQ(ranges_of(list), (Ranges{{7, 7}, {10, 20}}));
   EXPECT_EQ(text_of(list), "7 {10 20}");
   // A successful parse replaces the ranges: 7 and 10-20 are gone, not joined by 5.
   ASSERT_TRUE(list.parse("5"));
   EXPECT_EQ(ranges_of(list), (Ranges{{5, 5}}));

   // Text may not name 0 or 4095, although add_range took 0 and far higher numbers in the test
   // before. A refused text leaves the old ranges alone, so 5 survives each of these.
   for(char const *bad: {"{0 5}", "{1 2 3}", "4095", "{5 4095}", "{9 3}", "{}", "{1 {"})
   {
      EXPECT_FALSE(list.parse(bad)) << bad;
      EXPECT_EQ(ranges_of(list), (Ranges{{5, 5}})) << bad;
   }
   EXPECT_TRUE(list.parse(""));
   EXPECT_TRUE(list.get_ranges().empty());
}

TEST(ZarvelAddressesListTest, ReadEmptiesFirst)
{
   ZarvelAddressesList list(110);
   // Three pairs of two-byte numbers follow the count. They merge into 1-20 just as they do
   // through add_range, so the list writes back a count of 1, not 3.
   ASSERT_TRUE(read_from(list, u4(3) + u2(10) + u2(20) + u2(1) + u2(4) + u2(5) + u2(9)));
   EXPECT_EQ(ranges_of(list), (Ranges{{1, 20}}));
   EXPECT_EQ(wire_of(list), (u4(1) + u2(1) + u2(20)));

   // A short message keeps the ranges before it; a reversed range empties.
   EXPECT_FALSE(read_from(list, u4(2) + u2(3) + u2(4) + u2(8)));
   EXPECT_EQ(ranges_of(list), (Ranges{{3, 4}}));
   EXPECT_FALSE(read_from(list, u4(2) + u2(3) + u2(4) + u2(30) + u2(25)));
   EXPECT_TRUE(list.get_ranges().empty());
}

TEST(DialStringListTest, ReadAndParseAppend)
{
   DialStringList dial(24);
   Bytes const wire = u4(2) + u4(100) + text("ATDT1") + u4(0) + text("");
   ASSERT_TRUE(read_from(dial, wire));
   ASSERT_TRUE(read_from(dial, wire));
   EXPECT_EQ(dial.get_value().size(), 4u);

   DialStringList parsed(24);
   // The count promises 3 but two records follow: parse returns false and still keeps both.
   EXPECT_FALSE(parsed.parse("3 {100 {ATDT 1}} {200 {ATH}}"));
   ASSERT_EQ(parsed.get_value().size(), 2u);
   EXPECT_EQ(text_of(parsed), "2\n{100 {ATDT 1}}\n{200 {ATH}}\n");
   EXPECT_FALSE(parsed.parse("1 {5}"));
   EXPECT_FALSE(parsed.parse(""));
   EXPECT_TRUE(parsed.parse("1 {7 x}"));
   EXPECT_EQ(parsed.get_value().size(), 3u);
   EXPECT_EQ(wire_of(parsed), (u4(3) + u4(100) + text("ATDT 1") + u4(200) + text("ATH") + u4(7) + text("x")));
   // The second record stops after its number, so the first alone is added and 3 records become 4.
   EXPECT_FALSE(read_from(parsed, u4(2) + u4(1) + text("a") + u4(2)));
   EXPECT_EQ(parsed.get_value().size(), 4u);
}

TEST(SettingInlocIdsTest, TextAndWire)
{
   SettingInlocIds inlocs(38);
   // Ids are cut to 16 bits: 70001 - 65536 = 4465. Names arrive as UTF-8 and go out as two-byte
   // characters with a length that counts characters, so the second name is three bytes here but
   // has length 2 on the wire.
   ASSERT_TRUE(inlocs.parse("2 {70001 {batt volt}} {3 {t\xc3\xa9}}"));
   EXPECT_EQ(text_of(inlocs), "2\n{4465 {batt volt}}\n{3 {t\xc3\xa9}}\n");
   EXPECT_EQ(wire_of(inlocs), (u4(2) + u2(4465) + u4(9) + Bytes{0, 'b', 0, 'a', 0, 't', 0, 't', 0, ' ', 0, 'v', 0, 'o', 0, 'l', 0, 't'} +
      u2(3) + u4(2) + Bytes{0, 't', 0, 0xE9}));
   // {2} has no name and fails the parse, but {1 {a}} before it was already appended, hence 3
   // records.
   EXPECT_FALSE(inlocs.parse("2 {1 {a}} {2}"));
   EXPECT_EQ(inlocs.get_value().size(), 3u);
   SettingInlocIds read(38);
   EXPECT_TRUE(read_from(read, wire_of(inlocs)));
   EXPECT_EQ(text_of(read), text_of(inlocs));
}

TEST(ZarvelTcpOutAddressesTest, OnlyTheLowSixteenBitsOfAnAddressCount)
{
   struct Case { char const *text; bool accepted; };
   // 65537 is 0x10001, whose low half is 1, so it passes, while 4095 is refused. Each row starts
   // with address 9 alone: an accepted text replaces the map and drops it, a refused one leaves it
   // in place.
   Case const cases[] = {
      {"{4094 {10.0.0.1}}", true}, {"{65537 {10.0.0.1}}", true}, {"{0 {10.0.0.1}}", true},
      {"{4095 {10.0.0.1}}", false}, {"{7}", false}, {"{}", false}, {"", true},
   };
   for(auto const &c: cases)
   {
      ZarvelTcpOutAddresses out;
      out.set_value({{9, "old"}});
      EXPECT_EQ(out.parse(c.text), c.accepted) << c.text;
      EXPECT_EQ(out.get_value().count(9), c.accepted ? 0u : 1u) << c.text;
   }

   ZarvelTcpOutAddresses out;
   // Address 7 comes twice and the later text wins. Output follows the order of the addresses, not
   // that of the text.
   ASSERT_TRUE(out.parse("{7 {b}} {3 {a}} {7 {c}}"));
   EXPECT_EQ(text_of(out), "{3 {a}}\n{7 {c}}\n");
   EXPECT_EQ(wire_of(out), (u4(2) + u2(3) + text("a") + u2(7) + text("c")));
   // The count says 2 but one entry came. Nothing of it is kept, and the two old entries stay.
   EXPECT_FALSE(read_from(out, u4(2) + u2(1) + text("x")));
   EXPECT_EQ(out.get_value().size(), 2u);
   EXPECT_TRUE(read_from(out, u4(2) + u2(1) + text("x") + u2(1) + text("y")));
   ASSERT_EQ(out.get_value().size(), 1u);
   EXPECT_EQ(out.get_value().at(1).compare("y", true), 0);
}

TEST(PooledTerminalServersTest, AddressNeedsAPortAndTheFlagIsOptional)
{
   struct Case { char const *text; bool accepted; bool flag; };
   // Ports run from 1 to 65535. In a:b:65535 the port is what follows the last colon, so the part
   // before it may hold a colon itself. A missing flag means false, but a word that is no boolean
   // refuses the entry.
   Case const cases[] = {
      {"{host:6785}", true, false}, {"{host:6785 TRUE}", true, true}, {"{a:b:65535 1}", true, true},
      {"{host}", false, false}, {"{host:0}", false, false}, {"{host:65536}", false, false},
      {"{host:80 maybe}", false, false},
   };
   for(auto const &c: cases)
   {
      PooledTerminalServersSetting pool;
      EXPECT_EQ(pool.parse(c.text), c.accepted) << c.text;
      ASSERT_EQ(pool.get_value().size(), c.accepted ? 1u : 0u) << c.text;
      // A refused text leaves the list empty, so there is no element 0 to look at.
      if(c.accepted)
      {
         EXPECT_EQ(pool.get_value()[0].flag, c.flag) << c.text;
      }
   }

   PooledTerminalServersSetting pool;
   ASSERT_TRUE(pool.parse("{h1:1 true} {h2:2}"));
   EXPECT_EQ(text_of(pool), "\r\n{ h1:1 true }\r\n{ h2:2 false }");
   EXPECT_EQ(wire_of(pool), (u4(2) + text("h1:1") + Bytes{255} + text("h2:2") + Bytes{0}));
   // h3:3 is complete, yet the bad entry after it discards it too. The message below lacks its
   // flag byte and changes nothing either.
   EXPECT_FALSE(pool.parse("{h3:3} {bad}"));
   EXPECT_FALSE(read_from(pool, u4(1) + text("x:1")));
   EXPECT_EQ(pool.get_value().size(), 2u);
}

TEST(FileSynchControlTest, PlainRecords)
{
   SettingFileSynchControl synch;
   EXPECT_EQ(synch.get_identifier(), 96u);
   ASSERT_TRUE(synch.parse("{*.dat c:\\data true} {{a b} {c d} 0}"));
   EXPECT_EQ(text_of(synch), "{{*.dat} {c:\\data} 1}\n{{a b} {c d} 0}\n");
   // The two records parsed above are gone after the first failure, so parse doesn't keep the old
   // list when it fails.
   for(char const *bad: {"{*.dat c:\\data maybe}", "{*.dat c:\\data}", "{*.dat}"})
   {
      EXPECT_FALSE(synch.parse(bad)) << bad;
      EXPECT_TRUE(synch.get_value().empty()) << bad;
   }
   EXPECT_FALSE(synch.parse("{a b 1} {c d}"));
   EXPECT_EQ(synch.get_value().size(), 1u) << "records before the error stay";
   EXPECT_FALSE(read_from(synch, u4(2) + text("a") + text("b") + Bytes{1} + text("c")));
   EXPECT_EQ(synch.get_value().size(), 1u);
}

TEST(FileSynchControlTest, RecordsWithOptions)
{
   FileSynchControlEx synch(114);
   ASSERT_TRUE(synch.parse("{*.dat c:\\data --max-files=10}"));
   ASSERT_EQ(synch.get_value().size(), 1u);
   EXPECT_FALSE(synch.get_value()[0].force);
   EXPECT_EQ(synch.get_value()[0].max_files, 10u);
   EXPECT_FALSE(synch.get_value()[0].record_if_skipped);
   EXPECT_EQ(text_of(synch), "{{*.dat} {c:\\data} --max-files=10}\n");
   EXPECT_EQ(wire_of(synch), (u4(1) + text("*.dat") + text("c:\\data") + Bytes{0} + u4(10) + Bytes{0}));

   ASSERT_TRUE(synch.parse("{a b --force=1 --record-if-skipped=TRUE} {c d}"));
   EXPECT_EQ(text_of(synch), "{{a} {b} --force=true --record-if-skipped=true}\n{{c} {d}}\n");
   for(char const *bad: {"{a b --max-files=0}", "{a b --max-files=x}", "{a b --force=yes}", "{a b --other=1}",
          "{a b --record-if-skipped=2}", "{a}"})
   {
      EXPECT_FALSE(synch.parse(bad)) << bad;
      EXPECT_TRUE(synch.get_value().empty()) << bad;
   }
   FileSynchControlEx read(43);
   // A flag byte of 9 reads as true. A max_files of 0xFFFFFFFF gives no --max-files in the text.
   ASSERT_TRUE(read_from(read, u4(1) + text("a") + text("b") + Bytes{9} + u4(0xFFFFFFFF) + Bytes{1}));
   EXPECT_EQ(text_of(read), "{{a} {b} --force=true --record-if-skipped=true}\n");
}

TEST(TablesToExcludeTest, IsANameSetOfItsOwnIdentifier)
{
   TablesToExclude tables;
   EXPECT_EQ(tables.get_identifier(), 19u);
   ASSERT_TRUE(tables.parse("2 {Public} {Status}"));
   EXPECT_EQ(text_of(tables), "2\n{Public}\n{Status}\n");
}
