/*
 * Spreads added children over table rows, with the last row as the one being filled; add_row()
 * starts the next.
 */
#include "core/html/Table.h"


namespace Qel
{
   namespace Html
   {
      Table::Table():
         Tag("table", false)
      { }

      Table::~Table()
      { }

      Tag::value_type Table::add_tag(value_type child)
      {
         // The first child needs a row to go into, and children.back() must not be called on an
         // empty list.
         if(children.empty())
            add_row();
         TableRow *row = dynamic_cast<TableRow *>(children.back().get_rep());
         if(row == nullptr)
            throw BadCast();
         row->add_tag(child);
         return child;
      }

      SharedPtr<TableRow> Table::add_row()
      {
         value_type row(new TableRow);
         // The base's version appends the row itself; Table's would put it in a cell.
         Tag::add_tag(row);
         return SharedPtr<TableRow>(row);
      }
   }
}
