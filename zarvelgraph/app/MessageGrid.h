#ifndef ZARVELGRAPH_APP_MESSAGEGRID_H
#define ZARVELGRAPH_APP_MESSAGEGRID_H

#include <wx/string.h>

#include <cstdint>

class wxGrid;

namespace ZarvelGraph
{
   // The message grid of the node dialogs: one read-only column of lines,
   // each under its time stamp as row label, never more than 1001 rows.
   namespace MessageGrid
   {
      inline constexpr int row_limit = 1000;
      inline constexpr int rows_dropped = 100;

      // One empty row, one column under the label, nothing editable or
      // resizable by dragging.
      void set_up(wxGrid &grid, wxString const &column_label);

      // The column as wide as the grid's parent's client area allows: its
      // width less the row labels' and 29 pixels.
      void fit_column(wxGrid &grid);

      // Above row_limit rows the oldest rows_dropped go first. A line that
      // spans several lines or is longer than longest_message (which then
      // takes its length) has the rows and columns sized to their contents.
      // The new row is scrolled into view, back at the left edge.
      void add_line(wxGrid &grid, wxString const &time_stamp, wxString const &message,
         std::uint32_t &longest_message);
   }
}

#endif
