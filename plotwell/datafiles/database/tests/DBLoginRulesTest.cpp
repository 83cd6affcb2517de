/*
 * Checks the rules that turn what was entered at login into a message, a database type or a
 * connection string. The input tests fill a TDBLoginInput and hand it to CheckLoginInput or
 * DatabaseListSource, where an empty message or a non-null source lets the login go on, and then
 * to BuildDataSourceFromUserInput, whose connection string they inspect. The others cover the step
 * before, which controls a type shows, and the steps after: listing databases and tables, and what
 * connection is shown again. The tests share no state, so their order does not matter.
 */
#include "plotwell/datafiles/database/DBLoginRules.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Plotwell;

namespace
{
   // Fills a login for the server type in which only the user varies; callers get their own copy
   // and change fields before use. AuthenticationEnabled keeps its default, and the tests below
   // rely on that default being true, since they expect atSQLServer and atWindows without setting
   // it.
   TDBLoginInput SQLServerLogin(std::string const &User)
   {
      TDBLoginInput input;
      input.DbTypeIndex = 1;
      input.DataSourceText = "HOST\\TWDB";
      input.AuthenticationText = SQLServerAuthenticationText();
      input.UserName = User;
      input.Password = "secret";
      // The default entry means that no catalogue was chosen: the connection built from it is
      // expected to have an empty InitialCatalog, not this text.
      input.DatabaseText = DefaultDatabaseText();
      return input;
   }
}

TEST(DBLoginRules, TypeBoxEntriesNameTheirTypes)
{
   struct Case
   {
      int index;
      TQelDatabaseType type;
   };
   // The indexes -1 and 3 lie just outside the entries 0 to 2 and must fall back to
   // SQLServerCompact instead of failing.
   for(auto c: {Case{0, SQLServerCompact}, Case{1, SQLServer}, Case{2, MySQL}, Case{-1, SQLServerCompact},
          Case{3, SQLServerCompact}})
      EXPECT_EQ(GetSelectedDBType(c.index), c.type) << c.index;
}

TEST(DBLoginRules, SQLServerLoginWithoutUserStopsTheListButNotTheLogin)
{
   auto input = SQLServerLogin("");
   std::string message;
   EXPECT_EQ(DatabaseListSource(input, message), nullptr);
   EXPECT_EQ(message, "Please enter a valid Login ID.");

   // OK goes on: the attempt is made with a one-blank user, which the server refuses.
   EXPECT_EQ(CheckLoginInput(input, false), "");
   auto source = BuildDataSourceFromUserInput(input);
   // GetConnectionString is examined for its dynamic type, which tells which derived connection
   // string was built. ASSERT ends the test here, because the field checks below mean little for
   // the wrong kind.
   ASSERT_EQ(typeid(source->GetConnectionString()), typeid(TSQLServerConnectionString));
   EXPECT_EQ(source->GetConnectionString().UserID, " ");
   EXPECT_EQ(source->GetConnectionString().Password, "secret");
   EXPECT_EQ(source->GetConnectionString().AuthenticationType, atSQLServer);
   EXPECT_EQ(source->GetConnectionString().InitialCatalog, "");
}

TEST(DBLoginRules, WindowsAuthenticationDropsTheUser)
{
   auto input = SQLServerLogin("sa");
   input.AuthenticationText = WindowsAuthenticationText();
   input.DatabaseText = "twdb";
   TSQLServerConnectionString connection("HOST");
   // The old user and password are there so that the test can tell clearing from leaving alone:
   // both must end up empty although the input carries "sa" and "secret".
   connection.UserID = "old";
   connection.Password = "old";
   EXPECT_TRUE(ConfigureSQLServerUserInfo(connection, input));
   EXPECT_EQ(connection.UserID, "");
   EXPECT_EQ(connection.Password, "");
   EXPECT_EQ(connection.AuthenticationType, atWindows);
   EXPECT_EQ(connection.InitialCatalog, "twdb");
   EXPECT_EQ(GetAuthenticationType(input), atWindows);
   // The text still names Windows authentication, so atNone shows that a disabled field outweighs
   // what it contains.
   input.AuthenticationEnabled = false;
   EXPECT_EQ(GetAuthenticationType(input), atNone);
}

TEST(DBLoginRules, MySQLTakesTheUserOnlyFromEnabledFields)
{
   TDBLoginInput input;
   input.DbTypeIndex = 2;
   input.DataSourceText = "PlotwellTest";
   input.UserName = "plotwell";
   input.Password = "pw";
   input.DatabaseText = "twdb_test";
   auto source = BuildDataSourceFromUserInput(input);
   ASSERT_EQ(typeid(source->GetConnectionString()), typeid(TMySQLConnectionString));
   EXPECT_EQ(source->GetName(), "PlotwellTest");
   EXPECT_EQ(source->GetConnectionString().UserID, "plotwell");
   EXPECT_EQ(source->GetConnectionString().InitialCatalog, "twdb_test");

   input.UserFieldsEnabled = false;
   // The input still holds "plotwell", so a UserID of "kept" proves two things: disabled fields
   // are not copied, and they do not clear what the connection already has. Windows authentication
   // above differs, as it empties the user.
   TMySQLConnectionString connection("PlotwellTest");
   connection.UserID = "kept";
   ConfigureMySQLUserInfo(connection, input);
   EXPECT_EQ(connection.UserID, "kept");
}

TEST(DBLoginRules, CompactFileComesFromTheFileField)
{
   TDBLoginInput input;
   input.DbTypeIndex = 0;
   // Filled on purpose with a value that must not turn up: for this type the name comes from
   // FileName alone.
   input.DataSourceText = "ignored";
   input.FileName = "/data/tw.sdf";
   // The second argument is the caller's answer to whether the file exists; with the same input it
   // alone turns the message on or off. The server types get by without it, as the login without a
   // user passes with false.
   EXPECT_EQ(CheckLoginInput(input, false), "File does not exist");
   EXPECT_EQ(CheckLoginInput(input, true), "");
   auto source = BuildDataSourceFromUserInput(input);
   EXPECT_EQ(source->GetDBType(), SQLServerCompact);
   EXPECT_EQ(source->GetName(), "/data/tw.sdf");
}

TEST(DBLoginRules, ServerKindsNeedADataSource)
{
   TDBLoginInput input;
   input.DbTypeIndex = 2;
   EXPECT_EQ(CheckLoginInput(input, true), "Please select a Data Source.");
   std::string message;
   EXPECT_EQ(DatabaseListSource(input, message), nullptr);
   EXPECT_EQ(message, "Please select a Data Source.");
   // A selected entry is enough even while DataSourceText is empty. The reverse holds too:
   // SQLServerLogin sets only the text and passes the same check.
   input.DataSourceSelected = true;
   EXPECT_EQ(CheckLoginInput(input, true), "");
}

TEST(DBLoginRules, ShownControlsFollowTheType)
{
   struct Case
   {
      TQelDatabaseType type;
      bool sqlAuthentication;
      TDBLoginControls shown;
   };
   // The inner braces fill TDBLoginControls by position, seven flags in a row, so reordering its
   // members would change the meaning of each row without a compile error. The second flag of a
   // row matters only for SQLServer, where it switches UserFieldsEnabled; MySQL has that on with
   // false, and SQLServerCompact has it off with true.
   Case const cases[] = {
      {MySQL, false, {true, false, true, false, true, true, true}},
      {SQLServer, false, {true, false, false, true, true, false, true}},
      {SQLServer, true, {true, false, false, true, true, true, true}},
      {SQLServerCompact, true, {false, true, false, false, false, false, false}},
   };
   for(auto const &c: cases)
   {
      auto const got = DatabaseToGUI(c.type, c.sqlAuthentication);
      // The checks below do not say which row they belong to, so the trace adds type and
      // authentication to each failure.
      SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.sqlAuthentication);
      EXPECT_EQ(got.DataSource, c.shown.DataSource);
      EXPECT_EQ(got.FileName, c.shown.FileName);
      EXPECT_EQ(got.DataSourceAdministrator, c.shown.DataSourceAdministrator);
      EXPECT_EQ(got.Authentication, c.shown.Authentication);
      EXPECT_EQ(got.UserFields, c.shown.UserFields);
      EXPECT_EQ(got.UserFieldsEnabled, c.shown.UserFieldsEnabled);
      EXPECT_EQ(got.Database, c.shown.Database);
   }
}

TEST(DBLoginRules, DatabasesListSortedAfterTheDefault)
{
   // "<zzz>" sorts before the letters but must still follow the default entry, and
   // information_schema is listed like any other database.
   EXPECT_EQ(DatabaseBoxEntries({"twdb_b", "Alpha", "information_schema", "<zzz>"}),
      (std::vector<std::string>{"<default>", "<zzz>", "Alpha", "information_schema", "twdb_b"}));
}

TEST(DBLoginRules, LoadTablesKeepsRegisteredTablesThatExistInNaturalOrder)
{
   // Tbl3 is registered but gone; Extra exists without metadata.
   std::vector<std::string> const registered{"Tbl10", "tbl2", "Tbl3", "Tbl1"};
   // Names match regardless of case, and the result keeps the registered spelling: "TBL1" here
   // lets "Tbl1" through, and "Tbl2" lets "tbl2" through. The numbers decide the order, so 2 comes
   // before 10.
   std::vector<std::string> const tables{"TBL1", "Tbl10", "Tbl2", "Extra", "TWDBTableMeta"};
   EXPECT_EQ(LoadTables(registered, tables), (std::vector<std::string>{"Tbl1", "tbl2", "Tbl10"}));
   EXPECT_TRUE(LoadTables(registered, {}).empty());
   EXPECT_TRUE(HasTableMeta(tables));
   EXPECT_TRUE(HasTableMeta({"twdbtablemeta"}));
   // The name has to match as a whole; a longer name that merely begins with it does not count.
   EXPECT_FALSE(HasTableMeta({"TWDBTableMeta2", "Tbl1"}));
}

TEST(DBLoginRules, ShownConnectionKeepsTheUserOnlyWhenRemembered)
{
   TMySQLConnectionString selected("PlotwellTest");
   selected.UserID = "plotwell";
   selected.Password = "pw";
   selected.InitialCatalog = "twdb_test";
   // AutoLogin stays false for both calls, so the second argument alone decides whether user and
   // password survive.
   selected.AutoLogin = false;
   auto forgotten = ShownConnectionAfterLogin(selected, false);
   EXPECT_EQ(typeid(*forgotten), typeid(TMySQLConnectionString));
   EXPECT_EQ(forgotten->DataSource, "PlotwellTest");
   EXPECT_EQ(forgotten->InitialCatalog, "twdb_test");
   EXPECT_EQ(forgotten->UserID, "");
   EXPECT_EQ(forgotten->Password, "");
   // The same object is passed again, which works only because the first call blanked the user in
   // its own result and not in selected.
   auto remembered = ShownConnectionAfterLogin(selected, true);
   EXPECT_EQ(remembered->UserID, "plotwell");
   EXPECT_EQ(remembered->Password, "pw");
}

TEST(DBLoginRules, ACreationStringThatDoesNotReadShowsAnEmptyCompactFile)
{
   EXPECT_EQ(ShownConnectionOf("Data Source=\"PlotwellTest\";DBType=1;")->DataSource, "PlotwellTest");
   // A type that is not a number spoils the whole string: even the readable Data Source "x" is
   // dropped, and the caller still gets an object to show instead of null.
   auto const bad = ShownConnectionOf("Data Source=\"x\";DBType=abc;");
   EXPECT_EQ(bad->DBType, SQLServerCompact);
   EXPECT_EQ(bad->DataSource, "");
}

TEST(DBLoginRules, CreationStringNeedsASemicolon)
{
   EXPECT_FALSE(IsCreationString(""));
   EXPECT_FALSE(IsCreationString("Data Source=x"));
   EXPECT_TRUE(IsCreationString("Data Source=\"x\";"));
}
