/*
 * Lets a test check, in the order of the calls, which HTML was sent to print or preview and with
 * which base path.
 */
#ifndef SETTINGS_PANEL_TESTS_GUI_RECORDINGHTMLPRINTER_H
#define SETTINGS_PANEL_TESTS_GUI_RECORDINGHTMLPRINTER_H

#include "settings/panel/HtmlPrinter.h"

#include <vector>

namespace panel_tests
{
   // A printing service that prints nothing and keeps what it was asked.
   class RecordingHtmlPrinter: public PanelTunewright2::HtmlPrinter
   {
   public:
      struct Request
      {
         bool preview;
         wxString html;
         wxString base_path;
      };

      bool print_text(wxString const &html, wxString const &base_path = wxEmptyString) override
      {
         requests.push_back({ false, html, base_path });
         // Reporting success keeps the caller on its normal path; a failed print cannot be played
         // with this class.
         return true;
      }

      bool preview_text(wxString const &html, wxString const &base_path = wxEmptyString) override
      {
         requests.push_back({ true, html, base_path });
         return true;
      }

      std::vector<Request> requests;
   };
}

#endif
