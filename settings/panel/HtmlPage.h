#ifndef SETTINGS_PANEL_HTMLPAGE_H
#define SETTINGS_PANEL_HTMLPAGE_H

#include <wx/string.h>

namespace Qel::Html
{
   class Document;
}

// The whole text of the document (start tag, children, end tag), as the
// windows show and print it.
wxString html_page_text(Qel::Html::Document &document);

#endif
