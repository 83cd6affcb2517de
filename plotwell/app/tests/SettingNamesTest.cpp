/*
 * Checks the two global tables that pair setting numbers with display names, one for devices and
 * one for the server. The tests read a table through two helpers, Pairs for the whole content in
 * stored order and At for a single number, and compare plain pairs. The table pointers are
 * expected to be null before LoadSettingNames and null again after ReleaseSettingNames, so the
 * fixture releases them after each test. A language has to be in force before loading, because a
 * name is stored in its table entry.
 */
#include "plotwell/app/SettingNames.h"

#include "plotwell/runtime/TQelIntList.h"

#include "testsupport/plotwell/ScopedLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   struct TPair
   {
      std::int32_t Number;
      std::string Name;
      bool operator==(TPair const &) const = default;
   };

   // Each name sits in an object attached to its number, so the cast holds only for tables whose
   // objects are TSettingName.
   std::vector<TPair> Pairs(TQelIntList const *table)
   {
      std::vector<TPair> pairs;
      for(std::int32_t i = 0; i < table->Count(); ++i)
         pairs.push_back({table->Get(i), static_cast<TSettingName *>(table->GetObject(i))->SettingName});
      return pairs;
   }

   TPair At(TQelIntList const *table, std::int32_t number)
   {
      std::int32_t const index = table->IndexOf(number);
      // A number not in the table gives a pair that matches none expected here, so the comparison
      // fails readably instead of reading at a negative index.
      if(index < 0)
         return {number, "(missing)"};
      return {number, static_cast<TSettingName *>(table->GetObject(index))->SettingName};
   }

   struct SettingNames: ::testing::Test
   {
      // Runs even when an ASSERT leaves a test early, so the next one still starts with null
      // tables.
      ~SettingNames() override { ReleaseSettingNames(); }
   };

   TEST_F(SettingNames, TheDeviceTableHoldsItsNumbersInOrderWithTheirNames)
   {
      EXPECT_EQ(DeviceSettingNames, nullptr) << "nothing before the start";
      LoadSettingNames();
      ASSERT_NE(DeviceSettingNames, nullptr);
      std::vector<TPair> const pairs = Pairs(DeviceSettingNames);
      ASSERT_EQ(pairs.size(), 131u);
      // Number and position agree only up to 15. The three numbers ending in 015 take positions 15
      // to 17, so 16 stands at position 18 and the total is 15 + 3 + 113 = 131.
      EXPECT_EQ(pairs[14], (TPair{15, "ContextSensitive"}));
      EXPECT_EQ(pairs[15], (TPair{11015, "ComPort Connection"}));

      std::vector<std::int32_t> expected;
      for(std::int32_t n = 1; n <= 15; ++n)
         expected.push_back(n);
      expected.insert(expected.end(), {11015, 23015, 38015});
      for(std::int32_t n = 16; n <= 128; ++n)
         expected.push_back(n);
      std::vector<std::int32_t> numbers;
      for(TPair const &p: pairs)
         numbers.push_back(p.Number);
      EXPECT_EQ(numbers, expected);

      // These numbers have an entry with an empty name, which is not the same as having no entry.
      std::vector<std::int32_t> unnamed;
      for(TPair const &p: pairs)
         if(p.Name.empty())
            unnamed.push_back(p.Number);
      EXPECT_EQ(unnamed, (std::vector<std::int32_t>{7, 93, 94, 95, 96, 97, 98, 99, 100, 101, 127, 128}));

      for(TPair const &known: std::vector<TPair>{{1, "Clock Check Settings"}, {2, "Maximum Time On-Line"},
             {5, "Collect Schedule Settings (Enabled, Intervals, Retries)"}, {11, "Baud Rate"},
             {23015, "Internet IP Address"}, {38015, "TAPI Modem"}, {116, "TCP Password"},
             {126, "Use Reported Station Name"}, {3, "Setting 3"}, {92, "Setting 92"}})
         EXPECT_EQ(At(DeviceSettingNames, known.Number), known);
   }

   TEST_F(SettingNames, TheServerTableHoldsItsDefaultsFrom29To65)
   {
      LoadSettingNames();
      std::vector<TPair> const pairs = Pairs(TWSettingNames);
      ASSERT_EQ(pairs.size(), 37u);
      for(std::size_t i = 0; i < pairs.size(); ++i)
         EXPECT_EQ(pairs[i].Number, static_cast<std::int32_t>(29 + i));
      for(TPair const &known: std::vector<TPair>{{29, "Automated Clock Check Settings"}, {30, "Collect Schedule"},
             {64, "Maximum Data File Size"}, {65, "Poll for Statistics"}, {31, "Setting 31"}})
         EXPECT_EQ(At(TWSettingNames, known.Number), known);
   }

   TEST_F(SettingNames, LoadingAgainReplacesTheTablesAndReleasingEmptiesThem)
   {
      LoadSettingNames();
      // An extra entry in each table would show in the counts if the second load kept the old
      // tables.
      AddSettingName(500, "extra");
      AddTWSettingName(500, "extra");
      LoadSettingNames();
      EXPECT_EQ(DeviceSettingNames->Count(), 131);
      EXPECT_EQ(TWSettingNames->Count(), 37);
      ReleaseSettingNames();
      EXPECT_EQ(DeviceSettingNames, nullptr);
      EXPECT_EQ(TWSettingNames, nullptr);
      // Releasing null tables must do no harm: the fixture's destructor does it once more after
      // this.
      ReleaseSettingNames();
   }

   // A German language file names some settings and leaves the others out.
   TEST_F(SettingNames, TheLanguageNamesWhatItHasAndEnglishTheRest)
   {
      testsupport::plotwell::ScopedLanguage const german(1031,
         "<group name='SettingsDef'>"
         "<string name='SD_baudRate'><english>Baud Rate</english><translated>Baudrate</translated></string>"
         "<string name='SD_3'><english>Setting 3</english><translated>Einstellung 3</translated></string>"
         "<string name='SD_15'><english>ContextSensitive</english><translated>Kontext</translated></string>"
         "<string name='TWSD_defaultCollectSchedule'><english>Collect Schedule</english>"
         "<translated>Abrufplan</translated></string>"
         "</group>");

      LoadSettingNames();
      EXPECT_EQ(At(DeviceSettingNames, 11), (TPair{11, "Baudrate"}));
      EXPECT_EQ(At(DeviceSettingNames, 3), (TPair{3, "Einstellung 3"}));
      EXPECT_EQ(At(DeviceSettingNames, 11015), (TPair{11015, "ComPort Connection"})) << "not in the file";
      EXPECT_EQ(At(DeviceSettingNames, 15), (TPair{15, "ContextSensitive"})) << "never translated";
      EXPECT_EQ(At(TWSettingNames, 30), (TPair{30, "Abrufplan"}));
      EXPECT_EQ(At(TWSettingNames, 64), (TPair{64, "Maximum Data File Size"}));
      ReleaseSettingNames();
   }
}
