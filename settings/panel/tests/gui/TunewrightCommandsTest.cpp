#include "settings/panel/tests/gui/PanelFixture.h"
#include "settings/panel/tests/gui/RecordingHtmlPrinter.h"

#include "settings/panel/DlgConfigBrowser.h"
#include "settings/panel/MyTextCtrl.h"
#include "settings/panel/paneltunewright2/StringEditor.h"
#include "settings/panel/paneltunewright2/SummaryRequestEvent.h"
#include "settings/panel/paneltunewright2/event_sash_pos_changed.h"

#include "settings/components/Message.h"

#include "testsupport/FakeOneShot.h"
#include "testsupport/HandClock.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

using namespace panel_fixture;
using Qel::Prydon::Message;

namespace
{
   // The panel with a scheduler on a timer and a clock the test moves.
   class TimedPanel: public Tunewright
   {
   public:
      using Tunewright::Tunewright;

      std::function<SharedPtr<Scheduler>()> maker;

   protected:
      SharedPtr<Scheduler> make_scheduler() override
      { return maker(); }
   };

   // Battery is refreshed automatically; the device description says how
   // often.
   std::string timed_library(std::uint32_t interval, bool with_tabs = true)
   {
      std::string xml = library_xml(with_tabs, 30, 1,
         "<setting name=\"Battery\" id=\"7\" sort-order=\"50\" auto-refresh=\"true\" read-only=\"true\">"
         "<int4 name=\"volts\"/></setting>"
         "<setting name=\"Log\" id=\"8\" sort-order=\"60\" include-after-commit=\"false\"><int4 name=\"l\"/>"
         "</setting>");
      std::string const model = "model-no=\"CR6\"";
      xml.replace(xml.find(model), model.size(), model + " refresh-interval=\"" + std::to_string(interval) + "\"");
      return xml;
   }

   // The answers of the message boxes and dialogs, in turn; what each was
   // is kept.
   struct Answers
   {
      std::vector<int> codes;
      std::vector<wxString> messages;
      std::vector<wxString> captions;
      std::vector<bool> auto_refresh_during;
      Tunewright *panel = nullptr;

      ModalRunner runner()
      {
         return [this](wxDialog &dialog) {
            if(auto *box = dynamic_cast<wxMessageDialog *>(&dialog))
               messages.push_back(box->GetMessage());
            else
               messages.push_back(wxString());
            captions.push_back(dialog.GetTitle());
            auto_refresh_during.push_back(panel->get_auto_refresh());
            if(codes.empty())
               return int(wxID_CANCEL);
            int const code = codes.front();
            codes.erase(codes.begin());
            return code;
         };
      }
   };

   class PanelCommands: public PanelTest
   {
   protected:
      // A summary file in the folder whose setting id holds saved, the
      // manager's value put back to now unchanged; the browser then picks
      // that file.
      void save_summary_with(testsupport::ScratchDir const &folder, std::uint16_t id, std::int32_t saved,
         std::int32_t now_value)
      {
         manager->get_setting(id)->get_comp(0)->set_int4(saved);
         Qel::Prydon::ConfigSummary(*manager, false).save((folder.path() / "saved.xml").string().c_str());
         manager->get_setting(id)->get_comp(0)->set_int4(now_value);
         manager->get_setting(id)->clear_changed();
         std::string const path = folder.path().string();
         panel->set_modal_runner([path](wxDialog &dialog) {
            auto &browser = dynamic_cast<DlgConfigBrowser &>(dialog);
            browser.load_directory(path.c_str(), true);
            browser.show_summary(0, true);
            return int(wxID_OK);
         });
      }

      PanelCommands():
         scope(clock),
         now(Qel::LgrDate(2026, 12, 15, 12, 0, 3))
      { }

      void SetUp() override
      {
         PanelTest::SetUp();
         session->device.settings[7].value = int4_value(12);
         session->device.settings[8].value = int4_value(1);
      }

      // Like open, with the timed panel, started and shown.
      void open_timed(std::string const &xml, bool answer = true)
      {
         SharedPtr<Qel::Prydon::LibraryManager> library(
            new Qel::Prydon::LibraryManager(xml.data(), xml.size(), "/lib"));
         manager.bind(new SettingsManager(library));
         auto *timed = new TimedPanel(frame.get(), SharedPtr<SettingsManager>(), &host, true, "/work", &printer);
         timed->maker = [this] {
            ++schedulers_made;
            return SharedPtr<Scheduler>(new Scheduler(timer_owner, [this] { return now; }));
         };
         panel = timed;
         answers.panel = panel;
         panel->set_modal_runner(answers.runner());
         panel->set_manager(manager);
         manager->start(session, 0);
         if(answer)
            session->answer_all();
         testsupport::deliver_posted();
         frame->Show();
         ASSERT_TRUE(testsupport::pump_wx_until([&] { return panel->IsShownOnScreen(); }));
      }

      void type_into(std::uint16_t id, char const *text)
      {
         auto *integer = dynamic_cast<IntegerEditor *>(editor_of(id, 0));
         ASSERT_NE(integer, nullptr);
         integer->get_spin()->get_text_part()->SetValue(text);
      }

      std::size_t polls() const
      { return session->count(Message::type_get_settings) - reads_at_start; }

      void tick()
      { panel->on_schedule_due(panel->get_schedule_id()); }

      std::vector<event_session_ended *> ended()
      {
         testsupport::deliver_posted();
         return host.of<event_session_ended>();
      }

      testsupport::HandClock clock;
      platform::ScopedClock scope;
      Qel::LgrDate now;
      testsupport::FakeOneShot *timer = new testsupport::FakeOneShot;
      SharedPtr<OneShot> timer_owner{timer};
      int schedulers_made = 0;
      std::size_t reads_at_start = 0;
      panel_tests::RecordingHtmlPrinter printer;
      Answers answers;
   };
}

TEST_F(PanelCommands, CancelWithoutChangesCancelsUnasked)
{
   open_timed(timed_library(0));
   std::size_t const controls = session->count(Message::type_control);
   EXPECT_FALSE(panel->cancel_session());
   EXPECT_TRUE(answers.captions.empty()) << "nothing asked";
   EXPECT_FALSE(panel->IsEnabled());
   EXPECT_EQ(pane_text(), "Cancelling the session, please wait...");
   EXPECT_EQ(session->count(Message::type_control), controls + 1);
   session->answer_all();
   auto const events = ended();
   ASSERT_EQ(events.size(), 1u);
   EXPECT_TRUE(events[0]->ended_by_cancel);
}

// The question's three answers: Cancel keeps everything, No cancels, Yes
// commits and then ends as a cancel does.
TEST_F(PanelCommands, CancelAsksWhenThereAreChanges)
{
   struct Case
   {
      int answer;
      bool goes_on;
      std::size_t commits;
      std::size_t cancels;
   };
   Case const cases[] = {
      {wxID_CANCEL, true, 0, 0},
      {wxID_NO, false, 0, 1},
      {wxID_YES, false, 1, 0},
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.answer);
      host.events.clear();
      session->types.clear();
      session->device.settings[2].value = int4_value(7);
      open_timed(timed_library(0));
      type_into(2, "5");
      ASSERT_TRUE(manager->has_changes());
      panel->set_auto_refresh(true);
      answers.codes = {c.answer};
      EXPECT_EQ(panel->cancel_session(), c.goes_on);
      ASSERT_EQ(answers.messages.size(), 1u);
      EXPECT_EQ(answers.messages[0],
         "The settings for this device have been modified\r\nDo you want to apply those changes?");
      EXPECT_EQ(answers.captions[0], "Confirm Device Settings Cancel");
      EXPECT_FALSE(answers.auto_refresh_during[0]);
      EXPECT_TRUE(panel->get_auto_refresh()) << "restored after the box";
      EXPECT_EQ(panel->IsEnabled(), c.goes_on);
      EXPECT_EQ(session->count(Message::type_set_settings), c.commits);
      EXPECT_EQ(session->count(Message::type_control), c.cancels);
      session->answer_all();
      auto const events = ended();
      if(c.goes_on)
         EXPECT_TRUE(events.empty());
      else
      {
         ASSERT_EQ(events.size(), 1u);
         EXPECT_TRUE(events[0]->ended_by_cancel);
         EXPECT_EQ(events[0]->summary.get_rep(), nullptr);
         EXPECT_FALSE(events[0]->security_code_invalid);
         EXPECT_EQ(session->device.settings[2].value, int4_value(c.answer == wxID_YES ? 5 : 7));
      }
      EXPECT_EQ(panel->get_close_after_commit(), c.answer == wxID_YES);
      answers.messages.clear();
      answers.captions.clear();
      answers.auto_refresh_during.clear();
      panel->Destroy();
   }
}

TEST_F(PanelCommands, CancelWithoutManagerEndsWithCancelled)
{
   panel = new Tunewright(frame.get(), SharedPtr<SettingsManager>(), &host, true, "/work", nullptr);
   EXPECT_TRUE(panel->cancel_session());
   auto const events = ended();
   ASSERT_EQ(events.size(), 1u);
   EXPECT_STREQ(events[0]->message.c_str(), "Cancelled");
   EXPECT_EQ(events[0]->summary.get_rep(), nullptr);
   EXPECT_FALSE(events[0]->security_code_invalid);
   EXPECT_FALSE(events[0]->ended_by_cancel);
}

TEST_F(PanelCommands, ApplyEndsWithTheSummaryOfTheSettingsKeptAfterCommit)
{
   open_timed(timed_library(0));
   type_into(2, "5");
   host.events.clear();
   panel->commit_changes();
   EXPECT_FALSE(panel->IsEnabled());
   EXPECT_EQ(pane_text(), "Saving settings, please wait...");
   session->answer_all();
   auto const events = ended();
   ASSERT_EQ(events.size(), 1u);
   EXPECT_STREQ(events[0]->message.c_str(), "The setting changes have been saved");
   EXPECT_FALSE(events[0]->ended_by_cancel);
   ASSERT_NE(events[0]->summary.get_rep(), nullptr);
   std::vector<std::uint16_t> ids;
   for(auto const &setting: events[0]->summary->get_settings())
      ids.push_back(setting->get_desc()->get_identifier());
   EXPECT_NE(std::find(ids.begin(), ids.end(), 2), ids.end());
   EXPECT_EQ(std::find(ids.begin(), ids.end(), 8), ids.end()) << "Log is not kept after a commit";
   EXPECT_EQ(session->device.settings[2].value, int4_value(5));
}

TEST_F(PanelCommands, NoSchedulerWithoutIntervalOrAutoRefreshedSettings)
{
   open_timed(timed_library(0));
   EXPECT_EQ(panel->get_scheduler().get_rep(), nullptr);
   EXPECT_EQ(panel->get_schedule_id(), 0u);
   panel->Destroy();
   open(library_xml(true));
   EXPECT_EQ(panel->get_scheduler().get_rep(), nullptr) << "nothing refreshed automatically";
   EXPECT_EQ(schedulers_made, 0);
}

// One schedule on the grid of the interval counted from 1990; each due time
// polls the refreshed settings, and the editors show the new values.
TEST_F(PanelCommands, PeriodicRefreshPollsAndShowsTheValues)
{
   open_timed(timed_library(5000));
   ASSERT_NE(panel->get_scheduler().get_rep(), nullptr);
   ASSERT_NE(panel->get_schedule_id(), 0u);
   EXPECT_EQ(panel->get_scheduler()->get_next_due(panel->get_schedule_id()), Qel::LgrDate(2026, 12, 15, 12, 0, 0));
   panel->rebuild();
   EXPECT_EQ(schedulers_made, 1) << "one schedule for the panel's life";

   reads_at_start = session->count(Message::type_get_settings);
   session->device.settings[7].value = int4_value(13);
   now = Qel::LgrDate(2026, 12, 15, 12, 0, 5);
   clock.advance(10000);
   timer->fire_due();
   EXPECT_EQ(polls(), 1u);
   EXPECT_TRUE(panel->get_poll_pending());
   tick();
   EXPECT_EQ(polls(), 1u) << "not while one runs";
   session->answer_all();
   EXPECT_FALSE(panel->get_poll_pending());
   auto *battery = editor_of(7, 0);
   ASSERT_NE(battery, nullptr);
   EXPECT_EQ(manager->get_setting(7)->get_comp_int4(0), 13);
   auto *shown = dynamic_cast<StringEditor *>(battery);
   ASSERT_NE(shown, nullptr) << "read-only: shown as text";
   EXPECT_EQ(shown->get_text()->GetValue(), "13");
   EXPECT_TRUE(ended().empty());
   panel->on_schedule_due(panel->get_schedule_id() + 1);
   EXPECT_EQ(polls(), 1u) << "another schedule's id";
}

TEST_F(PanelCommands, NoPollWithChangesHiddenOrAfterAnEdit)
{
   open_timed(timed_library(5000));
   reads_at_start = session->count(Message::type_get_settings);

   frame->Hide();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return !panel->IsShownOnScreen(); }));
   tick();
   EXPECT_EQ(polls(), 0u) << "hidden";
   frame->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return panel->IsShownOnScreen(); }));

   type_into(2, "5");
   EXPECT_FALSE(panel->get_auto_refresh());
   panel->set_auto_refresh(true);
   tick();
   EXPECT_EQ(polls(), 0u) << "changes pending";

   // the edit is read over again: no changes left, auto refresh stays off
   panel->set_auto_refresh(false);
   panel->refresh_settings();
   session->answer_all();
   testsupport::deliver_posted();
   ASSERT_FALSE(manager->has_changes());
   reads_at_start = session->count(Message::type_get_settings);
   tick();
   EXPECT_EQ(polls(), 0u) << "after the user's edit";
   panel->set_auto_refresh(true);
   tick();
   EXPECT_EQ(polls(), 1u);
}

TEST_F(PanelCommands, AFailedPollEndsTheSessionForTheHost)
{
   open_timed(timed_library(5000));
   session->device.fault = tdwlsim::DeviceConfig::Fault::no_answer;
   tick();
   session->answer_all();
   auto const events = ended();
   ASSERT_EQ(events.size(), 1u);
   EXPECT_STREQ(events[0]->message.c_str(), "setting poll link failed");
   EXPECT_EQ(events[0]->summary.get_rep(), nullptr);
   EXPECT_FALSE(events[0]->ended_by_cancel);
   EXPECT_FALSE(events[0]->security_code_invalid);
   EXPECT_FALSE(panel->get_auto_refresh());
}

TEST_F(PanelCommands, ChooserPickOnAnotherTabSelectsItAndFocusesTheEditor)
{
   open_timed(timed_library(0));
   ASSERT_EQ(page_captions().front(), "More");
   panel->get_notebook()->SetSelection(0);
   int page_changes = 0;
   panel->get_notebook()->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent &e) {
      ++page_changes;
      e.Skip();
   });
   wxCommandEvent pick(wxEVT_CHOICE, Tunewright::id_chooser);
   pick.SetEventObject(panel->get_chooser());
   pick.SetString("a");
   panel->get_chooser()->GetEventHandler()->ProcessEvent(pick);
   EXPECT_EQ(panel->get_notebook()->GetPageText(panel->get_notebook()->GetSelection()), "Main");
   EXPECT_EQ(page_changes, 0) << "selected without a page-change event";
   auto *alpha = dynamic_cast<IntegerEditor *>(editor_of(2, 0));
   bool focused = false;
   testsupport::pump_wx_until([&] { return wxWindow::FindFocus() != nullptr; });
   for(wxWindow *focus = wxWindow::FindFocus(); focus != nullptr && !focused; focus = focus->GetParent())
      focused = focus == alpha->get_spin();
   EXPECT_TRUE(focused);

   pick.SetString("A");
   panel->get_notebook()->SetSelection(0);
   panel->get_chooser()->GetEventHandler()->ProcessEvent(pick);
   EXPECT_EQ(panel->get_notebook()->GetSelection(), 0) << "names are matched exactly";
}

// Ctrl+Tab and Ctrl+Shift+Tab wrap; the wrap is marked and passed on to the
// host.
TEST_F(PanelCommands, PagingWrapsAndPassesTheWrapOn)
{
   open_timed(timed_library(0));
   ASSERT_EQ(panel->get_notebook()->GetPageCount(), 2u);
   std::vector<long> passed;
   frame->Bind(wxEVT_MENU, [&](wxCommandEvent &e) { passed.push_back(e.GetExtraLong()); });
   auto send = [&](int id, long mark = 0) {
      wxCommandEvent key(wxEVT_MENU, id);
      key.SetExtraLong(mark);
      key.SetEventObject(panel);
      panel->GetEventHandler()->ProcessEvent(key);
      return panel->get_notebook()->GetSelection();
   };
   struct Case
   {
      int id;
      int from;
      int to;
      bool passed_on;
   };
   Case const cases[] = {
      {Tunewright::id_next_page, 0, 1, false},
      {Tunewright::id_next_page, 1, 0, true},
      {Tunewright::id_previous_page, 1, 0, false},
      {Tunewright::id_previous_page, 0, 1, true},
   };
   for(auto const &c: cases)
   {
      SCOPED_TRACE(c.id * 10 + c.from);
      passed.clear();
      panel->get_notebook()->ChangeSelection(c.from);
      EXPECT_EQ(send(c.id), c.to);
      EXPECT_EQ(passed, c.passed_on ? std::vector<long>{1} : std::vector<long>{});
   }
   passed.clear();
   panel->get_notebook()->ChangeSelection(1);
   EXPECT_EQ(send(Tunewright::id_next_page, 1), 1) << "a marked command is only passed on";
   EXPECT_EQ(passed, std::vector<long>{1});
}

TEST_F(PanelCommands, RefreshWhileLoadingShowsTheRefusal)
{
   open_timed(timed_library(0), false);
   wxCommandEvent f5(wxEVT_MENU, Tunewright::id_refresh);
   panel->GetEventHandler()->ProcessEvent(f5);
   EXPECT_EQ(pane_text(), "Refresh started in an invalid state");
   EXPECT_FALSE(panel->IsEnabled());

   session->answer_all();
   testsupport::deliver_posted();
   ASSERT_TRUE(panel->IsEnabled());
   std::size_t const reads = session->count(Message::type_get_settings);
   wxCommandEvent request(myEVT_REFRESH_REQUEST);
   panel->GetEventHandler()->ProcessEvent(request);
   EXPECT_EQ(pane_text(), "Reloading settings from the device. Please wait...");
   EXPECT_GT(session->count(Message::type_get_settings), reads);
   session->answer_all();
   testsupport::deliver_posted();
   EXPECT_TRUE(panel->IsEnabled());
}

TEST_F(PanelCommands, PrintAndPreviewRequestsReachThePrinter)
{
   open_timed(timed_library(0));
   SummaryRequestEvent print(myEVT_PRINT_SUMMARY_REQUEST, &printer);
   panel->GetEventHandler()->ProcessEvent(print);
   SummaryRequestEvent preview(myEVT_PREVIEW_SUMMARY_REQUEST, &printer);
   panel->GetEventHandler()->ProcessEvent(preview);
   SummaryRequestEvent nowhere(myEVT_PRINT_SUMMARY_REQUEST, nullptr);
   panel->GetEventHandler()->ProcessEvent(nowhere);
   ASSERT_EQ(printer.requests.size(), 2u);
   EXPECT_FALSE(printer.requests[0].preview);
   EXPECT_TRUE(printer.requests[1].preview);
   for(auto const &request: printer.requests)
   {
      EXPECT_NE(request.html.Find("<title>Settings Summary</title>"), wxNOT_FOUND) << request.html;
      EXPECT_NE(request.html.Find("Configuration of CR6"), wxNOT_FOUND) << request.html;
      EXPECT_EQ(request.base_path, "");
   }
}

TEST_F(PanelCommands, ButtonFocusShowsItsHelp)
{
   open_timed(timed_library(0));
   panel->show_help("<p>kept</p>", false);
   struct Case
   {
      int id;
      char const *start;
   };
   Case const cases[] = {
      {Tunewright::id_apply, "Press the Apply button to save"},
      {Tunewright::id_factory_defaults, "Press the Factory Defaults button"},
      {Tunewright::id_cancel, "Press the Cancel button"},
      {Tunewright::id_read_file, "Press the Read File button"},
      {Tunewright::id_summary, "Press the Summary button"},
   };
   for(auto const &c: cases)
   {
      wxCommandEvent focus(wxEVT_COMMAND_SET_FOCUS, c.id);
      panel->GetEventHandler()->ProcessEvent(focus);
      EXPECT_EQ(pane_text().rfind(c.start, 0), 0u) << pane_text();
   }
   EXPECT_STREQ(panel->get_help_text().c_str(), "<p>kept</p>");
}

TEST_F(PanelCommands, SashMovePostsTheNewPosition)
{
   open_timed(timed_library(0));
   wxSplitterEvent moved(wxEVT_SPLITTER_SASH_POS_CHANGED, panel->get_splitter());
   moved.SetSashPosition(211);
   panel->get_splitter()->GetEventHandler()->ProcessEvent(moved);
   testsupport::deliver_posted();
   auto const events = host.of<event_sash_pos_changed>();
   ASSERT_EQ(events.size(), 1u);
   EXPECT_EQ(events[0]->panel, panel);
   EXPECT_EQ(events[0]->sash_pos, 211);
}

TEST_F(PanelCommands, FactoryDefaultsRevertAndReload)
{
   open_timed(timed_library(0));
   panel->load_factory_defaults();
   EXPECT_FALSE(panel->IsEnabled());
   EXPECT_EQ(pane_text(), "Reverting to device defaults, please wait...");
   session->answer_all();
   testsupport::deliver_posted();
   EXPECT_TRUE(panel->IsEnabled());
   EXPECT_EQ(pane_text(), "Default setting values loaded.");
   EXPECT_TRUE(panel->get_apply_button()->IsEnabled());
}

// A file that does not fit the device: the box names the failure, the
// editors and buttons show what Apply would write.
TEST_F(PanelCommands, SummaryFileThatFailsGoesToABox)
{
   open_timed(timed_library(0));
   type_into(2, "5");
   answers.codes = {wxID_OK, wxID_OK};
   // the browser is played without choosing; its file name stays empty,
   // which no summary reads from
   panel->read_summary_file();
   ASSERT_EQ(answers.captions.size(), 2u);
   EXPECT_EQ(answers.captions[0], "Choose a summary file");
   EXPECT_FALSE(answers.auto_refresh_during[0]);
   EXPECT_EQ(answers.captions[1], "Settings Application Error");
   EXPECT_NE(answers.messages[1], "");
   EXPECT_TRUE(panel->get_apply_button()->IsEnabled()) << "the edit is still to be applied";
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 5);
}

TEST_F(PanelCommands, SummaryDialogShowsTheCurrentValues)
{
   open_timed(timed_library(0));
   type_into(2, "5");
   panel->set_auto_refresh(true);
   answers.codes = {wxID_OK};
   panel->show_summary();
   ASSERT_EQ(answers.captions.size(), 1u);
   EXPECT_EQ(answers.captions[0], "Current Device Settings Summary");
   EXPECT_FALSE(answers.auto_refresh_during[0]);
   EXPECT_TRUE(panel->get_auto_refresh());
   ASSERT_NE(panel->get_summary().get_rep(), nullptr);
   bool found = false;
   for(auto const &setting: panel->get_summary()->get_settings())
      if(setting->get_desc()->get_identifier() == 2)
         found = setting->get_comp_int4(0) == 5;
   EXPECT_TRUE(found);
}

// A summary file picked in the browser is applied: the editors show its
// values, Apply and Cancel are offered and the host is told.
TEST_F(PanelCommands, SummaryFileIsAppliedAndShown)
{
   open_timed(timed_library(0));
   testsupport::ScratchDir scratch;
   save_summary_with(scratch, 2, 9, 7);
   ASSERT_FALSE(manager->has_changes());
   host.events.clear();
   panel->read_summary_file();
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 9);
   auto *alpha = dynamic_cast<IntegerEditor *>(editor_of(2, 0));
   EXPECT_EQ(alpha->get_spin()->get_text_part()->GetValue(), "9");
   EXPECT_TRUE(panel->get_apply_button()->IsEnabled());
   EXPECT_TRUE(panel->get_cancel_button()->IsEnabled());
   testsupport::deliver_posted();
   EXPECT_FALSE(host.of<event_setting_changed>().empty());
}

// A value that a summary file or the factory defaults change from the
// device's shows "*" as a typed change does; one they leave as the device
// holds it shows none.
TEST_F(PanelCommands, ValuesChangedByAFileOrTheFactoryDefaultsAreMarked)
{
   session->device.settings[2].default_value = int4_value(1);
   session->device.settings[5].default_value = int4_value(9);
   open_timed(timed_library(0));
   testsupport::ScratchDir scratch;
   save_summary_with(scratch, 5, 4, 9);
   auto const marks = [&] {
      std::vector<std::string> rtn;
      for(auto [id, pos]: {std::pair{2, 0}, {5, 0}, {1, 0}})
         rtn.push_back(editor_of(static_cast<std::uint16_t>(id), pos)->get_marker()->GetLabel().utf8_string());
      return rtn;
   };

   panel->read_summary_file();
   EXPECT_EQ(manager->get_setting(5)->get_comp_int4(0), 4);
   EXPECT_EQ(marks(), (std::vector<std::string>{"", "*", ""})) << "Other read from the file";

   panel->load_factory_defaults();
   session->answer_all();
   testsupport::deliver_posted();
   EXPECT_EQ(manager->get_setting(2)->get_comp_int4(0), 1);
   EXPECT_EQ(marks(), (std::vector<std::string>{"*", "", ""})) << "Alpha's default differs, Other's does not";
   EXPECT_TRUE(panel->get_apply_button()->IsEnabled());
}
