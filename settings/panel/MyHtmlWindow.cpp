/*
 * Turns the HTML view's callbacks into command events that are processed on the spot, then acts on
 * what the handlers left in them. Link clicks pass through send_link_event() or, for local files,
 * through an event that carries the path. Pages enter either as text, which gets a character-set
 * header, or as a document, which is given its character set before it is formatted.
 */
#include "settings/panel/MyHtmlWindow.h"

#include "settings/panel/Browser.h"
#include "settings/panel/HtmlPage.h"
#include "settings/panel/logic/HtmlCharset.h"
#include "settings/panel/logic/LinkTarget.h"

#include "core/html/Document.h"
#include "core/wx/OwxStringStream.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/filesys.h>

wxDEFINE_EVENT(myEVT_HTML_LINK, MyHtmlWindowLinkEvent);
wxDEFINE_EVENT(myEVT_HTML_OPENING_URL, MyHtmlWindowOpeningUrlEvent);
wxDEFINE_EVENT(myEVT_HTML_SET_TITLE, wxCommandEvent);

MyHtmlWindowLinkEvent::MyHtmlWindowLinkEvent(int id, wxHtmlLinkInfo const &link_):
   wxCommandEvent(myEVT_HTML_LINK, id), follow(true), link(link_)
{ }

// Starts as wxHTML_OPEN, so an address that no handler cares about is opened.
MyHtmlWindowOpeningUrlEvent::MyHtmlWindowOpeningUrlEvent(int id, wxHtmlURLType url_type_, wxString const &url_):
   wxCommandEvent(myEVT_HTML_OPENING_URL, id), status(wxHTML_OPEN), url_type(url_type_), url(url_)
{ }

MyHtmlWindow::MyHtmlWindow(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size,
   long style, wxString const &name):
   wxHtmlWindow(parent, id, pos, size, style, name)
{
   Bind(wxEVT_KEY_DOWN, &MyHtmlWindow::on_key_down, this);
}

bool MyHtmlWindow::SetPage(wxString const &source)
{
   return wxHtmlWindow::SetPage(make_wxString(add_charset_header(make_StrAsc(source))));
}

bool MyHtmlWindow::set_page(Qel::Html::Document &document)
{
   wxString text;
   return set_page(document, text);
}

bool MyHtmlWindow::set_page(Qel::Html::Document &document, wxString &text)
{
   // Must come before the formatting, which reads the document as it then stands.
   document.set_charset(html_system_charset);
   text = html_page_text(document);
   // Calls the toolkit's version directly: the override would add a second character-set header,
   // and the text handed back would differ from the text shown.
   return wxHtmlWindow::SetPage(text);
}

void MyHtmlWindow::send_link_event(wxHtmlLinkInfo const &link)
{
   MyHtmlWindowLinkEvent event(GetId(), link);
   GetEventHandler()->ProcessEvent(event);
   // The qualified call matters: a virtual one would reach OnLinkClicked() again and send the
   // event without end.
   if(event.follow)
      wxHtmlWindow::OnLinkClicked(link);
}

void MyHtmlWindow::OnLinkClicked(wxHtmlLinkInfo const &link)
{
   send_link_event(link);
}

void MyHtmlWindow::OnSetTitle(wxString const &title)
{
   wxCommandEvent event(myEVT_HTML_SET_TITLE, GetId());
   event.SetString(title);
   GetEventHandler()->ProcessEvent(event);
   wxHtmlWindow::OnSetTitle(title);
}

wxHtmlOpeningStatus MyHtmlWindow::OnOpeningURL(wxHtmlURLType type, wxString const &url, wxString *redirect) const
{
   MyHtmlWindowOpeningUrlEvent event(GetId(), type, url);
   // the toolkit asks from a const member; the handlers are ours all the same
   const_cast<MyHtmlWindow *>(this)->GetEventHandler()->ProcessEvent(event);
   if(event.status == wxHTML_REDIRECT && redirect != nullptr)
      *redirect = event.redirect;
   return static_cast<wxHtmlOpeningStatus>(event.status);
}

void MyHtmlWindow::on_key_down(wxKeyEvent &event)
{
   // Only plain Ctrl+C is taken; with Shift, Alt or Meta added the key goes on to the toolkit.
   if(event.GetKeyCode() != 'C' || !event.ControlDown() || event.ShiftDown() || event.AltDown() || event.MetaDown())
   {
      event.Skip();
      return;
   }
   wxString const selected = SelectionToText();
   // An empty selection leaves the clipboard's content alone.
   if(!selected.empty() && wxTheClipboard->Open())
   {
      // The clipboard takes ownership of the data object, so it is not deleted here.
      wxTheClipboard->SetData(new wxTextDataObject(selected));
      wxTheClipboard->Close();
   }
}

MyLinkedHtmlWindow::MyLinkedHtmlWindow(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size,
   long style, wxString const &name):
   MyHtmlWindow(parent, id, pos, size, style, name)
{ }

std::string MyLinkedHtmlWindow::get_page_folder() const
{
   wxString const opened = GetOpenedPage();
   // The toolkit reports no opened page for one that was set as text.
   if(opened.empty())
      return text_page_folder;
   wxFileName const file = opened.StartsWith("file:") ? wxFileSystem::URLToFileName(opened) : wxFileName(opened);
   // The volume is asked for because GetPath() would otherwise drop the drive: C:\help\a.htm gives
   // C:\help, not \help.
   return file.GetPath(wxPATH_GET_VOLUME).utf8_string();
}

void MyLinkedHtmlWindow::OnLinkClicked(wxHtmlLinkInfo const &link)
{
   LinkTarget const target = link_target(link.GetHref().utf8_string(), get_page_folder());
   switch(target.kind)
   {
   case LinkTarget::in_window:
      send_link_event(link);
      break;
   case LinkTarget::browser:
      open_in_browser(wxString::FromUTF8(target.where));
      break;
   case LinkTarget::local_file:
   {
      // Built here instead of in send_link_event() because the file must be filled in before
      // handlers run; the path is read back afterwards, so a handler may also change it.
      MyHtmlWindowLinkEvent event(GetId(), link);
      event.file = wxString::FromUTF8(target.where);
      GetEventHandler()->ProcessEvent(event);
      // a missing file is not loaded: the toolkit would report it in a box
      if(event.follow && wxFileName::FileExists(event.file))
         LoadPage(wxFileSystem::FileNameToURL(wxFileName(event.file)));
      break;
   }
   }
}
