#ifndef TESTSUPPORT_PLOTWELL_TWDBTESTDATABASE_H
#define TESTSUPPORT_PLOTWELL_TWDBTESTDATABASE_H

// For tests that link plotwell_datafiles_database and datagen: a database
// of the test's own on the private server of scripts/dbserver.

#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/datafiles/database/TQelDataSource.h"
#include "tools/datagen/TwdbWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport::plotwell
{
   inline std::string ServerEnv(char const *name)
   {
      char const *const value = std::getenv(name);
      return value != nullptr ? value : "";
   }

   // Fails the test when the server's variables are not set.
   inline void RequireTwdbServer()
   {
      for(char const *name:
         {"ODBCSYSINI", "ODBCINI", "PLOTWELL_TEST_DSN", "PLOTWELL_TEST_USER", "PLOTWELL_TEST_PASSWORD"})
         ASSERT_FALSE(ServerEnv(name).empty()) << name << " is not set: start the server with scripts/dbserver";
   }

   // The test user on a database of the server, without the password unless asked.
   inline Plotwell::TMySQLConnectionString ServerLogin(std::string const &database, bool with_password = true)
   {
      Plotwell::TMySQLConnectionString login(ServerEnv("PLOTWELL_TEST_DSN"));
      login.UserID = ServerEnv("PLOTWELL_TEST_USER");
      if(with_password)
         login.Password = ServerEnv("PLOTWELL_TEST_PASSWORD");
      login.InitialCatalog = database;
      return login;
   }

   inline void ExecSQL(Plotwell::TQelDBConnection &connection, std::string const &sql)
   {
      connection.RunSQLCommand(sql, false);
      ASSERT_EQ(connection.LastDBStatusForQuery(), Plotwell::dbSuccess) << sql.substr(0, 200) << ": "
                                                                        << connection.LastErrorMessage();
   }

   // Made afresh with the TWDB schema of the tables (datagen); dropped
   // when the object goes. Call Create in the test's SetUp, after
   // RequireTwdbServer.
   class TwdbTestDatabase
   {
   public:
      explicit TwdbTestDatabase(std::string name_): name(std::move(name_)) {}
      ~TwdbTestDatabase()
      {
         if(!created)
            return;
         Plotwell::TQelDBConnection admin(Plotwell::TQelDataSource(ServerLogin("twdb_test")), false);
         if(admin.Connect() == Plotwell::dbConnected)
            admin.RunSQLCommand("DROP DATABASE IF EXISTS " + name, true);
      }
      TwdbTestDatabase(TwdbTestDatabase const &) = delete;
      TwdbTestDatabase &operator=(TwdbTestDatabase const &) = delete;

      void Create(std::vector<Datagen::TwdbTable> const &tables)
      {
         Plotwell::TQelDBConnection admin(Plotwell::TQelDataSource(ServerLogin("twdb_test")), false);
         ASSERT_EQ(admin.Connect(), Plotwell::dbConnected) << admin.LastErrorMessage();
         ExecSQL(admin, "DROP DATABASE IF EXISTS " + name);
         ExecSQL(admin, "CREATE DATABASE " + name);
         created = true;
         Plotwell::TQelDBConnection db(Plotwell::TQelDataSource(ServerLogin(name)), false);
         ASSERT_EQ(db.Connect(), Plotwell::dbConnected) << db.LastErrorMessage();
         Datagen::TwdbOptions options;
         options.tables = tables;
         for(std::string const &statement: Datagen::twdb_statements(options))
         {
            ExecSQL(db, statement);
            if(::testing::Test::HasFatalFailure())
               return;
         }
      }

      // The creation string of the test user on this database.
      std::string Creation(bool with_password = true) const
      {
         return ServerLogin(name, with_password).GetDataSourceCreationString();
      }

      static Datagen::TwdbTable Table(std::string const &table_name, std::uint64_t rows)
      {
         Datagen::TwdbTable table;
         table.name = table_name;
         table.rows = rows;
         return table;
      }

      std::string const name;

   private:
      bool created = false;
   };
}

#endif
