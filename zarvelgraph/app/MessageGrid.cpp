/*
 * Fills and sizes a one-column grid of time-stamped lines. No state is kept here: the caller owns
 * both the grid and the longest length so far, and hands them to add_line each time. The grid has
 * to go through set_up once before it takes any lines.
 */
#include "zarvelgraph/app/MessageGrid.h"

#include <wx/grid.h>

namespace ZarvelGraph::MessageGrid
{
   void set_up(wxGrid &grid, wxString const &column_label)
   {
      grid.CreateGrid(1, 1);
      grid.EnableEditing(false);
      grid.EnableDragRowSize(false);
      grid.EnableDragColSize(false);
      grid.SetColLabelValue(0, column_label);
   }

   void fit_column(wxGrid &grid)
   {
      wxWindow const *const parent = grid.GetParent();
      int const client_width = parent == nullptr ? grid.GetClientSize().GetWidth() : parent->GetClientSize().GetWidth();
      int const width = client_width - grid.GetRowLabelSize() - 29;
      if(width > 0)
         grid.SetColSize(0, width);
   }

   void add_line(wxGrid &grid, wxString const &time_stamp, wxString const &message, std::uint32_t &longest_message)
   {
      // A grid of 1001 rows loses its first 100 and ends at 902 with the new line; the 99 lines
      // after that need no deletion.
      if(grid.GetNumberRows() > row_limit)
         grid.DeleteRows(0, rows_dropped);
      grid.AppendRows(1);
      int const row = grid.GetNumberRows() - 1;
      grid.SetRowLabelValue(row, time_stamp);
      grid.SetCellValue(row, 0, message);
      bool resize = message.find('\n') != wxString::npos;
      if(message.length() > longest_message)
      {
         longest_message = static_cast<std::uint32_t>(message.length());
         resize = true;
      }
      if(resize)
      {
         grid.AutoSizeColumns(false);
         grid.AutoSizeRows(false);
         // the stamps are wider than the toolkit's row labels
         grid.SetRowLabelSize(wxGRID_AUTOSIZE);
      }
      grid.MakeCellVisible(row, 0);
      int y = 0;
      grid.GetViewStart(nullptr, &y);
      grid.Scroll(0, y);
   }
}
