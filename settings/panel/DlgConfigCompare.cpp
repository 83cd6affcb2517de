/*
 * Shows the differences between two configuration summaries as a report page and prints it. The
 * constructor creates the controls, has the helpers read a summary it was not given, and then
 * builds the report, in that order. The report document is kept, so printing renders the same
 * document the page was last set from.
 */
#include "settings/panel/DlgConfigCompare.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/HtmlPage.h"
#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/ModalRunner.h"
#include "settings/panel/MyHtmlWindow.h"

#include "settings/panel/logic/SettingComparer.h"

#include "core/html/Document.h"
#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(DlgConfigCompare, wxDialog)
   EVT_BUTTON(wxID_OK, DlgConfigCompare::on_ok)
   EVT_BUTTON(DlgConfigCompare::id_print, DlgConfigCompare::on_print)
wxEND_EVENT_TABLE()

DlgConfigCompare::DlgConfigCompare(wxWindow *parent, Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library,
   Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &first_, Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &second_,
   Qel::StrAsc const &first_file_, Qel::StrAsc const &second_file_, PanelTunewright2::HtmlPrinter *printer_):
   wxDialog(parent, wxID_ANY,
      make_wxString(SettingComparerHelpers::compare_text(SettingComparerHelpers::text_title)), wxDefaultPosition,
      wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
   first(first_),
   second(second_),
   first_file(first_file_),
   second_file(second_file_),
   html_window(nullptr),
   ok_button(nullptr),
   print_button(nullptr),
   printer(printer_)
{
   auto *top = new wxBoxSizer(wxVERTICAL);
   html_window = new MyHtmlWindow(this, id_html, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHW_SCROLLBAR_AUTO);
   // The minimum size has to be set before SetSizerAndFit, which sizes the dialog from it: 400
   // wide plus a border of 10 on both sides asks for 420.
   html_window->SetMinSize(wxSize(400, 300));
   top->Add(html_window, 1, wxEXPAND | wxALL, 10);
   auto *buttons = new wxBoxSizer(wxHORIZONTAL);
   ok_button = new wxButton(this, wxID_OK, common_string(common_strings::ok));
   ok_button->SetDefault();
   buttons->Add(ok_button);
   if(printer != nullptr)
   {
      buttons->Add(10, 10);
      print_button = new wxButton(this, id_print, common_string(common_strings::print));
      buttons->Add(print_button);
   }
   top->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
   SetSizerAndFit(top);
   // Needs to come before make_report, which passes both summaries on as they stand then; the
   // window must already exist too, because make_report sets its page.
   SettingComparerHelpers::read_summaries(library, first, second, first_file, second_file);
   make_report();
}

DlgConfigCompare::~DlgConfigCompare() = default;

void DlgConfigCompare::make_report()
{
   report = SettingComparerHelpers::make_report(first, second, first_file, second_file);
   html_window->set_page(*report);
}

void DlgConfigCompare::on_ok(wxCommandEvent &)
{
   finish_dialog(*this, wxID_OK);
}

void DlgConfigCompare::on_print(wxCommandEvent &)
{
   // The report is null until make_report has run, and the printer may be null for the whole life
   // of the dialog; both are dereferenced below.
   if(report.get_rep() != nullptr && printer != nullptr)
      printer->print_text(html_page_text(*report), wxEmptyString);
}
