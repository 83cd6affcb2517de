// The session window with the settings panel on the demo model of Stn1:
// the panel's start, the close question, and the failures met while editing.
#include "tunewright/app/tests/gui/DlgSessionFixture.h"

#include "settings/model/LibraryManager.h"
#include "settings/panel/HtmlPrinter.h"
#include "settings/panel/MyButton.h"
#include "settings/panel/MyChoice.h"
#include "settings/panel/MySpinCtrl.h"
#include "settings/panel/paneltunewright2/IntegerEditor.h"
#include "settings/panel/paneltunewright2/Tunewright.h"
#include "settings/panel/paneltunewright2/event_session_ended.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/wx/PageCuts.h"
#include "testsupport/wx/WindowManager.h"

#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include "testsupport/BuildPaths.h"

using namespace dlg_session_fixture;

namespace
{
   using PanelTunewright2::Tunewright;

   // One window manager for the keyboard's tests of the process: one
   // started afresh for each leaves later windows without the keyboard.
   testsupport::WindowManager const &window_manager()
   {
      static testsupport::WindowManager const manager;
      return manager;
   }

   // Stn1's device: node 11 of North.
   constexpr std::uint16_t stn1_node = 11;
   // Its "Measurement" interval, an integer of 60.
   constexpr std::uint16_t interval_setting = 10;

   class NoPrinter: public PanelTunewright2::HtmlPrinter
   {
   public:
      bool print_text(wxString const &, wxString const &) override
      { return false; }
      bool preview_text(wxString const &, wxString const &) override
      { return false; }
   };

   // Plays the user's part in the close question.
   struct Answers
   {
      int answer = wxID_CANCEL;
      int asked = 0;
      wxString message;
      wxString caption;

      ModalRunner runner()
      {
         return [this](wxDialog &dialog) {
            ++asked;
            if(auto *box = dynamic_cast<wxMessageDialog *>(&dialog))
            {
               message = box->GetMessage();
               caption = box->GetTitle();
            }
            return answer;
         };
      }
   };

   class DlgSessionPanelTest: public DlgSessionTest
   {
   protected:
      void SetUp() override
      {
         DlgSessionTest::SetUp();
         use_demo_library();
         AppServices::get().printing = &printer;
      }

      tdwlsim::DeviceConfig &stn1_device(tdwlsim::Scenario &s)
      { return *s.node_answers[stn1_node].device_config; }

      // Stn1's window once the panel shows the device's settings.
      DlgSession *started()
      {
         auto *const dialog = open(L"Stn1");
         dialog->set_modal_runner(answers.runner());
         bool const ok = pump_wx_until(
            [&] { return !dialog->get_panel()->get_editors().empty() && dialog->get_panel()->IsEnabled(); },
            std::chrono::seconds(30));
         EXPECT_TRUE(ok) << dialog->get_help_text();
         return dialog;
      }

      // As the user typing into the interval's editor.
      void edit(DlgSession *dialog, char const *value = "61")
      {
         for(auto const &editor: dialog->get_panel()->get_editors())
         {
            if(editor->get_setting()->get_desc()->get_identifier() != interval_setting)
               continue;
            auto *integer = dynamic_cast<PanelTunewright2::IntegerEditor *>(editor.get_rep());
            ASSERT_NE(integer, nullptr);
            integer->get_spin()->get_text_part()->SetValue(value);
            ASSERT_TRUE(dialog->get_manager()->has_changes());
            return;
         }
         FAIL() << "no editor of the interval";
      }

      void click(MyButton *button)
      {
         ASSERT_TRUE(button->IsEnabled());
         wxCommandEvent event(wxEVT_BUTTON, button->GetId());
         event.SetEventObject(button);
         button->GetEventHandler()->ProcessEvent(event);
      }

      bool shown(DlgSession *dialog) const
      {
         for(auto *window: wxTopLevelWindows)
            if(window == dialog && !dialog->IsBeingDeleted())
               return true;
         return false;
      }

      bool in_table(char const *key = "localhost_Stn1") const
      { return AppServices::get().sessions.find(key).get_rep() != nullptr; }

      // What the help pane says after a commit that failed for the reason.
      static wxString commit_failed(char const *reason)
      {
         return wxString("Commit failed: ") + reason +
            "\nPress F5 to connect to the server again: the changes that were not applied are then dropped, and "
            "Summary can save them to a file first.";
      }

      PanelTunewright2::IntegerEditor *interval_editor(DlgSession *dialog) const
      {
         for(auto const &editor: dialog->get_panel()->get_editors())
            if(editor->get_setting()->get_desc()->get_identifier() == interval_setting)
               return dynamic_cast<PanelTunewright2::IntegerEditor *>(editor.get_rep());
         return nullptr;
      }

      // What the device holds of the interval, when it was written.
      std::optional<std::int32_t> applied_interval()
      {
         std::optional<std::int32_t> rtn;
         server->update_scenario([&](tdwlsim::Scenario &s) {
            auto const &held = stn1_device(s).get_applied();
            for(std::int32_t value: {60, 61, 62})
               if(auto const found = held.find(interval_setting);
                  found != held.end() && found->second == tdwlsim::ByteWriter().u4(value).take())
                  rtn = value;
         });
         return rtn;
      }

      // Stn1's window after the user changed the interval to 61 and Apply
      // failed, the server having stopped; the server's port is kept.
      DlgSession *failed_commit()
      {
         auto *const dialog = started();
         edit(dialog, "61");
         server_port = server->get_port();
         server.reset();
         EXPECT_TRUE(help_becomes(dialog, "Failed to connect to the server: Communication with the server has been lost"))
            << dialog->get_help_text();
         click(dialog->get_panel()->get_apply_button());
         EXPECT_TRUE(pump_wx_until([&] { return dialog->get_help_text().StartsWith("Commit failed: "); }))
            << dialog->get_help_text();
         testsupport::deliver_posted();
         return dialog;
      }

      // The server of the demo again, at the port it had.
      void restart_server()
      {
         server = std::make_unique<tdwlsim::Server>(
            tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")));
         server->listen(server_port);
         server->start();
      }

      std::uint16_t server_port = 0;

      // The window manager gives the window the keyboard; asked, for a
      // manager that gives a window of a process that had the keyboard
      // before nothing by itself.
      bool activated(DlgSession *dialog)
      {
         dialog->Raise();
         return pump_wx_until([&] { return dialog->IsActive(); });
      }

      // The windows show the program's help page of the source tree.
      static std::string services_help_page()
      {
         std::string const page = testsupport::beside_test_program(TUNEWRIGHT_HELP_REL);
         AppServices::get().help_file = page.c_str();
         return page;
      }

      // The close question was the count-th question asked.
      void expect_close_question(int count) const
      {
         EXPECT_EQ(answers.asked, count);
         EXPECT_EQ(answers.caption, "Confirm Close");
         EXPECT_EQ(answers.message,
            "One or more settings have been changed.  Do you want to save these changes (yes), cancel the changes "
            "(no), or continue editing (cancel)?");
      }

      NoPrinter printer;
      Answers answers;
   };
}

TEST_F(DlgSessionPanelTest, ThePanelShowsTheStationsSettings)
{
   auto *const dialog = open(L"Stn1");
   ASSERT_NE(dialog, nullptr);
   EXPECT_EQ(dialog->GetTitle(), "Settings for Stn1 (localhost)");
   EXPECT_EQ(dialog->get_help_text(), "Connecting to the server.  Please wait...");
   auto *const panel = dialog->get_panel();
   ASSERT_NE(panel, nullptr);
   EXPECT_EQ(panel->GetParent(), dialog);
   EXPECT_EQ(panel->get_host(), static_cast<Qel::EventReceiver *>(static_cast<Qel::ToolbarCommunicatorClient *>(dialog)));
   EXPECT_NE(panel->get_apply_button(), nullptr) << "the panel has its buttons";
   EXPECT_STREQ(panel->get_work_folder().c_str(), AppServices::get().config->get_work_dir().c_str());
   EXPECT_EQ(panel->get_printing(), &printer);
   EXPECT_EQ(dialog->get_manager().get_rep(), nullptr) << "no manager before the station's settings";

   ASSERT_TRUE(pump_wx_until([&] { return !panel->get_editors().empty(); }, std::chrono::seconds(30)))
      << dialog->get_help_text();
   ASSERT_NE(dialog->get_manager().get_rep(), nullptr);
   EXPECT_FALSE(dialog->get_manager()->has_changes());
   EXPECT_GT(panel->get_chooser()->GetCount(), 10u);
   EXPECT_TRUE(panel->get_summary_button()->IsEnabled());
   EXPECT_FALSE(panel->get_apply_button()->IsEnabled());
   EXPECT_EQ(dialog->get_help_text(), "") << "the started panel empties its help pane";
   // With TUNEWRIGHT_SCREENSHOT_DIR set, the started window is kept there
   // for the documents and a look by eye.
   if(char const *const folder = std::getenv("TUNEWRIGHT_SCREENSHOT_DIR"); folder != nullptr)
      testsupport::save_picture(*dialog, folder, "session_window.png");
}

// Cancel keeps editing; Yes commits and the window waits for the commit's
// end, refusing a second close without asking; with the last session gone
// the program ends.
TEST_F(DlgSessionPanelTest, CancelThenYes)
{
   auto *const dialog = started();
   edit(dialog);
   answers.answer = wxID_CANCEL;
   dialog->Close(false);
   expect_close_question(1);
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());
   EXPECT_FALSE(dialog->get_closing());
   EXPECT_TRUE(dialog->get_manager()->has_changes());

   answers.answer = wxID_YES;
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 2);
   EXPECT_TRUE(dialog->get_closing());
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 2) << "a second close is refused unasked";
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());

   ASSERT_TRUE(pump_wx_until([&] { return !in_table(); }, std::chrono::seconds(30))) << dialog->get_help_text();
   EXPECT_EQ(exits, 1);
   server->update_scenario([&](tdwlsim::Scenario &s) {
      auto const &applied = stn1_device(s).get_applied();
      auto const found = applied.find(interval_setting);
      ASSERT_NE(found, applied.end());
      EXPECT_EQ(found->second, tdwlsim::ByteWriter().u4(61).take());
   });
}

// No cancels the session; the window, not the last, closes once it ended.
TEST_F(DlgSessionPanelTest, NoClosesTheWindowAtTheSessionsEnd)
{
   auto *const other = open(L"Stn2");
   auto *const dialog = started();
   edit(dialog);
   answers.answer = wxID_NO;
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 1);
   EXPECT_TRUE(dialog->get_closing());
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 1);
   EXPECT_TRUE(shown(dialog));

   ASSERT_TRUE(pump_wx_until([&] { return !shown(dialog); }, std::chrono::seconds(30)));
   EXPECT_FALSE(in_table());
   EXPECT_TRUE(shown(other));
   EXPECT_EQ(AppServices::get().sessions.size(), 1u);
   EXPECT_EQ(exits, 0);
   server->update_scenario([&](tdwlsim::Scenario &s) {
      EXPECT_EQ(stn1_device(s).get_applied().count(interval_setting), 0u) << "nothing written";
   });
}

// The panel's end of a session closes the window only when it was a cancel.
TEST_F(DlgSessionPanelTest, ASessionsEndWithoutACloseLeavesTheWindowUnlessCancelled)
{
   auto *const other = open(L"Stn2");
   auto *const dialog = started();
   auto *const receiver = static_cast<Qel::ToolbarCommunicatorClient *>(dialog);
   PanelTunewright2::event_session_ended::cpost(
      receiver, dialog->get_panel(), "ended", Qel::SharedPtr<Qel::Prydon::ConfigSummary>(), false, false);
   testsupport::deliver_posted();
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());

   // another panel's event is not this window's
   PanelTunewright2::event_session_ended::cpost(
      receiver, nullptr, "", Qel::SharedPtr<Qel::Prydon::ConfigSummary>(), false, true);
   testsupport::deliver_posted();
   EXPECT_TRUE(in_table());

   PanelTunewright2::event_session_ended::cpost(
      receiver, dialog->get_panel(), "", Qel::SharedPtr<Qel::Prydon::ConfigSummary>(), false, true);
   ASSERT_TRUE(pump_wx_until([&] { return !shown(dialog); }));
   EXPECT_FALSE(in_table());
   EXPECT_TRUE(shown(other));
   EXPECT_EQ(exits, 0);
}

// Yes, then the device refuses the commit: the window stays with the
// failure and the values, and the next close asks again.
TEST_F(DlgSessionPanelTest, ARefusedCommitKeepsTheWindow)
{
   auto *const dialog = started();
   edit(dialog);
   server->update_scenario([&](tdwlsim::Scenario &s) { stn1_device(s).locked = true; });
   answers.answer = wxID_YES;
   dialog->Close(false);
   ASSERT_TRUE(dialog->get_closing());
   ASSERT_TRUE(pump_wx_until([&] { return !dialog->get_closing(); }, std::chrono::seconds(30)));
   EXPECT_EQ(dialog->get_help_text(), commit_failed("The device is locked by another settings client"));
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());
   EXPECT_EQ(exits, 0);

   answers.answer = wxID_NO;
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 2);
   EXPECT_FALSE(in_table());
   EXPECT_EQ(exits, 1);
}

TEST_F(DlgSessionPanelTest, AConnectionLostMidEditThenApply)
{
   auto *const dialog = started();
   edit(dialog);
   server->drop_connection();
   EXPECT_TRUE(help_becomes(dialog, "Failed to connect to the server: Communication with the server has been lost"))
      << dialog->get_help_text();

   click(dialog->get_panel()->get_apply_button());
   EXPECT_TRUE(help_becomes(dialog, commit_failed("Communications error occurred while committing settings")))
      << dialog->get_help_text();
   testsupport::deliver_posted();
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());
   EXPECT_EQ(exits, 0);
}

// Apply refused by the device: the window stays with the failure; the end
// of the station's hold later still reaches the help pane.
TEST_F(DlgSessionPanelTest, ApplyRefusedThenTheHoldEnds)
{
   auto *const dialog = started();
   edit(dialog);
   server->update_scenario([&](tdwlsim::Scenario &s) { stn1_device(s).locked = true; });
   click(dialog->get_panel()->get_apply_button());
   EXPECT_TRUE(help_becomes(dialog, commit_failed("The device is locked by another settings client")))
      << dialog->get_help_text();
   testsupport::deliver_posted();
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());

   server->update_scenario([](tdwlsim::Scenario &s) {
      tdwlsim::TimedChange::ending_holds(std::chrono::milliseconds(0), Qel::StrUni(L"Stn1"), 3).apply(s);
   });
   EXPECT_TRUE(help_becomes(dialog, "Failed to connect to the server: the device has been shut down"))
      << dialog->get_help_text();
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());
   EXPECT_EQ(exits, 0);
}

// A library that does not read: the box, and no settings for the station.
TEST_F(DlgSessionPanelTest, ABrokenLibrary)
{
   testsupport::ScratchDir folder;
   std::ofstream(folder.path() / "broken.dd") << "<device-description model-no=\"Broken\"><setting";
   Answers box;
   box.answer = wxID_OK;
   Tunewright::load_library((folder.path().string()).c_str(), box.runner());
   EXPECT_EQ(box.asked, 1);
   EXPECT_EQ(box.caption, "Zarvel Settings Library Read Error");
   EXPECT_TRUE(box.message.StartsWith("There was a critical error reading the settings library:\n\n\""))
      << box.message;
   EXPECT_TRUE(box.message.EndsWith("\"\n\nZarvel settings will not be displayed.")) << box.message;
   EXPECT_EQ(AppServices::get().library.get_rep(), nullptr);

   auto *const dialog = open(L"Stn1");
   EXPECT_TRUE(help_becomes(dialog, "Zarvel settings will not be displayed.")) << dialog->get_help_text();
   EXPECT_EQ(dialog->get_manager().get_rep(), nullptr);
}

// Apply saves and the window goes on with a new session on the station:
// the saving stays in the help pane, the panel shows what the device now
// holds, and a second edit is applied from the same window.
TEST_F(DlgSessionPanelTest, ApplyThenAnotherEditAndApplyInTheSameWindow)
{
   auto *const dialog = started();
   auto *const panel = dialog->get_panel();
   auto const applied = [&](std::int32_t value) {
      return pump_wx_until(
         [&] {
            bool done = false;
            server->update_scenario([&](tdwlsim::Scenario &s) {
               auto const &held = stn1_device(s).get_applied();
               auto const found = held.find(interval_setting);
               done = found != held.end() && found->second == tdwlsim::ByteWriter().u4(value).take();
            });
            return done;
         },
         std::chrono::seconds(30));
   };
   auto const restarted = [&](Qel::Prydon::SettingsManager const *old) {
      return pump_wx_until(
         [&] {
            auto const manager = dialog->get_manager();
            return manager.get_rep() != nullptr && manager.get_rep() != old &&
               manager->get_state() == Qel::Prydon::SettingsManager::state_ready && panel->IsEnabled() &&
               !panel->get_editors().empty();
         },
         std::chrono::seconds(30));
   };

   for(std::int32_t value: {61, 62})
   {
      auto const *const old = dialog->get_manager().get_rep();
      std::string const typed = std::to_string(value);
      edit(dialog, typed.c_str());
      click(panel->get_apply_button());
      ASSERT_TRUE(applied(value)) << dialog->get_help_text();
      ASSERT_TRUE(restarted(old)) << dialog->get_help_text();
      EXPECT_EQ(dialog->get_help_text(), "The setting changes have been saved");
      EXPECT_EQ(dialog->get_manager()->get_setting(interval_setting)->get_comp_int4(0), value) << "read anew";
      EXPECT_FALSE(dialog->get_manager()->has_changes());
      EXPECT_TRUE(panel->get_summary_button()->IsEnabled());
      EXPECT_TRUE(shown(dialog));
      EXPECT_TRUE(in_table());
   }
   EXPECT_EQ(answers.asked, 0);
}

// The server stops with a change pending: Apply fails and keeps the value
// in view and in the summary. F5 asks before it drops the value (No keeps
// all; Yes while the server is away fails and keeps it); once the server
// is back, a new start for the station asks too and connects the window
// again.
TEST_F(DlgSessionPanelTest, ACommitFailedByAStoppedServerKeepsTheValuesAndReconnects)
{
   auto *const dialog = started();
   auto *const panel = dialog->get_panel();
   edit(dialog, "61");
   std::uint16_t const port = server->get_port();
   server.reset();
   ASSERT_TRUE(help_becomes(dialog, "Failed to connect to the server: Communication with the server has been lost"))
      << dialog->get_help_text();
   click(panel->get_apply_button());
   ASSERT_TRUE(help_becomes(dialog, commit_failed("Communications error occurred while committing settings")))
      << dialog->get_help_text();
   testsupport::deliver_posted();

   auto const interval_editor = [&]() -> PanelTunewright2::IntegerEditor * {
      for(auto const &editor: panel->get_editors())
         if(editor->get_setting()->get_desc()->get_identifier() == interval_setting)
            return dynamic_cast<PanelTunewright2::IntegerEditor *>(editor.get_rep());
      return nullptr;
   };
   ASSERT_NE(interval_editor(), nullptr) << "the editors stay";
   EXPECT_EQ(interval_editor()->get_spin()->get_value(), 61);
   EXPECT_EQ(dialog->get_manager()->get_setting(interval_setting)->get_comp_int4(0), 61);
   EXPECT_TRUE(panel->IsEnabled());
   EXPECT_FALSE(interval_editor()->get_spin()->IsEnabled()) << "nothing edits an ended session";
   EXPECT_TRUE(panel->get_summary_button()->IsEnabled()) << "the values can be kept in a file";
   EXPECT_FALSE(panel->get_apply_button()->IsEnabled());
   EXPECT_TRUE(shown(dialog));

   answers.answer = wxID_NO;
   panel->refresh_settings();
   EXPECT_EQ(answers.asked, 1);
   EXPECT_EQ(answers.caption, "Confirm Reconnect");
   EXPECT_EQ(interval_editor()->get_spin()->get_value(), 61) << "No keeps the values";
   EXPECT_TRUE(dialog->get_session_over());

   // Yes while the server is still away: the failure, and F5 still works
   answers.answer = wxID_YES;
   panel->refresh_settings();
   EXPECT_EQ(answers.asked, 2);
   ASSERT_TRUE(pump_wx_until([&] { return dialog->get_session_over(); }, std::chrono::seconds(30)));
   EXPECT_TRUE(dialog->get_help_text().StartsWith("Failed to connect to the server: ")) << dialog->get_help_text();
   EXPECT_TRUE(panel->IsEnabled());
   EXPECT_EQ(dialog->get_manager()->get_setting(interval_setting)->get_comp_int4(0), 61) << "kept until connected";

   server = std::make_unique<tdwlsim::Server>(tdwlsim::read_scenario_file(testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml")));
   server->listen(port);
   server->start();
   EXPECT_EQ(open(L"Stn1"), nullptr) << "no second window";
   EXPECT_EQ(answers.asked, 3);
   ASSERT_TRUE(pump_wx_until(
      [&] {
         auto const manager = dialog->get_manager();
         return manager.get_rep() != nullptr &&
            manager->get_state() == Qel::Prydon::SettingsManager::state_ready && panel->IsEnabled();
      },
      std::chrono::seconds(30)))
      << dialog->get_help_text();
   EXPECT_FALSE(dialog->get_manager()->has_changes());
   ASSERT_NE(interval_editor(), nullptr);
   EXPECT_EQ(interval_editor()->get_spin()->get_value(), 60) << "what the device holds";
   EXPECT_TRUE(interval_editor()->get_spin()->IsEnabled());
   EXPECT_TRUE(panel->get_factory_defaults_button()->IsEnabled());
   EXPECT_FALSE(dialog->get_session_over());
}


// In the window's first size every tab of the demo device fits: no control
// reaches past the right of the window (the pages scroll only downwards),
// the buttons and the chooser lie wholly inside, and no text field is
// narrower than its text.
TEST_F(DlgSessionPanelTest, TheDemoTabsFitTheFirstWindow)
{
   auto *const dialog = started();
   auto *const panel = dialog->get_panel();
   EXPECT_GE(dialog->GetSize().GetWidth(), dialog->GetBestSize().GetWidth());
   EXPECT_GE(dialog->GetSize().GetHeight(), dialog->GetBestSize().GetHeight());
   wxRect const inside = dialog->GetScreenRect();
   for(wxWindow *fixed: std::initializer_list<wxWindow *>{panel->get_chooser(), panel->get_apply_button(),
          panel->get_cancel_button(), panel->get_factory_defaults_button(), panel->get_read_file_button(),
          panel->get_summary_button()})
      EXPECT_TRUE(inside.Contains(fixed->GetScreenRect())) << fixed->GetName();

   wxNotebook *const notebook = panel->get_notebook();
   ASSERT_EQ(notebook->GetPageCount(), 5u);
   for(std::size_t tab = 0; tab < notebook->GetPageCount(); ++tab)
   {
      notebook->SetSelection(tab);
      wxWindow *page = notebook->GetPage(tab);
      ASSERT_TRUE(pump_wx_until([&] { return page->IsShownOnScreen(); }));
      for(int i = 0; i < 20; ++i)
         testsupport::pump_wx();
      EXPECT_EQ(testsupport::page_cuts(*page), std::vector<std::string>()) << notebook->GetPageText(tab);
   }
}

// After Apply failed for a stopped server, closing the window asks as for
// any change: Cancel keeps the window with the values; No closes it without
// them.
TEST_F(DlgSessionPanelTest, ClosingAfterAFailedCommitAsksCancelKeepsNoDrops)
{
   auto *const dialog = failed_commit();
   ASSERT_TRUE(dialog->get_session_over());
   answers.answer = wxID_CANCEL;
   dialog->Close(false);
   expect_close_question(1);
   testsupport::deliver_posted();
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());
   ASSERT_NE(interval_editor(dialog), nullptr);
   EXPECT_EQ(interval_editor(dialog)->get_spin()->get_value(), 61) << "the value not applied stays in view";
   EXPECT_TRUE(dialog->get_manager()->has_changes());
   EXPECT_EQ(exits, 0);

   answers.answer = wxID_NO;
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 2);
   EXPECT_TRUE(pump_wx_until([&] { return !shown(dialog); }));
   EXPECT_FALSE(in_table());
   EXPECT_EQ(exits, 1);
}

// Yes saves the values: the window connects again and commits them, then
// closes. While the server is still away that fails, the window stays with
// the values and says how to go on, and the next close asks again.
TEST_F(DlgSessionPanelTest, ClosingAfterAFailedCommitWithYesCommitsOnceConnectedAgain)
{
   auto *const dialog = failed_commit();
   answers.answer = wxID_YES;
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 1);
   EXPECT_TRUE(dialog->get_closing());
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 1) << "a close while connecting again is refused unasked";
   ASSERT_TRUE(pump_wx_until([&] { return !dialog->get_closing(); }, std::chrono::seconds(30)))
      << dialog->get_help_text();
   EXPECT_TRUE(dialog->get_help_text().StartsWith("Failed to connect to the server: ")) << dialog->get_help_text();
   EXPECT_TRUE(dialog->get_help_text().EndsWith("Summary can save them to a file first.")) << dialog->get_help_text();
   EXPECT_TRUE(shown(dialog));
   EXPECT_TRUE(in_table());
   EXPECT_EQ(interval_editor(dialog)->get_spin()->get_value(), 61);
   EXPECT_TRUE(dialog->get_panel()->get_summary_button()->IsEnabled());

   restart_server();
   dialog->Close(false);
   EXPECT_EQ(answers.asked, 2);
   ASSERT_TRUE(pump_wx_until([&] { return !in_table(); }, std::chrono::seconds(30))) << dialog->get_help_text();
   EXPECT_EQ(exits, 1);
   EXPECT_EQ(applied_interval(), 61) << "the value the first commit lost is written";
}

// After a failed commit the help pane says how to go on.
TEST_F(DlgSessionPanelTest, AFailedCommitSaysHowToGoOn)
{
   auto *const dialog = failed_commit();
   EXPECT_EQ(dialog->get_help_text().ToStdString(),
      commit_failed("Communications error occurred while committing settings").ToStdString());
}

// Apply keeps the keyboard's focus until it is disabled, which GTK answers
// by leaving the window without a focused control; after the failed commit
// F5 on the keyboard still reaches the window and offers to connect again.
TEST_F(DlgSessionPanelTest, F5OnTheKeyboardWorksAfterAFailedApply)
{
   if(!window_manager().is_running())
      GTEST_SKIP() << "no window manager on the display";
   auto *const dialog = started();
   ASSERT_TRUE(activated(dialog));
   edit(dialog, "61");
   auto *const apply = dialog->get_panel()->get_apply_button();
   apply->SetFocus();
   ASSERT_TRUE(pump_wx_until([&] { return wxWindow::FindFocus() == apply; }));
   server.reset();
   ASSERT_TRUE(help_becomes(dialog, "Failed to connect to the server: Communication with the server has been lost"));
   click(apply);
   ASSERT_TRUE(pump_wx_until([&] { return dialog->get_help_text().StartsWith("Commit failed: "); }));
   EXPECT_FALSE(apply->IsEnabled());
   EXPECT_TRUE(pump_wx_until([&] {
      wxWindow *const focus = wxWindow::FindFocus();
      return focus != nullptr && wxGetTopLevelParent(focus) == dialog;
   })) << "a control of the window has the focus";
   answers.answer = wxID_NO;
   wxUIActionSimulator().Char(WXK_F5);
   EXPECT_TRUE(pump_wx_until([&] { return answers.asked == 1; }));
   EXPECT_EQ(answers.caption, "Confirm Reconnect");
   EXPECT_TRUE(dialog->get_help_text().StartsWith("Commit failed: ")) << "the focus kept what the pane says";
}

// F1 on the keyboard, the focus in an editor, shows the program's help page
// in the help pane, or says that the page is missing.
TEST_F(DlgSessionPanelTest, F1ShowsTheProgramsHelp)
{
   if(!window_manager().is_running())
      GTEST_SKIP() << "no window manager on the display";
   std::string const page = services_help_page();
   auto &services = AppServices::get();
   auto *const dialog = started();
   ASSERT_TRUE(activated(dialog));
   auto *const field = interval_editor(dialog)->get_spin()->get_text_part();
   dialog->get_panel()->select_setting(interval_editor(dialog)->get_name());
   ASSERT_TRUE(pump_wx_until([&] { return wxWindow::FindFocus() == field; }));
   struct
   {
      std::string file;
      char const *starts;
   } const cases[] = {{page, "Tunewright\nTunewright edits the settings of a datalogger station"},
      {"/nonexistent/tunewright.html", "The help file /nonexistent/tunewright.html cannot be opened."}};
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.file);
      services.help_file = c.file.c_str();
      wxUIActionSimulator().Char(WXK_F1);
      EXPECT_TRUE(pump_wx_until([&] { return dialog->get_help_text().StartsWith(c.starts); }))
         << dialog->get_help_text();
      // the next focus shows the setting's own help again
      dialog->get_panel()->get_chooser()->SetFocus();
      field->SetFocus();
      ASSERT_TRUE(pump_wx_until([&] { return wxWindow::FindFocus() == field && !dialog->get_help_text().StartsWith(c.starts); }));
   }
}

// A window whose logon was refused lays its first pages out when a later
// start connects it again, while the panel is still disabled, and the
// toolkit then names a page as focused that GTK gave nothing: F1 and F5 on
// the keyboard still reach the window.
TEST_F(DlgSessionPanelTest, TheKeysWorkInAWindowThatConnectedAgain)
{
   if(!window_manager().is_running())
      GTEST_SKIP() << "no window manager on the display";
   services_help_page();
   auto *const dialog = open(L"Stn1", "localhost", "wrong");
   ASSERT_NE(dialog, nullptr);
   dialog->set_modal_runner(answers.runner());
   ASSERT_TRUE(activated(dialog));
   ASSERT_TRUE(help_becomes(dialog, "Failed to connect to the server: Invalid logon information supplied to the server"))
      << dialog->get_help_text();
   EXPECT_EQ(open(L"Stn1", "localhost", "admin"), nullptr);
   ASSERT_TRUE(pump_wx_until(
      [&] {
         auto const manager = dialog->get_manager();
         return manager.get_rep() != nullptr && manager->get_state() == Qel::Prydon::SettingsManager::state_ready &&
            dialog->get_panel()->IsEnabled() && !dialog->get_panel()->get_editors().empty();
      },
      std::chrono::seconds(30)))
      << dialog->get_help_text();
   ASSERT_TRUE(activated(dialog));
   wxUIActionSimulator().Char(WXK_F1);
   EXPECT_TRUE(pump_wx_until([&] { return dialog->get_help_text().StartsWith("Tunewright\n"); }))
      << dialog->get_help_text();
   auto const *const before = dialog->get_manager().get_rep();
   std::size_t const asked = server->received_of_type(type::carry_control).size();
   wxUIActionSimulator().Char(WXK_F5);
   EXPECT_TRUE(pump_wx_until([&] { return server->received_of_type(type::carry_control).size() > asked; }))
      << "F5 reads the settings again";
   EXPECT_EQ(dialog->get_manager().get_rep(), before) << "in the session that goes on";
}
