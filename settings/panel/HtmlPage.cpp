/*
 * Renders a document into one string; the children and end tag are written only when the start tag
 * reports success.
 */
#include "settings/panel/HtmlPage.h"

#include "core/html/Document.h"
#include "core/wx/OwxStringStream.h"

wxString html_page_text(Qel::Html::Document &document)
{
   OwxStringStream out;
   if(document.format_start(out))
   {
      document.format_children(out);
      document.format_end(out);
   }
   return out.str();
}
