// The login dialog against the simulated server, its modal loop pumping the
// client library's messages as the program's does.
#include "zarvelgraph/app/ConnectionStatus.h"
#include "zarvelgraph/app/tests/gui/DialogFixture.h"
#include "zarvelgraph/app/DlgLogin.h"
#include "zarvelgraph/app/MyComboBox.h"

#include "platform/wx/WxMessagePump.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/DispatchFixture.h"
#include "testsupport/LogonTimerScope.h"
#include "testsupport/SaveFaults.h"
#include "testsupport/wx/ControlEvents.h"
#include "testsupport/wx/WxTestApp.h"
#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/Wire.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
   using ZarvelGraph::ConnectionStatus;
   using ZarvelGraph::DlgLogin;

   // Stands in for the program's connection status. It holds the latest state for get_state and
   // logs each set_status call in order, so a test can check both what the dialog reported on the
   // way and where it ended.
   class RecordingStatus: public ConnectionStatus
   {
   public:
      std::int32_t get_state() const override
      { return state; }
      void set_status(std::int32_t state_, Qel::StrAsc const &text) override
      {
         state = state_;
         // The text is copied into a std::string, so the log stays valid after the caller's StrAsc
         // is gone.
         shown.emplace_back(state_, text.c_str());
      }

      // Starting as connected gives Cancel an earlier state to return to: the socket failure test
      // sees disconnected first and then this value again.
      std::int32_t state = state_connected;
      std::vector<std::pair<std::int32_t, std::string>> shown;
   };

   // Opens up the dialog's controls to the tests and replaces the parts that would need a user. A
   // test sets on_open and after_failure, calls run, and then reads boxes and the controls.
   class TestDialog: public DlgLogin
   {
   public:
      using DlgLogin::DlgLogin;
      using DlgLogin::automatic_check;
      using DlgLogin::ok_button;
      using DlgLogin::password_text;
      using DlgLogin::remember_check;
      using DlgLogin::server_combo;
      using DlgLogin::user_name_text;

      // Runs once the dialog is open, and after each failure.
      std::function<void()> on_open;
      // Receives the failure code. A test that expects a failure ends the dialog from here, as the
      // dialog itself stays open after one.
      std::function<void(std::uint32_t)> after_failure;
      std::vector<wxString> boxes;

      // The base handler goes first, so the message, the status and the enabled controls are
      // already in place when the hook looks at them. The hook is queued with CallAfter and so
      // runs from the event loop after this handler has returned, where it may press Cancel or
      // call EndModal.
      void on_failure(Ivra::Tdwl::ServerTimeEstimator *estimator, std::uint32_t failure) override
      {
         DlgLogin::on_failure(estimator, failure);
         if(after_failure)
            CallAfter([this, failure] { after_failure(failure); });
      }

      // Sends the button event straight to the dialog and returns once its handler has run. No
      // mouse or focus is involved, and a disabled button is not held back, so tests check
      // IsEnabled themselves.
      void press(int id)
      {
         wxCommandEvent click(wxEVT_BUTTON, id);
         click.SetEventObject(FindWindow(id));
         GetEventHandler()->ProcessEvent(click);
      }

      // Shows the dialog modally and returns its result code. on_open has to be queued before
      // ShowModal, which does not return until the dialog ends; the modal loop then picks the call
      // up.
      int run()
      {
         // Only a hung dialog meets this; a working one ends long before.
         wxTimer guard;
         // After 15 seconds the run ends with wxID_ABORT, so a test that expects OK or Cancel
         // fails instead of hanging. The wrong password test ends with wxID_ABORT itself and tells
         // the two apart by open_after_failure, which only its hook sets.
         guard.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { EndModal(wxID_ABORT); });
         guard.StartOnce(15000);
         if(on_open)
            CallAfter(on_open);
         return ShowModal();
      }

   protected:
      // Collects the message where a real box would wait for a user to close it.
      void show_failure(wxString const &message) override
      { boxes.push_back(message); }
   };

   tdwlsim::StoredSetting uint4_setting(std::uint32_t value)
   {
      tdwlsim::StoredSetting rtn;
      rtn.value = tdwlsim::ByteWriter().u4(value).take();
      return rtn;
   }

   // Gives each test a running simulated server, its address and an empty login store. The store
   // is shared with the dialog, so a test reads from logins what the dialog put there.
   class DlgLoginTest: public testsupport::DispatchFixture
   {
   protected:
      // The address can be formed only after start, when the port is known. The login manager is
      // new and nothing is loaded into it, so its default login is the fallback localhost until a
      // test adds entries.
      void SetUp() override
      {
         DispatchFixture::SetUp();
         pump = std::make_unique<platform::WxMessagePump>();
         tdwlsim::Scenario scenario;
         // The dialog's logon check ends only once the server has named setting 9 and told its
         // time, so without this entry a correct logon would leave the dialog waiting.
         scenario.server_settings[9] = uint4_setting(0);
         server = std::make_unique<tdwlsim::Server>(scenario);
         server->start();
         address = "127.0.0.1:" + std::to_string(server->get_port());
         logins.bind(new Qel::LoginManager("ZarvelGraph", "2.06"));
      }

      // Takes things down in the reverse order of SetUp. A test may have reset the server already;
      // resetting an empty pointer does nothing.
      void TearDown() override
      {
         server.reset();
         pump.reset();
         DispatchFixture::TearDown();
      }

      // The dialog reads the store while it is constructed, so entries must be added before this
      // call. It also keeps a pointer to status, so it must be gone before the fixture is; a local
      // in the test body sees to that.
      std::unique_ptr<TestDialog, testsupport::WindowCloser> make_dialog()
      {
         return std::unique_ptr<TestDialog, testsupport::WindowCloser>(
            new TestDialog(&status, logins, "Zarvel Graph 2.06"));
      }

      // SetValue, unlike ChangeValue, sends the text event, so the dialog reacts as it does to
      // typing.
      static void type_in(wxTextCtrl *text, char const *value)
      { text->SetValue(value); }

      // Declared first, so it is in place before the other members are built and outlasts them.
      testsupport::ScopedConfigHome home;
      std::unique_ptr<platform::WxMessagePump> pump;
      std::unique_ptr<tdwlsim::Server> server;
      std::string address;
      Qel::SharedPtr<Qel::LoginManager> logins;
      RecordingStatus status;
   };

   TEST_F(DlgLoginTest, CorrectLogonClosesWithOkAndLeadsTheStore)
   {
      auto dialog = make_dialog();
      EXPECT_EQ("Zarvel Graph 2.06 - Log into Server", dialog->GetTitle());
      dialog->on_open = [&] {
         // The server comes first because a change of address looks up the stored account and
         // overwrites the user name and password. Remember comes last because editing the account
         // can clear it.
         dialog->server_combo->SetValue(address);
         type_in(dialog->user_name_text, "admin");
         type_in(dialog->password_text, "secret");
         dialog->remember_check->SetValue(true);
         if(testsupport::pump_wx_until([&] { return dialog->IsShownOnScreen(); }))
         {
            // A window that counts as shown may not be painted yet; these rounds let the paint
            // events through before the picture is taken. If the dialog never appears, only the
            // picture is skipped and the logon still runs.
            for(int i = 0; i < 20; ++i)
               testsupport::pump_wx();
            dialog_tests::keep_picture(*dialog, "login_dialog");
         }
         dialog->press(wxID_OK);
      };
      ASSERT_EQ(wxID_OK, dialog->run());
      EXPECT_TRUE(dialog->boxes.empty());
      ASSERT_TRUE(dialog->estimator.get_rep() != nullptr);
      EXPECT_EQ(Ivra::Tdwl::ServerTimeEstimator::estimator_state_known, dialog->estimator->get_estimator_state());
      EXPECT_EQ(address, logins->get_default_login().server.c_str());
      EXPECT_TRUE(logins->get_default_login().save);
      EXPECT_TRUE(logins->get_default_login().password == Qel::StrUni(L"secret"));
      ASSERT_GE(status.shown.size(), 2u);
      EXPECT_EQ(std::make_pair(0, std::string("127.0.0.1")), status.shown.front());
      EXPECT_EQ(std::make_pair(1, address), status.shown.back());
      // The store on disk has it first too.
      Qel::LoginManager reread("ZarvelGraph", "2.06");
      // A second manager under the same names shares no memory with logins, so what it finds can
      // only come from the file.
      reread.load();
      EXPECT_EQ(address, reread.get_default_login().server.c_str());
   }

   // A store that cannot be written (the disk full at its first byte) does
   // not hold the logon up: the dialogue ends with it as typed and says once
   // why it is not remembered. With Remember off nothing is written at all.
   TEST_F(DlgLoginTest, AStoreThatCannotBeWrittenNeverBlocksTheLogon)
   {
      for(bool const remember: {true, false})
      {
         SCOPED_TRACE(remember ? "Remember on" : "Remember off");
         // A new manager for each round keeps the login made in the first round from leading the
         // store in the second.
         logins.bind(new Qel::LoginManager("ZarvelGraph", "2.06"));
         logins->add_login("elsewhere", Qel::StrUni(L"other"), Qel::StrUni(L"pw"), true, false);
         std::string const file = logins->get_file_name().c_str();
         // The file's bytes before the logon, compared afterwards in both rounds: neither a failed
         // save nor a logon without Remember may change them.
         std::string const before = testsupport::read_file(file);
         auto dialog = make_dialog();
         dialog->on_open = [&] {
            dialog->server_combo->SetValue(address);
            type_in(dialog->user_name_text, "admin");
            type_in(dialog->password_text, "secret");
            dialog->remember_check->SetValue(remember);
            dialog->automatic_check->SetValue(false);
            dialog->press(wxID_OK);
         };
         int result = 0;
         {
            // The fault lasts for this block only. The file is read again, and the next round's
            // entry added, after it has been lifted.
            testsupport::SaveFaultScope const full({"ENOSPC at the first byte", 0, false, false, false});
            result = dialog->run();
         }
         EXPECT_EQ(wxID_OK, result);
         EXPECT_EQ(address, logins->get_default_login().server.c_str()) << "the logon goes on as typed";
         EXPECT_TRUE(logins->get_default_password() == Qel::StrUni(L"secret"));
         EXPECT_EQ(testsupport::read_file(file), before);
         // The failure text after << is evaluated only when the check fails, so front() in the
         // else branch is not called on an empty list.
         if(remember)
         {
            ASSERT_EQ(dialog->boxes.size(), 1u);
            // find returns an unsigned npos when the text is absent, and wxNOT_FOUND converts to
            // the same value in this comparison.
            EXPECT_NE(dialog->boxes.front().find(file), wxNOT_FOUND) << dialog->boxes.front();
            EXPECT_NE(dialog->boxes.front().find("No space left on device"), wxNOT_FOUND) << dialog->boxes.front();
         }
         else
            EXPECT_TRUE(dialog->boxes.empty()) << dialog->boxes.front();
      }
   }

   // The store's entry for the server has lost its account (as an empty
   // launcher logon left it) and logs on by itself: the dialogue opens with
   // both boxes ticked. Whatever the user does on the way, a logon with both
   // ticked at OK stores the account and the automatic logon, in the file.
   TEST_F(DlgLoginTest, ALogonWithBothBoxesTickedStoresTheAccountAndTheAutomaticLogon)
   {
      // Each case is a different way to the same end state. The flags choose whether the server is
      // first picked from the list and whether Remember is ticked before Automatically.
      struct
      {
         char const *name;
         bool pick_server_first;
         bool tick_remember_first;
      } const cases[] = {
         {"typed, then Automatically ticked", false, false},
         {"typed, then Remember and Automatically ticked", false, true},
         {"server picked from the list, typed, then Automatically ticked", true, false}};
      for(auto const &c: cases)
      {
         SCOPED_TRACE(c.name);
         logins.bind(new Qel::LoginManager("ZarvelGraph", "2.06"));
         logins->add_login("elsewhere", Qel::StrUni(L"other"), Qel::StrUni(L"pw"), true, false);
         // Added last, so it leads the store: the dialog opens on this server, and it is entry 0
         // of the list. Its empty account is what the logon has to replace.
         logins->add_login(address.c_str(), Qel::StrUni(), Qel::StrUni(), true, true);
         auto dialog = make_dialog();
         ASSERT_TRUE(dialog->remember_check->GetValue());
         ASSERT_FALSE(dialog->remember_check->IsEnabled());
         ASSERT_TRUE(dialog->automatic_check->GetValue());
         ASSERT_EQ("", dialog->user_name_text->GetValue());
         // Setting a check box from code sends no event, so the click is sent as well; without it
         // the dialog's handler would not run.
         auto const tick = [&](wxCheckBox *box) {
            box->SetValue(true);
            testsupport::click(box, wxEVT_CHECKBOX);
         };
         // Sampled inside the dialog just before OK, so that a stored result cannot hide a case in
         // which the boxes were not both ticked.
         bool ticked_at_ok = false;
         dialog->on_open = [&] {
            if(c.pick_server_first)
            {
               dialog->server_combo->SetSelection(0);
               // SetSelection sends no event either, so the choice is announced by hand with the
               // index the handler needs.
               wxCommandEvent chosen(wxEVT_COMBOBOX, DlgLogin::id_server);
               chosen.SetInt(0);
               dialog->GetEventHandler()->ProcessEvent(chosen);
            }
            type_in(dialog->user_name_text, "admin");
            type_in(dialog->password_text, "secret");
            // Remember has to be ticked before Automatically, which ticks and disables it. Both
            // come after the typing, since an edit of the account clears the boxes.
            if(c.tick_remember_first)
               tick(dialog->remember_check);
            tick(dialog->automatic_check);
            ticked_at_ok = dialog->remember_check->GetValue() && !dialog->remember_check->IsEnabled() &&
               dialog->automatic_check->GetValue();
            dialog->press(wxID_OK);
         };
         ASSERT_EQ(wxID_OK, dialog->run());
         EXPECT_TRUE(ticked_at_ok);
         Qel::LoginManager reread("ZarvelGraph", "2.06");
         reread.load();
         EXPECT_TRUE(reread.automatic);
         EXPECT_EQ(address, reread.get_default_login().server.c_str());
         EXPECT_TRUE(reread.get_default_login().save);
         EXPECT_TRUE(reread.get_default_user_name() == Qel::StrUni(L"admin"));
         EXPECT_TRUE(reread.get_default_password() == Qel::StrUni(L"secret"));
      }
   }

   // Keys as the user presses them: Tab from the server address lands in the
   // user name, so what is typed next goes there; Shift+Tab goes back.
   TEST_F(DlgLoginTest, TabGoesFromTheServerAddressToTheUserNameAndBack)
   {
      auto dialog = make_dialog();
      // Both pointers stay null if the steps below are never reached, so the comparisons at the
      // end fail.
      wxWindow *after_tab = nullptr;
      wxWindow *after_back = nullptr;
      bool focused = false;
      wxString typed;
      dialog->on_open = [&] {
         using testsupport::pump_wx_until;
         // Simulated keys go to whichever window has the keyboard, so the dialog must be active
         // and the focus confirmed before the first key is sent.
         dialog_tests::activate(*dialog);
         dialog->server_combo->SetFocus();
         focused = pump_wx_until([&] { return wxWindow::FindFocus() == dialog->server_combo; });
         wxUIActionSimulator keys;
         keys.Char(WXK_TAB);
         // The result of this wait is not checked here: if the focus never moves, after_tab is the
         // combo box itself and the comparison at the end fails.
         pump_wx_until([&] { return wxWindow::FindFocus() != dialog->server_combo; });
         after_tab = wxWindow::FindFocus();
         keys.Text("ann");
         // The characters arrive through the event loop. Shift+Tab is sent only after the wait for
         // them, so that it does not overtake the text.
         pump_wx_until([&] { return dialog->user_name_text->GetValue() == "ann"; });
         typed = dialog->user_name_text->GetValue();
         keys.Char(WXK_TAB, wxMOD_SHIFT);
         pump_wx_until([&] { return wxWindow::FindFocus() != after_tab; });
         after_back = wxWindow::FindFocus();
         dialog->EndModal(wxID_CANCEL);
      };
      ASSERT_EQ(wxID_CANCEL, dialog->run());
      ASSERT_TRUE(focused);
      EXPECT_EQ(static_cast<wxWindow *>(dialog->user_name_text), after_tab);
      EXPECT_EQ("ann", typed);
      EXPECT_EQ(static_cast<wxWindow *>(dialog->server_combo), after_back);
   }

   TEST_F(DlgLoginTest, WrongPasswordShowsTheReasonAndStaysOpen)
   {
      auto dialog = make_dialog();
      bool open_after_failure = false;
      bool entries_enabled = false;
      dialog->on_open = [&] {
         dialog->server_combo->SetValue(address);
         type_in(dialog->user_name_text, "admin");
         type_in(dialog->password_text, "wrong");
         dialog->press(wxID_OK);
      };
      dialog->after_failure = [&](std::uint32_t) {
         // The hook runs after the failure handler has returned, so IsModal still being true shows
         // that the handler did not end the dialog.
         open_after_failure = dialog->IsModal();
         entries_enabled = dialog->ok_button->IsEnabled() && dialog->server_combo->IsEnabled();
         dialog->EndModal(wxID_ABORT);
      };
      ASSERT_EQ(wxID_ABORT, dialog->run());
      EXPECT_TRUE(open_after_failure);
      EXPECT_TRUE(entries_enabled);
      ASSERT_EQ(1u, dialog->boxes.size());
      EXPECT_EQ(DlgLogin::failure_message(Ivra::ClientBase::client_failure_invalid_logon), dialog->boxes[0]);
      EXPECT_NE(wxNOT_FOUND, dialog->boxes[0].Find("The server did not recognise your user name/password"));
      EXPECT_NE(wxNOT_FOUND, dialog->boxes[0].Find("press Cancel to close this dialogue."));
      EXPECT_TRUE(dialog->boxes[0].StartsWith("\n"));
      EXPECT_EQ(ConnectionStatus::state_disconnected, status.state);
      // The rejected logon leaves no trace in the store: its default is still the fallback.
      EXPECT_STREQ("localhost", logins->get_default_login().server.c_str());
   }

   TEST_F(DlgLoginTest, SocketFailureShowsNothingAndCancelRestoresTheEarlierState)
   {
      // The port is noted while the server exists. Once the server is gone nothing of the test
      // listens there, so the connection attempt fails.
      std::uint16_t const port = server->get_port();
      server.reset();
      auto dialog = make_dialog();
      std::vector<std::uint32_t> failures;
      dialog->on_open = [&] {
         dialog->server_combo->SetValue("127.0.0.1:" + std::to_string(port));
         dialog->press(wxID_OK);
      };
      dialog->after_failure = [&](std::uint32_t failure) {
         failures.push_back(failure);
         EXPECT_EQ(ConnectionStatus::state_disconnected, status.state);
         dialog->press(wxID_CANCEL);
      };
      ASSERT_EQ(wxID_CANCEL, dialog->run());
      // Comparing the whole list also checks that the failure was reported exactly once.
      EXPECT_EQ(std::vector<std::uint32_t>{Ivra::ClientBase::client_failure_session_failed}, failures);
      EXPECT_TRUE(dialog->boxes.empty());
      EXPECT_EQ(ConnectionStatus::state_connected, status.state);
      // Cancel reports the earlier state again through set_status, with the store's default server
      // as its text and not the address that failed.
      EXPECT_EQ("localhost", status.shown.back().second);
   }

   // A server that answers the interface query and then never the logon: the
   // probe fails as a lost connection once the time-out has passed, and the
   // dialog stays open for another try.
   TEST_F(DlgLoginTest, ALogonTheServerNeverAnswersFailsAfterTheTimeOutAndTheDialogStaysOpen)
   {
      // The logon's time-out follows this timer, which moves only when advance is called, so the
      // test need not wait it out. It is declared before the dialog and so outlives it.
      testsupport::HandLogonTimer hand;
      server->update_scenario([](tdwlsim::Scenario &scenario) { scenario.unanswered_logons = true; });
      auto dialog = make_dialog();
      std::vector<std::uint32_t> failures;
      bool asked = false;
      // Starts as true so that the test fails if the step that measures it is never reached.
      bool failed_early = true;
      bool entries_enabled = false;
      dialog->on_open = [&] {
         dialog->server_combo->SetValue(address);
         type_in(dialog->user_name_text, "admin");
         type_in(dialog->password_text, "secret");
         dialog->press(wxID_OK);
         // The waiting is queued as a separate call, so it begins after on_open has returned.
         dialog->CallAfter([&] {
            // The clock is moved only after the server has received the logon request, so what
            // runs out is the wait for its answer and not the connecting.
            asked = testsupport::pump_wx_until(
               [&] { return !server->received_of_type(tdwlsim::protocol::type::logon_challenge_ask).empty(); });
            // Stops one unit short of the limit. The pumping then lets a premature failure show
            // itself, either in the list or as an enabled OK button; the last unit must bring the
            // real one.
            hand.advance(Ivra::ClientBase::logon_timeout - 1);
            testsupport::pump_wx();
            failed_early = !failures.empty() || dialog->ok_button->IsEnabled();
            hand.advance(1);
         });
      };
      dialog->after_failure = [&](std::uint32_t failure) {
         failures.push_back(failure);
         entries_enabled = dialog->ok_button->IsEnabled() && dialog->server_combo->IsEnabled();
         EXPECT_EQ(ConnectionStatus::state_disconnected, status.state);
         dialog->press(wxID_CANCEL);
      };
      ASSERT_EQ(wxID_CANCEL, dialog->run());
      EXPECT_TRUE(asked);
      EXPECT_FALSE(failed_early);
      EXPECT_EQ(std::vector<std::uint32_t>{Ivra::ClientBase::client_failure_session_failed}, failures);
      EXPECT_TRUE(entries_enabled);
      EXPECT_TRUE(dialog->boxes.empty()) << "as for any lost connection";
   }

   TEST_F(DlgLoginTest, FailureMessagesByCode)
   {
      // Codes 0 and 77 both get the general text, one below the known codes and one above them,
      // while 3 and 4 share a text.
      struct
      {
         std::uint32_t code;
         char const *reason;
      } const cases[] = {
         {0, "An unrecognised failure has occurred"},
         {1, "The server did not recognise your user name/password"},
         {2, "Socket connection failed"},
         {3, "The server does recognise our protocol"},
         {4, "The server does recognise our protocol"},
         {77, "An unrecognised failure has occurred"},
      };
      // Only the start is compared: a line break, the reason and an empty line. The advice that
      // follows is left to the wrong password test.
      for(auto const &c: cases)
         EXPECT_TRUE(DlgLogin::failure_message(c.code).StartsWith(wxString("\n") + c.reason + "\n\n")) << c.code;
   }

   TEST_F(DlgLoginTest, AutomaticStoreOpensWithBothChecksAndRememberDisabled)
   {
      logins->add_login("srv-a:6790", Qel::StrUni(L"ann"), Qel::StrUni(L"pw-a"), true, true);
      auto dialog = make_dialog();
      EXPECT_TRUE(dialog->automatic_check->GetValue());
      EXPECT_TRUE(dialog->remember_check->GetValue());
      EXPECT_FALSE(dialog->remember_check->IsEnabled());
      EXPECT_EQ("srv-a:6790", dialog->server_combo->GetValue());
      EXPECT_EQ("ann", dialog->user_name_text->GetValue());
      // Unchecking "automatic" frees "remember" and keeps its value.
      dialog->automatic_check->SetValue(false);
      // The SetValue above changes the box silently; this event makes the dialog enable Remember
      // again.
      wxCommandEvent click(wxEVT_CHECKBOX, DlgLogin::id_automatic);
      dialog->GetEventHandler()->ProcessEvent(click);
      EXPECT_TRUE(dialog->remember_check->IsEnabled());
      EXPECT_TRUE(dialog->remember_check->GetValue());
   }

   TEST_F(DlgLoginTest, EditingFindsStoredLoginsWithoutCaseAndClearsTheChecks)
   {
      logins->add_login("Alpha.Example:6790", Qel::StrUni(L"ann"), Qel::StrUni(L"pw-a"), true, false);
      // a stored server without an account, as a logon not remembered left it
      logins->add_login("beta.example", Qel::StrUni(), Qel::StrUni(), true, false);
      auto dialog = make_dialog();
      EXPECT_EQ("beta.example", dialog->server_combo->GetValue());
      EXPECT_FALSE(dialog->remember_check->GetValue());

      // Setting the text is enough to start the look-up. The spelling differs from the stored
      // "Alpha.Example:6790" only in case, so that account is filled in.
      dialog->server_combo->SetValue("ALPHA.example:6790");
      EXPECT_EQ("ann", dialog->user_name_text->GetValue());
      EXPECT_EQ("pw-a", dialog->password_text->GetValue());
      EXPECT_TRUE(dialog->remember_check->GetValue());

      // An address with no stored entry empties the account fields, so the credentials of the
      // previous server do not stay behind.
      dialog->server_combo->SetValue("gamma");
      EXPECT_EQ("", dialog->user_name_text->GetValue());
      EXPECT_EQ("", dialog->password_text->GetValue());
      EXPECT_FALSE(dialog->remember_check->GetValue());

      // Brings the stored account back, so that Remember is ticked before the next edit and its
      // clearing can be seen.
      dialog->server_combo->SetValue("alpha.example:6790");
      ASSERT_TRUE(dialog->remember_check->GetValue());
      dialog->automatic_check->SetValue(true);
      // A user name other than the stored one clears both boxes and leaves Remember free to be
      // ticked again.
      dialog->user_name_text->SetValue("someone");
      EXPECT_FALSE(dialog->remember_check->GetValue());
      EXPECT_FALSE(dialog->automatic_check->GetValue());
      EXPECT_TRUE(dialog->remember_check->IsEnabled());
   }

   TEST_F(DlgLoginTest, SelectingALoginWithoutSavedCredentialsEmptiesThem)
   {
      logins->add_login("alpha", Qel::StrUni(L"ann"), Qel::StrUni(L"pw-a"), true, false);
      // a stored server without an account, as a logon not remembered left it
      logins->add_login("beta", Qel::StrUni(), Qel::StrUni(), true, false);
      auto dialog = make_dialog();
      // Does what a pick from the list does: moves the selection, then sends the event that
      // SetSelection leaves out.
      auto const select = [&](int index) {
         dialog->server_combo->SetSelection(index);
         wxCommandEvent chosen(wxEVT_COMBOBOX, DlgLogin::id_server);
         chosen.SetInt(index);
         dialog->GetEventHandler()->ProcessEvent(chosen);
      };
      // Store order, newest first: beta, alpha, then the fallback localhost.
      select(1);
      EXPECT_EQ("alpha", dialog->server_combo->GetValue());
      EXPECT_EQ("ann", dialog->user_name_text->GetValue());
      EXPECT_TRUE(dialog->remember_check->GetValue());
      // Going from alpha, which has an account, to beta, which has none, shows that the fields are
      // emptied and do not keep "ann" and "pw-a".
      select(0);
      EXPECT_EQ("beta", dialog->server_combo->GetValue());
      EXPECT_EQ("", dialog->user_name_text->GetValue());
      EXPECT_EQ("", dialog->password_text->GetValue());
      EXPECT_FALSE(dialog->remember_check->GetValue());
   }
}
