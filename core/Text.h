#ifndef CORE_TEXT_H
#define CORE_TEXT_H

#include "core/Tag.h"

namespace Qel
{
   namespace Html
   {
      // A text, escaped at construction unless raw, optionally wrapped in a
      // tag of the given name. Takes no attributes and no children.
      class Text: public Tag
      {
      public:
         explicit Text(StrAsc const &text, StrAsc const &name = StrAsc(), bool raw = false);
         ~Text() override;

         void set_attribute(StrAsc const &name, StrAsc const &value) override;
         using Tag::add_tag;
         value_type add_tag(value_type child) override;
         bool format_start(std::wostream &out) override;
         bool format_start(std::ostream &out) override;
         void format_children(std::wostream &out) override;
         void format_children(std::ostream &out) override;
         void format_end(std::wostream &out) override;
         void format_end(std::ostream &out) override;

         // Replaces the text as it is, without escaping.
         virtual void set_text(StrAsc const &text_);

         StrAsc const &get_text() const { return text; }

         // "&", "<" and ">" as character references; every other byte kept.
         static StrAsc escape(StrAsc const &text);

      private:
         StrAsc text;
      };
   }
}

#endif
