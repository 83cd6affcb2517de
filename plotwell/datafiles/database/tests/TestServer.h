#ifndef PLOTWELL_DATAFILES_DATABASE_TESTS_TESTSERVER_H
#define PLOTWELL_DATAFILES_DATABASE_TESTS_TESTSERVER_H

#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/datafiles/database/TQelDataSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The private server that scripts/dbserver starts, as its variables name it.
namespace dbtest
{
   inline std::string Env(char const *Name)
   {
      char const *value = std::getenv(Name);
      return value ? value : "";
   }

   // Fails the test when the server's variables are not set.
   inline void RequireServer()
   {
      for(auto name: {"ODBCSYSINI", "ODBCINI", "PLOTWELL_TEST_DSN", "PLOTWELL_TEST_USER", "PLOTWELL_TEST_PASSWORD"})
         ASSERT_FALSE(Env(name).empty()) << name << " is not set: start the server with scripts/dbserver";
   }

   // The test user's data source on one database of the server.
   inline Plotwell::TMySQLConnectionString ConnectionString(std::string const &Database)
   {
      Plotwell::TMySQLConnectionString string(Env("PLOTWELL_TEST_DSN"));
      string.UserID = Env("PLOTWELL_TEST_USER");
      string.Password = Env("PLOTWELL_TEST_PASSWORD");
      string.InitialCatalog = Database;
      return string;
   }

   inline void Exec(Plotwell::TQelDBConnection &Connection, std::string const &SQL)
   {
      Connection.RunSQLCommand(SQL, false);
      ASSERT_EQ(Connection.LastDBStatusForQuery(), Plotwell::dbSuccess) << SQL.substr(0, 200) << ": "
                                                                        << Connection.LastErrorMessage();
   }
}

#endif
