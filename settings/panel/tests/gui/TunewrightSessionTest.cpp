/*
 * Runs sessions against a simulated device and checks what reaches the user's help pane and the
 * host. The usual path is to prepare the device, open the panel, change a value, and call commit,
 * cancel or revert on the manager. Then answer_all lets the device reply and deliver_posted hands
 * over the posted events, before host.events is read. The other tests cover the help pane with its
 * files, links and failed-rule block, as well as enable expressions, the chooser and the sash.
 */
#include "settings/panel/tests/gui/PanelFixture.h"

#include "settings/panel/Browser.h"

#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace panel_fixture;

namespace
{
   // The whole markup that make_help_page adds for one failed rule. Tests compare it exactly, so a
   // change of these tags in the panel has to be repeated here.
   std::string const rule_block = "<font color=\"red\"><hr>Alpha too big<br><hr></font><br>";

   // As the user typing into an integer editor.
   void type_into(CompEditorBase *editor, char const *text)
   {
      auto *integer = dynamic_cast<IntegerEditor *>(editor);
      // A failure here ends this helper but not the calling test, which goes on to its own checks.
      ASSERT_NE(integer, nullptr);
      // SetValue sends a text event, which ChangeValue would not, so the editor sees the new text
      // as input.
      integer->get_spin()->get_text_part()->SetValue(text);
   }

   // Needs a panel that was built with its buttons: the getters' results are used without a null
   // check. One enabled button is enough to make it false.
   bool all_buttons_off(Tunewright const &panel)
   {
      return !panel.get_apply_button()->IsEnabled() && !panel.get_cancel_button()->IsEnabled() &&
         !panel.get_factory_defaults_button()->IsEnabled() && !panel.get_read_file_button()->IsEnabled() &&
         !panel.get_summary_button()->IsEnabled();
   }
}

// The reason's text goes to the help pane and the host; only a bad code
// lets the host ask for another one.
TEST_F(PanelTest, StartFailureTexts)
{
   // The library type goes into the XML and the device fields into the simulated device; a
   // mismatch between the two is what makes a start fail.
   struct Case
   {
      std::uint16_t library_type;
      std::uint16_t device_type;
      std::uint8_t device_major;
      std::uint16_t device_code;
      char const *text;
      bool code_invalid;
   };
   // In the first row type 7 is found but its version 3 is not. In the second the library knows
   // type 7 while the device reports 30. In the third type and version match, so the start gets as
   // far as the security code and fails there.
   Case const cases[] = {
      {7, 7, 3, 0, "Load Failed: \nThe device version number, 3, is not defined for device type, 7", false},
      {7, 30, 1, 0, "Load Failed: \nThe device type code, 30, is not defined in the library", false},
      {30, 30, 1, 1234, "Load Failed: \nAn invalid security code was supplied", true},
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.text);
      // The host is shared by all rounds, so events of the round before would spoil the counts
      // below.
      host.events.clear();
      session->device.device_type = c.device_type;
      session->device.major_version = c.device_major;
      session->device.security_code = c.device_code;
      open(library_xml(true, c.library_type));
      auto const ended = host.of<event_session_ended>();
      // Fatal, because the checks after it index the first element.
      ASSERT_EQ(ended.size(), 1u);
      EXPECT_EQ(host.events.size(), 1u);
      EXPECT_STREQ(ended[0]->message.c_str(), c.text);
      EXPECT_EQ(ended[0]->panel, panel);
      // A start that fails has no summary to hand over, so the pointer is null.
      EXPECT_EQ(ended[0]->summary.get_rep(), nullptr);
      EXPECT_EQ(ended[0]->security_code_invalid, c.code_invalid);
      EXPECT_FALSE(ended[0]->ended_by_cancel);
      // The failure is shown in the pane without becoming the help text, which is why the next
      // check still finds that empty.
      EXPECT_NE(pane_text().find("Load Failed:"), std::string::npos) << pane_text();
      EXPECT_EQ(panel->get_help_text(), "") << "the help text itself stays";
      EXPECT_TRUE(all_buttons_off(*panel));
      EXPECT_TRUE(panel->get_editors().empty());
      // Removes this round's panel from the frame, so that the next round does not begin with the
      // old one still there.
      panel->Destroy();
   }
}

// A setting that the device refuses ends the session with an error text for the host and the pane.
// There is no summary, and the end counts neither as a cancel nor as a bad security code.
TEST_F(PanelTest, CommitFailureText)
{
   open(library_xml(true));
   // The value is set on the setting itself, not through an editor, since only the outcome of the
   // commit matters here.
   manager->get_setting(2)->get_comp(0)->set_int4(5);
   // the device finds setting 2 malformed
   session->scripted[16].push_back(tdwlsim::ByteWriter().u1(1).u2(2).u1(3).take());
   // The scripted reply has to be in place before answer_all, which makes the device respond. The
   // event for the host is posted, so it is looked for after deliver_posted.
   manager->commit();
   session->answer_all();
   testsupport::deliver_posted();
   auto const ended = host.of<event_session_ended>();
   ASSERT_EQ(ended.size(), 1u);
   // The comparison is exact, including the two spaces before "malformed" and the closing newline.
   EXPECT_STREQ(ended[0]->message.c_str(),
      "Commit failed: One or more of the settings that were sent was  malformed or out of range\n");
   EXPECT_EQ(ended[0]->summary.get_rep(), nullptr);
   EXPECT_FALSE(ended[0]->security_code_invalid);
   EXPECT_FALSE(ended[0]->ended_by_cancel);
   // Just the beginning is searched for, because an HTML pane does not keep runs of spaces and
   // line ends as they were.
   EXPECT_NE(pane_text().find("Commit failed: One or more"), std::string::npos) << pane_text();
}

// A user's edit: checked, apply and cancel on, the host told. Then the
// commit: empty pages, the saved text, and the summary to the host.
TEST_F(PanelTest, EditThenSessionSaved)
{
   open(library_xml(true));
   type_into(editor_of(2, 0), "5");
   // The edit reaches the manager's setting at once; the device gets the 5 with the commit further
   // down.
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 5);
   EXPECT_TRUE(panel->get_apply_button()->IsEnabled());
   EXPECT_TRUE(panel->get_cancel_button()->IsEnabled());
   EXPECT_TRUE(panel->get_read_file_button()->IsEnabled());
   EXPECT_FALSE(panel->get_auto_refresh()) << "a user's change stops the timed refresh";
   // The change notice is posted too, so without this the host would not have it yet.
   testsupport::deliver_posted();
   auto const changed = host.of<event_setting_changed>();
   // One edit may lead to more than one notice, so the test asks for at least one and looks at the
   // last.
   ASSERT_FALSE(changed.empty());
   EXPECT_EQ(changed.back()->panel, panel);
   // From here on the host's list holds what the commit causes.
   host.events.clear();

   // Kept from before the commit, to show later that the host receives this same object. Its error
   // list is empty now, so a message found in it afterwards must come from the commit.
   auto const summary = panel->get_summary();
   ASSERT_TRUE(summary->get_errors().empty());
   std::size_t const chooser_count = panel->get_chooser()->GetCount();
   // the device keeps the value but calls the setting read-only
   session->scripted[16].push_back(tdwlsim::ByteWriter().u1(1).u2(2).u1(4).take());
   manager->commit();
   session->answer_all();
   testsupport::deliver_posted();
   EXPECT_EQ(session->device.settings[2].value, int4_value(5));

   auto const ended = host.of<event_session_ended>();
   ASSERT_EQ(ended.size(), 1u);
   EXPECT_STREQ(ended[0]->message.c_str(), "The setting changes have been saved");
   // Comparing the representations proves identity, not just equal content.
   EXPECT_EQ(ended[0]->summary.get_rep(), summary.get_rep());
   ASSERT_NE(ended[0]->summary.get_rep(), nullptr);
   EXPECT_EQ(ended[0]->summary->get_errors(),
      (std::list<Qel::StrAsc>{"Setting ID 2, Alpha, has been reported as read only."}))
      << "the commit's messages are added to the summary";
   EXPECT_FALSE(ended[0]->security_code_invalid);
   EXPECT_FALSE(ended[0]->ended_by_cancel);
   EXPECT_EQ(pane_text(), "The setting changes have been saved");
   EXPECT_TRUE(panel->get_editors().empty());
   // The pages remain as windows, but their editors and child controls are gone.
   for(auto const *page: panel->get_pages())
   {
      EXPECT_TRUE(page->get_editors().empty());
      EXPECT_TRUE(page->GetChildren().empty());
   }
   EXPECT_EQ(page_captions(), (std::vector<std::string>{"More", "Main"})) << "the pages stay";
   EXPECT_EQ(panel->get_chooser()->GetCount(), chooser_count) << "and the chooser entries";
}

// Cancelling after an edit ends the session without writing to the device. The host gets an event
// marked as a cancel with an empty message, while the pane shows a text of its own.
TEST_F(PanelTest, SessionCancelled)
{
   open(library_xml(false));
   // Changes the second number of setting 1 from 4 to 8 in the manager. The device must still hold
   // 3 and 4 after the cancel.
   type_into(editor_of(1, 1), "8");
   testsupport::deliver_posted();
   // Drops the notices of the edit, so that the events read below come from the cancel.
   host.events.clear();
   manager->cancel(true);
   session->answer_all();
   testsupport::deliver_posted();
   EXPECT_EQ(session->device.settings[1].value, tdwlsim::ByteWriter().u4(3).u4(4).take()) << "nothing written";
   auto const ended = host.of<event_session_ended>();
   ASSERT_EQ(ended.size(), 1u);
   EXPECT_TRUE(ended[0]->ended_by_cancel);
   EXPECT_EQ(ended[0]->summary.get_rep(), nullptr);
   EXPECT_FALSE(ended[0]->security_code_invalid);
   // the manager has dropped its settings by then: no changes left to name
   EXPECT_STREQ(ended[0]->message.c_str(), "");
   EXPECT_EQ(pane_text(), "The setting changes have been cancelled and the session ended");
   EXPECT_TRUE(panel->get_editors().empty());
   // A library without tab names gives one page, which stays but loses its controls.
   ASSERT_EQ(panel->get_pages().size(), 1u);
   EXPECT_TRUE(panel->get_pages().front()->GetChildren().empty());
}

// The failed rules' block comes right after "<body>" whatever its letter
// case, else at the very start; a failed rule blocks applying.
TEST_F(PanelTest, RuleBlockPlacement)
{
   open(library_xml(true));
   // 12 is over the limit that the rule sets for Alpha; the 4 typed at the end is within it.
   type_into(editor_of(2, 0), "12");
   EXPECT_EQ(panel->get_rule_messages(), (std::list<Qel::StrAsc>{"Alpha too big"}));
   EXPECT_FALSE(panel->can_commit());
   EXPECT_FALSE(panel->get_apply_button()->IsEnabled());
   // With an empty help text the page consists of the block alone.
   EXPECT_STREQ(panel->make_help_page().c_str(), rule_block.c_str()) << "no help text";
   EXPECT_NE(pane_text().find("Alpha too big"), std::string::npos);

   struct Case
   {
      char const *help;
      std::string page;
   };
   // The first text has a body tag in mixed case, so the block goes between that tag and "hi". The
   // second has no body tag, so the block comes before everything else.
   Case const cases[] = {
      {"<HTML><Body>hi</Body></HTML>", "<HTML><Body>" + rule_block + "hi</Body></HTML>"},
      {"<p>plain</p>", rule_block + "<p>plain</p>"},
   };
   for(auto const &c: cases)
   {
      // The false says that the string is the help text itself and not a file name. The rule stays
      // failed through both rounds, as Alpha is not touched in between.
      panel->show_help(c.help, false);
      EXPECT_STREQ(panel->make_help_page().c_str(), c.page.c_str());
      EXPECT_STREQ(panel->get_help_text().c_str(), c.help) << "the block is not kept in the help text";
   }

   // Once the rule holds again the block disappears, and the page is the last help text from the
   // loop, unchanged.
   type_into(editor_of(2, 0), "4");
   EXPECT_TRUE(panel->get_rule_messages().empty());
   EXPECT_TRUE(panel->can_commit());
   EXPECT_STREQ(panel->make_help_page().c_str(), "<p>plain</p>");
}

// A help file's text becomes the help text and its folder the base of its
// relative links: each is redirected there once, the redirected address
// then opens as it is. A file that does not open leaves the pane empty.
TEST_F(PanelTest, HelpFileLinksAndMissingFile)
{
   open(library_xml(true));
   testsupport::ScratchDir scratch;
   std::filesystem::create_directories(scratch.path() / "doc");
   std::filesystem::path const file = scratch.path() / "doc" / "topic.html";
   // The temporary stream is closed at the end of the statement, so the file is complete before
   // show_help reads it. The escapes are UTF-8 for an accented e, which shows that the text keeps
   // its encoding on the way to the pane.
   std::ofstream(file) << "<html><body>Topic \xc3\xa9t\xc3\xa9</body></html>";
   std::string const folder = (scratch.path() / "doc").string();

   panel->show_help(file.string().c_str(), true);
   EXPECT_STREQ(panel->get_help_folder().c_str(), folder.c_str());
   EXPECT_STREQ(panel->get_help_text().c_str(), "<html><body>Topic \xc3\xa9t\xc3\xa9</body></html>");
   EXPECT_EQ(pane_text(), "Topic \xc3\xa9t\xc3\xa9");

   // wxWidgets builds the expected address itself, so that its form as a file URL matches the one
   // the pane produces.
   wxString const expected = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(folder + "/pic.png")));
   MyLinkedHtmlWindow *pane = panel->get_help_pane();
   wxString redirect;
   EXPECT_EQ(pane->OnOpeningURL(wxHTML_URL_IMAGE, "pic.png", &redirect), wxHTML_REDIRECT);
   EXPECT_EQ(redirect, expected);
   wxString again;
   // Handing the redirected address back must open it; another redirect here would go round
   // without end.
   EXPECT_EQ(pane->OnOpeningURL(wxHTML_URL_IMAGE, redirect, &again), wxHTML_OPEN) << "once";
   EXPECT_EQ(pane->OnOpeningURL(wxHTML_URL_IMAGE, "pic.png", &again), wxHTML_REDIRECT) << "the next link";

   panel->show_help("", false);
   EXPECT_STREQ(panel->get_help_folder().c_str(), folder.c_str()) << "an empty text does nothing";
   EXPECT_EQ(pane_text(), "Topic \xc3\xa9t\xc3\xa9");

   // A file that cannot be opened clears the text and the pane but leaves the base folder of the
   // links alone.
   panel->show_help((scratch.path() / "missing.html").string().c_str(), true);
   EXPECT_STREQ(panel->get_help_text().c_str(), "");
   EXPECT_STREQ(panel->get_help_folder().c_str(), folder.c_str()) << "the folder stays";
   EXPECT_EQ(pane_text(), "");
}

// A relative link of a help file opens the linked file in the help pane,
// resolved against the first file's folder; the new page's links then
// resolve against its own. Web and mail links go to the desktop.
TEST_F(PanelTest, HelpLinksOpenInThePane)
{
   open(library_xml(true));
   std::vector<std::string> desktop;
   // The recorder takes the place of the desktop's browser and holds a reference to the local
   // vector. It therefore has to be taken out again before the test ends.
   set_browser_function([&desktop](wxString const &url) { desktop.push_back(url.utf8_string()); });
   testsupport::ScratchDir scratch;
   std::filesystem::create_directories(scratch.path() / "doc" / "more");
   std::ofstream(scratch.path() / "doc" / "station.html")
      << "<html><body>Station <a href=\"more/units.html\">Units</a></body></html>";
   std::ofstream(scratch.path() / "doc" / "more" / "units.html")
      << "<html><body>Units <a href=\"../station.html\">back</a></body></html>";

   panel->show_help((scratch.path() / "doc" / "station.html").string().c_str(), true);
   MyLinkedHtmlWindow *pane = panel->get_help_pane();
   pane->OnLinkClicked(wxHtmlLinkInfo("more/units.html"));
   EXPECT_EQ(pane_text(), "Units back");
   // The folder has moved on to that of the new page. The next link depends on it:
   // "../station.html" leads from doc/more back to doc.
   EXPECT_STREQ(panel->get_help_folder().c_str(), (scratch.path() / "doc" / "more").string().c_str());
   pane->OnLinkClicked(wxHtmlLinkInfo("../station.html"));
   EXPECT_EQ(pane_text(), "Station Units");
   pane->OnLinkClicked(wxHtmlLinkInfo("https://example.org/units"));
   pane->OnLinkClicked(wxHtmlLinkInfo("mailto:ops@example.org"));
   EXPECT_EQ(desktop, (std::vector<std::string>{"https://example.org/units", "mailto:ops@example.org"}));
   // Links that went to the desktop leave the page in the pane as it was.
   EXPECT_EQ(pane_text(), "Station Units");
   set_browser_function(nullptr);
}

// Only a regular file of a help page's size is read: a pipe would block the
// window, a device might never end.
TEST_F(PanelTest, HelpIsReadOnlyFromARegularFileOfBoundedSize)
{
   open(library_xml(true));
   testsupport::ScratchDir scratch;
   std::filesystem::path const pipe = scratch.path() / "pipe.html";
   // Opening a pipe for reading waits until someone opens it for writing, and here nobody does. If
   // the panel tried, the test would hang.
   ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
   std::filesystem::path const large = scratch.path() / "large.html";
   std::ofstream(large) << "<html>";
   // One byte more than 1 MiB, that is 1048577 bytes, set without writing them.
   std::filesystem::resize_file(large, (1 << 20) + 1);
   std::filesystem::path const page = scratch.path() / "page.html";
   std::ofstream(page) << "<html><body>Page</body></html>";
   // The third path is the scratch directory itself, which exists but is no regular file.
   for(std::filesystem::path const *refused: { &pipe, &large, &scratch.path() })
   {
      // A good page is loaded first in each round, so an empty text afterwards shows that the
      // refused path cleared it and is not left over from the round before.
      panel->show_help(page.string().c_str(), true);
      panel->show_help(refused->string().c_str(), true);
      EXPECT_STREQ(panel->get_help_text().c_str(), "") << refused->string();
   }
}

// A revert that the panel did not ask for changes the manager's values but not the panel. The help
// text stays, the host hears nothing, and the editor keeps its old setting object and the 7 it
// showed.
TEST_F(PanelTest, RevertCompleteWithoutLoadingDefaultsDoesNothing)
{
   session->device.settings[2].default_value = int4_value(1);
   open(library_xml(true));
   panel->show_help("<p>kept</p>", false);
   auto *alpha = dynamic_cast<IntegerEditor *>(editor_of(2, 0));
   // Remembered to tell whether the editor gets bound to another setting object.
   auto const old_setting = alpha->get_setting();
   host.events.clear();
   manager->revert();
   session->answer_all();
   testsupport::deliver_posted();
   ASSERT_EQ(manager->get_state(), SettingsManager::state_ready);
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 1) << "the device did revert";
   EXPECT_TRUE(host.events.empty());
   EXPECT_EQ(pane_text(), "kept");
   EXPECT_EQ(alpha->get_setting().get_rep(), old_setting.get_rep());
   EXPECT_EQ(alpha->get_spin()->get_value(), 7);
}

// An enable expression that does not parse leaves its component enabled.
TEST_F(PanelTest, EnableExpressions)
{
   // Three four-byte numbers, one for each int4 component of the setting declared below.
   session->device.settings[6].value = tdwlsim::ByteWriter().u4(1).u4(2).u4(3).take();
   open(library_xml(true, 30, 1,
      "<setting name=\"Gated\" id=\"6\" sort-order=\"50\"><int4 name=\"bad\"><enable-expr>((</enable-expr></int4>"
      "<int4 name=\"off\"><enable-expr>0</enable-expr></int4><int4 name=\"on\"><enable-expr>1</enable-expr></int4>"
      "</setting>"));
   // Returns null when there is no integer editor at the position, so that the assertions below
   // can stop the test.
   auto spin_of = [&](std::int32_t pos) -> wxWindow * {
      auto *editor = dynamic_cast<IntegerEditor *>(editor_of(6, pos));
      return editor != nullptr ? editor->get_spin() : nullptr;
   };
   ASSERT_NE(spin_of(0), nullptr);
   ASSERT_NE(spin_of(2), nullptr);
   EXPECT_TRUE(spin_of(0)->IsEnabled()) << "does not parse";
   // "0" switches the component off and "1" leaves it on, so the broken "((" ends up with the same
   // result as "1".
   EXPECT_FALSE(spin_of(1)->IsEnabled());
   EXPECT_TRUE(spin_of(2)->IsEnabled());
}

TEST_F(PanelTest, ChooserSelectionAndSash)
{
   open(library_xml(true));
   // The window is shown first so that it has a real size when the sash is moved.
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return frame->IsShownOnScreen(); }));
   panel->select_editor_name(editor_of(2, 0));
   EXPECT_EQ(panel->get_chooser()->GetStringSelection(), "a");
   // Position 2 and not 1, because the hidden component between "lo" and "hi" keeps its place in
   // the numbering.
   panel->select_editor_name(editor_of(4, 2));
   EXPECT_EQ(panel->get_chooser()->GetStringSelection(), "hi");

   panel->set_sash_pos(200);
   EXPECT_EQ(panel->get_sash_pos(), 200);
   // The splitter is asked as well, to show that the sash itself has moved and not just a
   // remembered number.
   EXPECT_EQ(panel->get_splitter()->GetSashPosition(), 200);
}
