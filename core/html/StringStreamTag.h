#ifndef CORE_HTML_STRINGSTREAMTAG_H
#define CORE_HTML_STRINGSTREAMTAG_H

#include "core/OStrAscStream.h"
#include "core/html/ContentTag.h"

namespace Qel
{
   namespace Html
   {
      // A tag whose content is whatever was written to it as a stream, sent
      // out unchanged. Takes no attributes and no children.
      class StringStreamTag: public ContentTag, public OStrAscStream
      {
      public:
         explicit StringStreamTag(StrAsc const &name = StrAsc());
         ~StringStreamTag() override;

      protected:
         StrAsc const &content() const override { return str(); }
      };
   }
}

#endif
