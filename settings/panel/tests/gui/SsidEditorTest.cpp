/*
 * Runs the SSID editor against a simulated device and plays the user's part in its survey dialog.
 * The fixture fills the device, lets a manager read it, and puts editors on a host panel that
 * records changes, help texts and the auto-refresh flag. Surveyed replaces the modal loop with a
 * callback, so a click on "..." has run to its end when click() returns. Tests then compare the
 * text field, the stored component, the marker and the host's records, which must agree. The last
 * test puts the editor in a repeat level's dialog, where it has no manager.
 */
#include "settings/panel/tests/gui/EditorHost.h"
#include "settings/panel/tests/gui/SurveyDevice.h"

#include "settings/panel/DlgPrydonSsid.h"
#include "settings/panel/ModalCounter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyGrid.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/paneltunewright2/DlgRepeatLevel.h"
#include "settings/panel/paneltunewright2/SsidEditor.h"

#include "testsupport/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

#include <functional>
#include <memory>
#include <string>

using namespace editor_host;
using namespace PanelTunewright2;
using namespace survey_device;

namespace
{
   // A host that hands its editors the session's manager.
   class ManagerHost: public Host
   {
   public:
      ManagerHost(wxWindow *parent, SharedPtr<Qel::Prydon::SettingsManager> const &manager_):
         Host(parent),
         manager(manager_)
      { }

      // Reads the member at the time of the call, so a test can empty it and editors on this host
      // then find no manager.
      SharedPtr<Qel::Prydon::SettingsManager> get_manager() override
      { return manager; }

      SharedPtr<Qel::Prydon::SettingsManager> manager;
   };

   // The survey dialog run by the test in place of its modal loop.
   class Surveyed: public SsidEditor
   {
   public:
      using SsidEditor::SsidEditor;

      std::function<int(DlgPrydonSsid &)> user;
      int shown = 0;
      // This flag and the next start as the opposite of what the tests expect, so they cannot pass
      // unless show_survey() really ran.
      bool counted = false;
      bool refresh_during = true;

   protected:
      // Takes its notes before calling the user's function, because the open-dialog count and the
      // paused refresh hold just while the dialog is up. With no function set, the dialog counts
      // as cancelled.
      int show_survey(DlgPrydonSsid &dialog) override
      {
         ++shown;
         counted = ModalCounter::is_any_open();
         refresh_during = panel->get_auto_refresh();
         return user ? user(dialog) : int(wxID_CANCEL);
      }
   };

   class SsidEditors: public ::testing::Test
   {
   protected:
      void SetUp() override
      {
         session.bind(new HeldSession);
         // The device must be filled before the manager starts, since starting reads all settings
         // from it at once.
         set_up_device(session->device);
         manager = started_manager(session);
         // A fatal failure in SetUp makes the test framework skip the test body, so no editor is
         // built on a manager that is not ready.
         ASSERT_EQ(manager->get_state(), Qel::Prydon::SettingsManager::state_ready);
         frame.reset(new wxFrame(nullptr, wxID_ANY, "ssid", wxDefaultPosition, wxSize(500, 400)));
         host = new ManagerHost(frame.get(), manager);
      }

      void TearDown() override
      {
         // Closes the editors while the manager and session they work with are still held by the
         // fixture.
         frame.reset();
      }

      // Builds an editor for component 0 of the setting. Setting 1 holds "home" and picks from
      // setting 2; setting 4 holds "x" and picks from a setting the device lacks.
      Surveyed *add(std::uint16_t id = 1)
      { return host->add<Surveyed>(manager->get_setting(id), 0); }

      static std::string marker_of(CompEditorBase const *editor)
      { return editor->get_marker()->GetLabel().utf8_string(); }

      static void click(wxButton *button)
      {
         wxCommandEvent event(wxEVT_BUTTON, button->GetId());
         event.SetEventObject(button);
         button->GetEventHandler()->ProcessEvent(event);
      }

      SharedPtr<HeldSession> session;
      SharedPtr<Qel::Prydon::SettingsManager> manager;
      std::unique_ptr<wxFrame, testsupport::WindowCloser> frame;
      ManagerHost *host = nullptr;
   };
}

TEST_F(SsidEditors, TheNameKeepsToThirtyTwoCharactersAndIsStoredAsTyped)
{
   auto *editor = add();
   EXPECT_EQ(editor->get_text()->GetValue(), "home");
   EXPECT_EQ(editor->get_pick_button()->GetLabel(), "...");
   EXPECT_EQ(host->changes, 0);
   std::string const name(32, 'n');
   // The field is emptied first because "home" would take four of the 32 places and the long name
   // would be cut short.
   editor->get_text()->SetValue(wxEmptyString);
   editor->get_text()->WriteText(wxString::FromUTF8(name));
   editor->get_text()->WriteText("x");
   EXPECT_EQ(editor->get_text()->GetValue().utf8_string(), name) << "a 33rd character is refused";
   auto const comp = manager->get_setting(1)->get_comp(0);
   EXPECT_EQ(std::string(comp->format_str().c_str()), name);
   EXPECT_EQ(marker_of(editor), "*");
   EXPECT_FALSE(host->auto_refresh);
}

TEST_F(SsidEditors, ACaseOnlyChangeStoresNothingAndTheRefreshShowsTheStoredName)
{
   auto *editor = add();
   auto const setting = manager->get_setting(1);
   // The stored component treats "HOME" as equal to "home", so nothing is written, no change is
   // counted and no marker appears, though the field now differs from the store.
   editor->get_text()->SetValue("HOME");
   EXPECT_EQ(std::string(setting->get_comp(0)->format_str().c_str()), "home");
   EXPECT_FALSE(setting->has_changed());
   EXPECT_EQ(host->changes, 0);
   EXPECT_EQ(marker_of(editor), "");
   editor->show_value();
   EXPECT_EQ(editor->get_text()->GetValue(), "home") << "the control compares with letter case";

   // the user's text equal to the stored name: the caret stays where it is
   editor->get_text()->SetInsertionPoint(2);
   // Rewriting the field would move the caret, so show_value() must leave a text alone that
   // already matches exactly.
   editor->show_value();
   EXPECT_EQ(editor->get_text()->GetInsertionPoint(), 2);
}

TEST_F(SsidEditors, APickWritesTheNameOnce)
{
   auto *editor = add();
   editor->user = [&](DlgPrydonSsid &dialog) {
      // With the timer stopped, the tick made by hand is the only one, and answer_all() delivers
      // its survey before a row is chosen. The device's first survey lists home, cafe, home, so
      // row 1 is "cafe".
      dialog.get_timer().Stop();
      dialog.on_tick();
      session->answer_all();
      dialog.choose_row(1);
      EXPECT_EQ(dialog.get_selected(), "cafe");
      EXPECT_EQ(dialog.GetTitle(), "ssid");
      return int(wxID_OK);
   };
   click(editor->get_pick_button());
   EXPECT_EQ(editor->shown, 1);
   EXPECT_TRUE(editor->counted);
   EXPECT_FALSE(editor->refresh_during);
   EXPECT_EQ(editor->get_text()->GetValue(), "cafe");
   EXPECT_EQ(std::string(manager->get_setting(1)->get_comp(0)->format_str().c_str()), "cafe");
   EXPECT_EQ(host->changes, 1) << "the write into the field is not taken for a second edit";
   EXPECT_EQ(marker_of(editor), "*");
   EXPECT_FALSE(ModalCounter::is_any_open());

   // a cancelled survey changes nothing
   host->auto_refresh = true;
   editor->user = [](DlgPrydonSsid &) { return int(wxID_CANCEL); };
   click(editor->get_pick_button());
   EXPECT_EQ(editor->shown, 2);
   EXPECT_EQ(host->changes, 1);
   EXPECT_TRUE(host->auto_refresh) << "restored after the dialog";
}

TEST_F(SsidEditors, WithoutAUsablePickOrAManagerTheButtonDoesNothingVisible)
{
   auto *bad = add(4);
   click(bad->get_pick_button());
   EXPECT_EQ(bad->shown, 0) << "the survey dialog cannot be built";
   EXPECT_EQ(bad->get_text()->GetValue(), "x");
   EXPECT_EQ(marker_of(bad), "");
   EXPECT_EQ(host->changes, 0);
   EXPECT_FALSE(ModalCounter::is_any_open());

   host->manager = SharedPtr<Qel::Prydon::SettingsManager>();
   // This still finds setting 1 because add() uses the fixture's own manager pointer; just the
   // host's copy was emptied.
   auto *alone = add(1);
   click(alone->get_pick_button());
   EXPECT_EQ(alone->shown, 0);
   EXPECT_EQ(marker_of(alone), "");
}

TEST_F(SsidEditors, FocusShowsHelpWithoutMovingTheChooser)
{
   auto *editor = add();
   for(wxWindow *control: {static_cast<wxWindow *>(editor->get_text()), static_cast<wxWindow *>(editor->get_pick_button())})
   {
      // The host gets the notice directly and has nothing but the control's id to find the editor
      // by, so both the field and the button must lead to the same editor.
      wxCommandEvent focus(wxEVT_COMMAND_SET_FOCUS, control->GetId());
      host->GetEventHandler()->ProcessEvent(focus);
   }
   ASSERT_EQ(host->helps.size(), 2u);
   EXPECT_NE(host->helps[0].find("The network to join"), std::string::npos) << host->helps[0];
   EXPECT_TRUE(host->selected.empty());
}

// In a level of a repeated setting there is no manager: "..." does nothing
// visible there, and typing still works.
TEST(SsidInALevel, ThePickButtonDoesNothingTypingWorks)
{
   // Declared before the dialog so that it outlives it; the inner block destroys the dialog while
   // its parent still exists.
   std::unique_ptr<wxFrame, testsupport::WindowCloser> frame(new wxFrame(nullptr, wxID_ANY, "level"));
   auto repeated = make_setting(R"(<setting name="Networks" id="7" repeat-count="3"><ssid name="ssid" pick="2")"
                                R"( ssid-pos="0" dbm-pos="1" encrypted-pos="2"/></setting>)");
   repeated->add_level();
   SharedPtr<Setting> level(new Setting(*repeated, 0));
   // Starts the level as unchanged, so that the enabled OK button at the end comes from the typed
   // name.
   level->clear_changed();
   // Counted before the level dialog is built, which adds one window; a survey dialog left open by
   // the click would make it two.
   std::size_t const windows = wxTopLevelWindows.GetCount();
   {
      DlgRepeatLevel dialog(frame.get(), level, 0);
      auto *editor = dynamic_cast<SsidEditor *>(dialog.get_editors().at(0).get_rep());
      ASSERT_NE(editor, nullptr);
      wxCommandEvent event(wxEVT_BUTTON, editor->get_pick_button()->GetId());
      event.SetEventObject(editor->get_pick_button());
      editor->get_pick_button()->GetEventHandler()->ProcessEvent(event);
      EXPECT_EQ(wxTopLevelWindows.GetCount(), windows + 1) << "no survey dialog beside the level dialog";
      EXPECT_FALSE(ModalCounter::is_any_open());
      editor->get_text()->SetValue("cafe");
      EXPECT_EQ(std::string(level->get_comp(0)->format_str().c_str()), "cafe");
      EXPECT_TRUE(dialog.get_ok_button()->IsEnabled());
   }
}
