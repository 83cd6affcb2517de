/*
 * Drives a DlgConfigBrowser over a scratch directory of summary files and checks its list, page,
 * history, buttons, printing and comparison. The Browser fixture writes the files and gives each
 * dialog a modal runner that takes scripted answers, so a test queues its answers first and clicks
 * afterwards. Small helpers play the user: they change a control and then send the event that the
 * real control would send. Results are read back through the dialog's getters, with the enabled
 * states of four buttons compared as one value.
 */
#include "settings/panel/DlgConfigBrowser.h"

#include "settings/panel/DlgConfigCompare.h"
#include "settings/panel/HtmlPage.h"
#include "settings/panel/MyHtmlWindow.h"

#include "settings/panel/tests/gui/RecordingHtmlPrinter.h"
#include "settings/panel/tests/gui/SummaryDialogsTestSupport.h"

#include "core/html/Document.h"

#include "testsupport/SummaryFiles.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filepicker.h>
#include <wx/listbox.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport::summary_files;
using panel_tests::choose;
using panel_tests::click;
using panel_tests::RecordingHtmlPrinter;
using panel_tests::ScriptedModals;

namespace
{
   typedef std::unique_ptr<DlgConfigBrowser, testsupport::WindowCloser> dialog_ptr;

   struct Browser: public ::testing::Test
   {
      Browser()
      {
         // Written out of alphabetical order, so a sorted list in the dialog cannot come from the
         // order of creation. Setting 1 of each file holds the file's own name, which lets a
         // comparison report show which files were really read.
         for(char const *name: { "c.xml", "a.xml", "b.xml", "d.xml" })
            files.write(name, summary_xml(setting_xml(1, std::string(name) + "\n")));
         // Well-formed XML with the wrong root element: its name puts it in the list, as row 4,
         // but loading it fails.
         files.write("e.xml", "<not-a-summary/>");
         // Has no .xml ending, so it must stay out of the list.
         files.write("notes.txt", "text");
      }

      // Shows the dialog modelessly, so the test body keeps control and can click and inspect
      // between steps. Without a printer argument the dialog gets a null printer.
      dialog_ptr make(std::int32_t mode, PanelTunewright2::HtmlPrinter *printer = nullptr)
      {
         dialog_ptr rtn(new DlgConfigBrowser(nullptr, "Choose a summary file", files.library, mode, printer,
            files.dir.str().c_str()));
         // Set before any click, because the Compare button opens further dialogs that would
         // otherwise wait for a real user.
         rtn->set_modal_runner(modals.runner());
         rtn->Show();
         return rtn;
      }

      std::string path(char const *name) const
      { return (files.dir / name).string(); }

      // A dialog is a local of the test body, so it is closed before these members are destroyed
      // and can use them until then.
      Files files;
      ScriptedModals modals;
   };

   // Selects the row as the user does: the list box tells its parent.
   void pick(DlgConfigBrowser &dialog, int row)
   {
      wxListBox *list = dialog.get_list();
      // In wxWidgets SetSelection sends no event, so on its own it would change the row without
      // the dialog noticing. The event built below supplies that half.
      list->SetSelection(row);
      wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
      event.SetEventObject(list);
      // The event carries the row as well, as a native one does, so the handler may read it from
      // the event or from the list.
      event.SetInt(row);
      list->GetEventHandler()->ProcessEvent(event);
   }

   // The user's choice in the picker: its path changes, then it tells.
   void change_directory(DlgConfigBrowser &dialog, std::string const &directory)
   {
      wxDirPickerCtrl *picker = dialog.get_picker();
      // SetPath is silent too. The same path goes into the event, so picker and event agree
      // whichever one the handler reads.
      picker->SetPath(wxString::FromUTF8(directory));
      wxFileDirPickerEvent event(wxEVT_DIRPICKER_CHANGED, picker, picker->GetId(), wxString::FromUTF8(directory));
      picker->GetEventHandler()->ProcessEvent(event);
   }

   std::vector<wxString> rows_of(wxListBox *list)
   {
      std::vector<wxString> rtn;
      for(unsigned i = 0; i < list->GetCount(); ++i)
         rtn.push_back(list->GetString(i));
      return rtn;
   }

   // Searches the HTML source rather than the rendered text. The closing <br> makes the path match
   // to its end, so a longer name that merely starts with the same path does not count.
   bool shows(DlgConfigBrowser const &dialog, std::string const &file)
   { return dialog.get_page_text().Find("Generated from: " + wxString::FromUTF8(file) + "<br>") != wxNOT_FOUND; }

   // The enabled states in the order ok, back, forward, compare. { true, false, true, true }
   // therefore means that only Back is disabled.
   struct Buttons
   {
      bool ok, back, forward, compare;
      bool operator==(Buttons const &other) const
      { return ok == other.ok && back == other.back && forward == other.forward && compare == other.compare; }
   };

   // Lets GoogleTest print a failed comparison by button name instead of as raw bytes.
   std::ostream &operator<<(std::ostream &out, Buttons const &b)
   { return out << "ok " << b.ok << " back " << b.back << " forward " << b.forward << " compare " << b.compare; }

   Buttons buttons_of(DlgConfigBrowser const &dialog)
   {
      return { dialog.get_ok_button()->IsEnabled(), dialog.get_back_button()->IsEnabled(),
         dialog.get_forward_button()->IsEnabled(), dialog.get_compare_button()->IsEnabled() };
   }
}

TEST_F(Browser, OpensOnTheListWithoutAPage)
{
   auto dialog = make(DlgConfigBrowser::mode_choosing);
   EXPECT_EQ(dialog->GetTitle(), "Choose a summary file");
   EXPECT_EQ(dialog->GetWindowStyle() & (wxSYSTEM_MENU | wxCLOSE_BOX), 0);
   EXPECT_EQ(dialog->get_picker()->GetId(), 10022);
   EXPECT_EQ(dialog->get_picker()->GetPath(), wxString(files.dir.str()));
   EXPECT_EQ(dialog->get_list()->GetId(), 10023);
   EXPECT_EQ(dialog->get_html_window()->GetId(), 10024);
   // The list is filtered by file name and not by content: e.xml is there although it is no
   // summary, and notes.txt is not.
   EXPECT_EQ(rows_of(dialog->get_list()), (std::vector<wxString>{ "a.xml", "b.xml", "c.xml", "d.xml", "e.xml" }));
   EXPECT_TRUE(dialog->get_page_text().empty());
   EXPECT_EQ(dialog->get_list()->GetSelection(), wxNOT_FOUND);

   struct Expected
   {
      wxButton *button;
      int id;
      char const *label;
   };
   // The order of this table is the expected order on screen from left to right. 5100 and 5101 are
   // the values of wxID_OK and wxID_CANCEL.
   std::vector<Expected> const expected = { { dialog->get_ok_button(), 5100, "&Ok" },
      { dialog->get_cancel_button(), 5101, "&Cancel" }, { dialog->get_back_button(), 10026, "&Back" },
      { dialog->get_forward_button(), 10027, "&Forward" }, { dialog->get_compare_button(), 10028, "&Compare" } };
   // Starts left of any position inside the dialog, so that a first button at x = 0 still passes
   // the strict comparison.
   int x = -1;
   for(auto const &e: expected)
   {
      ASSERT_NE(e.button, nullptr) << e.label;
      EXPECT_EQ(e.button->GetId(), e.id);
      EXPECT_EQ(e.button->GetLabel(), e.label);
      EXPECT_GT(e.button->GetPosition().x, x) << e.label;
      x = e.button->GetPosition().x;
   }
   EXPECT_EQ(dialog->get_print_button(), nullptr);
   EXPECT_EQ(dialog->GetDefaultItem(), dialog->get_ok_button());
   // When choosing, Ok stays disabled until a summary is shown, so the dialog cannot be accepted
   // without a file.
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ false, false, false, false }));
   EXPECT_EQ(dialog->get_summary_file_name().length(), 0u);

   click(dialog->get_cancel_button());
   EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
   EXPECT_FALSE(dialog->IsShown());
}

TEST_F(Browser, BackAndForwardThroughTheSummariesShown)
{
   auto dialog = make(DlgConfigBrowser::mode_choosing);
   pick(*dialog, 0);
   EXPECT_TRUE(shows(*dialog, path("a.xml")));
   // The history holds one entry at position 0, so there is nothing to go back or forward to.
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, false, false, true }));
   pick(*dialog, 1);
   pick(*dialog, 2);
   EXPECT_TRUE(shows(*dialog, path("c.xml")));
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, true, false, true }));
   EXPECT_EQ(dialog->get_summary_file_name(), path("c.xml").c_str());

   click(dialog->get_back_button());
   EXPECT_TRUE(shows(*dialog, path("b.xml")));
   // Back moves the selected row along with the page, from row 2 to row 1.
   EXPECT_EQ(dialog->get_list()->GetSelection(), 1);
   // Three picks gave a, b, c with the position at 2; one step back makes it 1. Entries lie on
   // both sides now, so Back and Forward are both enabled.
   EXPECT_EQ(dialog->get_history().get_position(), 1);
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, true, true, true }));
   EXPECT_EQ(dialog->get_summary_file_name(), path("b.xml").c_str());

   click(dialog->get_back_button());
   EXPECT_TRUE(shows(*dialog, path("a.xml")));
   EXPECT_EQ(dialog->get_list()->GetSelection(), 0);
   // At position 0 there is nothing further back, while b and c still lie ahead.
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, false, true, true }));

   click(dialog->get_forward_button());
   EXPECT_TRUE(shows(*dialog, path("b.xml")));
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, true, true, true }));

   // Picked while the position is 1 in a, b, c. A new pick drops what lies ahead, so c goes, d is
   // appended and Forward is disabled again.
   pick(*dialog, 3);
   EXPECT_TRUE(shows(*dialog, path("d.xml")));
   std::vector<std::string> history;
   for(auto const &entry: dialog->get_history().get_entries())
      history.push_back(entry.get_name().c_str());
   EXPECT_EQ(history, (std::vector<std::string>{ "a.xml", "b.xml", "d.xml" }));
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, true, false, true }));
   EXPECT_EQ(dialog->get_summary_file_name(), path("d.xml").c_str());

   click(dialog->get_ok_button());
   EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
}

TEST_F(Browser, AFileThatIsNoSummaryShowsTheFailure)
{
   auto dialog = make(DlgConfigBrowser::mode_choosing);
   // A good summary comes first, so the checks below can tell whether the failure disturbs what
   // was already in the history.
   pick(*dialog, 0);
   pick(*dialog, 4);
   wxString const page = dialog->get_page_text();
   EXPECT_NE(page.Find("<title>File Read Failure</title>"), wxNOT_FOUND) << page;
   EXPECT_NE(page.Find("<h1>\nFile Read Failure\n</h1>"), wxNOT_FOUND) << page;
   EXPECT_NE(page.Find("<pre>\nInvalid tag type\n</pre>"), wxNOT_FOUND) << page;
   // The failure page disables all four buttons, Back included, even though a.xml is still in the
   // history.
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ false, false, false, false }));
   // the failure is no entry
   EXPECT_EQ(dialog->get_history().get_entries().size(), 1u);
   // The file name comes from the last entry in the history, not from the file that failed.
   EXPECT_EQ(dialog->get_summary_file_name(), path("a.xml").c_str());
   // The earlier checks read the page source; this one makes sure that the window really displays
   // it.
   EXPECT_NE(dialog->get_html_window()->ToText().Find("File Read Failure"), wxNOT_FOUND);
}

TEST_F(Browser, ANewDirectoryShowsItsFirstFile)
{
   // Both extra directories are declared before the dialog, so they outlive it.
   testsupport::ScratchDir other;
   testsupport::write_file(other / "x.xml", summary_xml(setting_xml(2, "7")));
   testsupport::write_file(other / "y.xml", summary_xml(setting_xml(2, "8")));
   testsupport::ScratchDir empty;
   testsupport::write_file(empty / "readme.txt", "none here");

   auto dialog = make(DlgConfigBrowser::mode_choosing);
   pick(*dialog, 0);
   // Changing the directory shows its first file without a pick. That file becomes a history entry
   // of its own, a.xml then x.xml, which is why Back is enabled below.
   change_directory(*dialog, other.str());
   EXPECT_EQ(rows_of(dialog->get_list()), (std::vector<wxString>{ "x.xml", "y.xml" }));
   EXPECT_TRUE(shows(*dialog, (other / "x.xml").string()));
   EXPECT_EQ(dialog->get_list()->GetSelection(), 0);
   EXPECT_EQ(buttons_of(*dialog), (Buttons{ true, true, false, true }));

   wxString const page = dialog->get_page_text();
   // With no summary in the new directory there is nothing to show, so the list empties while the
   // page and the history stay as they were.
   change_directory(*dialog, empty.str());
   EXPECT_TRUE(rows_of(dialog->get_list()).empty());
   EXPECT_EQ(dialog->get_page_text(), page);

   // Back to an entry of another directory lists that one again
   click(dialog->get_back_button());
   EXPECT_TRUE(shows(*dialog, path("a.xml")));
   // An entry remembers its directory: going back resets the picker and fills the list with that
   // directory's five files.
   EXPECT_EQ(dialog->get_picker()->GetPath(), wxString(files.dir.str()));
   EXPECT_EQ(rows_of(dialog->get_list()).size(), 5u);
   EXPECT_EQ(dialog->get_list()->GetSelection(), 0);

   // Forward to a file that has gone: the page stays, the position moves
   std::filesystem::remove(other / "x.xml");
   wxString const before = dialog->get_page_text();
   click(dialog->get_forward_button());
   EXPECT_EQ(dialog->get_page_text(), before);
   // The position moves from 0 to 1 although x.xml cannot be shown, and the list is read afresh,
   // so it holds y.xml alone.
   EXPECT_EQ(dialog->get_history().get_position(), 1);
   EXPECT_EQ(rows_of(dialog->get_list()), (std::vector<wxString>{ "y.xml" }));
   // The file name follows the history position. It names x.xml while the page still shows a.xml.
   EXPECT_EQ(dialog->get_summary_file_name(), (other / "x.xml").string().c_str());
}

TEST_F(Browser, ViewingModePrintsThePageShown)
{
   RecordingHtmlPrinter printer;
   auto dialog = make(DlgConfigBrowser::mode_viewing, &printer);
   EXPECT_EQ(dialog->get_cancel_button(), nullptr);
   ASSERT_NE(dialog->get_print_button(), nullptr);
   EXPECT_EQ(dialog->get_print_button()->GetId(), 10025);
   EXPECT_EQ(dialog->get_print_button()->GetLabel(), "&Print");
   EXPECT_GT(dialog->get_print_button()->GetPosition().x, dialog->get_ok_button()->GetPosition().x);
   EXPECT_LT(dialog->get_print_button()->GetPosition().x, dialog->get_back_button()->GetPosition().x);
   // When viewing there is nothing to choose, so Ok is enabled from the start, unlike in choosing
   // mode.
   EXPECT_TRUE(dialog->get_ok_button()->IsEnabled());
   EXPECT_FALSE(dialog->get_print_button()->IsEnabled());
   // Called directly because the button is disabled: print() itself has to hold back while no page
   // is shown.
   dialog->print();
   EXPECT_TRUE(printer.requests.empty());

   pick(*dialog, 1);
   EXPECT_TRUE(dialog->get_print_button()->IsEnabled());
   click(dialog->get_print_button());
   ASSERT_EQ(printer.requests.size(), 1u);
   // The printer receives the HTML source of the page, with an empty base path.
   EXPECT_EQ(printer.requests[0].html, dialog->get_page_text());
   EXPECT_TRUE(printer.requests[0].base_path.empty());

   // a failed show leaves OK to the viewer
   pick(*dialog, 4);
   EXPECT_TRUE(dialog->get_ok_button()->IsEnabled());
   EXPECT_FALSE(dialog->get_print_button()->IsEnabled());

   // Viewing mode alone does not bring the Print button. Without a printer it is not created at
   // all, which the search by its id confirms.
   auto plain = make(DlgConfigBrowser::mode_viewing);
   EXPECT_EQ(plain->get_print_button(), nullptr);
   EXPECT_EQ(plain->FindWindow(10025), nullptr);
}

TEST_F(Browser, CompareTheShownSummaryWithAnother)
{
   auto dialog = make(DlgConfigBrowser::mode_choosing);
   pick(*dialog, 0);
   pick(*dialog, 1);
   // The position is back at a.xml although b.xml was loaded last. Comparing from here shows that
   // the displayed summary is used and not the latest one loaded.
   click(dialog->get_back_button());
   wxString report;
   // Answers are used in the order they are queued: the file chooser first, then the comparison
   // dialog. Casting to a reference throws if another kind of dialog turns up.
   modals.then([&](wxDialog &shown) {
      auto &chooser = dynamic_cast<wxFileDialog &>(shown);
      EXPECT_EQ(chooser.GetMessage(), "Select a Summary to Compare");
      EXPECT_EQ(chooser.GetDirectory(), wxString(files.dir.str()));
      EXPECT_EQ(chooser.GetWildcard(), "*.xml");
      EXPECT_EQ(chooser.GetWindowStyle() & (wxFD_OPEN | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
      EXPECT_TRUE(choose(chooser, wxString::FromUTF8(path("c.xml"))));
      return int(wxID_OK);
   });
   modals.then([&](wxDialog &shown) {
      // The text is copied out here because this answer is the only place where the test gets hold
      // of the comparison dialog.
      report = html_page_text(*dynamic_cast<DlgConfigCompare &>(shown).get_report());
      return int(wxID_OK);
   });
   click(dialog->get_compare_button());
   EXPECT_EQ(modals.shown, 2);
   EXPECT_EQ(modals.uncounted, 0);
   // the first summary is the one Back showed
   EXPECT_NE(report.Find("<p>" + wxString::FromUTF8(path("a.xml")) + ":<br><pre>a.xml</pre></p><p>" +
                wxString::FromUTF8(path("c.xml")) + ":<br><pre>c.xml</pre></p>"),
      wxNOT_FOUND)
      << report;

   // a file that cannot be read still opens the comparison
   modals.then([&](wxDialog &shown) {
      EXPECT_TRUE(choose(dynamic_cast<wxFileDialog &>(shown), wxString::FromUTF8(path("e.xml"))));
      return int(wxID_OK);
   });
   modals.then([&](wxDialog &shown) {
      report = html_page_text(*dynamic_cast<DlgConfigCompare &>(shown).get_report());
      return int(wxID_OK);
   });
   click(dialog->get_compare_button());
   EXPECT_NE(report.Find("<p>Error: " + wxString::FromUTF8(path("e.xml")) + " is not valid.</p>"), wxNOT_FOUND)
      << report;

   // a cancelled chooser compares nothing
   modals.then([](wxDialog &) { return int(wxID_CANCEL); });
   click(dialog->get_compare_button());
   // The count runs over the whole test: two dialogs for each of the two comparisons and one
   // cancelled chooser, 2 + 2 + 1 = 5.
   EXPECT_EQ(modals.shown, 5);
   EXPECT_EQ(modals.unexpected, 0);
}
