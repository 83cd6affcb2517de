/*
 * Builds a list by giving each added child an item of its own.
 */
#include "core/html/List.h"

namespace Qel
{
   namespace Html
   {
      List::List(bool ordered):
         Tag(ordered ? "ol" : "ul", false)
      { }

      List::~List()
      { }

      Tag::value_type List::add_tag(value_type child)
      {
         value_type item(new Tag("li", false));
         // Named with its base, because a plain add_tag would call this method again without end.
         Tag::add_tag(item);
         item->add_tag(child);
         return child;
      }
   }
}
