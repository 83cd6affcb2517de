#ifndef CORE_HTML_TEXT_H
#define CORE_HTML_TEXT_H

#include "core/html/ContentTag.h"

namespace Qel
{
   namespace Html
   {
      // A text, escaped at construction unless raw, optionally wrapped in a
      // tag of the given name. Takes no attributes and no children.
      class Text: public ContentTag
      {
      public:
         explicit Text(StrAsc const &text, StrAsc const &name = StrAsc(), bool raw = false);
         ~Text() override;

         // Replaces the text as it is, without escaping.
         virtual void set_text(StrAsc const &text_);

         StrAsc const &get_text() const { return text; }

         // "&", "<" and ">" as character references; every other byte kept.
         static StrAsc escape(StrAsc const &text);

      protected:
         StrAsc const &content() const override { return text; }

      private:
         StrAsc text;
      };
   }
}

#endif
