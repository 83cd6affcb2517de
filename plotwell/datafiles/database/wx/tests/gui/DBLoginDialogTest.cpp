/*
 * Tests the login dialog and its form against a running MySQL server: automatic login, what is
 * kept between two runs, the lists of sources and databases, the state of the controls during an
 * attempt, and the file choice of SQL Server Compact. Tests of single controls fill a form through
 * NewForm and fire events at it; those of a whole login run TQELDBLoginDialog with ModalAnswers.
 * Its drivers are queued with Expect in the order the dialogs will come up, before the call that
 * opens them.
 */
#include "plotwell/datafiles/database/wx/TQELDBLoginDialog.h"

#include "plotwell/datafiles/database/wx/tests/gui/DBFixture.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/runtime/AsciiText.h"

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <future>
#include <memory>

using namespace Plotwell;
using dbtest::Click;
using dbtest::Entries;
using dbtest::Fire;

namespace
{
   // Deletes the form at once; wxWindow::Destroy would leave a top-level window to be deleted
   // later, in idle time.
   struct FormCloser
   {
      void operator()(TQELDBLoginForm *form) const { delete form; }
   };
   using FormPtr = std::unique_ptr<TQELDBLoginForm, FormCloser>;

   class DBLogin: public dbtest::ServerTest
   {
   protected:
      FormPtr NewForm(TSQLConnectionString const &Shown)
      {
         FormPtr form(new TQELDBLoginForm(nullptr));
         form->SetShownDataSource(Shown);
         form->FormShow();
         return form;
      }
   };

   // Opens only once the test lets it: the attempt lasts as long as the test needs.
   class HeldConnection: public TQelDBConnection
   {
   public:
      // Must be set before an attempt, since waiting on a shared_future without a state is
      // undefined.
      std::shared_future<void> release;

   protected:
      void DoConnect() override
      {
         // Blocks the worker thread and not the GUI thread; the real connection is made only after
         // the release.
         release.wait();
         TQelDBConnection::DoConnect();
      }
   };
}

// No answer is queued, and Shown() at 0 proves that neither a message nor the form came up.
TEST_F(DBLogin, AutoLoginWithARememberedConnectionThatOpensShowsNoForm)
{
   TQELDBLoginDialog dialog(nullptr);
   auto shown = Login(password);
   shown.AutoLogin = true;
   dialog.SetShownDataSourceName(shown);
   // AutoLogin in the shown connection already switches Remember on, before the dialog has run.
   EXPECT_TRUE(dialog.GetRemember());
   testsupport::ModalAnswers answers;
   ASSERT_TRUE(dialog.Execute(true));
   EXPECT_EQ(answers.Shown(), 0);
   EXPECT_FALSE(dialog.Form()->IsShown());
   ASSERT_NE(dialog.SelectedDataSource(), nullptr);
   EXPECT_EQ(dialog.SelectedDataSource()->GetName(), dsn);
   EXPECT_EQ(dialog.SelectedDataSource()->GetConnectionString().InitialCatalog, "twdb_test");
   EXPECT_TRUE(dialog.SelectedDataSource()->GetConnectionString().AutoLogin);
   EXPECT_TRUE(dialog.GetRemember());
   EXPECT_EQ(dialog.GetShownDataSource().Password, password);
}

TEST_F(DBLogin, AutoLoginThatFailsShowsTheReasonThenItsOwnMessageThenTheForm)
{
   TQELDBLoginDialog dialog(nullptr);
   // Only the password is wrong, so the server is reached and refuses the login with its own text,
   // checked below.
   auto shown = Login(password + "x");
   shown.AutoLogin = true;
   dialog.SetShownDataSourceName(shown);
   std::vector<std::string> messages;
   bool formShown = false;
   testsupport::ModalAnswers answers;
   answers.Expect(dbtest::Message(&messages)).Expect(dbtest::Message(&messages)).Expect([&](wxDialog &d) {
      formShown = dynamic_cast<TQELDBLoginForm *>(&d) != nullptr;
      EXPECT_EQ(d.GetTitle(), "Select Database");
      Click(dynamic_cast<TQELDBLoginForm &>(d).BtnCancel);
   });
   EXPECT_FALSE(dialog.Execute(true));
   ASSERT_EQ(messages.size(), 2u);
   // rfind with position 0 can match only at the start, so this tests for a prefix.
   EXPECT_EQ(messages[0].rfind("Could not connect to database.", 0), 0u) << messages[0];
   EXPECT_NE(messages[0].find("Access denied"), std::string::npos) << messages[0];
   EXPECT_EQ(messages[1], "Could not connect to: " + dsn);
   EXPECT_TRUE(formShown);
}

TEST_F(DBLogin, ALoginWithoutRememberKeepsSourceAndDatabaseForNextTime)
{
   TQELDBLoginDialog dialog(nullptr);
   dialog.SetShownDataSourceName(Login(password));
   testsupport::ModalAnswers answers;
   answers.Expect([&](wxDialog &d) {
      auto &form = dynamic_cast<TQELDBLoginForm &>(d);
      EXPECT_EQ(form.cbDbType->GetSelection(), 2);
      EXPECT_EQ(form.EditUserName->GetValue(), user);
      // Remember is off for this login, so the second run must come up without user name and
      // password, although the source and the database stay.
      form.cbRemember->SetValue(false);
      Click(form.BtnOK);
   });
   ASSERT_TRUE(dialog.Execute(false));
   EXPECT_FALSE(dialog.GetRemember());
   EXPECT_EQ(dialog.SelectedDataSource()->GetConnectionString().UserID, user);
   answers.Expect([&](wxDialog &d) {
      auto &form = dynamic_cast<TQELDBLoginForm &>(d);
      EXPECT_EQ(form.cbDataSource->GetValue(), dsn);
      EXPECT_EQ(form.cbDatabase->GetValue(), "twdb_test");
      EXPECT_EQ(form.EditUserName->GetValue(), "");
      EXPECT_EQ(form.EditPassword->GetValue(), "");
      Click(form.BtnCancel);
   });
   EXPECT_FALSE(dialog.Execute(false));
}

TEST_F(DBLogin, NoDataSourceOfTheChosenKindOffersNone)
{
   auto form = NewForm(Login(password));
   // Entry 1 is a type for which the test setup has no data source, while entry 2, chosen further
   // down, is MySQL and has one.
   form->cbDbType->SetSelection(1);
   Fire(form->cbDbType, wxEVT_COMBOBOX);
   Fire(form->cbDataSource, wxEVT_COMBOBOX_DROPDOWN);
   EXPECT_EQ(Entries(form->cbDataSource), std::vector<std::string>{"None"});

   form->cbDbType->SetSelection(2);
   Fire(form->cbDbType, wxEVT_COMBOBOX);
   Fire(form->cbDataSource, wxEVT_COMBOBOX_DROPDOWN);
   auto const listed = Entries(form->cbDataSource);
   EXPECT_NE(std::find(listed.begin(), listed.end(), dsn), listed.end());
}

TEST_F(DBLogin, TheTypeBoxClearsRememberTheDataSourceBoxDoesNot)
{
   auto form = NewForm(Login(password));
   form->SetRemember(true);
   // Opening the source list chooses nothing, so Remember survives it.
   Fire(form->cbDataSource, wxEVT_COMBOBOX_DROPDOWN);
   EXPECT_TRUE(form->GetRemember());
   form->cbDbType->SetSelection(1);
   Fire(form->cbDbType, wxEVT_COMBOBOX);
   EXPECT_FALSE(form->GetRemember());
   EXPECT_EQ(Entries(form->cbDatabase), std::vector<std::string>{"<default>"});
   EXPECT_EQ(form->EditUserName->GetValue(), "");
}

TEST_F(DBLogin, TheDatabaseBoxListsTheServersDatabasesSortedAfterTheDefault)
{
   auto form = NewForm(Login(password, ""));
   form->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
   Fire(form->cbDatabase, wxEVT_COMBOBOX_DROPDOWN);
   auto const entries = Entries(form->cbDatabase);
   ASSERT_GE(entries.size(), 2u);
   EXPECT_EQ(entries[0], "<default>");
   // "<default>" stays outside the sort, and case is ignored: "beta" before "Gamma" passes, though
   // by bytes G (71) comes before b (98).
   EXPECT_TRUE(std::is_sorted(entries.begin() + 1, entries.end(),
      [](std::string const &a, std::string const &b) { return LowerCase(a) < LowerCase(b); }));
   EXPECT_NE(std::find(entries.begin(), entries.end(), "twdb_test"), entries.end());
   EXPECT_EQ(form->cbDatabase->GetSelection(), 0);
}

// The user opens the database list once the login is typed, with the
// mouse: the list that comes up holds the server's databases, not only the
// entry it had before it asked the server. The picture shows it open.
TEST_F(DBLogin, TheDatabaseListShowsTheServersDatabasesTheFirstTimeItOpens)
{
   auto form = NewForm(Login(password, ""));
   form->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
   // Pins the starting state: whatever else the list shows later was added on opening it.
   ASSERT_EQ(Entries(form->cbDatabase), std::vector<std::string>{"<default>"});
   wxRect const box = form->cbDatabase->GetScreenRect();
   wxUIActionSimulator mouse;
   // Aims at the arrow, half a box height in from the right edge: a box 200 wide and 24 high at x
   // 100 has its right edge at 299, so the click lands at x 287, 12 below the top.
   mouse.MouseMove(box.GetRight() - box.GetHeight() / 2, box.GetTop() + box.GetHeight() / 2);
   testsupport::pump_wx();
   mouse.MouseClick();
   // The server has to answer before the filled list can show, hence the long limit of 30 seconds.
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->cbDatabase->IsPopupShown(); }, std::chrono::seconds(30)));
   auto const entries = Entries(form->cbDatabase);
   EXPECT_NE(std::find(entries.begin(), entries.end(), "twdb_test"), entries.end());
   wxWindow *const popup = form->cbDatabase->GetPopupWindow();
   ASSERT_NE(popup, nullptr);
   // The popup control of wxOwnerDrawnComboBox is also a wxVListBox, which can tell the visible
   // rows.
   auto *const list = dynamic_cast<wxVListBox *>(form->cbDatabase->GetPopupControl());
   ASSERT_NE(list, nullptr);
   EXPECT_EQ(list->GetItemCount(), entries.size());
   EXPECT_EQ(list->GetVisibleRowsBegin(), 0u);
   // GetVisibleRowsEnd is one past the last visible row: with 5 entries all in view it is 5, while
   // a list cut off after 3 gives 3.
   EXPECT_GE(list->GetVisibleRowsEnd(), entries.size()) << "the open list shows every entry";

   // The popup is a window of its own that can reach outside the form, so the picture is taken
   // from the screen over both.
   wxRect shown = form->GetScreenRect().Union(popup->GetScreenRect());
   popup->Refresh();
   popup->Update();
   testsupport::pump_wx();
   wxBitmap picture(shown.GetSize());
   {
      // The inner block ends both device contexts before the bitmap is read, since a bitmap still
      // selected into a wxMemoryDC must not be used elsewhere.
      wxScreenDC screen;
      wxMemoryDC memory(picture);
      memory.Blit(0, 0, shown.GetWidth(), shown.GetHeight(), &screen, shown.GetX(), shown.GetY());
   }
   wxInitAllImageHandlers();
   wxFileName::Mkdir(DATABASE_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
   EXPECT_TRUE(picture.ConvertToImage().SaveFile(
      wxString(DATABASE_SCREENSHOT_DIR) + "/db-login-database-list.png", wxBITMAP_TYPE_PNG));
   form->cbDatabase->Dismiss();
   EXPECT_TRUE(testsupport::pump_wx_until([&] { return !form->cbDatabase->IsPopupShown(); }));
}

TEST_F(DBLogin, SQLServerWithoutLoginIDListsNoDatabases)
{
   TSQLServerConnectionString shown("HOST");
   shown.AuthenticationType = atSQLServer;
   auto form = NewForm(shown);
   std::vector<std::string> messages;
   testsupport::ModalAnswers answers;
   answers.Expect(dbtest::Message(&messages));
   EXPECT_TRUE(form->EditUserName->IsEnabled());
   Fire(form->cbDatabase, wxEVT_COMBOBOX_DROPDOWN);
   EXPECT_EQ(messages, std::vector<std::string>{"Please enter a valid Login ID."});
   EXPECT_EQ(Entries(form->cbDatabase), std::vector<std::string>{"<default>"});
}

TEST_F(DBLogin, DuringAnAttemptOnlyTheDatabaseBoxOKCancelAndRememberAreDisabled)
{
   auto form = NewForm(Login(password));
   // The promise alone lets the attempt go on, which makes the state during it testable without
   // relying on timing.
   std::promise<void> open;
   auto held = std::make_unique<HeldConnection>();
   held->release = open.get_future().share();
   form->SetTestConnection(std::move(held));
   form->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
   bool checked = false;
   form->OnWaitPass = [&] {
      // The hook can run in many passes, but a second set_value on the promise would throw
      // std::future_error.
      if(checked)
         return;
      checked = true;
      form->Update();
      // EXPECT and not ASSERT: an ASSERT would leave the hook before set_value, and with the
      // worker never released the click on OK would not return.
      for(wxWindow *w: std::initializer_list<wxWindow *>{form->cbDatabase, form->BtnOK, form->BtnCancel, form->cbRemember})
         EXPECT_FALSE(w->IsEnabled()) << w->GetName();
      for(wxWindow *w: std::initializer_list<wxWindow *>{form->cbDbType, form->cbDataSource, form->EditUserName,
             form->EditPassword, form->BtnHelp})
         EXPECT_TRUE(w->IsEnabled()) << w->GetName();
      EXPECT_TRUE(wxIsBusy());
      open.set_value();
   };
   // Returns only when the attempt is over, so the lines below see the controls enabled again.
   Click(form->BtnOK);
   EXPECT_TRUE(checked);
   EXPECT_TRUE(form->OkClicked());
   EXPECT_FALSE(wxIsBusy());
   for(wxWindow *w: std::initializer_list<wxWindow *>{form->cbDatabase, form->BtnOK, form->BtnCancel, form->cbRemember})
      EXPECT_TRUE(w->IsEnabled()) << w->GetName();
}

TEST_F(DBLogin, Picture)
{
   auto form = NewForm(Login(password));
   form->Show();
   ASSERT_TRUE(testsupport::pump_wx_until([&] { return form->IsShownOnScreen(); }));
   wxSize const client = form->GetClientSize();
   EXPECT_GE(client.GetWidth(), 442);
   EXPECT_GE(client.GetHeight(), 326);
   dbtest::SavePicture(*form, "db-login-mysql");
   TSQLServerConnectionString server("HOST\\TWDB");
   form->SetShownDataSource(server);
   form->FormShow();
   dbtest::SavePicture(*form, "db-login-sqlserver");
}

TEST_F(DBLogin, TheCompactFileIsBrowsedForAndMustExist)
{
   // Stands in for the file dialog: records what was asked and answers with a path that does not
   // exist, which the check after OK relies on.
   struct Answerer: Chart::iDialogAnswerer
   {
      std::vector<Chart::DialogRequest> asked;
      bool Answer(Chart::DialogRequest const &request, Chart::DialogAnswer &answer) override
      {
         asked.push_back(request);
         answer.Accepted = true;
         answer.Path = "/nowhere/tw.sdf";
         return true;
      }
   } answerer;
   // The answerer is a local object, so the previous one is put back right after the click; the
   // EXPECT lines between cannot return early and skip that.
   auto *const before = Chart::DialogRunner::SetAnswerer(&answerer);
   auto form = NewForm(TSQLServerCompactConnectionString(""));
   EXPECT_TRUE(form->EditFileName->IsShown());
   EXPECT_FALSE(form->cbDataSource->IsShown());
   form->InitialBrowseDirectory = "/srv/twdb";
   Click(form->BtnBrowse);
   Chart::DialogRunner::SetAnswerer(before);
   ASSERT_EQ(answerer.asked.size(), 1u);
   EXPECT_EQ(answerer.asked[0].Kind, Chart::DialogKind::OpenFile);
   EXPECT_EQ(answerer.asked[0].Title, "SQL Server Compact Files");
   EXPECT_EQ(answerer.asked[0].Text, "/srv/twdb");
   EXPECT_EQ(form->EditFileName->GetValue(), "/nowhere/tw.sdf");

   std::vector<std::string> messages;
   testsupport::ModalAnswers answers;
   answers.Expect(dbtest::Message(&messages));
   Click(form->BtnOK);
   EXPECT_EQ(messages, std::vector<std::string>{"File does not exist"});
   // A rejected file leaves the flag unset, so callers do not take the click for a login.
   EXPECT_FALSE(form->OkClicked());
}
