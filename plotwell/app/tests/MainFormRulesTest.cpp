/*
 * Checks the main window's rules that need no window: the view a dropped file opens in, message
 * texts, and the captions of the recent files. Each rule is a plain function called with fixed
 * input, so the tests share no state and run in any order.
 */
#include "plotwell/app/MainFormRules.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   TEST(MainFormRulesTest, DropOpensDatFilesAsTablesAnyCase)
   {
      struct
      {
         char const *Path;
         TViewMode Mode;
      } const cases[] = {
         {"/data/A.DAT", vmGrid},
         {"/data/b.Dat", vmGrid},
         {"/data/a.txt", vmText},
         {"/data/a.dat.txt", vmText},
         {"/data/dat", vmText},
         {".dat", vmGrid},
         {"", vmText},
      };
      // Only the last extension decides, so "a.dat.txt" is text; "/data/dat" has no dot and is
      // text as well, while a bare ".dat" counts as a table.
      for(auto const &c: cases)
         EXPECT_EQ(DropViewMode(c.Path), c.Mode) << c.Path;
   }

   TEST(MainFormRulesTest, MessagesAndFilterWithoutLanguage)
   {
      EXPECT_EQ(OpenFilter(), OpenFilterDefault);
      EXPECT_EQ(FileNotFoundText("/x/missing.dat"), "The file /x/missing.dat cannot be found.");
   }

   TEST(MainFormRulesTest, AMemoryFaultIsToldInWordsOtherErrorsByTheirText)
   {
      // The standard leaves the text of bad_alloc to the library, so the message has to be chosen
      // by the exception's type.
      EXPECT_EQ(UnhandledErrorText(std::bad_alloc()),
         "Not enough memory for what the file holds: the last action was stopped.");
      EXPECT_EQ(UnhandledErrorText(std::runtime_error("Cannot open file")), "Cannot open file");
   }

   TEST(MainFormRulesTest, RecentItemsNewestFirstAndOpenTheirEntryAsItIs)
   {
      std::vector<TRecentEntry> const entries = {
         {"/old/first.dat", vmGrid},
         {"Table1;DSN=Plant;Database=x", vmDBGrid},
         {"/data/a&b=c.dat", vmText},
      };
      // The entries come in oldest first and the items go out reversed. Only the caption is
      // altered: an ampersand is doubled and the database entry is cut at its first semicolon,
      // while Entry keeps the full text needed to open it.
      std::vector<TRecentItem> const items = RecentItems(entries);
      ASSERT_EQ(items.size(), 3u);
      EXPECT_EQ(items[0].Caption, "/data/a&&b=c.dat");
      EXPECT_EQ(items[0].Entry, entries[2]);
      EXPECT_EQ(items[1].Caption, "Table1");
      EXPECT_EQ(items[1].Entry, entries[1]);
      EXPECT_EQ(items[2].Caption, "/old/first.dat");
      EXPECT_EQ(items[2].Entry, entries[0]);
      EXPECT_TRUE(RecentItems({}).empty());
   }
}
