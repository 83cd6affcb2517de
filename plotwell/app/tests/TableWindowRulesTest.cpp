/*
 * Checks the rules behind a table window by calling free functions with plain values, so no
 * window, grid or file is opened. The rules cover the caption texts, the view mode under which a
 * closed table is remembered, paging and wheel steps, and what one table takes over from another.
 * Most tests walk a table of cases that pairs inputs with expected results. The cases share no
 * state and can run in any order.
 */
#include "plotwell/app/TableWindowRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   TEST(TableWindowRules, CaptionsSayTheNameTheArrayTheGraphAndTheRecords)
   {
      struct Case
      {
         // The last member says whether a graph is associated. Only the counted caption depends on
         // it, since the loaded caption reads "(No Graph Associated)" for either value.
         TTableCaption caption;
         std::int64_t records;
         char const *loaded, *associated, *counted;
      };
      // The array id shows how the three captions differ. Id 0 appears in none of them, 102 in all
      // three, and 9999 only in the loaded caption. The spaces are part of the expected text: two
      // before the bracket, three before the count, and one after "Records" only when no graph is
      // associated.
      std::vector<Case> const cases = {
         {{"/data/CR1000_Table1.dat", ftTOA5, 0, false}, 2000000, "/data/CR1000_Table1.dat (No Graph Associated)",
            "/data/CR1000_Table1.dat", "/data/CR1000_Table1.dat  (No Graph Associated)   2000000 Records "},
         {{"run.csv", ftCSV, 0, true}, 7, "run.csv (No Graph Associated)", "run.csv", "run.csv   7 Records"},
         // The second array of a final-storage file.
         {{"fsf.dat", ftFSF, 102, false}, 128, "fsf.dat Array 102 (No Graph Associated)", "fsf.dat Array 102",
            "fsf.dat Array 102  (No Graph Associated)   128 Records "},
         {{"fsf.dat", ftFSF, 102, true}, 128, "fsf.dat Array 102 (No Graph Associated)", "fsf.dat Array 102",
            "fsf.dat Array 102   128 Records"},
         // All arrays together: the id only while loading.
         {{"a.dat", ftClassic, 9999, false}, 3, "a.dat Array 9999 (No Graph Associated)", "a.dat",
            "a.dat  (No Graph Associated)   3 Records "},
         {{"p.dat", ftPRA, 9999, true}, 0, "p.dat Array 9999 (No Graph Associated)", "p.dat", "p.dat   0 Records"},
         // A database table never shows its connection string.
         {{"Table1;Data Source=db;User ID=me;Password=secret;", ftTWDB, 0, false}, 5,
            "Table1 (No Graph Associated)", "Table1", "Table1  (No Graph Associated)   5 Records "},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(c.caption.Filename);
         EXPECT_EQ(LoadedTableCaption(c.caption), c.loaded);
         EXPECT_EQ(AssociatedTableCaption(c.caption), c.associated);
         EXPECT_EQ(RecordsTableCaption(c.caption, c.records), c.counted);
      }
      // A file's name is its own, whatever it holds.
      EXPECT_EQ(TableCaptionName("/data/a;b.dat", ftTOA5), "/data/a;b.dat");
      EXPECT_EQ(TableCaptionName("Table2", ftTWDB), "Table2");
   }

   TEST(TableWindowRules, AClosedTablesFileJoinsTheRecentFilesByItsKind)
   {
      EXPECT_EQ(RecentModeOfTable(ftTWDB), vmDBGrid);
      EXPECT_EQ(RecentModeOfTable(ftCSV), vmCSV);
      // These ten kinds share the grid mode, array files included; only the database table and CSV
      // have modes of their own.
      for(TViewFileType type: {ftUnknown, ftTOACI1, ftTOA5, ftTOB1, ftTOB2, ftTOB3, ftQELXML, ftClassic, ftFSF, ftPRA})
         EXPECT_EQ(RecentModeOfTable(type), vmGrid) << static_cast<int>(type);
      EXPECT_TRUE(IsArrayFileType(ftClassic) && IsArrayFileType(ftFSF) && IsArrayFileType(ftPRA));
      EXPECT_FALSE(IsArrayFileType(ftTOA5) || IsArrayFileType(ftCSV) || IsArrayFileType(ftTWDB));
   }

   TEST(TableWindowRules, PagesStayWithinTheFile)
   {
      struct Case
      {
         std::uint32_t top;
         std::int32_t visible;
         std::uint32_t total;
         std::uint32_t up, down;
      };
      // Up is top minus visible, held at 1, and down is top plus visible, held at the last record:
      // 40 with 30 visible gives 10 and 70. In the last case 4294967295 + 30 does not fit in 32
      // bits, so a sum taken in that width would wrap to 29 instead of stopping at the total.
      std::vector<Case> const cases = {
         {1, 30, 1, 1, 1},            // one line: both keys keep record 1
         {1, 30, 0, 1, 1},            // no lines yet
         {40, 30, 1000, 10, 70},
         {20, 30, 1000, 1, 50},       // up stops at the first record
         {990, 30, 1000, 960, 1000},  // down at the last
         {5, 0, 10, 5, 5},            // nothing visible: the top stays
         {4294967295u, 30, 4294967295u, 4294967265u, 4294967295u},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(std::to_string(c.top) + " " + std::to_string(c.visible) + " " + std::to_string(c.total));
         EXPECT_EQ(PageUpRecord(c.top, c.visible), c.up);
         EXPECT_EQ(PageDownRecord(c.top, c.visible, c.total), c.down);
      }
   }

   TEST(TableWindowRules, TheWheelStopsAtTheLastPageAndTheFirstRow)
   {
      // 100 records below one fixed row, 20 visible: the top row goes from 1
      // to 81, where the last page shows whole.
      EXPECT_EQ(WheelTopRow(1, true, 1, 100, 20), 2);
      EXPECT_EQ(WheelTopRow(80, true, 1, 100, 20), 81);
      EXPECT_EQ(WheelTopRow(81, true, 1, 100, 20), std::nullopt);
      EXPECT_EQ(WheelTopRow(2, false, 1, 100, 20), 1);
      EXPECT_EQ(WheelTopRow(1, false, 1, 100, 20), std::nullopt);
      // Three fixed rows of the header.
      EXPECT_EQ(WheelTopRow(3, false, 3, 100, 20), std::nullopt);
      // The last top row is fixed rows + records - visible rows, here 3 + 100 - 20 = 83. An empty
      // result means that the row stays where it is.
      EXPECT_EQ(WheelTopRow(83, true, 3, 100, 20), std::nullopt);
      // All rows fit: the wheel does not move them.
      EXPECT_EQ(WheelTopRow(1, true, 1, 5, 20), std::nullopt);
   }
}

namespace
{
   using namespace Plotwell;

   TEST(TableWindowRules, ALabelFileIsTakenOverByNameInEitherCaseTheColumnsByTheExactName)
   {
      struct Case
      {
         char const *own;
         TViewFileType type;
         char const *other;
         bool takes_labels;
         bool follows_columns;
      };
      // Labels need an array file type and a name equal but for case; columns need the exact name
      // and ignore the type. So the TOA5 table follows the columns but takes no labels.
      Case const cases[] = {
         {"/data/Array.dat", ftFSF, "/data/Array.dat", true, true},
         {"/data/Array.dat", ftClassic, "/DATA/array.DAT", true, false},
         {"/data/Array.dat", ftPRA, "/data/other.dat", false, false},
         {"/data/Array.dat", ftTOA5, "/data/Array.dat", false, true},
      };
      for(Case const &c: cases)
      {
         EXPECT_EQ(TakesLabelFileOf(c.own, c.type, c.other), c.takes_labels) << c.own << " " << c.other;
         EXPECT_EQ(FollowsColumnsOf(c.own, c.other), c.follows_columns) << c.own << " " << c.other;
      }
      // Columns 0 to the highest index, within what the grid holds.
      EXPECT_EQ(TableGridColumns(7), 8);
      // The count is the highest index plus one, which for UINT32_MAX would wrap to 0 in 32 bits.
      // The result is held at INT32_MAX instead.
      EXPECT_EQ(TableGridColumns(UINT32_MAX), INT32_MAX);
   }
}
