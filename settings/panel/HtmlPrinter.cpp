/*
 * Passes print and preview requests straight to the toolkit's printing object, held by reference,
 * and hands its answers back unchanged.
 */
#include "settings/panel/HtmlPrinter.h"

#include <wx/html/htmprint.h>

namespace PanelTunewright2
{
   HtmlPrinter::~HtmlPrinter() = default;

   EasyHtmlPrinter::EasyHtmlPrinter(wxHtmlEasyPrinting &printing_):
      printing(printing_)
   { }

   EasyHtmlPrinter::~EasyHtmlPrinter() = default;

   bool EasyHtmlPrinter::print_text(wxString const &html, wxString const &base_path)
   { return printing.PrintText(html, base_path); }

   bool EasyHtmlPrinter::preview_text(wxString const &html, wxString const &base_path)
   { return printing.PreviewText(html, base_path); }
}
