#ifndef CORE_HTML_TABLEROW_H
#define CORE_HTML_TABLEROW_H

#include "core/html/Tag.h"

namespace Qel
{
   namespace Html
   {
      // "tr"; every child added goes into an inline "td" of its own.
      class TableRow: public Tag
      {
      public:
         TableRow();
         ~TableRow() override;

         using Tag::add_tag;
         value_type add_tag(value_type child) override;
      };
   }
}

#endif
