/*
 * Tests numbered bookmarks on grid rows: adding, numbering, deleting, shifting and picking those
 * in view. AddBookmark takes a row and stores FRowIndex one higher, so row 20 is held as 21.
 * OffsetBookmarks moves the stored rows together, and Visible turns them back into screen rows.
 */
#include "plotwell/widgets/GridBookmarks.h"

#include <gtest/gtest.h>

namespace
{
   using Plotwell::GridBookmarks;
   using Plotwell::TIntArray;

   TEST(Bookmarks, ANumberSetTwiceMovesToTheSecondRow)
   {
      GridBookmarks marks;
      marks.AddBookmark(3, 10);
      marks.AddBookmark(3, 20);
      ASSERT_EQ(marks.Items().size(), 1u);
      EXPECT_EQ(marks.GetItem(3)->FRowIndex, 21u);
      marks.AddBookmark(4, 20);   // that row has one
      EXPECT_EQ(marks.GetItem(4), nullptr);
   }

   TEST(Bookmarks, FreeNumbersAreTakenFromTheLowest)
   {
      GridBookmarks marks;
      // Passing -1 asks for the lowest free number.
      for(std::uint32_t row: {5u, 6u, 7u, 8u})
         marks.AddBookmark(-1, row);
      EXPECT_EQ(marks.BookmarkList(), (TIntArray{0, 1, 2, 3}));
      marks.DeleteBookmark(1);
      marks.AddBookmark(-1, 9);
      EXPECT_EQ(marks.GetItem(1)->FRowIndex, 10u);
      // Four are held by now, so six of these ten rows get a bookmark and the rest are ignored.
      for(std::uint32_t row = 20; row < 30; ++row)
         marks.AddBookmark(-1, row);
      EXPECT_EQ(marks.Items().size(), 10u);   // an eleventh adds nothing
      EXPECT_EQ(marks.GetNextBookmarkNumber(), -1);
      marks.DeleteBookmark(0);
      marks.DeleteBookmark(42);
      marks.DeleteAllBookmarks();
      EXPECT_TRUE(marks.Items().empty());
   }

   TEST(Bookmarks, AHeaderSwitchKeepsThemBesideTheirRecordsAndOnlyVisibleOnesShow)
   {
      GridBookmarks marks;
      marks.AddBookmark(0, 7);   // record 7 without header rows
      marks.AddBookmark(1, 50);
      marks.OffsetBookmarks(2);
      EXPECT_EQ(marks.GetItem(0)->FRowIndex - 1, 9u);   // record 7 in grid row 9
      auto const shown = marks.Visible(5, 30, 3);
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].ImageIndex, 0);
      // Grid row 9 is 4 below the first visible row 5, so it shows at 3 + 4 = 7. The other
      // bookmark, now in row 52, lies past 30 and is left out.
      EXPECT_EQ(shown[0].ScreenRow, 3 + 9 - 5);
      EXPECT_TRUE(marks.Visible(10, 40, 3).empty());
      marks.OffsetBookmarks(-2);
      EXPECT_EQ(marks.GetItem(1)->FRowIndex, 51u);
   }
}
