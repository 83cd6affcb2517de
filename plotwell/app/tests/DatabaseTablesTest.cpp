/*
 * Checks how a database login is added to or taken out of a connection string, and how the
 * controller opens a table window over a name that is no file. Such a name is the table followed
 * by items separated by semicolons. The first test calls the string functions directly; the others
 * use a controller whose fake factory returns no window, and check the name, caption and settings
 * that were passed on. The controller rewrites the name in place, so each case starts from a fresh
 * copy.
 */
#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/TViewController.h"

#include "plotwell/app/tests/ControllerFakes.h"
#include "plotwell/datafiles/database/TQelDataSource.h"
#include "plotwell/runtime/PlainMessage.h"

#include "testsupport/ConfigHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
   using namespace Plotwell;

   TEST(DatabaseLogins, ItemsAreFoundAddedAndRemovedIgnoringCase)
   {
      struct Case
      {
         char const *name, *remembered, *with_login, *without_login;
      };
      // In the first case the user and password are appended, while the data source is not added
      // twice. In the last, nothing remembered is a login, so the name stays as it was, even
      // without a closing semicolon; WithoutLogin does add one.
      Case const cases[] = {
         {"T;Data Source=\"a\";", "User ID=\"u\";Password=\"AB\";Data Source=\"a\";",
            "T;Data Source=\"a\";User ID=\"u\";Password=\"AB\";", "T;Data Source=\"a\";"},
         // An empty user is not put in; the password still is.
         {"T;Data Source=a;", "User ID=;Password=CD;", "T;Data Source=a;Password=CD;", "T;Data Source=a;"},
         // Items of another letter case are replaced, and all of them go.
         {"T;user id=old;PASSWORD=x;password=y", "User ID=new;Password=p", "T;User ID=new;Password=p;password=y;",
            "T;"},
         {"T;Data Source=a", "Data Source=a", "T;Data Source=a", "T;Data Source=a;"},
      };
      for(Case const &c: cases)
      {
         std::string name = c.name;
         AddRememberedLogin(name, c.remembered);
         EXPECT_EQ(name, c.with_login) << c.name;
         EXPECT_EQ(WithoutLogin(c.name), c.without_login) << c.name;
      }
      // An item counts as present even when its value is empty, but a bare name without an equals
      // sign does not.
      EXPECT_TRUE(HasDelimitedItem("data source", "T;Data Source=;"));
      EXPECT_FALSE(HasDelimitedItem("Data Source", "Data Source;T"));
      EXPECT_EQ(MaskedLogin("T;User ID=u;Password=\"AB\";pwd=c"), "T;User ID=u;Password=*****;pwd=c;");
      EXPECT_EQ(MaskedLogin("T;Data Source=a"), "T;Data Source=a");
   }

   // A name that is no file opens a table window over a database table;
   // the window here opens nothing, so only what it was asked is seen.
   class DatabaseTableWindow: public ::testing::Test
   {
   protected:
      DatabaseTableWindow()
      {
         SetPlainMessageBox([this](std::string const &text) { messages.push_back(text); });
         vc = IntfPtr<TViewController>(new TViewController(factory, (home.path() / "plotwell.ini").string()));
         documents.opens_nothing = true;
         vc->SetDocumentWindowFactory(&documents);
      }
      // The factory is detached and the controller dropped first. The message box hook refers to
      // this fixture, so it is removed before the fixture's members go.
      ~DatabaseTableWindow() override
      {
         vc->SetDocumentWindowFactory(nullptr);
         vc.reset();
         SetPlainMessageBox({});
      }

      testsupport::ScopedConfigHome home;
      std::vector<std::string> messages;
      controllerfakes::FakeFactory factory;
      controllerfakes::FakeDocumentFactory documents;
      IntfPtr<TViewController> vc;
   };

   TEST_F(DatabaseTableWindow, TheRememberedLoginOfTheSameDataSourceJoinsTheName)
   {
      std::string const remembered = "User ID=\"u\";Password=\"0A1B\";Data Source=\"Logger\";DBType=1;";
      std::string const bare = "Tbl;Database=db;Data Source=\"logger\";";
      struct Case
      {
         bool remember;
         char const *remembered;
         TViewMode mode;
         std::string expected;
      };
      // "Logger" and "logger" match, so the login is added, but DBType is not. Another data
      // source, or remembering switched off, leaves the name as it was.
      Case const cases[] = {
         {true, remembered.c_str(), vmDBGrid, bare + "User ID=\"u\";Password=\"0A1B\";"},
         {true, remembered.c_str(), vmGrid, bare + "User ID=\"u\";Password=\"0A1B\";"},
         {true, "User ID=\"u\";Password=\"0A1B\";Data Source=\"Other\";", vmDBGrid, bare},
         {false, remembered.c_str(), vmDBGrid, bare},
      };
      for(Case const &c: cases)
      {
         vc->SetConnectionString(c.remembered);
         vc->SetRememberConnection(c.remember);
         documents.opened.clear();
         std::string name = bare;
         vc->CreateMDIChild(name, c.mode, ftTWDB, ',', 0, "", 1);
         EXPECT_EQ(name, c.expected) << "the caller's name too";
         ASSERT_EQ(documents.opened.size(), 1u);
         // The caption is the part of the name before its first semicolon.
         EXPECT_EQ(documents.opened[0].caption, "Tbl") << "no connection string in the caption";
         EXPECT_EQ(documents.opened[0].load.Filename, c.expected);
         EXPECT_EQ(documents.opened[0].load.FileType, ftTWDB);
         EXPECT_EQ(vc->OpenFileCount(), 0) << "the window closed itself";
      }
      // Only the table modes take a name that is no file.
      std::string name = bare;
      documents.opened.clear();
      for(TViewMode mode: {vmText, vmHex, vmCSV})
         vc->CreateMDIChild(name, mode, ftTWDB, ',', 0, "", 1);
      EXPECT_TRUE(documents.opened.empty());
      EXPECT_TRUE(messages.empty());
   }

   TEST_F(DatabaseTableWindow, A229TellsTheSelectedDataSourceAndWithoutALoginCachesNothing)
   {
      TMySQLConnectionString announced("Logger");
      announced.InitialCatalog = "db";
      TQelDataSource source(announced);
      // The tag carries the address of the source, and the observer method is called directly, so
      // the result can be checked at once without a message loop.
      vc->ObserverNotify(nullptr, 229, reinterpret_cast<TObserverTag>(&source));
      EXPECT_EQ(vc->GetSelectedDatasource(), "\"Logger\"");
      EXPECT_EQ(vc->CachedDataSourceCount(), 0u);
      TQelDataSource nameless;
      // A source without a name still becomes the selected one; the quotes put round a name are
      // then all that is left.
      vc->DataSourceAdded(&nameless);
      EXPECT_EQ(vc->GetSelectedDatasource(), "\"\"");
   }
}
