/*
 * Builds a table row by row: add_row opens a new last row, and add_tag puts a child into that row,
 * opening the first one itself.
 */
#include "core/Table.h"

#include <typeinfo>

namespace Qel
{
   namespace Html
   {
      namespace
      {
         class bad_row: public std::bad_cast
         {
         public:
            char const *what() const noexcept override { return "bad cast"; }
         };
      }

      Table::Table():
         Tag("table", false)
      { }

      Table::~Table()
      { }

      Tag::value_type Table::add_tag(value_type child)
      {
         if(children.empty())
            add_row();
         TableRow *row = dynamic_cast<TableRow *>(children.back().get_rep());
         if(row == nullptr)
            throw bad_row();
         row->add_tag(child);
         return child;
      }

      SharedPtr<TableRow> Table::add_row()
      {
         value_type row(new TableRow);
         // Calls the base version, because Table::add_tag on an empty table would come back here
         // without end.
         Tag::add_tag(row);
         return SharedPtr<TableRow>(row);
      }
   }
}
