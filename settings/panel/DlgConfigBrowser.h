#ifndef SETTINGS_PANEL_DLGCONFIGBROWSER_H
#define SETTINGS_PANEL_DLGCONFIGBROWSER_H

#include "settings/panel/ModalRunner.h"

#include "settings/panel/logic/SummaryHistory.h"

#include "settings/model/LibraryManager.h"

#include "core/SharedPtr.h"
#include "core/StrAsc.h"

#include <wx/dialog.h>

#include <cstdint>

namespace PanelTunewright2
{
   class HtmlPrinter;
}

class MyHtmlWindow;
class wxButton;
class wxDirPickerCtrl;
class wxFileDirPickerEvent;
class wxListBox;

// Lists the summary files ("*.xml") of a directory, shows the one picked as
// a report, goes Back and Forward through the summaries shown, compares the
// one shown with another file and prints the page. In choosing mode it is a
// file chooser: OK is offered only while a summary is shown, and
// get_summary_file_name tells which. The printer is the caller's and may be
// null. Shown modally by its caller. GUI thread only.
class DlgConfigBrowser: public wxDialog
{
public:
   enum
   {
      id_picker = 10022,
      id_list = 10023,
      id_html = 10024,
      id_print = 10025,
      id_back = 10026,
      id_forward = 10027,
      id_compare = 10028
   };
   static constexpr std::int32_t mode_choosing = 1;
   static constexpr std::int32_t mode_viewing = 0;

   DlgConfigBrowser(wxWindow *parent, wxString const &title,
      Qel::SharedPtr<Qel::Prydon::LibraryManager> const &library_, std::int32_t mode_,
      PanelTunewright2::HtmlPrinter *printer_, Qel::StrAsc const &initial_directory_,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize);
   ~DlgConfigBrowser() override;

   // The file of the summary shown by Back or Forward, else of the newest
   // one shown; empty while none has been.
   Qel::StrAsc get_summary_file_name() const
   { return history.get_summary_file_name(); }

   // How the file dialog and the comparison are shown.
   void set_modal_runner(ModalRunner runner)
   { modal_runner = std::move(runner); }

   // Lists the directory's summary files; the page and the history stay.
   void load_directory(Qel::StrAsc const &directory, bool set_picker);

   // Shows the listed file of the index, or its failure page.
   void show_summary(std::int32_t index, bool select_row);

   // The commands, callable as the events are.
   void directory_changed(wxString const &path);
   void list_selected();
   void back();
   void forward();
   void compare();
   void print();

   SummaryHistory const &get_history() const
   { return history; }
   SummaryHistory::entries_type const &get_files() const
   { return files; }
   wxString const &get_page_text() const
   { return page_text; }
   wxDirPickerCtrl *get_picker() const
   { return picker; }
   wxListBox *get_list() const
   { return list; }
   MyHtmlWindow *get_html_window() const
   { return html_window; }
   wxButton *get_ok_button() const
   { return ok_button; }
   wxButton *get_cancel_button() const
   { return cancel_button; }
   wxButton *get_print_button() const
   { return print_button; }
   wxButton *get_back_button() const
   { return back_button; }
   wxButton *get_forward_button() const
   { return forward_button; }
   wxButton *get_compare_button() const
   { return compare_button; }

private:
   void on_directory_changed(wxFileDirPickerEvent &event);
   void on_list_selected(wxCommandEvent &event);
   void on_ok(wxCommandEvent &event);
   void on_cancel(wxCommandEvent &event);
   void on_print(wxCommandEvent &event);
   void on_back(wxCommandEvent &event);
   void on_forward(wxCommandEvent &event);
   void on_compare(wxCommandEvent &event);

   // Shows a history entry as Back and Forward do: its directory listed
   // when it is not the one shown, its file when it is still listed.
   void show_entry(SummaryHistory::entry_type const &entry);

   Qel::SharedPtr<Qel::Prydon::LibraryManager> library;
   Qel::StrAsc initial_directory;
   std::int32_t mode;
   wxDirPickerCtrl *picker;
   wxListBox *list;
   SummaryHistory::entries_type files;
   MyHtmlWindow *html_window;
   wxButton *ok_button;
   wxButton *cancel_button;
   wxButton *print_button;
   wxButton *back_button;
   wxButton *forward_button;
   wxButton *compare_button;
   wxString page_text;
   PanelTunewright2::HtmlPrinter *printer;
   SummaryHistory history;
   bool navigating;
   ModalRunner modal_runner;

   wxDECLARE_EVENT_TABLE();
};

#endif
