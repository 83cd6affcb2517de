/*
 * Wraps each added child in a cell and appends the cell to the row.
 */
#include "core/html/TableRow.h"

namespace Qel
{
   namespace Html
   {
      TableRow::TableRow():
         Tag("tr", false)
      { }

      TableRow::~TableRow()
      { }

      Tag::value_type TableRow::add_tag(value_type child)
      {
         value_type cell(new Tag("td", true));
         cell->add_tag(child);
         // The base's add_tag, since the row's own would wrap the cell in another cell.
         Tag::add_tag(cell);
         return child;
      }
   }
}
