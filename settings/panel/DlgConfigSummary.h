#ifndef SETTINGS_PANEL_DLGCONFIGSUMMARY_H
#define SETTINGS_PANEL_DLGCONFIGSUMMARY_H

#include "settings/panel/ModalRunner.h"

#include "settings/model/ConfigSummary.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/dialog.h>

namespace PanelTunewright2
{
   class HtmlPrinter;
}

class wxButton;
class wxHtmlWindow;

// Shows one configuration summary as a report and lets the user save it as
// a summary file, print it and compare it with a summary file. The printer
// is the caller's and may be null (then there is no Print button); the
// directory is where the file dialogs start. Shown modally by its caller.
// GUI thread only.
class DlgConfigSummary: public wxDialog
{
public:
   enum
   {
      id_html = 10999,
      id_print = 11000,
      id_save = 11001,
      id_compare = 11002
   };

   // Throws the shared pointer's exception for a null summary.
   DlgConfigSummary(wxWindow *parent, wxString const &title, Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &summary_,
      PanelTunewright2::HtmlPrinter *printer_, Qel::StrAsc const &directory_);
   ~DlgConfigSummary() override;

   // How the file dialogs, the error box and the comparison are shown.
   void set_modal_runner(ModalRunner runner)
   { modal_runner = std::move(runner); }

   wxHtmlWindow *get_html_window() const
   { return html_window; }
   wxButton *get_ok_button() const
   { return ok_button; }
   wxButton *get_save_button() const
   { return save_button; }
   wxButton *get_print_button() const
   { return print_button; }
   wxButton *get_compare_button() const
   { return compare_button; }

   // The report page of the summary.
   wxString make_page() const;

private:
   void on_ok(wxCommandEvent &event);
   void on_save(wxCommandEvent &event);
   void on_print(wxCommandEvent &event);
   void on_compare(wxCommandEvent &event);

   Qel::SharedPtr<Qel::Prydon::ConfigSummary> summary;
   PanelTunewright2::HtmlPrinter *printer;
   Qel::StrAsc directory;
   wxHtmlWindow *html_window;
   wxButton *ok_button;
   wxButton *save_button;
   wxButton *print_button;
   wxButton *compare_button;
   ModalRunner modal_runner;

   wxDECLARE_EVENT_TABLE();
};

#endif
