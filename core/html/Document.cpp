/*
 * Builds the fixed frame of a page and keeps handles to its parts, so that later calls can reach
 * the head, the body and the title text directly.
 */
#include "core/html/Document.h"

namespace Qel
{
   namespace Html
   {
      Document::Document(char const *title):
         Tag("html", false),
         head(new Tag("head", false)),
         body(new Tag("body", false))
      {
         // the base's add_tag: the document's own would put them in the body
         Tag::add_tag(head);
         Tag::add_tag(body);
         // Inline, so no line breaks get in around the title text.
         value_type title_tag(head->add_tag("title", true));
         value_type text(new Text(title ? title : "", StrAsc(), true));
         title_tag->add_tag(text);
         // A second handle to the Text already in the tree: set_title() changes what the next
         // write of the page shows.
         title_text = SharedPtr<Text>(text);
      }

      Document::~Document()
      { }

      // Adding by name also lands in the body, since Tag's overload calls this one.
      Tag::value_type Document::add_tag(value_type child)
      {
         body->add_tag(child);
         return child;
      }

      void Document::set_title(char const *title)
      {
         title_text->set_text(title ? title : "");
      }

      void Document::set_charset(StrAsc const &charset)
      {
         // meta is null until the first call, which makes it the "already done" mark.
         if(meta.get_rep() != nullptr)
            return;
         meta = head->add_tag("meta", false);
         meta->set_attribute("http-equiv", "Content-Type");
         meta->set_attribute("content", StrAsc("text/html; charset=") + charset);
      }
   }
}
