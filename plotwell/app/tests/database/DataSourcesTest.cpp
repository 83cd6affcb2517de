/*
 * Runs a real TViewController against a database server and checks how it asks for a login, caches
 * data sources and remembers a connection. The fixture creates a database, points ODBCINI at a
 * file in a scratch directory and installs fakes for the login dialog, the document windows and
 * the message box; the tests then read what those fakes recorded. Opening a table goes round in a
 * loop: CreateMDIChild leads to the fake window factory, which calls back into the controller's
 * OpenFile. The controller therefore has to be registered with SetViewControl before a table is
 * opened.
 */
#include "plotwell/app/TViewController.h"

#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/tests/ControllerFakes.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/runtime/PlainMessage.h"

#include "testsupport/ConfigHome.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/plotwell/MessageServicesFixture.h"
#include "testsupport/plotwell/TwdbTestDatabase.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;
   using testsupport::plotwell::ServerEnv;
   using testsupport::plotwell::TwdbTestDatabase;

   // The login dialog as the user answers it; it keeps what it was shown.
   struct LoginAnswers: iDatabaseLoginPrompt
   {
      struct Asked
      {
         std::string data_source, user;
         bool remember;
         std::int32_t help;
      };
      // Gives back whatever answer holds at the time of the call. Left unset it is an empty
      // optional, which stands for a cancelled dialog.
      std::optional<TDatabaseLogin> PromptForLogin(
         TSQLConnectionString const &shown, bool remember, std::int32_t help) override
      {
         asked.push_back({shown.DataSource, shown.UserID, remember, help});
         return answer;
      }
      std::vector<Asked> asked;
      std::optional<TDatabaseLogin> answer;
   };

   // A table window as the program's loads its file: through the
   // controller's OpenFile, gone when nothing opened.
   struct LoadedTable: controllerfakes::FakeViewForm, iDataTableWindow, iTableForm
   {
      LoadedTable(std::string const &name, iViewFile *file_): FakeViewForm(name), file(file_) {}
      iViewFile *GetViewFile() override { return file; }
      bool HasGrid() override { return true; }
      void SetGridShowHeader(bool) override {}
      void SetGridFixedCols(std::int32_t) override {}
      // A plain pointer that this window does not release; the fixture's TearDown does so for the
      // files in tables.
      iViewFile *file;
   };

   struct LoadingDocuments: iDocumentWindowFactory
   {
      iViewForm *OpenTextView(std::string const &, std::string const &) override { return nullptr; }
      iViewForm *OpenHexView(std::string const &, std::string const &) override { return nullptr; }
      iViewForm *OpenTableWindow(std::string const &caption, TTableLoad const &load) override
      {
         // Recorded before the load is tried, so a load that fails still leaves its caption and
         // file name for the test to check.
         captions.push_back(caption);
         loads.push_back(load.Filename);
         iViewFile *const file = ViewControl()->OpenFile(load.Filename, load.FSLFilename, load.ArrayID, load.FileType,
            load.Delimiter, load.HeaderLines, load.TimeString, load.HeaderLine);
         // A file that did not open gets no window, so each entry of tables has a file, and
         // TearDown can use the pointers without a null check.
         if(file == nullptr)
            return nullptr;
         tables.push_back(std::make_unique<LoadedTable>(caption, file));
         return tables.back().get();
      }
      std::vector<std::string> captions, loads;
      std::vector<std::unique_ptr<LoadedTable>> tables;
   };

   // The controller over the private server of scripts/dbserver, with a
   // TWDB database of the test's own, and a SQLite data source "Scratch"
   // beside the server's in an odbc.ini of the test's own.
   class DataSources: public testsupport::plotwell::MessageServicesFixture
   {
   protected:
      testsupport::ScopedConfigHome home;
      testsupport::ScratchDir dir;
      // Members are destroyed in reverse order: first the database, while this guard still exists,
      // then the guard, and after it the directory that holds the odbc.ini it names.
      std::unique_ptr<testsupport::EnvGuard> user_ini;
      // The process id keeps test processes that run at the same time from sharing one database.
      TwdbTestDatabase database{"twdb_test_" + std::to_string(::getpid()) + "_app"};
      std::vector<std::string> messages;
      controllerfakes::FakeFactory graphs;
      LoadingDocuments documents;
      LoginAnswers login;
      IntfPtr<TViewController> vc;

      void SetUp() override
      {
         testsupport::plotwell::RequireTwdbServer();
         // A fatal failure inside a called helper ends only that helper, so SetUp has to look for
         // it and stop by itself; the same holds after Create below.
         if(HasFatalFailure())
            return;
         // The server's own entries are copied in front of Scratch, so that both sources can be
         // found through a single file once ODBCINI names it.
         testsupport::write_file(dir / "odbc.ini", testsupport::read_file(ServerEnv("ODBCINI")) +
               "\n[Scratch]\nDriver=SQLite3\nDatabase=" + (dir / "scratch.db").string() + "\n");
         user_ini = std::make_unique<testsupport::EnvGuard>("ODBCINI", (dir / "odbc.ini").string().c_str());
         database.Create({TwdbTestDatabase::Table("Tbl", 20)});
         if(HasFatalFailure())
            return;

         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
         vc = IntfPtr<TViewController>(new TViewController(graphs, (home.path() / "plotwell.ini").string()));
         // OpenTableWindow reaches the controller through ViewControl() and not through a member
         // of the fixture.
         SetViewControl(vc.get());
         vc->SetDocumentWindowFactory(&documents);
         vc->SetDatabaseLoginPrompt(&login);
      }

      void TearDown() override
      {
         // TearDown also runs after SetUp has stopped early, and vc is then still null.
         if(vc)
         {
            for(auto const &table: documents.tables)
            {
               // The controller must still exist here, as the file is unsubscribed from it and
               // closed through it. Release comes last, because the pointer may not be used after
               // it.
               table->file->UnSubscribe(vc.get());
               vc->CloseFile(table->file);
               table->file->Release();
            }
            vc->SetDatabaseLoginPrompt(nullptr);
            vc->SetDocumentWindowFactory(nullptr);
            // Cleared before vc is reset, so that ViewControl() does not go on naming a controller
            // this fixture has let go.
            SetViewControl(nullptr);
            vc.reset();
         }
         // The installed handler captures this fixture, so it has to go before the fixture does,
         // whether or not a controller was made.
         SetPlainMessageBox({});
      }

      std::string Creation(bool with_password = true) const { return database.Creation(with_password); }
   };

   TEST_F(DataSources, ACancelledLoginSaysItCannotConnectAndOpensNoWindow)
   {
      // login.answer stays unset in this test, so the one prompt comes back empty and counts as
      // cancelled.
      TMySQLConnectionString nowhere("NoSuchSource");
      nowhere.InitialCatalog = database.name;
      // Remembering on, but for another data source: the name stays bare.
      vc->SetConnectionString(Creation());
      vc->SetRememberConnection(true);
      std::string name = "Tbl;" + nowhere.GetDataSourceCreationString();
      std::string const asked_for = name;
      vc->CreateMDIChild(name, vmDBGrid, ftTWDB, ',', 0, "", 1);
      // CreateMDIChild can change the name it is given: the test with remembering on finds a User
      // ID added to it. Here it must come back as it went in.
      EXPECT_EQ(name, asked_for);
      ASSERT_EQ(login.asked.size(), 1u);
      EXPECT_EQ(login.asked[0].data_source, "NoSuchSource");
      EXPECT_TRUE(login.asked[0].remember);
      EXPECT_EQ(login.asked[0].help, 700);
      EXPECT_EQ(messages, std::vector<std::string>{"Can't connect to database."});
      // The window was asked for, hence the caption, but the factory returned null, so the counts
      // below stay at 0.
      EXPECT_EQ(documents.captions, std::vector<std::string>{"Tbl"});
      EXPECT_EQ(vc->OpenFileCount(), 0);
      EXPECT_EQ(vc->GetViewFileCount(), 0);
      EXPECT_EQ(vc->CachedDataSourceCount(), 0u);
      EXPECT_EQ(vc->GetConnectionString(), Creation()) << "a cancelled login changes nothing";
   }

   TEST_F(DataSources, ASourceWithoutTheMetadataTableIsNotCachedButOneAnnouncedWithALoginIs)
   {
      std::string const scratch = "Tbl;" + TSQLConnectionString("Scratch").GetDataSourceCreationString();
      // Asked twice, because a source that is not cached must still be delivered by a second call,
      // again without a prompt.
      for(int call = 0; call < 2; ++call)
      {
         TQelDataSource *const source = vc->GetDataSource(scratch);
         ASSERT_NE(source, nullptr);
         EXPECT_EQ(source->GetName(), "Scratch");
      }
      EXPECT_TRUE(login.asked.empty()) << "it connected without one";
      EXPECT_EQ(vc->CachedDataSourceCount(), 0u);

      // Of a kind whose creation string carries the login.
      TMySQLConnectionString announced("Scratch");
      announced.UserID = "someone";
      announced.Password = "secret";
      TQelDataSource source(announced);
      // The tag is the address of a source on this test's stack. The cache must not keep that
      // address, which is why the pointer found below has to differ from it.
      vc->ObserverNotify(nullptr, 229, reinterpret_cast<TObserverTag>(&source));
      ASSERT_EQ(vc->CachedDataSourceCount(), 1u);
      EXPECT_EQ(vc->GetSelectedDatasource(), "\"Scratch\"");
      // A source nobody could connect to: "SCRATCH" is found in the cache.
      TQelDataSource *const cached = vc->GetDataSource("Tbl;Data Source=\"SCRATCH\";DBType=9999");
      ASSERT_NE(cached, nullptr);
      EXPECT_NE(cached, &source) << "the cache holds a copy";
      EXPECT_EQ(cached->GetConnectionString().Password, "secret");
      // The selected name follows the spelling of the latest request, not that of the cached
      // source.
      EXPECT_EQ(vc->GetSelectedDatasource(), "\"SCRATCH\"");
      EXPECT_TRUE(login.asked.empty());
   }

   TEST_F(DataSources, ATWDBSourceJoinsTheCacheAfterTheLoginAndComesBackWithoutOneWhateverTheCase)
   {
      // The answer carries the password and a ticked box, while the request below has no password
      // and remembering starts switched off. The remembered connection and the changed setting can
      // thus only come from the answer.
      login.answer = TDatabaseLogin{Creation(), true};
      TQelDataSource *const source = vc->GetDataSource("Tbl;" + Creation(false));
      ASSERT_NE(source, nullptr);
      ASSERT_EQ(login.asked.size(), 1u);
      EXPECT_EQ(login.asked[0].user, ServerEnv("PLOTWELL_TEST_USER"));
      EXPECT_FALSE(login.asked[0].remember);
      EXPECT_EQ(vc->CachedDataSourceCount(), 1u);
      EXPECT_EQ(vc->GetConnectionString(), Creation()) << "the login is remembered";
      EXPECT_TRUE(vc->GetRememberConnection()) << "the changed box";

      std::string shouted = "Tbl;" + Creation(false);
      AddDelimitedValue("Data Source", "\"PLOTWELLTEST\"", shouted);
      // The same pointer and a prompt count still at 1 show together that the cached source was
      // used, although the name is now in capitals.
      EXPECT_EQ(vc->GetDataSource(shouted), source);
      EXPECT_EQ(login.asked.size(), 1u);
      EXPECT_EQ(vc->GetSelectedDatasource(), "\"PLOTWELLTEST\"");
   }

   // A first run stores no connection, and the driver manager takes an
   // empty data source name for the first source it knows: here the
   // server's, which lets the local user in without a password, or, first in
   // another odbc.ini, one whose login the server refuses. Either way the
   // user chooses the source; cancelled, nothing is connected.
   TEST_F(DataSources, WithoutADataSourceNameTheUserChoosesOne)
   {
      std::string const server = testsupport::read_file(ServerEnv("ODBCINI"));
      // The file must begin with this section header, since everything after its first line break
      // is reused below as the body of another section.
      ASSERT_EQ(server.rfind("[" + ServerEnv("PLOTWELL_TEST_DSN") + "]\n", 0), 0u) << server;
      std::string const refusing = (dir / "refusing.ini").string();
      // Puts the refused source ahead of the server's. If the server's file were "[A]", "X=1", the
      // result would be "[Refusing]", "X=1", a USER line without a password, a blank line, then
      // "[A]", "X=1" again.
      testsupport::write_file(refusing, "[Refusing]\n" + server.substr(server.find('\n') + 1) + "USER=" +
            ServerEnv("PLOTWELL_TEST_USER") + "\n\n" + server);
      // Numbers the controllers' ini files: two odbc.ini files with remembering off and on make
      // fresh1.ini to fresh4.ini. With a file for each round, no connection stored in one can turn
      // up in the next.
      int made = 0;
      for(std::string const &ini: {(dir / "odbc.ini").string(), refusing})
         for(bool remember: {false, true})
         {
            SCOPED_TRACE(ini + (remember ? ", remembering" : ""));
            // Declared before the controller, as is the dialog below, so both outlive it when the
            // round ends in reverse order.
            testsupport::EnvGuard const sources("ODBCINI", ini.c_str());
            LoginAnswers asked;
            IntfPtr<TViewController> const fresh(
               new TViewController(graphs, (dir / ("fresh" + std::to_string(++made) + ".ini")).string()));
            fresh->SetDatabaseLoginPrompt(&asked);
            fresh->SetRememberConnection(remember);
            ASSERT_EQ(fresh->GetConnectionString(), "");
            // First pass, with no answer set: the request must fail after one prompt and leave the
            // cache empty.
            EXPECT_EQ(fresh->GetDataSource(fresh->GetConnectionString()), nullptr);
            ASSERT_EQ(asked.asked.size(), 1u);
            EXPECT_EQ(asked.asked[0].data_source, "");
            EXPECT_EQ(asked.asked[0].remember, remember);
            EXPECT_EQ(fresh->CachedDataSourceCount(), 0u);

            // Second pass on the same controller: the same empty connection is asked for, but the
            // user now picks the server's source, so the prompt count goes from 1 to 2.
            asked.answer = TDatabaseLogin{Creation(), remember};
            TQelDataSource *const source = fresh->GetDataSource(fresh->GetConnectionString());
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->GetName(), ServerEnv("PLOTWELL_TEST_DSN"));
            EXPECT_EQ(asked.asked.size(), 2u);
            EXPECT_EQ(fresh->CachedDataSourceCount(), 1u) << "the chosen source holds the metadata";
            EXPECT_EQ(fresh->GetConnectionString(), Creation());
            fresh->SetDatabaseLoginPrompt(nullptr);
         }
      // The streamed text is evaluated only when the check fails, that is when messages has an
      // entry, so front() is not called on an empty list.
      EXPECT_TRUE(messages.empty()) << messages.front();

      // Without a login dialog to ask, a message says what is missing.
      vc->SetDatabaseLoginPrompt(nullptr);
      EXPECT_EQ(vc->GetDataSource(""), nullptr);
      EXPECT_EQ(vc->GetDataSource("Data Source=\"\";DBType=1"), nullptr);
      // One message for each of the two calls: an empty connection and one whose quoted source
      // name is empty are treated alike.
      EXPECT_EQ(messages, std::vector<std::string>(2, "No database is chosen: the connection names no data source."));
      EXPECT_EQ(vc->CachedDataSourceCount(), 0u);
   }

   TEST_F(DataSources, WithRememberingOnATableOpensOnTheRememberedLogin)
   {
      vc->SetConnectionString(Creation());
      vc->SetRememberConnection(true);
      // The request goes in without a login, so the User ID found in the name afterwards must have
      // come from the remembered connection.
      std::string name = "Tbl;" + WithoutLogin(Creation());
      vc->CreateMDIChild(name, vmDBGrid, ftTWDB, ',', 0, "", 1);
      EXPECT_TRUE(login.asked.empty());
      EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages[0]);
      ASSERT_EQ(vc->OpenFileCount(), 1);
      EXPECT_EQ(GetDelimitedValue("User ID", name), "\"" + ServerEnv("PLOTWELL_TEST_USER") + "\"");
      iViewFile *const file = vc->GetActiveViewFile();
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(file->GetFileType(), ftTWDB);
      EXPECT_EQ(file->GetPlainFilename(), "Tbl");
      // Loading continues after the window has opened, so events are pumped until it ends, for at
      // most 60 seconds. The check is fatal because a line count taken during loading would mean
      // nothing.
      ASSERT_TRUE(platform::pump_until([file] { return !file->GetLoading(); }, std::chrono::seconds(60)));
      // The number of rows that SetUp gave the table "Tbl".
      EXPECT_EQ(file->GetTotalLines(), 20u);
      EXPECT_EQ(vc->CachedDataSourceCount(), 1u) << "the server's database has its metadata";
   }
}
