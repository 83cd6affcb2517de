/*
 * Drives the settings dialog of a network node with wx events against a simulated server and
 * device, and checks how sessions start, restart, commit, fail and end. The base fixture starts
 * the server, opens the frame, chooses the router North and then opens the dialog through the
 * canvas menu; editing has to wait until the session is ready, because the editors and Apply
 * depend on it. Tests share the service pointers for library, timer and configuration, and change
 * the device's behaviour by editing the server's scenario while it runs. The derived fixture adds
 * the exit of the whole program, with a question about unapplied changes answered by a callback.
 */
#include "zarvelgraph/app/tests/gui/AppFixture.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"

#include "zarvelgraph/app/IntEntryDialog.h"
#include "zarvelgraph/app/MySettingButton.h"
#include "zarvelgraph/app/NodeDialogEvents.h"
#include "zarvelgraph/app/SecurityCodeSettingFactory.h"
#include "zarvelgraph/app/SettingsDialog.h"
#include "zarvelgraph/app/ServerLink.h"
#include "settings/model/LibraryManager.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MyHtmlWindow.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/Tunewright.h"
#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Wire.h"

#include "platform/Trace.h"

#include "testsupport/FakeOneShot.h"
#include "testsupport/wx/PageCuts.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include "testsupport/BuildPaths.h"

using namespace app_tests;
using Qel::Prydon::SettingsManager;

namespace
{
   std::string const library_folder = testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/prydon/library/en/v2");

   // The demo with Stn1 (server setting 6 "1234") at node 1 of North, whose
   // device takes 1234.
   tdwlsim::Scenario stn1_at_node_1()
   {
      // Starts from the demo and changes only what is needed, so tests that use other nodes still
      // meet the demo's own values.
      auto rtn = demo_scenario();
      for(auto &router: rtn.routers)
      {
         if(router.name == Qel::StrUni(L"North"))
         {
            for(auto &node: router.nodes)
            {
               if(node.address == 1)
                  node.device = Qel::StrUni(L"Stn1");
            }
         }
      }
      // The entry for node 1 answers for the node renamed above. The code must equal the one the
      // server hands out, or the session would stop at the question for another code.
      rtn.node_answers[1].device_config->security_code = 1234;
      return rtn;
   }

   // Hands the event straight to the button's handler, so no mouse, focus or painting is involved
   // and the handler has run when this returns. Tests rely on that when they check flags directly
   // after a click. The event does not pass through the native control, so a grey button's handler
   // runs too.
   void click(wxButton *button)
   {
      wxCommandEvent event(wxEVT_BUTTON, button->GetId());
      event.SetEventObject(button);
      button->GetEventHandler()->ProcessEvent(event);
   }

   // Whether the dialog passed the key on.
   bool key_passed_on(wxDialog &dialog, int key)
   {
      // The answer is the event's skip flag: true when the handler called Skip(), so that the key
      // goes on to the focused control, false when the dialog kept the key for itself.
      wxKeyEvent event(wxEVT_CHAR_HOOK);
      event.m_keyCode = key;
      event.SetEventObject(&dialog);
      dialog.GetEventHandler()->ProcessEvent(event);
      return event.GetSkipped();
   }
}

// Fixture for tests with one open dialog. Its helpers that return a value use EXPECT_ and not
// ASSERT_, because ASSERT_ can only leave a function returning void.
class SettingsDialogTest: public AppFixture
{
protected:
   void SetUp() override
   {
      AppFixture::SetUp();
      services().library.bind(new Qel::Prydon::LibraryManager(library_folder.c_str()));
   }

   // The frame goes first, while the library and the timer its dialogs may still use are bound.
   // Only then are those services dropped or put back, and the base fixture torn down last.
   void TearDown() override
   {
      close_frame();
      services().library = decltype(services().library)();
      // Set only by use_fake_timer(), so a test that never asked for the fake leaves the timer
      // service untouched.
      if(real_timer.get_rep() != nullptr)
         services().timer = real_timer;
      AppFixture::TearDown();
   }

   // North on the view; stores nothing unless told.
   void open_north(tdwlsim::Scenario scenario = stn1_at_node_1())
   {
      // The server has to listen before the frame opens, and the frame has to exist before North
      // can be followed.
      start_server(std::move(scenario));
      open_frame();
      follow_north();
   }

   // Separate from open_north() so that a test can start something else, such as the launcher,
   // between the server and the frame. A failed ASSERT_ in here leaves only this helper; the
   // calling test runs on.
   void follow_north()
   {
      ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
      // chosen, so that the node values have their network
      ASSERT_TRUE(frame->get_router_choice()->SetStringSelection("North"));
      // SetStringSelection() changes the choice without sending an event, so the frame's handler
      // is called by hand. The view is then waited for again, since choosing the router may
      // rebuild it.
      wxCommandEvent choice;
      frame->on_router_choice(choice);
      ASSERT_TRUE(pump_until([&] { return north_is_shown(); }));
   }

   MyNode &node(std::uint16_t address)
   {
      MyNode *const rtn = canvas->find_node(address);
      EXPECT_NE(rtn, nullptr) << address;
      return *rtn;
   }

   // "Edit Settings" on the node's menu.
   SettingsDialog *edit_settings(std::uint16_t address)
   {
      // The menu command acts on the node the menu was opened for, so that node is set first. The
      // event is processed before ProcessEvent() returns, and the dialog can be read from the node
      // straight away, though its session is not ready yet.
      EXPECT_TRUE(canvas->set_menu_node(address));
      wxCommandEvent event(wxEVT_MENU, MyCanvas::id_edit_settings);
      canvas->GetEventHandler()->ProcessEvent(event);
      return node(address).get_settings_dialog();
   }

   // Three things must hold: there is a manager, it has reached the ready state, and the panel
   // works on that same manager. Without the last one, a test could read editors of the session
   // before a restart.
   static bool ready(SettingsDialog *dialog)
   {
      return dialog->get_manager() != nullptr && dialog->get_manager()->get_state() == SettingsManager::state_ready &&
         dialog->get_panel()->get_manager().get_rep() == dialog->get_manager();
   }

   // Says nothing about which session is ready. After a restart, tests also compare
   // get_managers_made() with a count taken before, as the old session may still look ready.
   bool started(SettingsDialog *dialog)
   { return pump_until([&] { return ready(dialog); }); }

   // The node's dialog is gone, as the node destroys it.
   bool dialog_gone(std::uint16_t address)
   { return pump_until([&] { return node(address).get_settings_dialog() == nullptr; }); }

   // The start value is unlike the geometry used in these tests, so a result that was never
   // written stands out in a failed comparison.
   std::int32_t node_value(std::uint16_t address, char const *name)
   {
      std::int32_t rtn = -12345;
      services().config->get_node_int(rtn, address, name);
      return rtn;
   }

   // To have an effect on a dialog's geometry, call it before edit_settings(), since the stored
   // values are used when the dialog opens.
   void store(std::uint16_t address, std::vector<std::pair<char const *, std::int32_t>> const &values)
   {
      for(auto const &[name, value]: values)
         services().config->set_node_int(value, address, name);
   }

   // The help text with its markup, as it was set; pane() gives what is left of it once it is
   // rendered.
   std::string help(SettingsDialog *dialog)
   { return dialog->get_panel()->get_help_text().c_str(); }

   // Another timer service for the dialog's close; the one the program
   // started with lives on for the rest of it.
   testsupport::FakeOneShot *use_fake_timer()
   {
      // Call it at most once in a test: a second call would save the first fake as the real timer,
      // and TearDown() would put that one back.
      real_timer = services().timer;
      auto *const rtn = new testsupport::FakeOneShot;
      services().timer.bind(rtn);
      return rtn;
   }

   // Finds the editor by the setting's identifier, taking component 0 where a setting has several.
   // The result is null when no such editor has been built yet or when it is of another kind, so
   // tests that follow a restart pump until it is there.
   PanelTunewright2::IntegerEditor *integer_editor(SettingsDialog *dialog, std::uint16_t id)
   {
      for(auto const &editor: dialog->get_panel()->get_editors())
      {
         if(editor->get_setting()->get_desc()->get_identifier() == id && editor->get_comp_pos() == 0)
            return dynamic_cast<PanelTunewright2::IntegerEditor *>(editor.get_rep());
      }
      return nullptr;
   }

   // Types into the editor of the demo's setting 10 (an interval of 60):
   // Apply can be pressed.
   wxTextCtrl *edit_interval(SettingsDialog *dialog, char const *value)
   {
      auto *const editor = integer_editor(dialog, 10);
      EXPECT_NE(editor, nullptr);
      if(editor == nullptr)
         return nullptr;
      wxTextCtrl *const text = editor->get_spin()->get_text_part();
      // SetValue() sends a text event as typing does, which is how the dialog learns of the
      // change; ChangeValue() would set the text silently.
      text->SetValue(value);
      // The button follows the edit through events, so its state is waited for and not read at
      // once.
      EXPECT_TRUE(pump_until([&] { return dialog->get_button(SettingsDialog::id_apply)->IsEnabled(); }));
      return text;
   }

   // Renders the page to plain text and trims both ends, so that a test can compare the whole text
   // or look for its beginning with rfind(..., 0) == 0.
   std::string pane(SettingsDialog *dialog)
   { return dialog->get_panel()->get_help_pane()->ToText().Trim().Trim(false).utf8_string(); }

   // Changes node 1's device in the running server. Call it after the session has started, so that
   // the commit is what meets the lock.
   bool device_refuses_writes(bool locked = true)
   {
      server->update_scenario([&](tdwlsim::Scenario &s) { s.node_answers[1].device_config->locked = locked; });
      return true;
   }

   // The dialog and its manager (already started) while pumping a little
   // more: a restart would replace the manager.
   bool keeps_manager(SettingsDialog *dialog, std::uint32_t made)
   {
      // That something does not happen cannot be waited for, so a fixed number of rounds gives a
      // pending restart the chance to show. Node 1's dialog must then be the same object with the
      // same count of managers.
      for(int i = 0; i < 20; ++i)
         testsupport::pump_wx();
      return node(1).get_settings_dialog() == dialog && dialog->get_managers_made() == made;
   }

   // Null until use_fake_timer() has run; TearDown() takes that as the sign that there is nothing
   // to put back.
   Qel::SharedPtr<OneShot> real_timer;
};

TEST(SecurityCodeSettingFactory, MakesTheSecurityCodeAlone)
{
   SecurityCodeSettingFactory factory;
   auto code = factory.make_setting(6);
   ASSERT_NE(code, nullptr);
   EXPECT_EQ(code->get_identifier(), 6u);
   // The neighbours 5 and 7 are among these, so a factory that matched a range of identifiers
   // would be caught.
   for(std::uint32_t id: {1u, 5u, 7u, 55u, 86u, 130u, 131u})
      EXPECT_EQ(factory.make_setting(id), nullptr) << id;
}

TEST_F(SettingsDialogTest, EditSettingsOpensTheNodesDialogWithItsSecurityCodeFromTheServer)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_NE(dialog, nullptr);
   EXPECT_TRUE(dialog->IsShown());
   EXPECT_EQ(dialog->GetParent(), canvas);
   EXPECT_EQ(dialog->GetTitle(), "Settings For [1] Stn1 ");
   EXPECT_EQ(times_logged("device settings are not available"), 0u);
   std::vector<std::string> labels;
   // Walks the identifiers as numbers, so the control_id values from Apply & Close to Summary must
   // stay consecutive and in the order of the expected list.
   for(int id = SettingsDialog::id_apply_and_close; id <= SettingsDialog::id_summary; ++id)
   {
      auto *const button = dialog->get_button(static_cast<SettingsDialog::control_id>(id));
      labels.push_back(std::string(button->GetLabel().utf8_str()) + (button->IsEnabled() ? "" : " (grey)"));
   }
   // Read before anything is pumped, while the session cannot be ready yet: only Cancel may be
   // pressed. The double ampersand is how wx writes a literal one in a label.
   EXPECT_EQ(labels, (std::vector<std::string>{"Apply && Close (grey)", "Cancel", "Apply (grey)",
      "Factory Defaults (grey)", "Read File (grey)", "Summary (grey)"}));

   ASSERT_TRUE(started(dialog));
   EXPECT_EQ(dialog->get_security_code(), 1234);
   EXPECT_TRUE(dialog->get_button(SettingsDialog::id_read_file)->IsEnabled());
   EXPECT_TRUE(dialog->get_button(SettingsDialog::id_summary)->IsEnabled());
   // the demo device supports its defaults
   EXPECT_TRUE(dialog->get_button(SettingsDialog::id_factory_defaults)->IsEnabled());
   // A ready session alone does not enable Apply; it also takes a change.
   EXPECT_FALSE(dialog->get_button(SettingsDialog::id_apply)->IsEnabled());

   // again: the same dialog, a new session
   std::uint32_t const made = dialog->get_managers_made();
   // The count is taken before this call. Readiness alone would prove nothing here, since the
   // first session is ready already; a higher count shows that the wait ended on the new one.
   EXPECT_EQ(edit_settings(1), dialog);
   ASSERT_TRUE(pump_until([&] { return dialog->get_managers_made() > made && ready(dialog); }));
   EXPECT_EQ(dialog->get_security_code(), 1234);

   // nothing changed: a close does not ask and the node destroys the dialog
   dialog->Close();
   // Hiding happens inside Close(), while the destruction comes later through the event queue and
   // has to be pumped for.
   EXPECT_FALSE(dialog->IsShown());
   ASSERT_TRUE(dialog_gone(1));
}

TEST_F(SettingsDialogTest, ARefusedSecurityCodeAsksForAnother)
{
   // Uses the demo as it stands: the server hands out 2002 for node 2 but its device takes 2020,
   // so the first start is refused.
   open_north(demo_scenario());
   SettingsDialog *const dialog = edit_settings(2);
   ASSERT_NE(dialog, nullptr);
   std::vector<std::string> asked;
   std::string answer = "2020";
   // the panel's start failure text for a refused code is the prompt
   std::string const refused = "Load Failed: \nAn invalid security code was supplied";
   // Stands in for showing the question modally, which would block the test. It runs while events
   // are pumped, and the reference cast throws if any other kind of dialog is asked.
   dialog->set_modal_runner([&](wxDialog &shown) {
      auto &question = dynamic_cast<IntEntryDialog &>(shown);
      // Title, prompt, lowest value, highest value and the prefilled text go into one string, so a
      // single comparison covers them all and its failure message shows which part differs.
      asked.push_back(std::string(question.GetTitle().utf8_str()) + "|" +
         std::string(question.get_prompt().utf8_str()) + "|" +
         std::to_string(question.get_spin()->get_minimum()) + "|" +
         std::to_string(question.get_spin()->get_maximum()) + "|" +
         question.get_spin()->get_text_part()->GetValue().utf8_str().data());
      // An empty answer plays the user who cancels. Otherwise the code is typed and OK clicked, so
      // that the dialog's own handler sets the return code.
      if(answer.empty())
         return static_cast<int>(wxID_CANCEL);
      question.get_spin()->get_text_part()->SetValue(answer);
      click(question.get_ok_button());
      return question.GetReturnCode();
   });
   ASSERT_TRUE(started(dialog)) << help(dialog);
   // the server's 2002 first, then the code entered
   ASSERT_EQ(asked, std::vector<std::string>{"Enter the Nodes Security Code|" + refused + "|0|65535|2002"});
   EXPECT_EQ(dialog->get_security_code(), 2020);

   // a refused code whose question is cancelled leaves the dialog open
   asked.clear();
   answer.clear();
   // With the device now wanting 2222, the accepted 2020 is refused on the next start. The
   // question must then offer 2020, the code entered last, and no longer the server's 2002.
   server->update_scenario([](tdwlsim::Scenario &s) { s.node_answers[2].device_config->security_code = 2222; });
   ASSERT_TRUE(key_passed_on(*dialog, WXK_F5) == false);
   ASSERT_TRUE(pump_until([&] { return asked.size() == 1; }));
   testsupport::pump_wx();
   EXPECT_EQ(asked, std::vector<std::string>{"Enter the Nodes Security Code|" + refused + "|0|65535|2020"});
   EXPECT_TRUE(dialog->IsShown());
   EXPECT_FALSE(ready(dialog));
   EXPECT_EQ(node(2).get_settings_dialog(), dialog);
}

TEST_F(SettingsDialogTest, WithoutStoredGeometryTheDialogIsCentredAtItsDefaultSize)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   wxRect const area = wxDisplay(0u).GetClientArea();
   wxRect const rect = dialog->GetRect();
   // One pixel of tolerance covers the halving of odd differences: an area 1000 wide and a dialog
   // 401 wide give 599 / 2, which is 299 in integers and 299.5 exactly.
   EXPECT_NEAR(rect.x, area.x + (area.width - rect.width) / 2, 1);
   EXPECT_NEAR(rect.y, area.y + (area.height - rect.height) / 2, 1);
   EXPECT_GE(rect.width, 400);
   EXPECT_GE(rect.height, 400);
}

// Each case opens node 1's dialog with the same stored size and varies position and sash, to show
// that an unusable position is replaced while the stored size is still used.
TEST_F(SettingsDialogTest, StoredGeometryIsUsedWhenItsPositionIsOnADisplay)
{
   struct Case
   {
      std::int32_t xpos;
      std::int32_t ypos;
      std::int32_t sash;
      bool on_display;
   };
   // a sash at 0 or less leaves it where the panel put it
   for(Case const c: {Case{30, 40, 200, true}, Case{-30000, -30000, 180, false}, Case{30, 40, 0, true},
          Case{50, 60, -5, true}})
   {
      SCOPED_TRACE(std::to_string(c.xpos) + " " + std::to_string(c.sash));
      // Each round needs a fresh server and frame, because a dialog takes its stored geometry when
      // it opens. The first round has opened neither yet.
      close_frame();
      server.reset();
      open_north();
      // node 3 as node 1 but with no sash stored: where the panel puts it
      store(3, {{"width", 620}, {"height", 700}, {"xpos", c.xpos}, {"ypos", c.ypos}});
      // Measured on a dialog of the same size, as the panel's own sash position may depend on it.
      // The cases with 0 and -5 are compared with this value below.
      std::int32_t const panel_default = edit_settings(3)->get_panel()->get_sash_pos();
      store(1, {{"width", 620}, {"height", 700}, {"xpos", c.xpos}, {"ypos", c.ypos}, {"sash_pos", c.sash}});
      SettingsDialog *const dialog = edit_settings(1);
      wxRect const rect = dialog->GetRect();
      EXPECT_EQ(rect.width, 620);
      EXPECT_EQ(rect.height, 700);
      // A position off the displays is not replaced by one exact place. What is checked is that
      // the centre, 310 right and 350 down from the corner for 620 by 700, lies on some display;
      // left at -30000 it would be at -29690.
      if(c.on_display)
         EXPECT_EQ(rect.GetPosition(), wxPoint(c.xpos, c.ypos));
      else
         EXPECT_NE(wxDisplay::GetFromPoint(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)), wxNOT_FOUND);
      if(c.sash > 0)
         EXPECT_EQ(dialog->get_panel()->get_sash_pos(), c.sash);
      else
         EXPECT_EQ(dialog->get_panel()->get_sash_pos(), panel_default);
   }
}

TEST_F(SettingsDialogTest, GeometryIsStoredOnCloseAndTheSashWhenTheDialogGoes)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   dialog->SetSize(70, 80, 640, 560);
   // Lets the new size reach the panel before the sash is set, so that a late layout does not move
   // it again.
   testsupport::pump_wx();
   dialog->get_panel()->set_sash_pos(150);
   // Read back and not assumed to be 150, since the splitter may adjust what it is given.
   std::int32_t const sash = dialog->get_panel()->get_sash_pos();
   wxRect const rect = dialog->GetRect();
   dialog->Close();
   // Read with no pumping after Close(), so size and position have to be stored during the close
   // itself. The sash is looked at only once the dialog has gone.
   EXPECT_EQ(node_value(1, "width"), rect.width);
   EXPECT_EQ(node_value(1, "height"), rect.height);
   EXPECT_EQ(node_value(1, "xpos"), rect.x);
   EXPECT_EQ(node_value(1, "ypos"), rect.y);
   ASSERT_TRUE(dialog_gone(1));
   EXPECT_EQ(node_value(1, "sash_pos"), sash);

   // the next one opens where this one was
   SettingsDialog *const again = edit_settings(1);
   EXPECT_EQ(again->GetRect(), rect);
}

TEST_F(SettingsDialogTest, ReturnIsPassedOnOnlyFromTheCommitButtonsAndF5Restarts)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   // Return in an editor with a change to apply: swallowed, nothing applied
   wxTextCtrl *const text = edit_interval(dialog, "70");
   ASSERT_NE(text, nullptr);
   text->SetFocus();
   // A swallowed Return must not press Apply either, so the checks below look for a running commit
   // and for the change still waiting.
   EXPECT_FALSE(key_passed_on(*dialog, WXK_RETURN));
   testsupport::pump_wx();
   EXPECT_FALSE(dialog->is_commit_running());
   EXPECT_TRUE(dialog->get_button(SettingsDialog::id_apply)->IsEnabled());
   EXPECT_TRUE(dialog->get_manager()->has_changes());
   dialog->get_panel()->get_chooser()->SetFocus();
   EXPECT_FALSE(key_passed_on(*dialog, WXK_RETURN));
   EXPECT_FALSE(key_passed_on(*dialog, WXK_NUMPAD_ENTER));
   EXPECT_TRUE(key_passed_on(*dialog, 'A'));
   EXPECT_TRUE(key_passed_on(*dialog, WXK_TAB));
   dialog->get_button(SettingsDialog::id_cancel)->SetFocus();
   // The window system may refuse the focus, for instance when the dialog is not active. The key
   // is tried only when Cancel really has it.
   if(wxWindow::FindFocus() == dialog->get_button(SettingsDialog::id_cancel))
   {
      EXPECT_TRUE(key_passed_on(*dialog, WXK_RETURN));
   }
   // Unlike Cancel, Summary does not let Return through.
   dialog->get_button(SettingsDialog::id_summary)->SetFocus();
   EXPECT_FALSE(key_passed_on(*dialog, WXK_RETURN));
   EXPECT_TRUE(dialog->IsShown());

   std::uint32_t const made = dialog->get_managers_made();
   EXPECT_FALSE(key_passed_on(*dialog, WXK_F5));
   ASSERT_TRUE(pump_until([&] { return dialog->get_managers_made() > made && ready(dialog); }));
}

TEST_F(SettingsDialogTest, TheNodesClosedEventDestroysOnlyItsLiveDialog)
{
   open_north();
   // no dialog yet: the event finds nothing
   ZarvelGraph::NodeDialogEvents::post(ZarvelGraph::NodeDialogEvents::setting_dialog_closed, &node(1));
   testsupport::pump_wx();
   EXPECT_EQ(node(1).get_settings_dialog(), nullptr);
   SettingsDialog *const dialog = edit_settings(1);
   // Hide() sends no close event, so it must be the event posted next that destroys the dialog.
   dialog->Hide();
   ZarvelGraph::NodeDialogEvents::post(ZarvelGraph::NodeDialogEvents::setting_dialog_closed, &node(1));
   ASSERT_TRUE(dialog_gone(1));
}

TEST_F(SettingsDialogTest, ApplyShowsTheSuccessAndStartsANewSession)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_NE(edit_interval(dialog, "90"), nullptr);
   EXPECT_TRUE(dialog->get_button(SettingsDialog::id_apply_and_close)->IsEnabled());
   // Taken before the click, so that the restart after the commit is seen as a higher count even
   // if the old session still looks ready.
   std::uint32_t const made = dialog->get_managers_made();
   click(dialog->get_button(SettingsDialog::id_apply));
   // The flag is set inside the click's handler, before any answer from the device can have been
   // pumped.
   EXPECT_TRUE(dialog->is_commit_running());
   // The message prints 99 when there is no manager at all, to tell that case from a manager stuck
   // in some state.
   ASSERT_TRUE(pump_until([&] { return dialog->get_managers_made() > made && ready(dialog); }))
      << pane(dialog) << " state " << (dialog->get_manager() ? dialog->get_manager()->get_state() : 99);
   EXPECT_FALSE(dialog->is_commit_running());
   EXPECT_EQ(help(dialog), "<b>Result:</b><br><br>Settings committed successfully.");
   // The result text belongs to the commit, yet it is still shown once the new session is ready:
   // the restart must not clear it.
   EXPECT_TRUE(dialog->IsShown());
   // the new session reads what was written
   ASSERT_TRUE(pump_until([&] { return integer_editor(dialog, 10) != nullptr; }));
   EXPECT_EQ(integer_editor(dialog, 10)->get_spin()->get_text_part()->GetValue(), "90");
   EXPECT_FALSE(dialog->get_button(SettingsDialog::id_apply)->IsEnabled());
}

// The manager's end of the committed session and the panel's both ask for
// the restart; one new session is started.
TEST_F(SettingsDialogTest, ApplyStartsOneNewSession)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_NE(edit_interval(dialog, "90"), nullptr);
   std::uint32_t const made = dialog->get_managers_made();
   click(dialog->get_button(SettingsDialog::id_apply));
   ASSERT_TRUE(pump_until([&] { return dialog->get_managers_made() > made && ready(dialog); }));
   // both asked before the new session started; a start either posted is
   // delivered before a marker posted after it, and a start posted while it
   // is delivered before a second one
   for(int round = 0; round < 2; ++round)
   {
      // Lives on the stack, so its event has to be delivered before the round ends; the wait below
      // sees to that.
      struct Marker: Qel::EventReceiver
      {
         void receive(Qel::SharedPtr<Qel::Event> &) override
         { seen = true; }
         bool seen = false;
      } marker;
      (new Qel::Event(0x51A551u, &marker))->post();
      ASSERT_TRUE(pump_until([&] { return marker.seen; }));
   }
   // With a count of 1 before the click, one restart gives 2; a second one, asked for by the other
   // side, would give 3.
   EXPECT_EQ(dialog->get_managers_made(), made + 1);
   EXPECT_TRUE(ready(dialog));
}

TEST_F(SettingsDialogTest, ApplyAndCloseClosesOnceTheCommitHasEnded)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_NE(edit_interval(dialog, "75"), nullptr);
   click(dialog->get_button(SettingsDialog::id_apply_and_close));
   // The click only notes that the dialog is to close. It stays visible until the commit has ended
   // well, as a refused commit has to be shown in it.
   EXPECT_TRUE(dialog->get_close_after_commit());
   EXPECT_TRUE(dialog->IsShown());
   ASSERT_TRUE(dialog_gone(1));
   EXPECT_EQ(node_value(1, "width") > 0, true);
}

TEST_F(SettingsDialogTest, ClosingDuringACommitHidesAtOnceAndTellsTheNodeAfterTheSessionsEnd)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_NE(edit_interval(dialog, "80"), nullptr);
   // Must be in place before the close, which is when the dialog asks for its wait. The test then
   // decides when that wait is over.
   auto *const timer = use_fake_timer();
   click(dialog->get_button(SettingsDialog::id_apply));
   dialog->Close();
   EXPECT_FALSE(dialog->IsShown());
   // Zero means that no wait is pending, so the identifier has to be checked before it is used.
   std::uint32_t const id = dialog->get_close_timer();
   ASSERT_NE(id, 0u);
   EXPECT_EQ(timer->interval_of(id), 2000u);
   // due while the commit still runs: another wait
   dialog->onOneShotFired(id);
   // Nothing has been pumped since Apply, so the commit is still running: the dialog may not go
   // yet and must ask for another wait of the same length. It goes once the commit's end has been
   // pumped.
   EXPECT_EQ(node(1).get_settings_dialog(), dialog);
   EXPECT_NE(dialog->get_close_timer(), 0u);
   EXPECT_EQ(timer->interval_of(dialog->get_close_timer()), 2000u);
   ASSERT_TRUE(dialog_gone(1));
}

TEST_F(SettingsDialogTest, AfterTheCloseQuestionsYesTheDialogWaitsHiddenForTheCommit)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_NE(edit_interval(dialog, "85"), nullptr);
   int asked = 0;
   // The question about unapplied changes is asked by the panel, so the runner is set there; the
   // question for the security code goes through the dialog's own runner.
   dialog->get_panel()->set_modal_runner([&](wxDialog &) { ++asked; return static_cast<int>(wxID_YES); });
   use_fake_timer();
   dialog->Close();
   // All of this is checked before pumping: the question is asked once inside Close(), and Yes
   // starts the commit and hides the dialog at once.
   EXPECT_EQ(asked, 1);
   EXPECT_FALSE(dialog->IsShown());
   EXPECT_TRUE(dialog->is_commit_running());
   EXPECT_TRUE(dialog->get_close_after_commit());
   EXPECT_NE(dialog->get_close_timer(), 0u);
   ASSERT_TRUE(dialog_gone(1));
}

TEST_F(SettingsDialogTest, ACommitTheDeviceRefusesKeepsTheDialogAndItsValues)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   wxTextCtrl *const text = edit_interval(dialog, "95");
   ASSERT_NE(text, nullptr);
   // Locked only now, so the session starts normally and just the writing is refused.
   device_refuses_writes();
   std::vector<std::string> helps;
   std::uint32_t const made = dialog->get_managers_made();
   click(dialog->get_button(SettingsDialog::id_apply));
   ASSERT_TRUE(pump_until([&] { return !dialog->is_commit_running(); }));
   EXPECT_EQ(help(dialog), "<b>Result:</b><br><br>Settings commit failed.");
   // The dialog's own result text comes first and the reason replaces it later, so it is waited
   // for. Only the beginning is compared, leaving the reason's wording open.
   ASSERT_TRUE(pump_until([&] { return pane(dialog).rfind("Commit failed: ", 0) == 0; })) << pane(dialog);
   EXPECT_TRUE(keeps_manager(dialog, made)) << "no restart";
   EXPECT_TRUE(dialog->IsShown());
   // The pointer still refers to a live control because no restart has replaced the panel's
   // editors; the check above has shown that.
   EXPECT_EQ(text->GetValue(), "95");
   // Apply stays grey although the typed value is still there: the failed session takes no second
   // commit, and a new one has to be started first.
   EXPECT_FALSE(dialog->get_button(SettingsDialog::id_apply)->IsEnabled());

   // Apply && Close the same: the dialog stays, and the next close goes through
   auto *const again = edit_settings(1);
   // Only writes are refused, so reopening still gives a session that gets ready.
   ASSERT_EQ(again, dialog);
   ASSERT_TRUE(pump_until([&] { return dialog->get_managers_made() > made && ready(dialog); }));
   ASSERT_NE(edit_interval(dialog, "96"), nullptr);
   std::uint32_t const made_again = dialog->get_managers_made();
   click(dialog->get_button(SettingsDialog::id_apply_and_close));
   ASSERT_TRUE(pump_until([&] { return pane(dialog).rfind("Commit failed: ", 0) == 0; })) << pane(dialog);
   EXPECT_TRUE(keeps_manager(dialog, made_again));
   EXPECT_TRUE(dialog->IsShown());
   // The wish to close must be forgotten on failure, or a later successful Apply would close the
   // dialog unasked.
   EXPECT_FALSE(dialog->get_close_after_commit());
   dialog->Close();
   ASSERT_TRUE(dialog_gone(1));
}

TEST_F(SettingsDialogTest, AFailedCommitAfterTheCloseQuestionsYesShowsTheDialogAgain)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_NE(edit_interval(dialog, "97"), nullptr);
   device_refuses_writes();
   dialog->get_panel()->set_modal_runner([&](wxDialog &) { return static_cast<int>(wxID_YES); });
   use_fake_timer();
   std::uint32_t const made = dialog->get_managers_made();
   dialog->Close();
   EXPECT_FALSE(dialog->IsShown());
   ASSERT_TRUE(pump_until([&] { return dialog->IsShown(); }));
   // The wait begun by the close has to be cancelled when the dialog comes back, or it could still
   // close the dialog under the user.
   EXPECT_EQ(dialog->get_close_timer(), 0u);
   ASSERT_TRUE(pump_until([&] { return pane(dialog).rfind("Commit failed: ", 0) == 0; })) << pane(dialog);
   EXPECT_TRUE(keeps_manager(dialog, made));
}

TEST_F(SettingsDialogTest, ADroppedConnectionFailsTheCommitAndKeepsTheEditedValues)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   wxTextCtrl *const text = edit_interval(dialog, "99");
   ASSERT_NE(text, nullptr);
   // Dropped before the click, so the commit begins with no connection. The full text is compared
   // here, to tell this failure from a refusal by the device.
   server->drop_connection();
   click(dialog->get_button(SettingsDialog::id_apply));
   ASSERT_TRUE(pump_until([&] {
      return pane(dialog) == "Commit failed: Communications error occurred while committing settings";
   })) << pane(dialog);
   EXPECT_EQ(text->GetValue(), "99");
   EXPECT_TRUE(dialog->IsShown());
}

TEST_F(SettingsDialogTest, AStartThatFailsWithTheServerGoneIsNotRepeated)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   server->drop_connection();
   EXPECT_FALSE(key_passed_on(*dialog, WXK_F5));
   // Taken after the key was handled, so the wait below needs a manager made later, out of the
   // event queue.
   std::uint32_t const made = dialog->get_managers_made();
   // F5 restarts, and so may the old session's end if the link reports it
   // first: whichever start comes last fails, and that one is not repeated
   ASSERT_TRUE(pump_until([&] {
      return dialog->get_managers_made() > made &&
         dialog->get_manager()->get_state() == SettingsManager::state_standby &&
         pane(dialog).rfind("Load Failed: ", 0) == 0;
   })) << pane(dialog);
   // The count is read afresh, since one or two starts may have taken place; from this point on it
   // has to stand still.
   EXPECT_TRUE(keeps_manager(dialog, dialog->get_managers_made())) << pane(dialog);
   EXPECT_TRUE(dialog->IsShown());
}

TEST_F(SettingsDialogTest, CancelAfterAFailedLoadClosesAtOnceAndWhatNeedsASessionIsOff)
{
   // node 3 has no device that answers the settings protocol
   open_north();
   SettingsDialog *const dialog = edit_settings(3);
   ASSERT_NE(dialog, nullptr);
   // The failure comes only when the device has not answered for long enough, hence a longer wait
   // than elsewhere.
   ASSERT_TRUE(pump_until([&] { return pane(dialog).rfind("Load Failed: ", 0) == 0; }, 60s)) << pane(dialog);
   EXPECT_EQ(dialog->get_manager()->get_state(), SettingsManager::state_standby);
   EXPECT_FALSE(dialog->get_button(SettingsDialog::id_read_file)->IsEnabled());
   EXPECT_FALSE(dialog->get_button(SettingsDialog::id_summary)->IsEnabled());
   // With no session running there is nothing to commit or cancel, so the dialog hides within the
   // click itself.
   click(dialog->get_button(SettingsDialog::id_cancel));
   EXPECT_FALSE(dialog->IsShown());
   EXPECT_TRUE(dialog_gone(3));
}

TEST_F(SettingsDialogTest, AFailureOutOfAButtonIsToldInABoxAndTheProgramGoesOn)
{
   // without the settings library no session starts: the commit buttons
   // have no manager to work through
   services().library = decltype(services().library)();
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_NE(dialog, nullptr);
   // The dialog opens even with no manager; the clicks below depend on this state.
   ASSERT_EQ(dialog->get_manager(), nullptr);

   // Catches message boxes before they are shown. A result other than wxID_NONE from Enter()
   // becomes the result of ShowModal(), so the box never appears and the test does not block.
   struct Boxes: wxModalDialogHook
   {
      int Enter(wxDialog *dialog) override
      {
         if(auto *box = dynamic_cast<wxMessageDialog *>(dialog); box != nullptr)
            shown.push_back({box->GetTitle().utf8_string(), box->GetMessage().utf8_string()});
         return wxID_OK;
      }
      void Exit(wxDialog *) override
      { }
      std::vector<std::pair<std::string, std::string>> shown;
   };
   // Static because the sink below captures nothing and could not reach a local vector; cleared
   // first in case the test runs more than once in a process.
   static std::vector<std::string> traced;
   traced.clear();
   platform::set_trace_sink([](char const *line) { traced.emplace_back(line); });
   for(auto const id: {SettingsDialog::id_apply, SettingsDialog::id_apply_and_close,
          SettingsDialog::id_factory_defaults})
   {
      // A new hook for each button, so that its list holds the boxes of that one click and exactly
      // one can be demanded.
      Boxes boxes;
      boxes.Register();
      click(dialog->get_button(id));
      boxes.Unregister();
      ASSERT_EQ(boxes.shown.size(), 1u) << id;
      EXPECT_EQ(boxes.shown[0].first, "Zarvel Graph Error");
      EXPECT_NE(boxes.shown[0].second.find("SettingsManager"), std::string::npos) << boxes.shown[0].second;
      EXPECT_FALSE(dialog->is_commit_running()) << id;
      EXPECT_FALSE(dialog->get_close_after_commit()) << "a failed Apply & Close closes nothing later";
      EXPECT_TRUE(dialog->IsShown());
   }
   // Taken off before the vector is searched, so that no further lines are added to it.
   platform::set_trace_sink(nullptr);
   // Only the line for Apply is counted; the text up to the colon keeps the other two buttons from
   // matching.
   EXPECT_EQ(std::count_if(traced.begin(), traced.end(),
                [](std::string const &line) {
                   return line.rfind("ZarvelGraph: failure in the settings dialog's Apply button: ", 0) == 0;
                }),
      1);
   // the dialog and the program go on
   click(dialog->get_button(SettingsDialog::id_cancel));
   EXPECT_TRUE(dialog_gone(1));
   EXPECT_TRUE(frame->IsShown());
   EXPECT_NE(canvas->find_node(1), nullptr);
}

// As the user sees an edit: the dialog drawn with the device's settings, and
// Apply enabled, in the control and in the picture. The pictures are read
// through the windows themselves; with ZARVELGRAPH_SCREENSHOT_DIR set the
// dialog is kept there as settings_dialog.png.
TEST_F(SettingsDialogTest, TheDialogOnADemoNodeIsDrawnWithItsSettings)
{
   open_north();
   // A fixed size and a place near the corner make the pictures comparable from run to run.
   store(1, {{"width", 720}, {"height", 640}, {"xpos", 20}, {"ypos", 20}});
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   ASSERT_TRUE(pump_until([&] { return integer_editor(dialog, 10) != nullptr; }));
   // a picture needs a true-colour screen (scripts/test gives one)
   if(wxDisplayDepth() < 24)
      GTEST_SKIP() << "the screen has " << wxDisplayDepth() << " bits a pixel";
   ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen(); }));
   // an enabled button's label is dark, a disabled one's grey
   auto dark_label = [](wxWindow &button) {
      wxImage const picture = testsupport::client_picture(button);
      int rtn = 0;
      for(int y = 0; y < picture.GetHeight(); ++y)
         for(int x = 0; x < picture.GetWidth(); ++x)
            rtn += picture.GetRed(x, y) < 80 && picture.GetGreen(x, y) < 80 && picture.GetBlue(x, y) < 80;
      return rtn;
   };
   wxWindow *const apply = dialog->get_button(SettingsDialog::id_apply);
   wxWindow *const cancel = dialog->get_button(SettingsDialog::id_cancel);
   ASSERT_FALSE(apply->IsEnabled()) << "nothing to apply yet";
   // the window system paints when it gets round to it
   ASSERT_TRUE(pump_until([&] { return dark_label(*cancel) > 10; })) << "the enabled Cancel is drawn";
   // Worth checking only after Cancel has been seen drawn: a picture taken before any painting
   // could show no dark pixels either.
   EXPECT_EQ(dark_label(*apply), 0) << "the disabled Apply is grey";

   ASSERT_NE(edit_interval(dialog, "90"), nullptr);
   ASSERT_TRUE(pump_until([&] { return apply->IsEnabled(); })) << "the edit is to be applied";
   EXPECT_TRUE(dialog->get_manager()->has_changes());
   EXPECT_TRUE(dialog->get_panel()->IsEnabled());
   EXPECT_TRUE(pump_until([&] { return dark_label(*apply) > 10; })) << "the picture shows Apply enabled";

   // the panel's editors and texts: many colours once drawn
   auto panel_colours = [&] {
      wxImage const picture = testsupport::client_picture(*dialog->get_panel());
      std::set<unsigned long> colours;
      for(int y = 0; y < picture.GetHeight(); y += 2)
         for(int x = 0; x < picture.GetWidth(); x += 2)
            colours.insert((unsigned long)picture.GetRed(x, y) << 16 | picture.GetGreen(x, y) << 8 | picture.GetBlue(x, y));
      return colours.size();
   };
   EXPECT_TRUE(pump_until([&] { return panel_colours() > 8; }));
   if(char const *dir = std::getenv("ZARVELGRAPH_SCREENSHOT_DIR"))
   {
      // wx takes ownership of the handler, and registering it again would add a second one, so it
      // is looked for first.
      if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
         wxImage::AddHandler(new wxPNGHandler);
      EXPECT_TRUE(testsupport::client_picture(*dialog).SaveFile(
         wxString::FromUTF8(dir) + "/settings_dialog.png", wxBITMAP_TYPE_PNG));
   }
}


// Without a stored size the dialog's first size shows every tab of the demo
// device whole: no control reaches past the right of its page (the pages
// scroll only downwards), the buttons lie inside the dialog, and no text
// field is narrower than its text. With ZARVELGRAPH_SCREENSHOT_DIR set each
// tab is kept there as settings_tab_N.png.
TEST_F(SettingsDialogTest, AtItsFirstSizeTheDemoTabsShowWhole)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   auto *const panel = dialog->get_panel();
   wxNotebook *const notebook = panel->get_notebook();
   // The tabs appear as the panel is filled, which may be after the session has become ready.
   ASSERT_TRUE(pump_until([&] { return notebook->GetPageCount() == 5; }));
   ASSERT_TRUE(pump_until([&] { return dialog->IsShownOnScreen(); }));
   for(int i = 0; i < 20; ++i)
      testsupport::pump_wx();
   EXPECT_GE(dialog->GetSize().GetWidth(), dialog->GetBestSize().GetWidth());
   EXPECT_GE(dialog->GetSize().GetHeight(), dialog->GetBestSize().GetHeight());
   // Both rectangles are in screen coordinates. A button's own position is relative to its parent
   // and could not be compared with the dialog's.
   wxRect const inside = dialog->GetScreenRect();
   for(SettingsDialog::control_id const id: {SettingsDialog::id_apply_and_close, SettingsDialog::id_cancel,
          SettingsDialog::id_apply, SettingsDialog::id_factory_defaults, SettingsDialog::id_read_file,
          SettingsDialog::id_summary})
      EXPECT_TRUE(inside.Contains(dialog->get_button(id)->GetScreenRect())) << dialog->get_button(id)->GetLabel();

   char const *const dir = std::getenv("ZARVELGRAPH_SCREENSHOT_DIR");
   if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
      wxImage::AddHandler(new wxPNGHandler);
   for(std::size_t tab = 0; tab < notebook->GetPageCount(); ++tab)
   {
      // A page that is not selected is hidden and may not have its final size, so each tab is
      // brought to the front before it is measured.
      notebook->SetSelection(tab);
      wxWindow *const page = notebook->GetPage(tab);
      ASSERT_TRUE(pump_until([&] { return page->IsShownOnScreen(); }));
      // the window system lays the page out at the dialog's size when it gets round to it
      pump_until([&] { return page->GetSizer() == nullptr || page->GetClientSize().x >= page->GetSizer()->GetMinSize().x; },
         std::chrono::seconds(5));
      for(int i = 0; i < 20; ++i)
         testsupport::pump_wx();
      wxString const name = notebook->GetPageText(tab);
      // An empty list means that nothing is cut off; otherwise the entries found appear in the
      // failure message with the tab's name.
      EXPECT_EQ(testsupport::page_cuts(*page), std::vector<std::string>()) << name;
      // Pictures are taken only on request and on a true-colour screen. Tab indices start at 0 and
      // file names at 1, so the five tabs give settings_tab_1.png to settings_tab_5.png.
      if(dir != nullptr && wxDisplayDepth() >= 24)
      {
         EXPECT_TRUE(testsupport::client_picture(*dialog).SaveFile(
            wxString::FromUTF8(dir) + wxString::Format("/settings_tab_%zu.png", tab + 1), wxBITMAP_TYPE_PNG));
      }
   }
}

// The program's exit with device settings changed and not applied.
class ExitWithSettings: public SettingsDialogTest
{
protected:
   void TearDown() override
   {
      // a frame that closed when it should not have is gone already
      if(frame != nullptr && wxTopLevelWindows.Find(frame) == nullptr)
      {
         // The list of top-level windows is searched by address, so a destroyed frame is not
         // touched. The canvas goes with its frame, so both pointers are cleared before the base
         // class closes what is left.
         frame = nullptr;
         canvas = nullptr;
      }
      SettingsDialogTest::TearDown();
      // Last, so that a frame still open during the base tear-down keeps its launcher until it is
      // closed.
      launcher.reset();
   }

   // Node 1's dialog with the interval typed and not applied; its question
   // answered `answer`, each caption kept.
   SettingsDialog *changed_dialog(int answer, char const *interval = "81")
   {
      SettingsDialog *const dialog = edit_settings(1);
      EXPECT_TRUE(started(dialog));
      EXPECT_NE(edit_interval(dialog, interval), nullptr);
      // Runs long after this function has returned, so the answer is captured by value and the
      // captions are kept in a member.
      dialog->get_panel()->set_modal_runner([this, answer](wxDialog &box) {
         captions.push_back(box.GetTitle().utf8_string());
         return answer;
      });
      return dialog;
   }

   // File > Exit, as Ctrl+Q gives it too.
   void exit()
   {
      wxCommandEvent event(wxEVT_MENU, wxID_EXIT);
      frame->GetEventHandler()->ProcessEvent(event);
   }

   // The interval the device holds (setting 10, a big-endian integer).
   std::uint32_t device_interval()
   {
      std::uint32_t rtn = 0;
      // Works on its own copy of the scenario, so the bytes cannot change while they are read.
      // at() throws if the node or the setting is missing.
      tdwlsim::Scenario const scenario = server->get_scenario();
      for(auto const byte: scenario.node_answers.at(1).device_config->settings.at(10).value)
         rtn = (rtn << 8) | byte;
      return rtn;
   }

   // One entry for each question asked, so its size tells how often the user was disturbed.
   std::vector<std::string> captions;
   // Empty except in the test that closes the program from the launcher.
   std::unique_ptr<launchersim::Launcher> launcher;
};

// Cancel to the question keeps the program running, from File > Exit as
// from the frame's close box and Ctrl+Q; the dialog keeps the values typed.
TEST_F(ExitWithSettings, CancelToTheQuestionKeepsTheProgramRunning)
{
   open_north();
   std::uint32_t const before = device_interval();
   SettingsDialog *const dialog = changed_dialog(wxID_CANCEL);
   // Becomes null when the frame is destroyed, so the test can ask whether the program still runs
   // without touching a dead pointer.
   wxWeakRef<wxFrame> const alive(frame);
   exit();
   EXPECT_EQ(captions, std::vector<std::string>{"Confirm Device Settings Cancel"});
   // A frame is destroyed later than its close, so some rounds are pumped before it counts as
   // having stayed.
   for(int i = 0; i < 10; ++i)
      testsupport::pump_wx();
   ASSERT_TRUE(alive) << "the program ended";
   // false makes this a close that can be refused, as the close box gives it.
   frame->Close(false);
   EXPECT_EQ(captions.size(), 2u) << "the close box asks as well";
   dialog_tests::activate(*frame);
   canvas->SetFocus();
   // The simulated key goes through the window system to whichever window has the focus, so the
   // test waits until that is one inside the frame. In the dialog, Ctrl+Q would try something
   // else.
   ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() != nullptr && wxGetTopLevelParent(wxWindow::FindFocus()) == frame; }));
   wxUIActionSimulator().Char('q', wxMOD_CONTROL);
   EXPECT_TRUE(pump_until([&] { return captions.size() == 3; })) << "and Ctrl+Q";
   for(int i = 0; i < 20; ++i)
      testsupport::pump_wx();
   ASSERT_TRUE(alive);
   EXPECT_TRUE(frame->IsShown());
   // After a Cancel no exit may stay pending, or a later successful Apply would end the program.
   EXPECT_FALSE(frame->is_exit_waiting());
   EXPECT_EQ(node(1).get_settings_dialog(), dialog);
   EXPECT_TRUE(dialog->IsShown());
   EXPECT_TRUE(dialog->get_button(SettingsDialog::id_apply)->IsEnabled());
   EXPECT_EQ(integer_editor(dialog, 10)->get_spin()->get_text_part()->GetValue(), "81");
   EXPECT_EQ(device_interval(), before);
}

// No cancels the device's session and the program closes; the device keeps
// what it had.
TEST_F(ExitWithSettings, NoCancelsTheChangesAndTheProgramCloses)
{
   open_north();
   std::uint32_t const before = device_interval();
   changed_dialog(wxID_NO);
   exit();
   EXPECT_EQ(captions, std::vector<std::string>{"Confirm Device Settings Cancel"});
   ASSERT_TRUE(frame_gone());
   // The simulated device outlives the frame, so its value can still be read and compared.
   EXPECT_EQ(device_interval(), before);
}

// Yes applies the changes first: the program waits for the commit, then
// closes; the device holds the value typed.
TEST_F(ExitWithSettings, YesAppliesTheChangesAndThenTheProgramCloses)
{
   open_north();
   SettingsDialog *const dialog = changed_dialog(wxID_YES, "83");
   exit();
   EXPECT_EQ(captions.size(), 1u);
   // Directly after the exit the dialog is hidden and the frame is still there, waiting for the
   // commit that Yes has started.
   EXPECT_FALSE(dialog->IsShown());
   EXPECT_TRUE(frame->is_exit_waiting());
   ASSERT_TRUE(frame_gone());
   EXPECT_EQ(device_interval(), 83u);
}

// A commit the device refuses shows the dialog again with the failure, and
// the program stays.
TEST_F(ExitWithSettings, ACommitTheDeviceRefusesAfterYesKeepsTheProgramRunning)
{
   open_north();
   SettingsDialog *const dialog = changed_dialog(wxID_YES, "84");
   // Locked after the dialog is ready and edited, so that the commit started by Yes is what fails.
   device_refuses_writes();
   wxWeakRef<wxFrame> const alive(frame);
   exit();
   // The exit has hidden the dialog, so seeing it shown means that it came back. The frame's
   // waiting must end as well, or the program would close at some later point.
   ASSERT_TRUE(pump_until([&] { return dialog->IsShown(); }));
   ASSERT_TRUE(pump_until([&] { return !frame->is_exit_waiting(); }));
   for(int i = 0; i < 20; ++i)
      testsupport::pump_wx();
   ASSERT_TRUE(alive);
   EXPECT_TRUE(frame->IsShown());
}

// Without changes, or with none left to ask about, Exit closes at once; a
// close by force (SIGTERM's) asks nothing.
TEST_F(ExitWithSettings, WithoutChangesOrByForceNothingIsAsked)
{
   open_north();
   SettingsDialog *const dialog = edit_settings(1);
   ASSERT_TRUE(started(dialog));
   // Answers Cancel on purpose: a question that should not be asked would leave a caption and also
   // keep the frame open.
   dialog->get_panel()->set_modal_runner([this](wxDialog &box) {
      captions.push_back(box.GetTitle().utf8_string());
      return static_cast<int>(wxID_CANCEL);
   });
   exit();
   ASSERT_TRUE(frame_gone());
   EXPECT_TRUE(captions.empty());

   // The first frame has gone, so a second server and frame are started. This time there is an
   // unapplied change, and only the force keeps the question away.
   open_north();
   changed_dialog(wxID_CANCEL);
   frame->Close(true);
   ASSERT_TRUE(frame_gone());
   EXPECT_TRUE(captions.empty());
}

// The launcher's close asks the same: Cancel is answered "staying" and the
// program runs on; No is answered "closing" and the program closes.
TEST_F(ExitWithSettings, TheLaunchersCloseAsksAndIsAnsweredWithTheChoice)
{
   // Spelled out instead of open_north(), because the launcher has to be there before the frame
   // opens.
   start_server(stn1_at_node_1());
   launcher = start_launcher_on_server();
   open_frame();
   follow_north();
   SettingsDialog *const dialog = changed_dialog(wxID_CANCEL);
   // Gathers the bodies of all answers received so far. The list grows, so the first close is
   // awaited as size 1 and the second as size 2.
   auto const answers = [&] {
      std::vector<tdwlsim::Bytes> rtn;
      for(auto const &record: launcher->received_of_type(1506))
         rtn.push_back(record.message.body);
      return rtn;
   };

   wxWeakRef<wxFrame> const alive(frame);
   ASSERT_TRUE(launcher->request_close());
   ASSERT_TRUE(pump_until([&] { return answers().size() == 1; }));
   EXPECT_EQ(captions, std::vector<std::string>{"Confirm Device Settings Cancel"});
   EXPECT_EQ(answers()[0], tdwlsim::ByteWriter().u4(1).take()) << "staying";
   for(int i = 0; i < 10; ++i)
      testsupport::pump_wx();
   ASSERT_TRUE(alive) << "the program ended";
   EXPECT_TRUE(frame->IsShown());
   EXPECT_TRUE(dialog->IsShown());

   // Replaces the runner that said Cancel. The same change is still unapplied, so the second
   // request has to ask again.
   dialog->get_panel()->set_modal_runner([this](wxDialog &box) {
      captions.push_back(box.GetTitle().utf8_string());
      return static_cast<int>(wxID_NO);
   });
   ASSERT_TRUE(launcher->request_close());
   ASSERT_TRUE(pump_until([&] { return answers().size() == 2; }));
   EXPECT_EQ(captions.size(), 2u);
   EXPECT_EQ(answers()[1], tdwlsim::ByteWriter().u4(0).take()) << "closing";
   ASSERT_TRUE(frame_gone());
}
