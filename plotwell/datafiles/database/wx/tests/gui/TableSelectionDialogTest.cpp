/*
 * Drives the table selection dialog against a database server, answering its modal windows from
 * callbacks queued beforehand. The fixture builds a small database before each test and drops it
 * afterwards. A test sets a connection string, queues its answers in the order the windows should
 * open, and calls Execute. The answers run inside Execute, so their checks and clicks are done
 * before it returns, and the test then looks at what the dialog object holds. Timers follow the
 * fixture's clock, which moves when a test advances it.
 */
#include "plotwell/datafiles/database/wx/TQelDBTableSelectionDialog.h"

#include "plotwell/datafiles/database/wx/tests/gui/DBFixture.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TQelOneShot.h"
#include "plotwell/runtime/WindowMessages.h"

#include "platform/Clock.h"
#include "platform/MessageWindow.h"
#include "testsupport/HandClock.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <unistd.h>

using namespace Plotwell;
using dbtest::Click;

namespace
{
   // Rows come out in display order, so one vector comparison checks content, order and count
   // together.
   std::vector<std::string> Entries(wxListBox const *Box)
   {
      std::vector<std::string> entries;
      for(unsigned i = 0; i < Box->GetCount(); ++i)
         entries.push_back(Box->GetString(i).utf8_string());
      return entries;
   }

   // A TWDB database of this test program's own: four tables registered
   // (Gone no longer exists), Extra without metadata. The one-shot timers
   // run on a hand clock, one pass when the test says.
   class TableSelection: public dbtest::ServerTest
   {
   protected:
      testsupport::HandClock clock;
      // Built from clock, so it must be declared after it; members are destroyed in reverse order,
      // which ends this one first.
      platform::ScopedClock scopedClock{clock};
      // The process id keeps two runs on one server from dropping each other's database. Tests
      // within a run share the name.
      std::string database = "twdb_test_gui_" + std::to_string(::getpid());

      // The members above are constructed before this body runs, so the hand clock is in place
      // when the services start. The destructor body likewise stops them while the clock still
      // exists, after TearDown.
      TableSelection() { StartQelMessageServices(); }
      ~TableSelection() override { StopQelMessageServices(); }

      // ASSERT_EQ returns from Exec alone, not from its caller. Called from SetUp, the failure is
      // still fatal, and gtest then skips the test body.
      void Exec(TQelDBConnection &Connection, std::string const &SQL)
      {
         Connection.RunSQLCommand(SQL, false);
         ASSERT_EQ(Connection.LastDBStatusForQuery(), dbSuccess) << SQL << ": " << Connection.LastErrorMessage();
      }

      void SetUp() override
      {
         dbtest::ServerTest::SetUp();
         // A fatal failure in the base SetUp returns only from that function, so it has to be
         // asked for here before connecting.
         if(HasFatalFailure())
            return;
         // This login names no database, because the test's own may not exist yet; the second
         // connection, opened after CREATE DATABASE, names it.
         TQelDBConnection admin(TQelDataSource(Login(password)), false);
         ASSERT_EQ(admin.Connect(), dbConnected) << admin.LastErrorMessage();
         // An earlier test of this run, or a run with the same process id, may have left the
         // database behind, and CREATE would then fail.
         Exec(admin, "DROP DATABASE IF EXISTS " + database);
         Exec(admin, "CREATE DATABASE " + database);
         TQelDBConnection db(TQelDataSource(Login(password, database)), false);
         ASSERT_EQ(db.Connect(), dbConnected) << db.LastErrorMessage();
         // The names are chosen to tell sort orders apart. By tableID the list would read Tbl10,
         // Tbl2, Tbl1, and by plain text Tbl1, Tbl10, Tbl2; the tests expect Tbl1, Tbl2, Tbl10,
         // with the number compared as a number.
         for(auto sql: {"CREATE TABLE TWDBStationMeta (stationID INT PRIMARY KEY, twStationName VARCHAR(64))",
                "CREATE TABLE TWDBTableMeta (tableID INT PRIMARY KEY, dbTableName VARCHAR(64), "
                "TWDBStationMeta_stationID INT)",
                "INSERT INTO TWDBTableMeta VALUES (1, 'Tbl10', 1), (2, 'Tbl2', 1), (3, 'Gone', 1), (4, 'Tbl1', 1)",
                "CREATE TABLE Tbl1 (RecNum INT)", "CREATE TABLE Tbl2 (RecNum INT)", "CREATE TABLE Tbl10 (RecNum INT)",
                "CREATE TABLE Extra (RecNum INT)"})
            Exec(db, sql);
      }

      void TearDown() override
      {
         TQelDBConnection admin(TQelDataSource(Login(password)), false);
         // gtest calls TearDown even after SetUp failed, so a refused connection is passed over
         // here instead of adding a second failure.
         if(admin.Connect() == dbConnected)
            admin.RunSQLCommand("DROP DATABASE IF EXISTS " + database, true);
         dbtest::ServerTest::TearDown();
      }

      // Takes the database first, while Login takes the password first; both are strings, so the
      // compiler won't notice a swap.
      std::string Creation(std::string const &Database, std::string const &Password)
      {
         return Login(Password, Database).GetDataSourceCreationString();
      }

      // Advance the clock first, then call this. The callback that has come due has run by the
      // time it returns, including any modal window it opens.
      static void TimerPass()
      {
         platform::send_message(TQelOneShot::Instance()->Window(), WM_TIMER, 1, 0);
      }
   };

   TTableSelectionForm &TableForm(wxDialog &Dialog)
   {
      auto *const form = dynamic_cast<TTableSelectionForm *>(&Dialog);
      // The title in the failure text tells which window came instead.
      EXPECT_NE(form, nullptr) << "the table list was expected, not \"" << Dialog.GetTitle() << "\"";
      return *form;
   }

   TQELDBLoginForm &LoginForm(wxDialog &Dialog)
   {
      auto *const form = dynamic_cast<TQELDBLoginForm *>(&Dialog);
      // When a message box came up in place of the login, its text is reported, since the title
      // alone would not give the cause.
      if(auto *message = dynamic_cast<TQelMessageForm *>(&Dialog))
         ADD_FAILURE() << "message " << message->Message->GetLabel();
      EXPECT_NE(form, nullptr) << "the login was expected, not \"" << Dialog.GetTitle() << "\"";
      return *form;
   }
}

TEST_F(TableSelection, AlreadyLoggedInListsTheRegisteredTablesWithoutALogin)
{
   TQelDBTableSelectionDialog dialog;
   dialog.AlreadyLoggedIn = true;
   dialog.SetConnectionString(Creation(database, password));
   std::vector<std::string> changed;
   // Attached after SetConnectionString, so the single entry expected at the end comes from
   // Execute.
   dialog.OnConnectionStringChanged = [&](std::string const &s) { changed.push_back(s); };
   testsupport::ModalAnswers answers;
   answers.Expect([&](wxDialog &d) {
      auto &form = TableForm(d);
      EXPECT_EQ(form.GetTitle(), "Select Database Table - " + dsn);
      EXPECT_EQ(Entries(form.TableListBox), (std::vector<std::string>{"Tbl1", "Tbl2", "Tbl10"}));
      EXPECT_EQ(form.TableListBox->GetSelection(), 0);
      EXPECT_TRUE(form.BtnOK->IsEnabled());
      wxSize const client = form.GetClientSize();
      EXPECT_GE(client.GetWidth(), 322);
      EXPECT_GE(client.GetHeight(), 285);
      dbtest::SavePicture(form, "db-table-selection");
      // SetSelection sends no event in wxWidgets, so the listbox event a user's click would cause
      // is built and processed by hand. Index 2 is the third row, Tbl10.
      form.TableListBox->SetSelection(2);
      wxCommandEvent click(wxEVT_LISTBOX, form.TableListBox->GetId());
      click.SetEventObject(form.TableListBox);
      click.SetInt(2);
      form.TableListBox->ProcessWindowEvent(click);
      Click(form.BtnOK);
   });
   bool remember = false;
   ASSERT_TRUE(dialog.Execute(remember));
   EXPECT_EQ(dialog.GetTableName(), "Tbl10");
   EXPECT_EQ(dialog.ConnectionString, Creation(database, password));
   EXPECT_EQ(changed, std::vector<std::string>{dialog.ConnectionString});
}

TEST_F(TableSelection, WithoutRememberTheLoginComesFirstAndCancellingItShowsNoList)
{
   TQelDBTableSelectionDialog dialog;
   dialog.SetConnectionString(Creation(database, password));
   testsupport::ModalAnswers answers;
   answers.Expect([&](wxDialog &d) {
      auto &login = LoginForm(d);
      // The login opens filled in from the connection string.
      EXPECT_EQ(login.cbDatabase->GetValue(), database);
      EXPECT_EQ(login.cbDataSource->GetValue(), dsn);
      Click(login.BtnCancel);
   });
   bool remember = false;
   EXPECT_FALSE(dialog.Execute(remember));
   // One window shown means the table list did not open after the cancelled login.
   EXPECT_EQ(answers.Shown(), 1);
}

TEST_F(TableSelection, ALoginNotRememberedStillConnectsWithItsPassword)
{
   TQelDBTableSelectionDialog dialog;
   // The connection string starts without a password, so the table list in the second answer can
   // fill only through the one typed into the login.
   dialog.SetConnectionString(Creation(database, ""));
   testsupport::ModalAnswers answers;
   answers
      .Expect([&](wxDialog &d) {
         auto &login = LoginForm(d);
         login.EditPassword->SetValue(wxString::FromUTF8(password));
         login.cbRemember->SetValue(false);
         Click(login.BtnOK);
      })
      .Expect([&](wxDialog &d) {
         auto &form = TableForm(d);
         EXPECT_EQ(Entries(form.TableListBox), (std::vector<std::string>{"Tbl1", "Tbl2", "Tbl10"}));
         Click(form.BtnOK);
      });
   bool remember = false;
   ASSERT_TRUE(dialog.Execute(remember));
   EXPECT_FALSE(remember);
   // What the caller stores holds no password that was not to be remembered.
   std::unique_ptr<TSQLConnectionString> stored;
   // Parsed back into fields, so the check does not depend on how the string is laid out.
   TQelDataSource::BuildCreationString(stored, dialog.ConnectionString);
   EXPECT_EQ(stored->Password, "");
   EXPECT_EQ(stored->InitialCatalog, database);
}

TEST_F(TableSelection, ADatabaseWithoutTableMetaShowsTheMessageAndFiftyMillisecondsLaterTheLogin)
{
   TQelDBTableSelectionDialog dialog;
   dialog.AlreadyLoggedIn = true;
   dialog.SetConnectionString(Creation("twdb_test", password));
   std::vector<std::string> messages;
   bool loginShown = false;
   testsupport::ModalAnswers answers;
   // Three windows are expected: the message, the empty list, and the login, which opens on top of
   // the list while the second answer is still running.
   answers.Expect(dbtest::Message(&messages))
      .Expect([&](wxDialog &d) {
         auto &form = TableForm(d);
         EXPECT_TRUE(Entries(form.TableListBox).empty());
         EXPECT_FALSE(form.BtnOK->IsEnabled());
         // The login is waiting as a one-shot. At 49 ms the pass must leave it there, with two
         // windows shown so far; one more millisecond makes 50, and that pass opens it.
         EXPECT_EQ(TQelOneShot::Instance()->Waiting(), 1u);
         clock.advance(49);
         TimerPass();
         EXPECT_EQ(answers.Shown(), 2);
         clock.advance(1);
         TimerPass();
         // Already true here, because the third answer has opened and cancelled the login inside
         // TimerPass.
         EXPECT_TRUE(loginShown);
         Click(form.BtnCancel);
      })
      .Expect([&](wxDialog &d) {
         loginShown = true;
         Click(LoginForm(d).BtnCancel);
      });
   bool remember = false;
   EXPECT_FALSE(dialog.Execute(remember));
   EXPECT_EQ(messages, std::vector<std::string>{"Unable to find any Tidewell tables in the selected database"});
}

TEST_F(TableSelection, ChangeDatabaseThenCancelKeepsTheConnectionAndTheList)
{
   TQelDBTableSelectionDialog dialog;
   dialog.AlreadyLoggedIn = true;
   dialog.SetConnectionString(Creation(database, password));
   testsupport::ModalAnswers answers;
   answers
      .Expect([&](wxDialog &d) {
         auto &form = TableForm(d);
         // The address is compared, so replacing the connection with an equal new one would fail
         // the test too.
         TQelDBConnection *const before = &form.Connection();
         // The login opens within this click, and the second answer cancels it before Click
         // returns.
         Click(form.DataSourceButton);
         EXPECT_EQ(&form.Connection(), before);
         EXPECT_TRUE(form.Connection().Connected());
         EXPECT_EQ(Entries(form.TableListBox), (std::vector<std::string>{"Tbl1", "Tbl2", "Tbl10"}));
         EXPECT_EQ(form.GetTitle(), "Select Database Table - " + dsn);
         EXPECT_FALSE(form.GetCreationStringChanged());
         Click(form.BtnOK);
      })
      .Expect([&](wxDialog &d) { Click(LoginForm(d).BtnCancel); });
   bool remember = false;
   ASSERT_TRUE(dialog.Execute(remember));
   // No row was picked, so OK takes the first one, which is selected when the list opens.
   EXPECT_EQ(dialog.GetTableName(), "Tbl1");
}
