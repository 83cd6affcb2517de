#ifndef PLOTWELL_APP_TABLEPOPUPRULES_H
#define PLOTWELL_APP_TABLEPOPUPRULES_H

#include "plotwell/interfaces/GraphTypes.h"
#include "plotwell/datafiles/ViewFileSupport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Plotwell
{
   // What the table window's pop-up menu looks at when the right button
   // goes down in the grid; the window fills it from its grid, file, holder,
   // bookmark track and controller.
   struct TTablePopupState
   {
      // The selections the grid's holder holds.
      std::int32_t SelectionCount = 0;
      // The file's selected selection and its kind.
      bool HasSelectedSelection = false;
      TSelectionType SelectedType = stRow;
      std::uint32_t TotalLines = 0;
      TViewFileType FileType = ftUnknown;
      // The pressed cell: its column and grid row (fixed rows counted).
      std::int32_t Column = 0;
      std::int64_t Row = 0;
      // The file's setting of the pressed column, when it has one.
      std::optional<TColumnFormatType> ColumnFormat;
      // The controller's graph models, "None" among them.
      std::size_t GraphModelCount = 0;
      // The bookmark numbers in the track's order.
      std::vector<std::int32_t> Bookmarks;
      // The grid shows the three header rows.
      bool HeaderRowsShown = false;
   };

   // The items' states. FormatColumnShown is left as it was for some kinds
   // of file, so the window keeps it from one opening to the next.
   struct TTablePopupItems
   {
      bool DefineSelection = false;
      bool CopySelection = false;
      bool ClearAllSelections = false;
      bool ClearSelection = false;
      bool FormatColumnShown = true;
      bool AddSelectionsToGraph = false;
      bool AddBookmark = false;
      bool GotoBookmark = false;
      bool DeleteBookmark = false;
      bool DeleteAllBookmarks = false;
      // The items of "Goto Bookmark" and "Delete Bookmark": number and caption.
      struct TBookmarkItem
      {
         std::int32_t Number = 0;
         std::string Caption;
         bool operator==(TBookmarkItem const &) const = default;
      };
      std::vector<TBookmarkItem> BookmarkItems;
      bool operator==(TTablePopupItems const &) const = default;
   };

   // The menu opens only on a row that can hold a record: at most the file's
   // total lines plus the fixed rows, less 1.
   bool TablePopupOpens(std::int64_t row, std::uint32_t total_lines, std::int32_t fixed_rows) noexcept;

   // Sets every item's state for a press; FormatColumnShown only where the
   // file type and the column's setting decide it.
   void TablePopupEnabling(TTablePopupState const &State, TTablePopupItems &Items);

   // The vertical position "Add Bookmark" and "View Record" use: the press,
   // raised to at least round(1.5 times the form font's height), which is
   // negative for a point-sized font (-11 for 8-point "Tahoma": -16), so
   // a press in the grid is used as it is.
   std::int32_t PopupBookmarkY(std::int32_t press_y, std::int32_t form_font_height = -11) noexcept;

   // The row "View Record" shows for a grid row: two less with header rows.
   std::int64_t RecordViewRow(std::int64_t grid_row, bool header_rows_shown) noexcept;

   // A bookmark jump is made only when the rows do not all fit: the grid's
   // height divided by its first row's is less than its row count.
   bool BookmarkJumpScrolls(std::int32_t grid_height, std::int32_t row_height, std::int64_t row_count) noexcept;
}

#endif
