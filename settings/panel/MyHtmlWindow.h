#ifndef SETTINGS_PANEL_MYHTMLWINDOW_H
#define SETTINGS_PANEL_MYHTMLWINDOW_H

#include <wx/html/htmlwin.h>

#include <string>

namespace Qel::Html
{
   class Document;
}

// A link was clicked in a MyHtmlWindow. A handler clears follow to keep the
// window from loading the link itself.
class MyHtmlWindowLinkEvent: public wxCommandEvent
{
public:
   MyHtmlWindowLinkEvent(int id, wxHtmlLinkInfo const &link_);
   wxEvent *Clone() const override
   { return new MyHtmlWindowLinkEvent(*this); }

   bool follow;
   wxHtmlLinkInfo link;
   // A link to a local file: its path, resolved against the page's folder;
   // empty for other links.
   wxString file;
};

// A MyHtmlWindow is about to open an address (a page, an image). A handler
// may set status (wxHTML_OPEN, wxHTML_BLOCK, wxHTML_REDIRECT) and, for a
// redirection, the address to open instead.
class MyHtmlWindowOpeningUrlEvent: public wxCommandEvent
{
public:
   MyHtmlWindowOpeningUrlEvent(int id, wxHtmlURLType url_type_, wxString const &url_);
   wxEvent *Clone() const override
   { return new MyHtmlWindowOpeningUrlEvent(*this); }

   int status;
   wxHtmlURLType url_type;
   wxString url;
   wxString redirect;
};

wxDECLARE_EVENT(myEVT_HTML_LINK, MyHtmlWindowLinkEvent);
wxDECLARE_EVENT(myEVT_HTML_OPENING_URL, MyHtmlWindowOpeningUrlEvent);
// The string of the command event is the new title.
wxDECLARE_EVENT(myEVT_HTML_SET_TITLE, wxCommandEvent);

// The toolkit's HTML view that states the character set of the pages it is
// given, so that their text is read the way it was written, tells link
// clicks, title changes and the addresses it opens as command events with
// its id (processed at once, travelling to the parents), and copies the
// selection with Ctrl+C.
class MyHtmlWindow: public wxHtmlWindow
{
public:
   MyHtmlWindow(wxWindow *parent, wxWindowID id = wxID_ANY,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize,
      long style = wxHW_DEFAULT_STYLE, wxString const &name = "htmlWindow");

   // Shows the page with the character-set declaration added.
   bool SetPage(wxString const &source) override;

   // Shows the document with its character set set to the system's; the
   // second form also gives the text shown, for printing what is seen.
   bool set_page(Qel::Html::Document &document);
   bool set_page(Qel::Html::Document &document, wxString &text);

   void OnLinkClicked(wxHtmlLinkInfo const &link) override;
   void OnSetTitle(wxString const &title) override;
   wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, wxString const &url, wxString *redirect) const override;

protected:
   // The link event, then the toolkit's loading of the link unless a
   // handler cleared follow.
   void send_link_event(wxHtmlLinkInfo const &link);

private:
   void on_key_down(wxKeyEvent &event);
};

// An HTML view whose web and mail links open on the desktop, and whose
// links to local files, resolved against the folder of the shown page, open
// in the window (after the link event, carrying the file, unless a handler
// cleared follow).
class MyLinkedHtmlWindow: public MyHtmlWindow
{
public:
   MyLinkedHtmlWindow(wxWindow *parent, wxWindowID id = wxID_ANY,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize,
      long style = wxHW_DEFAULT_STYLE, wxString const &name = "htmlWindow");

   void OnLinkClicked(wxHtmlLinkInfo const &link) override;

   // The folder of the shown page in UTF-8; for a page given as text, the
   // one set for such pages (empty at first).
   std::string get_page_folder() const;
   void set_text_page_folder(std::string const &folder)
   { text_page_folder = folder; }

private:
   std::string text_page_folder;
};

#endif
