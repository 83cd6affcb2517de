#ifndef SETTINGS_PANEL_DLGCONFIGCOMPARE_H
#define SETTINGS_PANEL_DLGCONFIGCOMPARE_H

#include "settings/model/ConfigSummary.h"
#include "settings/model/LibraryManager.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/dialog.h>

namespace PanelTunewright2
{
   class HtmlPrinter;
}

namespace Qel::Html
{
   class Document;
}

class MyHtmlWindow;
class wxButton;

// Shows how two configuration summaries differ, setting by setting, and
// prints that report. A summary not given is read from its file name; one
// that cannot be read is named in the report as not valid. The printer is
// the caller's and may be null (then there is no Print button). GUI thread
// only.
class DlgConfigCompare: public wxDialog
{
public:
   enum
   {
      id_html = 7999,
      id_print = 8000
   };

   DlgConfigCompare(wxWindow *parent, Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library,
      Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &first_, Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &second_,
      Qel::StrAsc const &first_file_, Qel::StrAsc const &second_file_, PanelTunewright2::HtmlPrinter *printer_);
   ~DlgConfigCompare() override;

   // Builds the report into a new document and shows it.
   void make_report();

   Qel::SharedPtr<Qel::Html::Document> const &get_report() const
   { return report; }
   Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &get_first() const
   { return first; }
   Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &get_second() const
   { return second; }
   MyHtmlWindow *get_html_window() const
   { return html_window; }
   wxButton *get_ok_button() const
   { return ok_button; }
   wxButton *get_print_button() const
   { return print_button; }

private:
   void on_ok(wxCommandEvent &event);
   void on_print(wxCommandEvent &event);

   Qel::SharedPtr<Qel::Prydon::ConfigSummary> first;
   Qel::SharedPtr<Qel::Prydon::ConfigSummary> second;
   Qel::StrAsc first_file;
   Qel::StrAsc second_file;
   MyHtmlWindow *html_window;
   wxButton *ok_button;
   wxButton *print_button;
   PanelTunewright2::HtmlPrinter *printer;
   Qel::SharedPtr<Qel::Html::Document> report;

   wxDECLARE_EVENT_TABLE();
};

#endif
