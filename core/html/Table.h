#ifndef CORE_HTML_TABLE_H
#define CORE_HTML_TABLE_H

#include "core/html/TableRow.h"
#include "core/html/Tag.h"

namespace Qel
{
   namespace Html
   {
      // "table"; a child added becomes a new cell of the last row (the first
      // row is made when needed). Throws std::bad_cast when the last child is
      // not a TableRow.
      class Table: public Tag
      {
      public:
         Table();
         ~Table() override;

         using Tag::add_tag;
         value_type add_tag(value_type child) override;
         virtual SharedPtr<TableRow> add_row();
      };
   }
}

#endif
