/*
 * Decides what a database login does with the values entered in its form, without touching a
 * window. The contents arrive as a TDBLoginInput; the type index picks the branch, box texts are
 * compared with the translated strings, and the outcome goes back as a connection, a message or a
 * set of controls to show. Building and checking are separate steps: BuildDataSourceFromUserInput
 * gives no message, so a caller that wants one must ask CheckLoginInput first. No state is kept
 * between calls.
 */
#include "plotwell/datafiles/database/DBLoginRules.h"

#include "plotwell/datafiles/database/TQelDBQueryResult.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/StringLookup.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace Plotwell
{
   namespace
   {
      char const Context[] = "QELDBLoginForm";

      std::string CatalogOf(TDBLoginInput const &Input)
      {
         // The default entry is a display text and not a database name, so it becomes an empty
         // catalog. The match is exact and in the current language, so the input must hold the
         // text as DefaultDatabaseText gives it now.
         return Input.DatabaseText == DefaultDatabaseText() ? std::string() : Input.DatabaseText;
      }
   }

   std::string WindowsAuthenticationText()
   {
      return getStr("STR_WindowsAuthentication", Context, "Windows Authentication");
   }

   std::string SQLServerAuthenticationText()
   {
      return getStr("STR_SQLServerAuthentication", Context, "SQL Server Authentication");
   }

   std::string DefaultDatabaseText() { return getStr("STR_DefaultDatabase", Context, "<default>"); }

   std::string NoDataSourcesText() { return getStr("STR_NoDataSources", "QelSecurityDialogForm", "None"); }

   TQelDatabaseType GetSelectedDBType(int DbTypeIndex) noexcept
   {
      switch(DbTypeIndex)
      {
      case 1: return SQLServer;
      case 2: return MySQL;
      default: return SQLServerCompact;
      }
   }

   TQelDatabaseAuthenticationType GetAuthenticationType(TDBLoginInput const &Input)
   {
      if(!Input.AuthenticationEnabled)
         return atNone;
      // Any text other than the SQL Server one, an empty box included, counts as Windows
      // authentication.
      return Input.AuthenticationText == SQLServerAuthenticationText() ? atSQLServer : atWindows;
   }

   bool ConfigureSQLServerUserInfo(TSQLServerConnectionString &Connection, TDBLoginInput const &Input)
   {
      bool valid = true;
      if(Input.AuthenticationText != SQLServerAuthenticationText())
      {
         // Clears credentials the connection may already hold, so that none remain beside Windows
         // authentication.
         Connection.UserID.clear();
         Connection.Password.clear();
         Connection.AuthenticationType = atWindows;
      }
      else
      {
         Connection.UserID = Input.UserName;
         Connection.Password = Input.Password;
         Connection.AuthenticationType = atSQLServer;
         if(Connection.UserID.empty())
         {
            Connection.UserID = " ";
            valid = false;
         }
      }
      // Reached on both paths, so the connection is completely filled even when the answer is
      // false.
      Connection.InitialCatalog = CatalogOf(Input);
      return valid;
   }

   void ConfigureMySQLUserInfo(TMySQLConnectionString &Connection, TDBLoginInput const &Input)
   {
      // With the fields disabled, whatever user name and password the connection already has are
      // left alone, unlike the Windows branch for SQL Server, which clears them.
      if(Input.UserFieldsEnabled)
      {
         Connection.UserID = Input.UserName;
         Connection.Password = Input.Password;
      }
      Connection.InitialCatalog = CatalogOf(Input);
   }

   std::unique_ptr<TQelDataSource> BuildDataSourceFromUserInput(TDBLoginInput const &Input)
   {
      switch(GetSelectedDBType(Input.DbTypeIndex))
      {
      case MySQL:
      {
         TMySQLConnectionString connection(Input.DataSourceText);
         ConfigureMySQLUserInfo(connection, Input);
         return std::make_unique<TQelDataSource>(connection);
      }
      case SQLServer:
      {
         TSQLServerConnectionString connection(Input.DataSourceText);
         // The result is ignored on purpose of this path: a missing user name still yields a
         // source, with the blank as its user, where DatabaseListSource would refuse.
         ConfigureSQLServerUserInfo(connection, Input);
         return std::make_unique<TQelDataSource>(connection);
      }
      default: return std::make_unique<TQelDataSource>(TSQLServerCompactConnectionString(Input.FileName));
      }
   }

   TDBLoginControls DatabaseToGUI(TQelDatabaseType Type, bool SQLServerAuthentication) noexcept
   {
      // The flags start out false, so each case names only what it shows.
      TDBLoginControls shown;
      switch(Type)
      {
      case MySQL:
         shown.DataSource = shown.DataSourceAdministrator = shown.UserFields = shown.UserFieldsEnabled =
            shown.Database = true;
         break;
      case SQLServer:
         shown.DataSource = shown.Authentication = shown.UserFields = shown.Database = true;
         shown.UserFieldsEnabled = SQLServerAuthentication;
         break;
      default: shown.FileName = true; break;
      }
      return shown;
   }

   std::string CheckLoginInput(TDBLoginInput const &Input, bool FileExists)
   {
      if(GetSelectedDBType(Input.DbTypeIndex) == SQLServerCompact)
         return FileExists ? std::string() : getStr("STR_FileNotExist", Context, "File does not exist");
      // Either a selected entry or typed text is enough; the message appears only when both are
      // lacking.
      if(!Input.DataSourceSelected && Input.DataSourceText.empty())
         return getStr("STR_PleaseSelectDataSource", Context, "Please select a Data Source.");
      return {};
   }

   std::unique_ptr<TQelDataSource> DatabaseListSource(TDBLoginInput const &Input, std::string &Message)
   {
      // Emptied first, so a message from an earlier call cannot linger beside a successful result.
      Message.clear();
      // Stricter than CheckLoginInput: a selected entry does not help here, because the connection
      // is built from the text.
      if(Input.DataSourceText.empty())
      {
         Message = getStr("STR_PleaseSelectDataSource", Context, "Please select a Data Source.");
         return nullptr;
      }
      if(GetSelectedDBType(Input.DbTypeIndex) == MySQL)
      {
         TMySQLConnectionString connection(Input.DataSourceText);
         ConfigureMySQLUserInfo(connection, Input);
         return std::make_unique<TQelDataSource>(connection);
      }
      TSQLServerConnectionString connection(Input.DataSourceText);
      if(!ConfigureSQLServerUserInfo(connection, Input))
      {
         Message = getStr("STR_PleaseEnterUser", Context, "Please enter a valid Login ID.");
         return nullptr;
      }
      return std::make_unique<TQelDataSource>(connection);
   }

   std::vector<std::string> DatabaseBoxEntries(std::vector<std::string> Databases)
   {
      // The sort is stable, so names that differ only in case keep the order they came in.
      std::stable_sort(Databases.begin(), Databases.end(),
         [](std::string const &a, std::string const &b) { return LowerCase(a) < LowerCase(b); });
      // Added after sorting to hold first place; sorted with the rest, "<default>" would fall
      // behind a name such as "2020", since digits come before '<'.
      Databases.insert(Databases.begin(), DefaultDatabaseText());
      return Databases;
   }

   std::unique_ptr<TSQLConnectionString> ShownConnectionAfterLogin(TSQLConnectionString const &Selected, bool Remember)
   {
      auto shown = NewConnectionString(Selected.DBType, Selected.DataSource);
      Selected.Clone(shown);
      // Credentials are removed from the new object only; Selected keeps its own for the login in
      // progress.
      if(!Remember)
      {
         shown->UserID.clear();
         shown->Password.clear();
      }
      return shown;
   }

   std::vector<std::string> LoadTables(std::vector<std::string> Registered, std::vector<std::string> const &Tables)
   {
      std::stable_sort(Registered.begin(), Registered.end(),
         [](std::string const &a, std::string const &b) { return CompareNumberStr(a, b) < 0; });
      // Lower-cased names in a set make each lookup a hash probe instead of a scan of Tables.
      std::unordered_set<std::string> present;
      for(auto const &table: Tables)
         present.insert(LowerCase(table));
      // Erasing keeps the sorted order, and the names keep their registered spelling: with
      // "Hourly" and "Old" registered and "HOURLY" in the database, the result is "Hourly" alone.
      std::erase_if(Registered, [&](std::string const &name) { return !present.contains(LowerCase(name)); });
      return Registered;
   }

   bool HasTableMeta(std::vector<std::string> const &Tables)
   {
      return std::any_of(Tables.begin(), Tables.end(), [](std::string const &t) { return SameText(t, "TWDBTableMeta"); });
   }

   std::unique_ptr<TSQLConnectionString> ShownConnectionOf(std::string const &CreationString)
   {
      std::unique_ptr<TSQLConnectionString> shown;
      try
      {
         TQelDataSource::BuildCreationString(shown, CreationString);
      }
      catch(std::exception const &)
      {
         // Replaces whatever the failed parse may have left in shown, so the login form has a
         // connection to display after such an error.
         shown = std::make_unique<TSQLServerCompactConnectionString>("");
      }
      return shown;
   }

   // Tests only for the separator, so true does not promise that the text parses;
   // ShownConnectionOf copes with one that throws.
   bool IsCreationString(std::string const &Text) noexcept { return Text.find(';') != std::string::npos; }
}
