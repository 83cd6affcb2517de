#ifndef CORE_HTML_LIST_H
#define CORE_HTML_LIST_H

#include "core/html/Tag.h"

namespace Qel
{
   namespace Html
   {
      // "ol" or "ul"; every child added goes into an "li" of its own.
      class List: public Tag
      {
      public:
         explicit List(bool ordered);
         ~List() override;

         using Tag::add_tag;
         value_type add_tag(value_type child) override;
      };
   }
}

#endif
