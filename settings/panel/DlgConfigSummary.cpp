/*
 * Shows a configuration summary as an HTML page and offers saving, printing and comparing it. The
 * page text is not stored: make_page formats the summary anew for the window and again for the
 * printer. Saving and comparing start with a file dialog run through modal_runner, with a
 * ModalCounter alive meanwhile, and do nothing more when it is cancelled. An exception while
 * saving ends in a message box, one while comparing only in a trace line.
 */
#include "settings/panel/DlgConfigSummary.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/DlgConfigCompare.h"
#include "settings/panel/HtmlPage.h"
#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/ModalCounter.h"

#include "settings/panel/logic/SummaryFileName.h"

#include "core/Trace.h"
#include "core/html/Document.h"
#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <exception>

wxBEGIN_EVENT_TABLE(DlgConfigSummary, wxDialog)
   EVT_BUTTON(wxID_OK, DlgConfigSummary::on_ok)
   EVT_BUTTON(DlgConfigSummary::id_save, DlgConfigSummary::on_save)
   EVT_BUTTON(DlgConfigSummary::id_print, DlgConfigSummary::on_print)
   EVT_BUTTON(DlgConfigSummary::id_compare, DlgConfigSummary::on_compare)
wxEND_EVENT_TABLE()

namespace
{
   enum summary_text: std::uint32_t
   {
      text_choose_save_name = 1,
      text_save_failed = 2
   };

   wxString summary_string(std::uint32_t id)
   { return widgetry_text(WidgetryStrings::config_summary, id); }

   // The library's file names are UTF-8.
   Qel::StrAsc file_name_of(wxString const &path)
   { return Qel::StrAsc(path.utf8_string().c_str()); }
}

DlgConfigSummary::DlgConfigSummary(wxWindow *parent, wxString const &title,
   Qel::SharedPtr<Qel::Prydon::ConfigSummary> const &summary_, PanelTunewright2::HtmlPrinter *printer_,
   Qel::StrAsc const &directory_):
   wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxRESIZE_BORDER, "dialog"),
   summary(summary_),
   printer(printer_),
   directory(directory_),
   html_window(nullptr),
   ok_button(nullptr),
   save_button(nullptr),
   print_button(nullptr),
   compare_button(nullptr)
{
   html_window = new wxHtmlWindow(
      this, id_html, wxDefaultPosition, wxSize(500, 400), wxSUNKEN_BORDER | wxHW_SCROLLBAR_AUTO, "htmlWindow");
   ok_button = new wxButton(this, wxID_OK, common_string(common_strings::ok));
   save_button = new wxButton(this, id_save, common_string(common_strings::save));
   // Without a printer print_button stays null, and the button loop below must skip it.
   if(printer != nullptr)
      print_button = new wxButton(this, id_print, common_string(common_strings::print));
   compare_button = new wxButton(this, id_compare, common_string(common_strings::compare));
   html_window->SetPage(make_page());

   auto *top = new wxBoxSizer(wxVERTICAL);
   top->Add(10, 10);
   top->Add(html_window, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
   html_window->SetMinSize(wxSize(400, 300));
   top->Add(10, 10);
   auto *buttons = new wxBoxSizer(wxHORIZONTAL);
   // The gap is added only once the button is known to exist, so without a printer there are three
   // gaps and three buttons, not a double gap where Print would be.
   for(wxButton *button: { ok_button, save_button, print_button, compare_button })
   {
      if(button == nullptr)
         continue;
      buttons->Add(10, 10);
      buttons->Add(button);
   }
   top->Add(buttons, 0);
   top->Add(10, 10);
   SetSizerAndFit(top);
   // Centred last, since the fit above settles the size to centre.
   Centre(wxBOTH);
}

DlgConfigSummary::~DlgConfigSummary() = default;

wxString DlgConfigSummary::make_page() const
{
   Qel::Html::Document document("");
   summary->format_html(document);
   return html_page_text(document);
}

void DlgConfigSummary::on_ok(wxCommandEvent &)
{
   finish_dialog(*this, wxID_OK);
}

void DlgConfigSummary::on_save(wxCommandEvent &)
{
   try
   {
      wxFileDialog dialog(this, summary_string(text_choose_save_name), make_wxString(directory),
         make_wxString(default_summary_file_name(*summary)), "*.xml", wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
         wxDefaultPosition, wxDefaultSize, "filedlg");
      ModalCounter counter;
      if(run_modal(modal_runner, dialog) != wxID_OK)
         return;
      // The temporary string from file_name_of lives until the end of this statement, so the
      // pointer stays valid throughout the save. The file dialog has already asked about
      // overwriting.
      summary->save(file_name_of(dialog.GetPath()).c_str());
   }
   catch(std::exception const &e)
   {
      // The file dialog and its counter were local to the try block and are gone by now, so the
      // box needs a counter of its own.
      wxMessageDialog box(this, make_wxString(e.what()), summary_string(text_save_failed), wxOK | wxICON_ERROR);
      ModalCounter counter;
      run_modal(modal_runner, box);
   }
}

void DlgConfigSummary::on_print(wxCommandEvent &)
{
   if(printer == nullptr)
      return;
   printer->print_text(make_page(), wxEmptyString);
}

void DlgConfigSummary::on_compare(wxCommandEvent &)
{
   try
   {
      wxFileDialog dialog(this, common_string(common_strings::select_compare), make_wxString(directory), wxEmptyString, "*.xml",
         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
      ModalCounter counter;
      if(run_modal(modal_runner, dialog) != wxID_OK)
         return;
      // The first side is handed over as the summary object, so its file name is left empty; the
      // second is a null summary with a file name, which makes the comparison read that file.
      DlgConfigCompare compare(this, summary->get_library(), summary, Qel::SharedPtr<Qel::Prydon::ConfigSummary>(),
         Qel::StrAsc(), file_name_of(dialog.GetPath()), printer);
      compare.Centre(wxBOTH);
      // The counter made for the file dialog is still in scope and covers this run too.
      run_modal(modal_runner, compare);
   }
   catch(std::exception const &e)
   {
      // unreadable files are the comparison's own to report; anything else
      // leaves the dialog as it was, without a box
      Qel::trace("compare ended: %s", e.what());
   }
}
