#ifndef PLOTWELL_DATAFILES_DATABASE_DBLOGINRULES_H
#define PLOTWELL_DATAFILES_DATABASE_DBLOGINRULES_H

#include "plotwell/datafiles/database/TQelDataSource.h"

#include <memory>
#include <string>
#include <vector>

namespace Plotwell
{
   // The rules of the database login form, apart from its window: the form
   // copies its controls into a TDBLoginInput and acts on what comes back.

   // The texts the rules compare the boxes with, in the current language.
   std::string WindowsAuthenticationText();
   std::string SQLServerAuthenticationText();
   std::string DefaultDatabaseText();
   std::string NoDataSourcesText();

   // The login form's controls as they stand.
   struct TDBLoginInput
   {
      int DbTypeIndex = -1; // the type box's entry; -1 for none
      std::string DataSourceText;
      bool DataSourceSelected = false; // an entry of the data-source box is selected
      std::string FileName;            // the compact database file
      std::string AuthenticationText;
      bool AuthenticationEnabled = true;
      std::string UserName;
      std::string Password;
      bool UserFieldsEnabled = true;
      std::string DatabaseText;
   };

   // Type-box entry 1 is SQL Server, 2 MySQL, anything else the compact file.
   TQelDatabaseType GetSelectedDBType(int DbTypeIndex) noexcept;
   // By the authentication box's text (hidden or not); atNone while disabled.
   TQelDatabaseAuthenticationType GetAuthenticationType(TDBLoginInput const &Input);

   // False when SQL Server authentication has no user name: UserID is then
   // one blank, so a login tried with it fails at the server.
   bool ConfigureSQLServerUserInfo(TSQLServerConnectionString &Connection, TDBLoginInput const &Input);
   void ConfigureMySQLUserInfo(TMySQLConnectionString &Connection, TDBLoginInput const &Input);
   // A data source of the selected type on the input.
   std::unique_ptr<TQelDataSource> BuildDataSourceFromUserInput(TDBLoginInput const &Input);

   // Which controls show for a type (and, for SQL Server, whether the user
   // fields are usable under the chosen authentication).
   struct TDBLoginControls
   {
      bool DataSource = false;
      bool FileName = false; // with its browse button
      bool DataSourceAdministrator = false;
      bool Authentication = false;
      bool UserFields = false;
      bool UserFieldsEnabled = false;
      bool Database = false;
   };
   TDBLoginControls DatabaseToGUI(TQelDatabaseType Type, bool SQLServerAuthentication) noexcept;

   // The message that stops OK before any attempt, empty when it may go
   // on. FileExists tells whether the compact file field names a file.
   std::string CheckLoginInput(TDBLoginInput const &Input, bool FileExists);
   // The connection that lists the server's databases, or none with the
   // message to show instead.
   std::unique_ptr<TQelDataSource> DatabaseListSource(TDBLoginInput const &Input, std::string &Message);
   // The server's databases for the database box: "<default>" first, then
   // the names sorted ignoring case.
   std::vector<std::string> DatabaseBoxEntries(std::vector<std::string> Databases);

   // The connection kept for the next opening after a login: without
   // remember it keeps no user name and password.
   std::unique_ptr<TSQLConnectionString> ShownConnectionAfterLogin(TSQLConnectionString const &Selected, bool Remember);

   // The tables offered: the registered names that are also tables of the
   // database (ignoring case), in natural order.
   std::vector<std::string> LoadTables(std::vector<std::string> Registered, std::vector<std::string> const &Tables);
   // Whether the database holds the TWDB table metadata.
   bool HasTableMeta(std::vector<std::string> const &Tables);
   // The connection a creation string describes, to show in the login; a
   // string that does not read shows as an empty compact file.
   std::unique_ptr<TSQLConnectionString> ShownConnectionOf(std::string const &CreationString);
   // A creation string without any ';' counts as none.
   bool IsCreationString(std::string const &Text) noexcept;
}

#endif
