/*
 * Builds the table as one string: a single lambda turns a list of cells into a table row, first
 * for the optional header with "th" and then for one row per point index with "td", reporting
 * progress after each data row.
 */
#include "plotwell/graphs/TSeriesDataHTML.h"

#include "plotwell/runtime/TBusyScope.h"

namespace Plotwell
{
   std::string TSeriesDataHTML::SaveToString() const
   {
      std::string out = "<table border=\"1\">\r\n";
      auto row = [&out](std::vector<TCell> const &cells, char const *tag) {
         out += "<tr>";
         for(TCell const &cell: cells)
         {
            out += '<';
            out += tag;
            out += '>';
            // Numbers are ours; titles and labels come from the files.
            out += cell.IsText ? MarkupText(cell.Text) : cell.Text;
            out += "</";
            out += tag;
            out += '>';
         }
         out += "</tr>\r\n";
      };
      if(IncludeHeader)
         row(HeaderCells(), "th");
      // The longest series sets the row count: series of 3 and 5 points give 5 rows, with empty
      // cells for the shorter one.
      std::size_t const rows = MaxSeriesCount();
      TBusyScope busy("", static_cast<std::int64_t>(rows));
      for(std::size_t index = 0; index < rows; ++index)
      {
         row(RowCells(index), "td");
         busy.Step(static_cast<std::int64_t>(index) + 1);
      }
      out += "</table>\r\n";
      return out;
   }
}
