/*
 * Runs a dialog that lists the summary files of a directory, shows the selected one as a page, and
 * can print it or compare it with another file. Picking a directory or a row leads to
 * show_summary, which renders the file, sets the buttons and records the visit in the history.
 * Back and forward take an entry from that history and go through show_entry, which marks the step
 * as navigation so that it is not recorded again. The list rows and the files member share their
 * indexes, so load_directory replaces both together.
 */
#include "settings/panel/DlgConfigBrowser.h"

#include "settings/panel/CommonStrings.h"
#include "settings/panel/DlgConfigCompare.h"
#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyHtmlWindow.h"

#include "core/Trace.h"
#include "core/html/Document.h"
#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <exception>

// OK and Cancel are routed to this class's own handlers, which do not skip the event, so the
// toolkit's default closing does not run as well.
wxBEGIN_EVENT_TABLE(DlgConfigBrowser, wxDialog)
   EVT_DIRPICKER_CHANGED(DlgConfigBrowser::id_picker, DlgConfigBrowser::on_directory_changed)
   EVT_LISTBOX(DlgConfigBrowser::id_list, DlgConfigBrowser::on_list_selected)
   EVT_BUTTON(wxID_OK, DlgConfigBrowser::on_ok)
   EVT_BUTTON(wxID_CANCEL, DlgConfigBrowser::on_cancel)
   EVT_BUTTON(DlgConfigBrowser::id_print, DlgConfigBrowser::on_print)
   EVT_BUTTON(DlgConfigBrowser::id_back, DlgConfigBrowser::on_back)
   EVT_BUTTON(DlgConfigBrowser::id_forward, DlgConfigBrowser::on_forward)
   EVT_BUTTON(DlgConfigBrowser::id_compare, DlgConfigBrowser::on_compare)
wxEND_EVENT_TABLE()

namespace
{
   // The library's file names are UTF-8.
   Qel::StrAsc utf8_of(wxString const &text)
   { return Qel::StrAsc(text.utf8_string().c_str()); }

   // Clears the navigating mark however the step ends.
   struct Navigating
   {
      // Holds a reference to the dialog's flag, so an exception thrown while a page is shown still
      // clears it.
      explicit Navigating(bool &flag_): flag(flag_) { flag = true; }
      ~Navigating() { flag = false; }
      bool &flag;
   };
}

DlgConfigBrowser::DlgConfigBrowser(wxWindow *parent, wxString const &title,
   Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library_, std::int32_t mode_,
   PanelTunewright2::HtmlPrinter *printer_, Qel::StrAsc const &initial_directory_, wxPoint const &pos,
   wxSize const &size):
   wxDialog(parent, wxID_ANY, title, pos, size, wxCAPTION | wxRESIZE_BORDER),
   library(library_),
   initial_directory(initial_directory_),
   mode(mode_),
   picker(nullptr),
   list(nullptr),
   html_window(nullptr),
   ok_button(nullptr),
   cancel_button(nullptr),
   print_button(nullptr),
   back_button(nullptr),
   forward_button(nullptr),
   compare_button(nullptr),
   printer(printer_),
   navigating(false)
{
   auto *top = new wxBoxSizer(wxVERTICAL);
   picker = new wxDirPickerCtrl(this, id_picker, wxEmptyString, "Select a directory", wxDefaultPosition,
      wxDefaultSize, wxDIRP_USE_TEXTCTRL | wxDIRP_DIR_MUST_EXIST);
   top->Add(picker, 0, wxEXPAND | wxALL, 10);

   auto *main_row = new wxBoxSizer(wxHORIZONTAL);
   list = new wxListBox(this, id_list, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
   list->SetMinSize(wxSize(150, -1));
   main_row->Add(list, 2, wxEXPAND);
   main_row->Add(10, 10);
   auto *right = new wxBoxSizer(wxVERTICAL);
   html_window = new MyHtmlWindow(this, id_html, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxHW_SCROLLBAR_AUTO);
   html_window->SetMinSize(wxSize(400, 400));
   right->Add(html_window, 1, wxEXPAND);
   right->Add(10, 10);

   auto *buttons = new wxBoxSizer(wxHORIZONTAL);
   ok_button = new wxButton(this, wxID_OK, common_string(common_strings::ok));
   ok_button->SetDefault();
   buttons->Add(ok_button);
   // When choosing, OK stays off until a summary has been read. The print button exists only
   // outside this mode and with a printer, so other methods must test print_button for null.
   if(mode == mode_choosing)
   {
      ok_button->Disable();
      buttons->Add(10, 10);
      cancel_button = new wxButton(this, wxID_CANCEL, common_string(common_strings::cancel));
      buttons->Add(cancel_button);
   }
   else if(printer != nullptr)
   {
      buttons->Add(10, 10);
      print_button = new wxButton(this, id_print, common_string(common_strings::print));
      print_button->Disable();
      buttons->Add(print_button);
   }
   back_button = new wxButton(this, id_back, common_string(common_strings::back));
   forward_button = new wxButton(this, id_forward, common_string(common_strings::forward));
   compare_button = new wxButton(this, id_compare, common_string(common_strings::compare));
   // These wait for something to act on: a history to step through, or a summary that was read.
   for(wxButton *button: { back_button, forward_button, compare_button })
   {
      button->Disable();
      buttons->Add(10, 10);
      buttons->Add(button);
   }
   right->Add(buttons, 0);
   main_row->Add(right, 5, wxEXPAND);
   top->Add(main_row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

   SetSizerAndFit(top);
   // Must follow SetSizerAndFit, which would otherwise replace the caller's size with the fitted
   // one.
   if(size != wxDefaultSize)
      SetSize(size);
   // Runs last because it fills the picker and the list, which must exist by then. It selects no
   // row, so no summary is shown yet.
   load_directory(initial_directory, true);
}

DlgConfigBrowser::~DlgConfigBrowser() = default;

void DlgConfigBrowser::load_directory(Qel::StrAsc const &directory, bool set_picker)
{
   // Listed into a local first: if this throws, the picker, the files and the rows still match
   // each other.
   SummaryHistory::entries_type found = SummaryHistoryHelpers::list_summary_files(directory);
   // Skipped when the directory came from the picker itself.
   if(set_picker)
      picker->SetPath(make_wxString(directory));
   files.swap(found);
   // Rows are appended in the order of files to an unsorted list box, so row 2 is files[2].
   // Sorting the box would break that link.
   list->Clear();
   for(auto const &entry: files)
      list->Append(make_wxString(entry.get_name()));
}

void DlgConfigBrowser::show_summary(std::int32_t index, bool select_row)
{
   // The buttons go off before the read, so a file that cannot be read leaves them off. Outside
   // the choosing mode OK stays usable, as it only closes the dialog.
   if(print_button != nullptr)
      print_button->Disable();
   if(mode == mode_choosing)
      ok_button->Disable();
   compare_button->Disable();
   auto const page = SummaryHistoryHelpers::summary_page(library, files, index);
   // The index is used on files only after a successful read; summary_page receives it unchecked.
   if(page.read)
   {
      // Recording a back or forward step would add the entry as a new visit; back() and forward()
      // set the two buttons themselves.
      if(!navigating)
      {
         history.add(files[std::size_t(index)]);
         back_button->Enable(history.get_back_enabled());
         forward_button->Enable(history.get_forward_enabled());
      }
      if(print_button != nullptr)
         print_button->Enable();
      ok_button->Enable();
      compare_button->Enable();
   }
   // Runs for a failed read too, so summary_page has to supply a document in either case. The
   // page_text passed here is what print() sends out later.
   html_window->set_page(*page.document, page_text);
   // Needed when the program, not the user, chose the row. SetSelection sends no list event, so
   // this does not come back through list_selected.
   if(select_row && index >= 0 && std::uint32_t(index) < list->GetCount())
      list->SetSelection(index);
}

void DlgConfigBrowser::directory_changed(wxString const &path)
{
   load_directory(utf8_of(path), false);
   // Opens the first summary at once, and as an ordinary visit it enters the history.
   if(!files.empty())
      show_summary(0, true);
}

void DlgConfigBrowser::list_selected()
{
   int const selection = list->GetSelection();
   // wxNOT_FOUND means no row is selected, and the page then stays as it is.
   if(selection != wxNOT_FOUND)
      show_summary(selection, false);
}

void DlgConfigBrowser::show_entry(SummaryHistory::entry_type const &entry)
{
   Navigating const mark(navigating);
   // An entry can belong to a directory visited earlier; the list and picker must return there
   // before the entry can be found among files.
   if(entry.get_path().compare(utf8_of(picker->GetPath()), true) != 0)
      load_directory(entry.get_path(), true);
   std::int32_t const index = SummaryHistoryHelpers::find_entry(files, entry.get_complete_name());
   // A negative index means the file is no longer listed, and the current page stays.
   if(index >= 0)
      show_summary(index, true);
}

void DlgConfigBrowser::back()
{
   auto const entry = history.back();
   // Nothing lies further back, so the page and buttons need no change.
   if(!entry)
      return;
   show_entry(*entry);
   // Set here because show_summary leaves both buttons alone during navigation.
   back_button->Enable(history.get_back_enabled());
   forward_button->Enable(history.get_forward_enabled());
}

void DlgConfigBrowser::forward()
{
   auto const entry = history.forward();
   // The mirror of back(): an empty entry means the newest visit is already showing.
   if(!entry)
      return;
   show_entry(*entry);
   back_button->Enable(history.get_back_enabled());
   forward_button->Enable(history.get_forward_enabled());
}

void DlgConfigBrowser::compare()
{
   try
   {
      wxFileDialog dialog(this, common_string(common_strings::select_compare), picker->GetPath(), wxEmptyString, "*.xml",
         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, "filedlg");
      // Lives until the function returns, so it spans both the file dialog and the comparison.
      ModalCounter counter;
      if(run_modal(modal_runner, dialog) != wxID_OK)
         return;
      // Both summary pointers are empty; the comparison gets two file names instead, first the
      // summary shown here, then the file just picked.
      DlgConfigCompare comparison(this, library, Qel::SharedPtr<Qel::Prydon::ConfigSummary>(),
         Qel::SharedPtr<Qel::Prydon::ConfigSummary>(), get_summary_file_name(), utf8_of(dialog.GetPath()), printer);
      run_modal(modal_runner, comparison);
   }
   catch(std::exception const &e)
   {
      // unreadable files are the comparison's own to report; anything else
      // leaves the dialog as it was, without a box
      Qel::trace("compare ended: %s", e.what());
   }
}

void DlgConfigBrowser::print()
{
   // The text is empty until a page has been set, and a dialog may have no printer at all.
   if(printer != nullptr && !page_text.empty())
      printer->print_text(page_text, wxEmptyString);
}

void DlgConfigBrowser::on_directory_changed(wxFileDirPickerEvent &event)
{
   directory_changed(event.GetPath());
}

void DlgConfigBrowser::on_list_selected(wxCommandEvent &)
{
   list_selected();
}

void DlgConfigBrowser::on_ok(wxCommandEvent &)
{
   // Ends the dialog with wxID_OK, while on_cancel passes wxID_CANCEL, so the caller can tell a
   // choice from a refusal.
   finish_dialog(*this, wxID_OK);
}

void DlgConfigBrowser::on_cancel(wxCommandEvent &)
{
   finish_dialog(*this, wxID_CANCEL);
}

void DlgConfigBrowser::on_print(wxCommandEvent &)
{
   print();
}

void DlgConfigBrowser::on_back(wxCommandEvent &)
{
   back();
}

void DlgConfigBrowser::on_forward(wxCommandEvent &)
{
   forward();
}

void DlgConfigBrowser::on_compare(wxCommandEvent &)
{
   compare();
}
