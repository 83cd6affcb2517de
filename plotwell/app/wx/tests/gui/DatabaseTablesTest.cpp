/*
 * Drives database tables through the main window against a test server: opening, reloading,
 * cancelling, losing the connection, logging in, choosing from the recent list and graphing. SetUp
 * creates a database with one 20-row table and starts the windows, but stores no login; tests that
 * want it remembered call Remember first. They then open a table by name or command, wait for it
 * through Loaded, and compare the windows, the controller's connection string and the messages
 * gathered in said. Answers to dialogs must be queued before the command that shows them, because
 * a modal dialog blocks that command.
 */
#include "plotwell/app/wx/DatabaseLoginPrompt.h"
#include "plotwell/app/wx/DocumentWindows.h"
#include "plotwell/app/wx/GraphWindowFactory.h"
#include "plotwell/app/wx/MDIChild.h"
#include "plotwell/app/wx/MainForm.h"
#include "plotwell/app/wx/tests/gui/DatabaseWindows.h"

#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/TViewController.h"
#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewSelection.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/datafiles/database/wx/TQELDBLoginForm.h"
#include "plotwell/datafiles/database/wx/TTableSelectionForm.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/wx/WxBusyHandler.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/QelMessageServices.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/TTraceListener.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"
#include "plotwell/widgets/wx/ScreenCursor.h"

#include "platform/wx/WxMessagePump.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/plotwell/TraceChannels.h"
#include "testsupport/plotwell/TwdbTestDatabase.h"
#include "testsupport/wx/ModalAnswers.h"
#include "testsupport/wx/ToolkitComplaints.h"
#include "testsupport/wx/WxTestApp.h"

#include "tools/datagen/Toa5Writer.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::TwdbTestDatabase;

   // Hands the event to the button's handlers directly, so their work is done when Click returns.
   // The event object is set for handlers that ask which control sent it.
   void Click(wxButton *button)
   {
      ASSERT_NE(button, nullptr);
      wxCommandEvent click(wxEVT_BUTTON, button->GetId());
      click.SetEventObject(button);
      button->ProcessWindowEvent(click);
   }

   template <class Form>
   Form &Shown(wxDialog &dialog)
   {
      auto *const form = dynamic_cast<Form *>(&dialog);
      EXPECT_NE(form, nullptr) << "another form came: \"" << dialog.GetTitle() << "\"";
      return *form;
   }

   bool HoldsLogin(std::string const &text)
   {
      return HasDelimitedItem("User ID", text) || HasDelimitedItem("Password", text);
   }

   // Database tables over the real controller, readers, dialogs and main
   // window, as the program has them, on the private server of
   // scripts/dbserver: a TWDB database of the test's own with the table
   // Tbl of 20 rows.
   struct DatabaseTablesTest: ::testing::Test, mainform_tests::DatabaseWindows
   {
      // The process id and a suffix other than the shape tests' keep databases on the shared
      // server apart.
      TwdbTestDatabase database{"twdb_test_" + std::to_string(::getpid()) + "_gui"};

      // Leaves the connection string unset, unlike the shape tests: the first-run test depends on
      // finding it empty.
      void SetUp() override
      {
         testsupport::plotwell::RequireTwdbServer();
         if(HasFatalFailure())
            return;
         database.Create({TwdbTestDatabase::Table("Tbl", 20)});
         if(HasFatalFailure())
            return;
         Start();
      }
      void TearDown() override { Stop(); }

      std::string Toa5(char const *name)
      {
         Datagen::Toa5Options options;
         options.lines = 10;
         std::string const path = (home.path() / name).string();
         Datagen::write_toa5(path, options);
         return path;
      }

      // The document windows of the frame, in the controller's order.
      std::vector<TMDIChild *> Tables()
      {
         // An entry is null when the view form is not a TMDIChild; index 0 is the window opened
         // longest ago.
         std::vector<TMDIChild *> tables;
         for(std::int32_t i = 0; i < controller->OpenFileCount(); ++i)
            tables.push_back(dynamic_cast<TMDIChild *>(controller->GetViewForm(i)));
         return tables;
      }

      // The newest table window, once its file has loaded and its record
      // count shows.
      TMDIChild *Loaded()
      {
         // Takes the last window whatever opened it. When an open fails beside an older window,
         // that older one comes back, so tests with several windows check the count or file type
         // as well.
         std::vector<TMDIChild *> const tables = Tables();
         if(tables.empty() || tables.back() == nullptr || tables.back()->GetViewFile() == nullptr)
            return nullptr;
         TMDIChild *const table = tables.back();
         EXPECT_TRUE(testsupport::pump_wx_until(
            [table] {
               return !table->GetViewFile()->GetLoading() && table->GetTitle().Contains("Records");
            },
            std::chrono::seconds(60)));
         return table;
      }

      // The remembered login of the test's database.
      void Remember(bool on)
      {
         // Creation() carries the login, while Creation(false), used for table names, does not; a
         // table opened by such a name then connects without a dialog.
         controller->SetConnectionString(database.Creation());
         controller->SetRememberConnection(on);
      }

      void Shoot(char const *name)
      {
         frame->Layout();
         frame->Refresh();
         frame->Update();
         testsupport::pump_wx();
         // wxWidgets needs the PNG handler registered before it can save that format.
         wxInitAllImageHandlers();
         wxFileName::Mkdir(APP_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
         EXPECT_TRUE(testsupport::client_picture(*frame).SaveFile(
            wxString(APP_SCREENSHOT_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
      }
   };

   TEST_F(DatabaseTablesTest, ATableShowsItsRowsUnderItsNameAloneOnTheRememberedLogin)
   {
      Remember(true);
      // Not const, because CreateMDIChild writes the completed name back into it.
      std::string name = "Tbl;" + database.Creation(false);
      frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
      EXPECT_TRUE(HoldsLogin(name)) << "the remembered login went into the name";
      TMDIChild *const table = Loaded();
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->GetTitle(), "Tbl  (No Graph Associated)   20 Records ");
      int const page = frame->GetNotebook()->GetPageIndex(table);
      // wxNOT_FOUND is -1 and would turn into a huge index in the cast below.
      ASSERT_NE(page, wxNOT_FOUND);
      EXPECT_TRUE(frame->GetNotebook()->GetPageBitmap(static_cast<std::size_t>(page)).IsOk()) << "a database table's own icon";
      EXPECT_EQ(table->GetViewFile()->GetElement(1, 1), "1") << "the first record number";
      frame->UpdateWindowMenu();
      for(std::size_t i = 0; i < frame->WindowMenu()->GetMenuItemCount(); ++i)
      {
         wxString const label = frame->WindowMenu()->FindItemByPosition(i)->GetItemLabel();
         EXPECT_FALSE(label.Contains("Password") || label.Contains("User ID")) << label;
      }
      // The streamed part is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(said.empty()) << said.front();
      Shoot("table-database.png");

      // F5 reloads the table; the trace names it with its password masked.
      testsupport::plotwell::TraceChannels channels;
      // Must listen before the key is sent; if it heard nothing, the search for the password would
      // pass without proof.
      TTraceListener traced("trace");
      ASSERT_TRUE(traced.Listening());
      // wxKeyEvent has no setter for the key code, so the public field is written. The event goes
      // straight to the grid's handler, which makes the test independent of keyboard focus.
      wxKeyEvent f5(wxEVT_KEY_DOWN);
      f5.m_keyCode = WXK_F5;
      f5.SetEventObject(table->QelViewGrid);
      table->QelViewGrid->GetEventHandler()->ProcessEvent(f5);
      std::string const password = GetDelimitedValue("Password", database.Creation());
      // An empty password would be found at position 0 of each line and so spoil the search below.
      ASSERT_FALSE(password.empty());
      std::vector<std::string> lines;
      // A wait of zero takes just the lines that have already arrived, and the first empty result
      // ends the loop.
      while(std::optional<std::string> const line = traced.Receive(std::chrono::milliseconds(0)))
         lines.push_back(*line);
      ASSERT_FALSE(lines.empty());
      for(std::string const &line: lines)
         EXPECT_EQ(line.find(password), std::string::npos) << line;
      EXPECT_NE(lines[0].find("QelViewGridKeyDown F5: reloading Tbl;"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("Password=*****;"), std::string::npos) << lines[0];
      EXPECT_TRUE(testsupport::pump_wx_until([table] { return !table->GetViewFile()->GetLoading(); },
         std::chrono::seconds(60)));
   }

   // File > Cancel Loading is there while a database table loads and ends
   // it at once, with a message; then it is off. (Nothing is pumped between
   // the open and the command: the table still waits for its first rows.)
   TEST_F(DatabaseTablesTest, CancelLoadingEndsTheLoadingTableAtOnce)
   {
      Remember(true);
      std::string name = "Tbl;" + database.Creation(false);
      frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
      // Uses Tables instead of Loaded, which would pump events and let the rows arrive.
      std::vector<TMDIChild *> const tables = Tables();
      ASSERT_EQ(tables.size(), 1u);
      ASSERT_NE(tables[0], nullptr);
      iViewFile *const file = tables[0]->GetViewFile();
      ASSERT_NE(file, nullptr);
      ASSERT_TRUE(file->GetLoading());
      frame->UpdateCommands();
      ASSERT_TRUE(frame->Commands().Enabled(TMainForm::idCancelLoading));
      wxCommandEvent command(wxEVT_MENU, TMainForm::idCancelLoading);
      command.SetEventObject(frame.get());
      frame->ProcessWindowEvent(command);
      EXPECT_FALSE(file->GetLoading());
      EXPECT_EQ(file->GetTotalLines(), 0u);
      // No UpdateCommands comes between, so the cancel itself must leave the command disabled.
      EXPECT_FALSE(frame->Commands().Enabled(TMainForm::idCancelLoading));
      // No row came: the window that would show none goes, as for any empty file.
      EXPECT_EQ(said, (std::vector<std::string>{"Loading of the table Tbl was cancelled: 0 rows were read.",
                         "This file contains no data and will be closed."}));
      // The window closes during the pumped events, so file must not be used from here on.
      EXPECT_TRUE(testsupport::pump_wx_until([this] { return controller->OpenFileCount() == 0; }));
   }

   // The text file's window is opened first and stands at index 0, the database table at index 1,
   // so the survivor can be told by its file type.
   TEST_F(DatabaseTablesTest, ALostConnectionClosesItsTableWindowAlone)
   {
      std::string toa5 = Toa5("other.dat");
      frame->CreateMDIChild(toa5, vmGrid);
      ASSERT_NE(Loaded(), nullptr);
      Remember(true);
      std::string name = "Tbl;" + database.Creation(false);
      frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
      TMDIChild *const table = Loaded();
      ASSERT_NE(table, nullptr);
      ASSERT_EQ(Tables().size(), 2u);
      iViewFile *const file = table->GetViewFile();
      // As the reader tells it: to the window and, through the controller, to every table.
      file->NotifySubscribers(file->FileObject(), ViewFileMessage::ConnectionLost, 0);
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return controller->OpenFileCount() == 1; }));
      EXPECT_EQ(Tables()[0]->GetViewFile()->GetFileType(), ftTOA5);
      // Counts files, not windows: the lost table's file has to leave the controller too.
      EXPECT_EQ(controller->GetViewFileCount(), 1);
   }

   // Remembering off: the login the data source needed leaves the
   // remembered connection after the table list, whether a table was
   // chosen or not; remembering on, it stays.
   TEST_F(DatabaseTablesTest, TheTableCommandLeavesNoLoginBehindUnlessLoginsAreRemembered)
   {
      std::string toa5 = Toa5("other.dat");
      frame->CreateMDIChild(toa5, vmGrid);
      ASSERT_NE(Loaded(), nullptr);
      // Sets the string but not the remember flag, which this test needs to be off as it starts.
      controller->SetConnectionString(database.Creation());
      {
         testsupport::ModalAnswers answers;
         answers.Expect([](wxDialog &dialog) { Click(Shown<TTableSelectionForm>(dialog).BtnCancel); });
         frame->TidewellDatabase1Click();
      }
      EXPECT_FALSE(HoldsLogin(controller->GetConnectionString())) << controller->GetConnectionString();
      // Just the login is removed; the database name has to survive for the next use of the
      // command.
      EXPECT_EQ(GetDelimitedValue("Database", controller->GetConnectionString()), database.name);
      EXPECT_EQ(Tables().size(), 1u) << "cancelled: what was open stays";

      // The source is cached now: the list comes without a login.
      {
         testsupport::ModalAnswers answers;
         answers.Expect([](wxDialog &dialog) {
            auto &form = Shown<TTableSelectionForm>(dialog);
            // Nothing picks an entry here, so the form itself must open with Tbl selected.
            EXPECT_EQ(form.TableListBox->GetStringSelection(), "Tbl");
            Click(form.BtnOK);
         });
         frame->TidewellDatabase1Click();
      }
      EXPECT_FALSE(HoldsLogin(controller->GetConnectionString())) << controller->GetConnectionString();
      TMDIChild *const table = Loaded();
      ASSERT_NE(table, nullptr);
      ASSERT_EQ(Tables().size(), 1u) << "a chosen table replaces what was open";
      EXPECT_EQ(table->GetViewFile()->GetFileType(), ftTWDB);
      EXPECT_TRUE(said.empty()) << said.front();

      // With remembering on, the same cancelled command must leave the whole string as it was,
      // login included.
      Remember(true);
      {
         testsupport::ModalAnswers answers;
         answers.Expect([](wxDialog &dialog) { Click(Shown<TTableSelectionForm>(dialog).BtnCancel); });
         frame->TidewellDatabase1Click();
      }
      EXPECT_EQ(controller->GetConnectionString(), database.Creation());
   }

   // The login dialog shows with the normal cursor, with help context 700;
   // cancelled, the table cannot connect and no window stays; confirmed,
   // its login is remembered and the table opens.
   TEST_F(DatabaseTablesTest, ATableThatNeedsALoginAsksForItAndACancelOpensNothing)
   {
      std::string name = "Tbl;" + database.Creation(false);
      {
         testsupport::ModalAnswers answers;
         answers.Expect([](wxDialog &dialog) {
            auto &form = Shown<TQELDBLoginForm>(dialog);
            // The callback runs inside CreateMDIChild while the dialog is modal, so a busy cursor
            // set for the opening would still be seen here.
            EXPECT_FALSE(wxIsBusy());
            EXPECT_EQ(GetScreenCursor(), TScreenCursor::crDefault);
            EXPECT_EQ(form.GetHelpContextID(), 700);
            EXPECT_EQ(form.EditPassword->GetValue(), "");
            Click(form.BtnCancel);
         });
         frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
      }
      EXPECT_EQ(said, std::vector<std::string>{"Can't connect to database."});
      ASSERT_TRUE(testsupport::pump_wx_until([this] { return frame->GetNotebook()->GetPageCount() == 0; }));
      EXPECT_EQ(controller->OpenFileCount(), 0);

      // Clears the failed attempt's message, so that the check after the second one sees its own
      // messages.
      said.clear();
      // Built anew because the first call may have changed it.
      name = "Tbl;" + database.Creation(false);
      {
         testsupport::ModalAnswers answers;
         answers.Expect([](wxDialog &dialog) {
            auto &form = Shown<TQELDBLoginForm>(dialog);
            form.EditPassword->SetValue(wxString::FromUTF8(testsupport::plotwell::ServerEnv("PLOTWELL_TEST_PASSWORD")));
            form.cbRemember->SetValue(true);
            Click(form.BtnOK);
         });
         frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
      }
      EXPECT_TRUE(said.empty()) << said.front();
      ASSERT_NE(Loaded(), nullptr);
      EXPECT_TRUE(controller->GetRememberConnection()) << "the box was ticked";
      EXPECT_TRUE(HasDelimitedItem("Password", controller->GetConnectionString()));
   }

   // A first run stores no connection: the table command asks for the
   // login at once (the driver manager would take the empty data source
   // name for a source of its own, which lets the local user in). Cancelled,
   // the command ends there; the user's choice opens its table list.
   TEST_F(DatabaseTablesTest, OnAFirstRunTheTableCommandAsksWhichDatabase)
   {
      ASSERT_EQ(controller->GetConnectionString(), "");
      {
         testsupport::ModalAnswers answers;
         answers.Expect([](wxDialog &dialog) { Click(Shown<TQELDBLoginForm>(dialog).BtnCancel); });
         frame->TidewellDatabase1Click();
      }
      EXPECT_TRUE(said.empty()) << said.front();
      EXPECT_EQ(controller->OpenFileCount(), 0);

      {
         testsupport::ModalAnswers answers;
         answers.Expect([this](wxDialog &dialog) {
            auto &form = Shown<TQELDBLoginForm>(dialog);
            // wxWidgets sends no event when a selection is set in code, so the form is told by
            // hand; it then has the chance to fill the data sources checked below.
            form.cbDbType->SetSelection(2);
            wxCommandEvent type(wxEVT_COMBOBOX, form.cbDbType->GetId());
            type.SetEventObject(form.cbDbType);
            form.cbDbType->ProcessWindowEvent(type);
            EXPECT_NE(form.cbDataSource->FindString(testsupport::plotwell::ServerEnv("PLOTWELL_TEST_DSN")), wxNOT_FOUND)
               << "the kind's data sources are listed";
            form.cbDataSource->SetValue(wxString::FromUTF8(testsupport::plotwell::ServerEnv("PLOTWELL_TEST_DSN")));
            form.EditUserName->SetValue(wxString::FromUTF8(testsupport::plotwell::ServerEnv("PLOTWELL_TEST_USER")));
            form.EditPassword->SetValue(wxString::FromUTF8(testsupport::plotwell::ServerEnv("PLOTWELL_TEST_PASSWORD")));
            // Called as the opening list would call it, after the source and login are set, since
            // listing the databases needs them.
            form.cbDatabaseDropDown();
            int const at = form.cbDatabase->FindString(wxString::FromUTF8(database.name));
            ASSERT_NE(at, wxNOT_FOUND);
            form.cbDatabase->SetSelection(at);
            Click(form.BtnOK);
         });
         // Answers are used in the order they were queued: the login first, then the table list it
         // leads to.
         answers.Expect([](wxDialog &dialog) {
            auto &form = Shown<TTableSelectionForm>(dialog);
            EXPECT_EQ(form.TableListBox->GetStringSelection(), "Tbl");
            Click(form.BtnOK);
         });
         frame->TidewellDatabase1Click();
      }
      TMDIChild *const table = Loaded();
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->GetTitle(), "Tbl  (No Graph Associated)   20 Records ");
      EXPECT_EQ(GetDelimitedValue("Database", controller->GetConnectionString()), database.name);
      EXPECT_FALSE(HoldsLogin(controller->GetConnectionString())) << "not to be remembered";
      EXPECT_TRUE(said.empty()) << said.front();
   }

   TEST_F(DatabaseTablesTest, ARecentDatabaseEntryOpensBesideTheOpenWindowsARecentFileAfterClosingThem)
   {
      Remember(true);
      std::string const later = Toa5("later.dat");
      // The newest entry comes first in the menu: Tbl, added last, takes position 0 and later.dat
      // position 1.
      controller->AddRecentFilename(later, vmGrid, ',', 0, "", 1);
      controller->AddRecentFilename("Tbl;" + database.Creation(), vmDBGrid, ',', 0, "", 1);
      std::string toa5 = Toa5("other.dat");
      frame->CreateMDIChild(toa5, vmGrid);
      ASSERT_NE(Loaded(), nullptr);

      std::vector<TRecentItem> const items = frame->RecentMenuItems();
      ASSERT_EQ(items.size(), 2u);
      EXPECT_EQ(items[0].Caption, "Tbl") << "no login in the menu";
      EXPECT_FALSE(HoldsLogin(items[0].Entry.Line)) << items[0].Entry.Line;
      // Looks up the id at the moment of the click, since the menu changes between the two
      // choices.
      auto choose = [this](int position) {
         wxCommandEvent click(wxEVT_MENU, frame->RecentFilesMenu()->FindItemByPosition(position)->GetId());
         frame->ProcessWindowEvent(click);
      };
      choose(0);
      ASSERT_NE(Loaded(), nullptr);
      std::vector<TMDIChild *> tables = Tables();
      ASSERT_EQ(tables.size(), 2u);
      EXPECT_EQ(tables[0]->GetViewFile()->GetFileType(), ftTOA5);
      EXPECT_EQ(tables[1]->GetViewFile()->GetFileType(), ftTWDB);

      // The opened entry has left the list, so position 0 is now later.dat.
      ASSERT_EQ(frame->RecentMenuItems().size(), 1u);
      choose(0);
      // Waits for the count to fall to one rather than calling Loaded, which could return a window
      // that is about to close. Tables()[0] is read after the count test, so it exists.
      ASSERT_TRUE(testsupport::pump_wx_until([this] {
         return controller->OpenFileCount() == 1 && Tables()[0]->GetViewFile() != nullptr;
      }));
      EXPECT_EQ(Tables()[0]->GetViewFile()->GetFilename(), later);
      EXPECT_TRUE(said.empty()) << said.front();
   }
}

namespace
{
   // A Boolean column that never changes, in a line graph of the table:
   // the value axis has no span, and the chart hands the toolkit nothing
   // of no size or less to draw or clip.
   TEST_F(DatabaseTablesTest, AFlatBooleanColumnGraphsWithoutAComplaintOfTheToolkit)
   {
      {
         // The update is made before the window opens, so the 20 loaded rows hold the same value;
         // the connection ends with this block.
         TQelDBConnection db(TQelDataSource(testsupport::plotwell::ServerLogin(database.name)), false);
         ASSERT_EQ(db.Connect(), dbConnected) << db.LastErrorMessage();
         testsupport::plotwell::ExecSQL(db, "UPDATE Tbl SET Flag = 0");
      }
      // Set before a graph window is made; the other tests here make none, so SetUp leaves it out.
      graphs.SetOwner(frame.get());
      Remember(true);
      std::string name = "Tbl;" + database.Creation(false);
      frame->CreateMDIChild(name, vmDBGrid, ftTWDB);
      TMDIChild *const table = Loaded();
      ASSERT_NE(table, nullptr);
      iViewFile *const file = table->GetViewFile();
      // The column is looked up by name, and -1 stays if there is none; the check after the loop
      // stops the test before the value is used as an index.
      std::int32_t flag = -1;
      for(std::uint32_t i = 0; i < file->GetMaxColumns(); ++i)
         if(file->GetFieldName(static_cast<std::int32_t>(i)) == "Flag")
            flag = static_cast<std::int32_t>(i);
      ASSERT_GE(flag, 0);
      ASSERT_EQ(file->GetFieldType(flag), cfBoolean);
      // The command sent below names no column, so the selection of rows 1 to 20, the whole table,
      // has to be in place first.
      iBaseGraphModel *const none = controller->GetNone();
      none->AddSelection(none->NewSelection(file, static_cast<std::uint32_t>(flag), 1, 20));

      // Starts after the table is loaded, so what it gathers comes from making and drawing the
      // graph.
      testsupport::ToolkitComplaints complaints;
      wxCommandEvent press(wxEVT_TOOL, TMainForm::idNewLineGraph);
      press.SetEventObject(frame->ToolBar());
      frame->ProcessWindowEvent(press);
      wxWindow *graph = nullptr;
      // The graph is a top-level window of its own, found by its title; until it is shown there is
      // nothing to paint.
      ASSERT_TRUE(testsupport::pump_wx_until([&] {
         for(wxWindow *window: wxTopLevelWindows)
            if(window->GetLabel() == "Graph1" && window->IsShownOnScreen())
               graph = window;
         return graph != nullptr;
      }));
      // Forces a paint, since the complaints in question would arise while drawing.
      graph->Refresh();
      graph->Update();
      testsupport::pump_wx();
      EXPECT_EQ(complaints.lines(), std::vector<std::string>());
      // Close(true) cannot be vetoed, and the pump lets the window go before Stop.
      graph->Close(true);
      testsupport::pump_wx();
   }
}
