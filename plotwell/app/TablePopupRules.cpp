/*
 * Decides from plain values, without touching a window, whether the table's pop-up menu opens,
 * what it offers and where its bookmark and record items act. TablePopupEnabling writes into items
 * the caller keeps, so a value it leaves alone survives from the press before. The other functions
 * are arithmetic on grid rows and heights.
 */
#include "plotwell/app/TablePopupRules.h"

#include <algorithm>
#include <cmath>

namespace Plotwell
{
   bool TablePopupOpens(std::int64_t row, std::uint32_t total_lines, std::int32_t fixed_rows) noexcept
   {
      // With 10 lines and 3 fixed rows the last row that opens the menu is 12.
      return row <= std::int64_t{total_lines} + fixed_rows - 1;
   }

   void TablePopupEnabling(TTablePopupState const &State, TTablePopupItems &Items)
   {
      bool const held = State.SelectionCount > 0;
      // A row selection has its own dialog, which nothing here opens.
      Items.DefineSelection = held && State.HasSelectedSelection && State.TotalLines > 0 &&
         State.SelectedType != stRow;
      Items.ClearAllSelections = held;
      Items.CopySelection = held;
      Items.ClearSelection = held;

      switch(State.FileType)
      {
         case ftTOACI1:
         case ftTOA5:
         case ftCSV:
         case ftClassic:
         case ftFSF:
         case ftPRA:
            Items.FormatColumnShown = false;
            break;
         case ftTOB1:
         case ftTOB2:
         case ftTOB3:
         case ftTWDB:
            // Another column without a setting keeps the state of the press before.
            if(State.Column == 0)
               Items.FormatColumnShown = true;
            else if(State.ColumnFormat)
               Items.FormatColumnShown = *State.ColumnFormat == cfFloat || *State.ColumnFormat == cfDateTime;
            break;
         default:
            break;
      }

      Items.AddSelectionsToGraph = State.GraphModelCount > 1;

      bool const marked = !State.Bookmarks.empty();
      Items.GotoBookmark = marked;
      Items.DeleteBookmark = marked;
      Items.DeleteAllBookmarks = marked;
      // With header rows shown, grid rows 0 to 2 take no bookmark; without them only row 0 is
      // refused.
      Items.AddBookmark = State.Row > (State.HeaderRowsShown ? 2 : 0);
      // Items is used again for the next press, so the old entries must go first.
      Items.BookmarkItems.clear();
      for(std::int32_t const number: State.Bookmarks)
         Items.BookmarkItems.push_back({number, "Bookmark " + std::to_string(number)});
   }

   std::int32_t PopupBookmarkY(std::int32_t press_y, std::int32_t form_font_height) noexcept
   {
      // Rounded half to even, as the platform's Round does: -16.5 gives -16.
      auto const bound = static_cast<std::int32_t>(std::nearbyint(1.5 * form_font_height));
      return std::max(press_y, bound);
   }

   std::int64_t RecordViewRow(std::int64_t grid_row, bool header_rows_shown) noexcept
   {
      return header_rows_shown ? grid_row - 2 : grid_row;
   }

   bool BookmarkJumpScrolls(std::int32_t grid_height, std::int32_t row_height, std::int64_t row_count) noexcept
   {
      if(row_height <= 0)
         return false;
      // Height 300 and rows of 20 hold 15 rows: a grid of 15 does not scroll, one of 16 does.
      return std::int64_t{grid_height / row_height} < row_count;
   }
}
