/*
 * Checks the rules behind the table's popup menu, the column formats and the find button, using
 * plain structs and files held in memory instead of a window. The menu tests fill a
 * TTablePopupState, pass it to TablePopupEnabling and read the items, which carry over from one
 * call to the next. The format tests apply a choice to one column and then look at its neighbours
 * and at the file's own time stamp format. The find tests feed each hit back in as the next start,
 * so a wrong step shows up as a repeated or missing cell.
 */
#include "plotwell/app/ColumnFormats.h"
#include "plotwell/app/TableFind.h"
#include "plotwell/app/TablePopupRules.h"

#include "plotwell/datafiles/TColumnSettingsObject.h"

#include "testsupport/plotwell/BusyLog.h"
#include "testsupport/plotwell/MemoryViewFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::MemoryViewFile;

   // The last row that opens the menu is records plus fixed rows minus one: 10 + 3 - 1 = 12, and 0
   // + 1 - 1 = 0 for an empty file. The header rows open it too.
   TEST(TablePopupRules, TheMenuOpensOnlyOnRowsThatCanHoldARecord)
   {
      // Ten records below one fixed row: grid rows 1 to 10; below three, 3 to 12.
      EXPECT_TRUE(TablePopupOpens(0, 10, 1));
      EXPECT_TRUE(TablePopupOpens(10, 10, 1));
      EXPECT_FALSE(TablePopupOpens(11, 10, 1));
      EXPECT_TRUE(TablePopupOpens(12, 10, 3));
      EXPECT_FALSE(TablePopupOpens(13, 10, 3));
      // An empty file: only the header row.
      EXPECT_TRUE(TablePopupOpens(0, 0, 1));
      EXPECT_FALSE(TablePopupOpens(1, 0, 1));
   }

   TEST(TablePopupRules, SelectionItemsFollowTheHolderAndTheSelectedSelection)
   {
      struct Case
      {
         std::int32_t held;
         bool selected;
         TSelectionType type;
         std::uint32_t lines;
         // define is the expectation for defining a selection; others covers copying and both ways
         // of clearing, which share one rule.
         bool define, others;
      };
      // Copying and clearing need only a held selection. Defining also needs one that is selected,
      // is not made of rows and belongs to a table with lines, and the last four cases take these
      // conditions in turn.
      std::vector<Case> const cases = {
         {0, true, stColumn, 10, false, false},
         {1, false, stColumn, 10, false, true},
         {1, true, stColumn, 10, true, true},
         {2, true, stColumnSegment, 10, true, true},
         {1, true, stBlock, 10, true, true},
         {1, true, stRow, 10, false, true},
         {1, true, stColumn, 0, false, true},
      };
      for(Case const &c: cases)
      {
         SCOPED_TRACE(testing::Message() << c.held << " held, type " << int(c.type) << ", " << c.lines << " lines");
         TTablePopupState state;
         state.SelectionCount = c.held;
         state.HasSelectedSelection = c.selected;
         state.SelectedType = c.type;
         state.TotalLines = c.lines;
         TTablePopupItems items;
         TablePopupEnabling(state, items);
         EXPECT_EQ(items.DefineSelection, c.define);
         EXPECT_EQ(items.CopySelection, c.others);
         EXPECT_EQ(items.ClearAllSelections, c.others);
         EXPECT_EQ(items.ClearSelection, c.others);
      }
   }

   TEST(TablePopupRules, FormatColumnByFileTypeColumnAndSetting)
   {
      std::optional<TColumnFormatType> const none;
      struct Case
      {
         TViewFileType type;
         std::int32_t column;
         std::optional<TColumnFormatType> format;
         // The item is both input and output: before is its state from an earlier press, after
         // what the call must leave. Equal values can mean that the rule did not touch it.
         bool before, after;
      };
      std::vector<Case> cases;
      // Text and array files never offer it.
      for(TViewFileType type: {ftTOACI1, ftTOA5, ftCSV, ftClassic, ftFSF, ftPRA})
      {
         cases.push_back({type, 0, none, true, false});
         cases.push_back({type, 3, cfFloat, true, false});
      }
      // For these types column 0 is offered even with an integer setting, while the same setting
      // hides the item in column 2. There only floats and date-times have a format to choose.
      for(TViewFileType type: {ftTOB1, ftTOB2, ftTOB3, ftTWDB})
      {
         cases.push_back({type, 0, cfInt, false, true});
         cases.push_back({type, 2, cfFloat, false, true});
         cases.push_back({type, 2, cfDateTime, false, true});
         for(TColumnFormatType other: {cfInt, cfString, cfBoolean, cfBool8})
            cases.push_back({type, 2, other, true, false});
         // Without a setting it stays as the last press left it.
         cases.push_back({type, 5, none, true, true});
         cases.push_back({type, 5, none, false, false});
      }
      // For these types the rule decides nothing, not even for a float in column 0, so the item
      // keeps whatever state it had.
      for(TViewFileType type: {ftUnknown, ftQELXML})
      {
         cases.push_back({type, 0, cfFloat, true, true});
         cases.push_back({type, 1, cfInt, false, false});
      }
      for(Case const &c: cases)
      {
         SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", column " << c.column);
         TTablePopupState state;
         state.FileType = c.type;
         state.Column = c.column;
         state.ColumnFormat = c.format;
         TTablePopupItems items;
         // Seeded with the opposite of the result wherever the rule must decide, so a call that
         // does nothing would fail.
         items.FormatColumnShown = c.before;
         TablePopupEnabling(state, items);
         EXPECT_EQ(items.FormatColumnShown, c.after);
      }
   }

   TEST(TablePopupRules, BookmarksAndGraphs)
   {
      TTablePopupState state;
      TTablePopupItems items;
      // A default state has no bookmarks and no graphs, so everything that depends on them is off.
      TablePopupEnabling(state, items);
      EXPECT_FALSE(items.GotoBookmark || items.DeleteBookmark || items.DeleteAllBookmarks);
      EXPECT_TRUE(items.BookmarkItems.empty());
      EXPECT_FALSE(items.AddSelectionsToGraph);

      state.Bookmarks = {1, 4};
      state.GraphModelCount = 2;
      // An entry from an earlier press. It must be gone after the call, which shows that the list
      // is rebuilt and not added to.
      items.BookmarkItems.push_back({7, "left over"});
      TablePopupEnabling(state, items);
      EXPECT_TRUE(items.GotoBookmark && items.DeleteBookmark && items.DeleteAllBookmarks);
      // The caption is made from the bookmark's own number and not its place in the list: 4 stays
      // "Bookmark 4" although it is second.
      std::vector<TTablePopupItems::TBookmarkItem> const listed = {{1, "Bookmark 1"}, {4, "Bookmark 4"}};
      EXPECT_EQ(items.BookmarkItems, listed);
      EXPECT_TRUE(items.AddSelectionsToGraph);

      // "Add Bookmark" only below the header: one row, or three when shown.
      struct Case
      {
         std::int64_t row;
         bool header, add;
      };
      for(Case const &c: std::vector<Case>{
             {0, false, false}, {1, false, true}, {0, true, false}, {2, true, false}, {3, true, true}})
      {
         state.Row = c.row;
         state.HeaderRowsShown = c.header;
         TablePopupEnabling(state, items);
         EXPECT_EQ(items.AddBookmark, c.add) << c.row << (c.header ? " with header rows" : "");
      }
   }

   TEST(TablePopupRules, PositionsOfBookmarksRecordsAndJumps)
   {
      // The press itself: the bound of an 8-point form font lies above the grid.
      EXPECT_EQ(PopupBookmarkY(0), 0);
      EXPECT_EQ(PopupBookmarkY(137), 137);
      // A press far above the grid is held at a lower bound, here -16. With -13 as second argument
      // the bound is -20. Values above the bound pass unchanged, as the two lines before show.
      EXPECT_EQ(PopupBookmarkY(-40), -16);
      EXPECT_EQ(PopupBookmarkY(-40, -13), -20);
      EXPECT_EQ(RecordViewRow(7, false), 7);
      // Three fixed rows instead of one push the records down by two, so 7 becomes 5.
      EXPECT_EQ(RecordViewRow(7, true), 5);
      // 300 divided by 15 is 20: a value of 21 lies past that and scrolls, 20 does not. The zero
      // in the last case must give false and not lead to a division.
      EXPECT_TRUE(BookmarkJumpScrolls(300, 15, 21));
      EXPECT_FALSE(BookmarkJumpScrolls(300, 15, 20));
      EXPECT_FALSE(BookmarkJumpScrolls(300, 0, 20));
   }

   // A binary file's settings: column 1 an integer, 2 and 3 floats, 4 and 5 date-times.
   struct ColumnFormatsTest: ::testing::Test
   {
      MemoryViewFile file{"/data/tob1.dat", ftTOB1};
      ColumnFormatsTest()
      {
         file.SetFields({"TIMESTAMP", "RECORD", "T1", "T2", "D1", "D2"});
         file.SetLines(3);
         file.SetColumnFormat(1, cfInt);
         file.SetColumnFormat(2, cfFloat);
         file.SetColumnFormat(3, cfFloat);
         file.SetColumnFormat(4, cfDateTime);
         file.SetColumnFormat(5, cfDateTime);
         file.SetDateTimeString("yyyy-mm-dd hh:nn:ss");
         // Set to something other than the file's own format, so the tests can tell which of the
         // two a change has reached.
         for(std::int32_t c: {4, 5})
            ColumnSetting(file, c)->SetFormatString("yyyy-mm-dd");
      }
      // Uses the column's setting without a check, so it may only be asked for a column that has
      // one.
      std::string Format(std::int32_t column) { return ColumnSetting(file, column)->GetFormatString(); }
      std::int32_t Places(std::int32_t column) { return ColumnSetting(file, column)->GetPlaces(); }
   };

   TEST_F(ColumnFormatsTest, KindsOfColumns)
   {
      // Column 0 is given no format above, so its kind comes from its position as the time stamp.
      EXPECT_EQ(ColumnFormatKind(file, 0), TColumnFormatKind::FileDateTime);
      EXPECT_EQ(ColumnFormatKind(file, 1), TColumnFormatKind::None);
      EXPECT_EQ(ColumnFormatKind(file, 2), TColumnFormatKind::Float);
      EXPECT_EQ(ColumnFormatKind(file, 4), TColumnFormatKind::DateTime);
      // Past the last of the six fields: no kind, and no failure either.
      EXPECT_EQ(ColumnFormatKind(file, 9), TColumnFormatKind::None);
   }

   TEST_F(ColumnFormatsTest, ACancelAppliesNothing)
   {
      // Accepted keeps its default, and every other field is given a value that would show if it
      // were applied. The box for all columns is ticked too, so a mistake would reach the
      // neighbours as well.
      TColumnFormatChoice cancelled;
      cancelled.ApplyToAll = true;
      cancelled.FormatText = "hh:nn";
      cancelled.Places = 5;
      for(std::int32_t column: {0, 2, 4})
         EXPECT_EQ(ApplyColumnFormat(file, column, cancelled), 0);
      EXPECT_EQ(file.GetDateTimeString(), "yyyy-mm-dd hh:nn:ss");
      EXPECT_EQ(Format(4), "yyyy-mm-dd");
      EXPECT_EQ(Format(5), "yyyy-mm-dd");
      // The fixture sets no places, so 2 is what a float column starts with.
      EXPECT_EQ(Places(2), 2);
      EXPECT_EQ(Places(3), 2);
   }

   TEST_F(ColumnFormatsTest, OneColumnOrEveryColumnOfItsKind)
   {
      TColumnFormatChoice choice;
      choice.Accepted = true;
      choice.Places = 4;
      choice.LeadingZeros = 2;
      choice.Scientific = true;
      EXPECT_EQ(ApplyColumnFormat(file, 2, choice), 1);
      EXPECT_EQ(Places(2), 4);
      EXPECT_EQ(Places(3), 2);
      // Built from the choice: two leading zeros give "00", four places give ".0000", and
      // scientific adds "E+".
      EXPECT_EQ(ColumnSetting(file, 2)->GetFormatString(), "00.0000E+");

      choice.ApplyToAll = true;
      choice.Places = 1;
      // Returns the number of columns changed. Pressed on column 3, it also overwrites the four
      // places that column 2 got before, and the date-time columns are not counted.
      EXPECT_EQ(ApplyColumnFormat(file, 3, choice), 2);
      EXPECT_EQ(Places(2), 1);
      EXPECT_EQ(Places(3), 1);

      choice.ApplyToAll = false;
      // The places from the steps above stay in the choice. A date-time column takes only the
      // text.
      choice.FormatText = "hh:nn";
      EXPECT_EQ(ApplyColumnFormat(file, 5, choice), 1);
      EXPECT_EQ(Format(4), "yyyy-mm-dd");
      EXPECT_EQ(Format(5), "hh:nn");
      EXPECT_EQ(file.GetDateTimeString(), "yyyy-mm-dd hh:nn:ss");

      // Column 0: the file's time stamps, and with the box every date-time column.
      choice.FormatText = "dd/mm/yyyy";
      // The file's format changes although the result is 0, because only column settings are
      // counted.
      EXPECT_EQ(ApplyColumnFormat(file, 0, choice), 0);
      EXPECT_EQ(file.GetDateTimeString(), "dd/mm/yyyy");
      EXPECT_EQ(Format(4), "yyyy-mm-dd");
      choice.ApplyToAll = true;
      choice.FormatText = "nn:ss";
      // The two counted are columns 4 and 5. The file's own format changes along with them and is
      // again left out of the count.
      EXPECT_EQ(ApplyColumnFormat(file, 0, choice), 2);
      EXPECT_EQ(file.GetDateTimeString(), "nn:ss");
      EXPECT_EQ(Format(4), "nn:ss");
      EXPECT_EQ(Format(5), "nn:ss");
      // An integer column takes nothing.
      EXPECT_EQ(ApplyColumnFormat(file, 1, choice), 0);
   }

   TEST(TableFind, CellsMatchByContentOrWholeIgnoringCase)
   {
      struct Case
      {
         char const *cell, *text;
         bool match_case, whole, matches;
      };
      // Whole word means that the entire cell equals the text, so xABC fails. An empty search text
      // is contained in nothing, yet as a whole word it matches an empty cell.
      std::vector<Case> const cases = {
         {"ABC", "abc", true, true, true},   // whole word ignores match case
         {"ABC", "abc", false, true, true},
         {"xABC", "abc", false, true, false},
         {"xABCx", "abc", false, false, true},
         {"xABCx", "abc", true, false, false},
         {"xabcx", "abc", true, false, true},
         {"12.5", "2.", false, false, true},
         {"anything", "", false, false, false},
         {"", "", false, true, true},
      };
      for(Case const &c: cases)
      {
         TFindOptions options;
         options.Text = c.text;
         options.MatchCase = c.match_case;
         options.WholeWord = c.whole;
         EXPECT_EQ(FindCellMatches(c.cell, options), c.matches)
            << '"' << c.cell << "\" for \"" << c.text << '"' << (c.match_case ? " case" : "") << (c.whole ? " whole" : "");
      }
   }

   // Three rows of four cells; "hit" in (1,3), (2,0), (2,2) and (3,3).
   struct TableFindTest: ::testing::Test
   {
      MemoryViewFile file{"/data/find.dat"};
      TableFindTest()
      {
         file.SetFields({"a", "b", "c", "d"});
         // The last hit is in capitals, so it is found only while case is ignored, as the options
         // in Walk leave it.
         file.rows = {{"x", "y", "z", "hit"}, {"hit", "y", "hit", "z"}, {"x", "y", "z", "HIT"}};
         file.SetLines(3);
      }
      // Every hit of presses of the find button, as the frame walks them.
      std::vector<TFindHit> Walk(TFindStart start, bool down)
      {
         TFindOptions options;
         options.Text = "hit";
         options.Down = down;
         std::vector<TFindHit> hits;
         while(std::optional<TFindHit> const hit = FindInFile(file, start, options))
         {
            hits.push_back(*hit);
            // A search that returned its own start again would never end. Stopping after eleven
            // hits turns that into a failed comparison.
            if(hits.size() > 10)
               break;
            // The hit itself is the next start, so the search has to begin at the cell beside it.
            start = {hit->Row, hit->Column};
         }
         return hits;
      }
   };

   TEST_F(TableFindTest, DownwardsEveryHitOnceThenNothing)
   {
      // Rows count from 1 and columns from 0. A start column of -1 lies before the first cell, so
      // all of row 1 is searched.
      std::vector<TFindHit> const expected = {{1, 3}, {2, 0}, {2, 2}, {3, 3}};
      EXPECT_EQ(Walk({1, -1}, true), expected);
      // After the last hit, in the last column, nothing more (no wrap).
      TFindOptions options;
      // The direction is left at its default, which is down: upwards from the same cell there
      // would be three more hits.
      options.Text = "hit";
      EXPECT_FALSE(FindInFile(file, {3, 3}, options));
      // From the second row: the first row is not searched.
      EXPECT_EQ(Walk({2, -1}, true).front(), (TFindHit{2, 0}));
   }

   TEST_F(TableFindTest, UpwardsFromTheRowAboveTheSelection)
   {
      // With column -1 nothing lies to the left in row 3, so the search goes on from the last cell
      // of row 2 and never sees the hit in (3,3).
      std::vector<TFindHit> const expected = {{2, 2}, {2, 0}, {1, 3}};
      EXPECT_EQ(Walk({3, -1}, false), expected);
      // From a hit: leftwards in its row first.
      std::vector<TFindHit> const from_hit = {{2, 2}, {2, 0}, {1, 3}};
      EXPECT_EQ(Walk({3, 3}, false), from_hit);
      // A start below the file begins at its last row.
      EXPECT_EQ(Walk({40, -1}, false).front(), (TFindHit{3, 3}));
   }

   TEST_F(TableFindTest, AnEmptyFileFindsNothing)
   {
      MemoryViewFile empty;
      // One column and no lines, so there is no row for either direction to look at.
      empty.SetFields({"a"});
      TFindOptions options;
      options.Text = "1";
      EXPECT_FALSE(FindInFile(empty, {1, -1}, options));
      options.Down = false;
      EXPECT_FALSE(FindInFile(empty, {1, -1}, options));
   }

   TEST(TableFindProgress, ASearchOfTwoMillionRowsStepsItsProgress)
   {
      MemoryViewFile file{"/data/big.dat"};
      file.SetFields({"a", "b"});
      file.SetLines(2000000);
      // Makes each cell on request, so two million rows need not be held in memory.
      file.cell = [](std::uint32_t, std::int32_t) { return std::string("0"); };
      // Must exist before the search starts in order to record its progress.
      testsupport::plotwell::BusyLog busy;
      TFindOptions options;
      options.Text = "missing";
      EXPECT_FALSE(FindInFile(file, {1, -1}, options));
      EXPECT_EQ(busy.begun, 1);
      EXPECT_EQ(busy.ended, 1);
      ASSERT_EQ(busy.totals, std::vector<std::int64_t>{2000000});
      // Checked before the loop because the loop trusts this count: one step for each full block
      // of FindStepRows rows.
      ASSERT_EQ(busy.steps.size(), 2000000u / FindStepRows);
      // Each step reports the rows done so far and not the size of the block, so the values rise
      // by FindStepRows up to the end.
      for(std::size_t i = 0; i < busy.steps.size(); ++i)
         EXPECT_EQ(busy.steps[i], std::int64_t(i + 1) * FindStepRows);
      // Two columns times two million rows: a search without a hit reads each cell exactly once.
      EXPECT_EQ(file.element_reads, 4000000u);
   }
}
