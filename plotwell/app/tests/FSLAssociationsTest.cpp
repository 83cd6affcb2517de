/*
 * Checks the stored list of file associations in an in-memory ini: it stays at 21 keys, the oldest
 * leaving first, and a key that would not read back is refused with the section left as it was.
 * The tests write through StoreFSLAssociation, then look at the raw section for order and count
 * and at ReadFSLAssociation for values.
 */
#include "plotwell/app/FSLAssociations.h"

#include "plotwell/runtime/TMemIniFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   std::string DataFile(int i)
   {
      return "/data/array" + std::to_string(i) + ".dat";
   }

   TEST(FSLAssociationsTest, TheTwentySecondDropsTheOldest)
   {
      TMemIniFile ini;
      for(int i = 1; i <= 22; ++i)
         ASSERT_TRUE(StoreFSLAssociation(ini, DataFile(i), "/labels/" + std::to_string(i) + ".fsl"));
      std::vector<std::string> const keys = ini.ReadSection(FSLAssociationsSection);
      ASSERT_EQ(keys.size(), 21u);
      EXPECT_EQ(keys.front(), DataFile(2));
      EXPECT_EQ(keys.back(), DataFile(22));
      EXPECT_EQ(ReadFSLAssociation(ini, DataFile(1)), "");
      EXPECT_EQ(ReadFSLAssociation(ini, DataFile(22)), "/labels/22.fsl");

      // A key that survives the cut is written in its place; the oldest still goes.
      ASSERT_TRUE(StoreFSLAssociation(ini, DataFile(10), "/labels/new.fsl"));
      // Storing into the full list of 21 drops file 2, and key 10 adds no line of its own, so 20
      // remain. With file 3 now at index 0, file 10 stands at 10 - 3 = 7.
      std::vector<std::string> const after = ini.ReadSection(FSLAssociationsSection);
      ASSERT_EQ(after.size(), 20u);
      EXPECT_EQ(after.front(), DataFile(3));
      EXPECT_EQ(after[7], DataFile(10));
      EXPECT_EQ(ReadFSLAssociation(ini, DataFile(10)), "/labels/new.fsl");
   }

   TEST(FSLAssociationsTest, KeysThatWouldNotReadBackAreRefused)
   {
      // In a key=value line "/a=b.dat" would split at its own equals sign, and a line break would
      // let the rest of the key stand as a section header.
      char const *const bad[] = {" /lead.dat", "/trail.dat ", "/tab.dat\t", "[Settings]", "[x]=y", ";x.dat", "/a=b.dat",
         "/a\r\n[Settings]", ""};
      for(char const *key: bad)
      {
         TMemIniFile ini;
         ASSERT_TRUE(StoreFSLAssociation(ini, "/kept.dat", "/kept.fsl"));
         EXPECT_FALSE(StoreFSLAssociation(ini, key, "/x.fsl")) << key;
         EXPECT_EQ(ini.ReadSection(FSLAssociationsSection), std::vector<std::string>{"/kept.dat"}) << key;
         EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{FSLAssociationsSection}) << key;
      }
      TMemIniFile ini;
      EXPECT_FALSE(StoreFSLAssociation(ini, "/a.dat", "/x.fsl\n[Evil]"));
      EXPECT_TRUE(StoreFSLAssociation(ini, "/Data/Ä ü.dat", "/Ä ü.fsl"));
      // Stored under /Data and read under /data: the lookup ignores the case of these letters, and
      // a blank inside a key is allowed.
      EXPECT_EQ(ReadFSLAssociation(ini, "/data/Ä ü.dat"), "/Ä ü.fsl");
   }
}
