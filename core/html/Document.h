#ifndef CORE_HTML_DOCUMENT_H
#define CORE_HTML_DOCUMENT_H

#include "core/html/Tag.h"
#include "core/html/Text.h"

namespace Qel
{
   namespace Html
   {
      // A whole page: "html" holding "head" (with the title) and "body". Tags
      // added to the document go to the body.
      class Document: public Tag
      {
      public:
         explicit Document(char const *title);
         ~Document() override;

         using Tag::add_tag;
         value_type add_tag(value_type child) override;

         // Replaces the title text as it is (not escaped).
         virtual void set_title(char const *title);

         // Adds the Content-Type meta tag to the head; a later call changes
         // nothing.
         void set_charset(StrAsc const &charset);

         value_type get_head() const { return head; }
         value_type get_body() const { return body; }

      private:
         SharedPtr<Text> title_text;
         value_type head;
         value_type body;
         value_type meta;
      };
   }
}

#endif
