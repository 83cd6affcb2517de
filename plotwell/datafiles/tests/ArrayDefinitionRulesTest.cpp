#include "plotwell/datafiles/ArrayDefinitionRules.h"

#include "plotwell/runtime/TMemIniFile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Plotwell;

namespace
{
   std::string name_of(std::int32_t column) { return column == 0 ? "Time" : "F" + std::to_string(column); }

   TEST(ArrayDefinition, TheListsOfferTheFieldsAfterTheTwoFixedItems)
   {
      EXPECT_EQ((std::vector<std::string>{"Use Fixed Value", "Missing", "F1", "F2", "F3"}),
         ArrayDefinitionItems(3, dtmRealTime, name_of));
      EXPECT_EQ((std::vector<std::string>{"Use Fixed Value", "Missing", "Time", "F1", "F2"}),
         ArrayDefinitionItems(2, dtmNone, name_of));
      for(std::int32_t columns: {0, 1})
         EXPECT_EQ((std::vector<std::string>{"Use Fixed Value", "Missing"}), ArrayDefinitionItems(columns, dtmRealTime, name_of));
   }

   TEST(ArrayDefinition, ItemsMapToReferencesBothWays)
   {
      using R = TArrayTimeRow;
      struct Case
      {
         R row;
         std::int32_t item, reference;
      };
      Case const cases[] = {
         {R::Year, 0, 0}, {R::Year, 1, -1}, {R::Year, 2, 1}, {R::Year, 5, 4},
         {R::Day, 0, -1}, {R::Day, 1, 0}, {R::Day, 2, 1}, {R::Time, 1, 0}, {R::Seconds, 0, -1}, {R::Seconds, 3, 2},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(c.reference, ArrayItemReference(c.row, c.item)) << int(c.row) << " " << c.item;
         EXPECT_EQ(c.item, ArrayReferenceItem(c.row, c.reference)) << int(c.row) << " " << c.reference;
      }
   }

   TEST(ArrayDefinition, TheMethodAndTheItemsEnableTheControls)
   {
      TArrayDefinitionEnables const real = EnableControls(dtmRealTime, {0, 1, 2, 0});
      EXPECT_TRUE(real.Lists);
      EXPECT_EQ((std::array<bool, 4>{true, false, false, true}), real.Fixed);
      EXPECT_FALSE(real.Pickers);
      TArrayDefinitionEnables const generated = EnableControls(dtmFirstAndInterval, {0, 0, 0, 0});
      EXPECT_FALSE(generated.Lists);
      EXPECT_EQ((std::array<bool, 4>{}), generated.Fixed);
      EXPECT_TRUE(generated.Pickers);
      EXPECT_FALSE(EnableControls(dtmNone, {0, 0, 0, 0}).Pickers);
   }

   TEST(ArrayDefinition, PickersHoldMillisecondsTheFileDays)
   {
      EXPECT_DOUBLE_EQ(60000.0 / 86400000.0, MillisecondsToDays(60000));
      EXPECT_EQ(60000, DaysToMilliseconds(MillisecondsToDays(60000)));
      EXPECT_EQ(45000000, DaysToMilliseconds(0.5208333333333));
      EXPECT_EQ(0, DaysToMilliseconds(1e300));
      EXPECT_EQ(0, DaysToMilliseconds(std::nan("")));
   }

   std::vector<std::string> keys(TMemIniFile const &ini) { return ini.ReadSection(FSLAssociationsSection); }

   TEST(ArrayDefinition, AssociationsKeepTwentyOneAndTheNewestLast)
   {
      TMemIniFile ini;
      for(int i = 0; i < 21; ++i)
         ini.WriteString(FSLAssociationsSection, "/d/" + std::to_string(i) + ".dat", "/l/" + std::to_string(i) + ".fsl");
      UpdateFSLAssociations(ini, "/d/new.dat", "/l/new.fsl", false);
      std::vector<std::string> const after = keys(ini);
      ASSERT_EQ(21u, after.size());
      EXPECT_EQ("/d/1.dat", after.front());
      EXPECT_EQ("/d/new.dat", after.back());
      EXPECT_EQ("/l/new.fsl", ini.ReadString(FSLAssociationsSection, "/d/new.dat", ""));

      // A listed file keeps its place; clearing moves it last, empty.
      UpdateFSLAssociations(ini, "/d/5.dat", "/l/other.fsl", false);
      EXPECT_EQ("/d/5.dat", keys(ini)[3]);
      EXPECT_EQ("/l/other.fsl", ini.ReadString(FSLAssociationsSection, "/d/5.dat", ""));
      UpdateFSLAssociations(ini, "/d/5.dat", "ignored", true);
      EXPECT_EQ("/d/5.dat", keys(ini).back());
      EXPECT_EQ("", ini.ReadString(FSLAssociationsSection, "/d/5.dat", "x"));
      EXPECT_EQ(20u, keys(ini).size()) << "21 lose the first again";
      EXPECT_EQ("/d/2.dat", keys(ini).front());
   }
}
