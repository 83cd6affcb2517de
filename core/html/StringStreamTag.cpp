/*
 * Passes the name on to ContentTag; the text itself gathers in the stream base.
 */
#include "core/html/StringStreamTag.h"

namespace Qel
{
   namespace Html
   {
      StringStreamTag::StringStreamTag(StrAsc const &name_):
         ContentTag(name_)
      { }

      StringStreamTag::~StringStreamTag()
      { }
   }
}
