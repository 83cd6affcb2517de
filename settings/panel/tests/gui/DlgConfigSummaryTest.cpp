/*
 * Checks the dialog that shows one loaded summary and lets the user save, print or compare it. The
 * fixture builds the summary from a file, shares it with the dialog and replaces the modal runner
 * with scripted answers. A test queues one answer for each dialog that a click will open, clicks,
 * and then looks at the files, the printer requests or the text copied out of those dialogs.
 */
#include "settings/panel/DlgConfigSummary.h"

#include "settings/panel/DlgConfigCompare.h"
#include "settings/panel/HtmlPage.h"

#include "settings/panel/tests/gui/RecordingHtmlPrinter.h"
#include "settings/panel/tests/gui/SummaryDialogsTestSupport.h"

#include "settings/model/ConfigSummary.h"

#include "core/html/Document.h"

#include "testsupport/Files.h"
#include "testsupport/SummaryFiles.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/html/htmlwin.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace testsupport::summary_files;
using panel_tests::choose;
using panel_tests::click;
using panel_tests::RecordingHtmlPrinter;
using panel_tests::ScriptedModals;
using Qel::SharedPtr;
using Qel::Prydon::ConfigSummary;

namespace
{
   struct SummaryDialog: public ::testing::Test
   {
      // The summary holds two settings, a text in setting 1 and the number 5 in setting 2. The
      // tests rely on both, by count after a save and by value in a comparison.
      SummaryDialog():
         summary(new ConfigSummary(
            files.write("shown.xml", summary_xml(setting_xml(1, "North\n") + setting_xml(2, "5"))).c_str(),
            files.library))
      { }

      std::unique_ptr<DlgConfigSummary, testsupport::WindowCloser> make(PanelTunewright2::HtmlPrinter *printer)
      {
         std::unique_ptr<DlgConfigSummary, testsupport::WindowCloser> rtn(
            new DlgConfigSummary(nullptr, "Current Device Settings Summary", summary, printer, files.dir.str().c_str()));
         rtn->set_modal_runner(modals.runner());
         rtn->Show();
         return rtn;
      }

      // Must stay above summary: members are initialized in the order of declaration, and the
      // summary is read from a file that this member writes.
      Files files;
      SharedPtr<ConfigSummary> summary;
      RecordingHtmlPrinter printer;
      ScriptedModals modals;
   };

   // Children come in order of creation, which need not be the order on screen, so the buttons are
   // sorted by their x position. The cast skips children that are no buttons.
   std::vector<wxString> labels_left_to_right(wxDialog &dialog)
   {
      std::vector<wxButton *> buttons;
      for(wxWindow *child: dialog.GetChildren())
      {
         if(auto *button = dynamic_cast<wxButton *>(child))
            buttons.push_back(button);
      }
      std::sort(buttons.begin(), buttons.end(),
         [](wxButton *a, wxButton *b) { return a->GetPosition().x < b->GetPosition().x; });
      std::vector<wxString> rtn;
      for(auto *button: buttons)
         rtn.push_back(button->GetLabel());
      return rtn;
   }
}

TEST_F(SummaryDialog, ControlsWithAndWithoutAPrinter)
{
   auto dialog = make(&printer);
   EXPECT_EQ(dialog->GetTitle(), "Current Device Settings Summary");
   EXPECT_EQ(dialog->GetName(), "dialog");
   EXPECT_EQ(dialog->GetWindowStyle() & (wxSYSTEM_MENU | wxCLOSE_BOX), 0);
   EXPECT_NE(dialog->GetWindowStyle() & wxRESIZE_BORDER, 0);
   EXPECT_EQ(dialog->get_html_window()->GetId(), 10999);
   EXPECT_EQ(dialog->get_html_window()->GetName(), "htmlWindow");
   EXPECT_EQ(dialog->get_ok_button()->GetId(), 5100);
   EXPECT_EQ(dialog->get_save_button()->GetId(), 11001);
   EXPECT_EQ(dialog->get_print_button()->GetId(), 11000);
   EXPECT_EQ(dialog->get_compare_button()->GetId(), 11002);
   EXPECT_EQ(dialog->get_ok_button()->GetName(), "button");
   EXPECT_EQ(labels_left_to_right(*dialog), (std::vector<wxString>{ "&Ok", "&Save", "&Print", "&Compare" }));
   EXPECT_NE(dialog->get_html_window()->ToText().Find("Configuration of Wren"), wxNOT_FOUND);

   auto without = make(nullptr);
   EXPECT_EQ(without->get_print_button(), nullptr);
   EXPECT_EQ(without->FindWindow(11000), nullptr);
   // Without a printer the remaining buttons keep their order, and Print is missing rather than
   // disabled.
   EXPECT_EQ(labels_left_to_right(*without), (std::vector<wxString>{ "&Ok", "&Save", "&Compare" }));
}

TEST_F(SummaryDialog, OkEndsWithTheOkResult)
{
   auto dialog = make(nullptr);
   click(dialog->get_ok_button());
   EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
   EXPECT_FALSE(dialog->IsShown());

   // and in a modal loop of its own; the guard only meets a hung dialog
   auto modal = make(nullptr);
   // make() has already shown the dialog modelessly. ShowModal does its own showing, so it has to
   // start from a hidden dialog.
   modal->Hide();
   wxTimer guard;
   // If the click does not end the loop, the timer does so after 15 seconds with another code. The
   // test then fails on the result instead of hanging.
   guard.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { modal->EndModal(wxID_ABORT); });
   guard.StartOnce(15000);
   // Queued, so it runs once the modal loop handles pending events. A click made directly at this
   // point would come before the loop exists.
   modal->CallAfter([&] { click(modal->get_ok_button()); });
   EXPECT_EQ(modal->ShowModal(), 5100);
}

TEST_F(SummaryDialog, SaveOffersTheDefaultNameAndWritesTheSummary)
{
   auto dialog = make(nullptr);
   std::string const target = (files.dir / "saved.xml").string();
   // Runs in place of the real chooser: it checks how the chooser was set up, puts in the target
   // path and answers as if the user had pressed OK.
   modals.then([&](wxDialog &shown) {
      auto &chooser = dynamic_cast<wxFileDialog &>(shown);
      EXPECT_EQ(chooser.GetMessage(), "Choose a Save File Name");
      EXPECT_EQ(chooser.GetDirectory(), wxString(files.dir.str()));
      // The offered name begins with the model number of the summary, Wren.
      EXPECT_EQ(chooser.GetFilename(), "Wren-20261215.xml");
      EXPECT_EQ(chooser.GetWildcard(), "*.xml");
      EXPECT_EQ(chooser.GetWindowStyle() & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
      EXPECT_TRUE(choose(chooser, wxString::FromUTF8(target)));
      return int(wxID_OK);
   });
   click(dialog->get_save_button());
   EXPECT_EQ(modals.shown, 1);
   EXPECT_EQ(modals.uncounted, 0);
   EXPECT_FALSE(ModalCounter::is_any_open());
   // Reading the file back with the model's own class shows that it is a complete summary with
   // both settings, not merely that some file exists.
   ConfigSummary back(target.c_str(), files.library);
   EXPECT_EQ(back.size(), 2u);
   EXPECT_EQ(back.get_model_no(), "Wren");

   // a cancelled chooser writes nothing
   std::filesystem::remove(target);
   modals.then([&](wxDialog &shown) {
      // The path is filled in even though the answer is Cancel. A save that looked at the path and
      // ignored the result would write the file and be caught.
      EXPECT_TRUE(choose(dynamic_cast<wxFileDialog &>(shown), wxString::FromUTF8(target)));
      return int(wxID_CANCEL);
   });
   click(dialog->get_save_button());
   EXPECT_FALSE(std::filesystem::exists(target));
   EXPECT_EQ(modals.unexpected, 0);
}

TEST_F(SummaryDialog, AFailedSaveIsShownAndTheDialogStays)
{
   auto dialog = make(nullptr);
   // a directory where the file should go cannot be replaced by it
   std::string const target = (files.dir / "taken.xml").string();
   std::filesystem::create_directory(target);
   modals.then([&](wxDialog &shown) {
      EXPECT_TRUE(choose(dynamic_cast<wxFileDialog &>(shown), wxString::FromUTF8(target)));
      return int(wxID_OK);
   });
   wxString caption, message;
   long style = 0;
   // The second answer meets the error box. Its texts are copied out, since the box can be reached
   // only while the answer runs.
   modals.then([&](wxDialog &shown) {
      auto &box = dynamic_cast<wxMessageDialog &>(shown);
      caption = box.GetCaption();
      message = box.GetMessage();
      style = box.GetMessageDialogStyle();
      return int(wxID_OK);
   });
   click(dialog->get_save_button());
   EXPECT_EQ(modals.shown, 2);
   EXPECT_EQ(modals.uncounted, 0);
   EXPECT_EQ(caption, "Save Failed");
   EXPECT_TRUE(message.StartsWith("Could not overwrite the file")) << message;
   EXPECT_NE(style & wxICON_ERROR, 0);
   EXPECT_TRUE(dialog->IsShown());
   // The failed save has left the directory in its place.
   EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST_F(SummaryDialog, PrintHandsThePageToThePrinter)
{
   auto dialog = make(&printer);
   click(dialog->get_print_button());
   ASSERT_EQ(printer.requests.size(), 1u);
   EXPECT_FALSE(printer.requests[0].preview);
   // make_page() is called again here, so the printed page has to equal a freshly made one.
   EXPECT_EQ(printer.requests[0].html, dialog->make_page());
   EXPECT_TRUE(printer.requests[0].base_path.empty());
   // Guards against the comparison above passing with two empty pages.
   EXPECT_NE(printer.requests[0].html.Find("Configuration of Wren"), wxNOT_FOUND);
}

TEST_F(SummaryDialog, CompareWithAFileTheUserChooses)
{
   auto dialog = make(&printer);
   // Only setting 1 differs from the shown summary, South against North; setting 2 is 5 in both.
   std::string const other = files.write("other.xml", summary_xml(setting_xml(1, "South\n") + setting_xml(2, "5")));
   modals.then([&](wxDialog &shown) {
      auto &chooser = dynamic_cast<wxFileDialog &>(shown);
      EXPECT_EQ(chooser.GetMessage(), "Select a Summary to Compare");
      EXPECT_EQ(chooser.GetDirectory(), wxString(files.dir.str()));
      EXPECT_TRUE(chooser.GetFilename().empty());
      EXPECT_EQ(chooser.GetWindowStyle() & (wxFD_OPEN | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
      EXPECT_TRUE(choose(chooser, wxString::FromUTF8(other)));
      return int(wxID_OK);
   });
   wxString report;
   modals.then([&](wxDialog &shown) {
      auto &comparison = dynamic_cast<DlgConfigCompare &>(shown);
      EXPECT_EQ(comparison.GetParent(), dialog.get());
      // Compares the raw pointers: the comparison receives the very summary object on display, not
      // a copy or a second load.
      EXPECT_EQ(comparison.get_first().get_rep(), summary.get_rep());
      // The printer is passed on, so the comparison can print too.
      EXPECT_NE(comparison.get_print_button(), nullptr);
      report = html_page_text(*comparison.get_report());
      return int(wxID_OK);
   });
   click(dialog->get_compare_button());
   EXPECT_EQ(modals.shown, 2);
   EXPECT_EQ(modals.uncounted, 0);
   // The shown summary is handed over as an object without a path, so the report calls it "the
   // first summary", while the other one appears under its path.
   EXPECT_NE(report.Find("<p>the first summary:<br><pre>North</pre></p><p>" + wxString::FromUTF8(other) +
                ":<br><pre>South</pre></p>"),
      wxNOT_FOUND)
      << report;

   // a file that is no summary: the comparison names it
   std::string const broken = files.write("broken.txt", "nothing");
   modals.then([&](wxDialog &shown) {
      EXPECT_TRUE(choose(dynamic_cast<wxFileDialog &>(shown), wxString::FromUTF8(broken)));
      return int(wxID_OK);
   });
   modals.then([&](wxDialog &shown) {
      report = html_page_text(*dynamic_cast<DlgConfigCompare &>(shown).get_report());
      return int(wxID_OK);
   });
   click(dialog->get_compare_button());
   EXPECT_NE(report.Find("<p>Error: " + wxString::FromUTF8(broken) + " is not valid.</p>"), wxNOT_FOUND) << report;
   // The first summary was already loaded, so only the chosen file may be reported as not valid.
   EXPECT_EQ(report.Find("the first summary is not valid"), wxNOT_FOUND);
   EXPECT_EQ(modals.unexpected, 0);
}
