#include "settings/panel/MyHtmlWindow.h"

#include "core/wx/OwxStringStream.h"
#include "settings/panel/logic/HtmlCharset.h"

MyHtmlWindow::MyHtmlWindow(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size,
   long style, wxString const &name):
   wxHtmlWindow(parent, id, pos, size, style, name)
{ }

bool MyHtmlWindow::SetPage(wxString const &source)
{
   wxScopedCharBuffer const utf8 = source.utf8_str();
   Qel::StrAsc const page(utf8.data(), static_cast<std::uint32_t>(utf8.length()));
   return wxHtmlWindow::SetPage(make_wxString(add_charset_header(page)));
}
