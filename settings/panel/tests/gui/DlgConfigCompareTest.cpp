/*
 * Opens DlgConfigCompare on files in a scratch directory and checks the report it shows, its
 * buttons and what it hands to the printer. One helper builds the dialogs with empty summary
 * pointers, so the two paths are all the dialog has to load from. The dialogs are shown
 * modelessly, and the tests click their buttons directly.
 */
#include "settings/panel/DlgConfigCompare.h"

#include "settings/panel/HtmlPage.h"
#include "settings/panel/MyHtmlWindow.h"

#include "settings/panel/tests/gui/RecordingHtmlPrinter.h"
#include "settings/panel/tests/gui/SummaryDialogsTestSupport.h"

#include "core/html/Document.h"

#include "testsupport/SummaryFiles.h"
#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace testsupport::summary_files;
using panel_tests::click;
using panel_tests::RecordingHtmlPrinter;
using Qel::SharedPtr;
using Qel::Prydon::ConfigSummary;

namespace
{
   typedef std::unique_ptr<DlgConfigCompare, testsupport::WindowCloser> dialog_ptr;

   // Passing null as printer leaves out the Print button. Both summaries are null here, which
   // makes the dialog read the files itself.
   dialog_ptr compare(Files const &files, std::string const &first, std::string const &second,
      PanelTunewright2::HtmlPrinter *printer)
   {
      dialog_ptr rtn(new DlgConfigCompare(nullptr, files.library, SharedPtr<ConfigSummary>(), SharedPtr<ConfigSummary>(),
         first.c_str(), second.c_str(), printer));
      rtn->Show();
      return rtn;
   }
}

TEST(DlgConfigCompare, ShowsAndPrintsTheReportOfTwoFiles)
{
   Files files;
   std::string const a = files.write("a.xml", summary_xml(setting_xml(2, "5")));
   // Differs from the first file only in the value of setting 2, 5 against 6, which the report
   // calls Gain.
   std::string const b = files.write("b.xml", summary_xml(setting_xml(2, "6")));
   RecordingHtmlPrinter printer;
   auto dialog = compare(files, a, b, &printer);
   EXPECT_EQ(dialog->GetTitle(), "Settings Summary Differences");
   EXPECT_NE(dialog->GetWindowStyle() & wxCLOSE_BOX, 0);
   EXPECT_EQ(dialog->get_html_window()->GetId(), 7999);
   EXPECT_EQ(dialog->get_ok_button()->GetId(), 5100);
   EXPECT_EQ(dialog->get_ok_button()->GetLabel(), "&Ok");
   EXPECT_EQ(dialog->GetDefaultItem(), dialog->get_ok_button());
   ASSERT_NE(dialog->get_print_button(), nullptr);
   EXPECT_EQ(dialog->get_print_button()->GetId(), 8000);
   EXPECT_EQ(dialog->get_print_button()->GetLabel(), "&Print");
   EXPECT_GT(dialog->get_print_button()->GetPosition().x, dialog->get_ok_button()->GetPosition().x);
   // ToText gives the rendered text without tags, so these checks cover what the window displays
   // and not just the report behind it.
   wxString const shown = dialog->get_html_window()->ToText();
   EXPECT_NE(shown.Find("Comparison Results"), wxNOT_FOUND) << shown;
   EXPECT_NE(shown.Find("Setting Gain values differ"), wxNOT_FOUND) << shown;

   click(dialog->get_print_button());
   ASSERT_EQ(printer.requests.size(), 1u);
   EXPECT_FALSE(printer.requests[0].preview);
   // What is printed is the HTML made from the report, not the plain text of the window.
   EXPECT_EQ(printer.requests[0].html, html_page_text(*dialog->get_report()));
   EXPECT_TRUE(printer.requests[0].base_path.empty());

   click(dialog->get_ok_button());
   EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
   EXPECT_FALSE(dialog->IsShown());
}

TEST(DlgConfigCompare, WithoutAPrinterNoPrintButton)
{
   Files files;
   std::string const a = files.write("a.xml", summary_xml(setting_xml(2, "5")));
   // The same path on both sides gives a valid comparison with no differences.
   auto dialog = compare(files, a, a, nullptr);
   EXPECT_EQ(dialog->get_print_button(), nullptr);
   EXPECT_EQ(dialog->FindWindow(8000), nullptr);
   EXPECT_NE(dialog->get_html_window()->ToText().Find("There are no differences"), wxNOT_FOUND);
}

TEST(DlgConfigCompare, ABrokenFirstFileIsNamedWithTheSecond)
{
   Files files;
   // The tag is not closed, so the file already fails as XML.
   std::string const broken = files.write("broken.xml", "<device-config");
   std::string const good = files.write("good.xml", summary_xml(setting_xml(2, "5")));
   auto dialog = compare(files, broken, good, nullptr);
   // A first file that cannot be read leaves both pointers null, although the second file could be
   // read.
   EXPECT_EQ(dialog->get_first().get_rep(), nullptr);
   EXPECT_EQ(dialog->get_second().get_rep(), nullptr);
   wxString const shown = dialog->get_html_window()->ToText();
   EXPECT_NE(shown.Find("Error: " + wxString::FromUTF8(broken) + " is not valid."), wxNOT_FOUND) << shown;
   // With neither summary loaded, the report names both paths as not valid, the readable one
   // included.
   EXPECT_NE(shown.Find("Error: " + wxString::FromUTF8(good) + " is not valid."), wxNOT_FOUND) << shown;
}
