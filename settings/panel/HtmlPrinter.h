#ifndef SETTINGS_PANEL_HTMLPRINTER_H
#define SETTINGS_PANEL_HTMLPRINTER_H

#include <wx/string.h>

class wxHtmlEasyPrinting;

namespace PanelTunewright2
{
   // The printing service the panel and its dialogs are given: prints, or
   // shows the print preview of, a page of HTML text. The programs hand in
   // an EasyHtmlPrinter; tests hand in one that records. GUI thread only.
   class HtmlPrinter
   {
   public:
      virtual ~HtmlPrinter();

      // Both return the toolkit's answer: false when nothing was printed
      // or shown.
      virtual bool print_text(wxString const &html, wxString const &base_path = wxEmptyString) = 0;
      virtual bool preview_text(wxString const &html, wxString const &base_path = wxEmptyString) = 0;
   };

   // The toolkit's easy HTML printing behind the service; the printing
   // object stays its creator's and must outlive this one.
   class EasyHtmlPrinter: public HtmlPrinter
   {
   public:
      explicit EasyHtmlPrinter(wxHtmlEasyPrinting &printing_);
      ~EasyHtmlPrinter() override;

      bool print_text(wxString const &html, wxString const &base_path = wxEmptyString) override;
      bool preview_text(wxString const &html, wxString const &base_path = wxEmptyString) override;

      wxHtmlEasyPrinting &get_printing() const
      { return printing; }

   private:
      wxHtmlEasyPrinting &printing;
   };
}

#endif
