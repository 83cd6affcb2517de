/*
 * Checks the ODBC connection string of each database type against its full text. MySQL adds the
 * login, the database and its fixed options, an unknown type gives the DSN alone, and the two SQL
 * Server types give an empty string.
 */
#include "plotwell/datafiles/database/TSQLConnectionString.h"

#include <gtest/gtest.h>

using namespace Plotwell;

// Every value is braced with "}" doubled, so a typed password or name can
// never end its item and add another.
TEST(OdbcConnectionString, ValuesStayInsideTheirBraces)
{
   struct Case
   {
      TQelDatabaseType type;
      char const *dsn, *user, *password, *database, *expected;
   } const cases[] = {
      {UnKnown, "Scratch", "", "", "", "DSN={Scratch};"},
      {MySQL, "PlotwellTest", "u", "p", "twdb",
         "DSN={PlotwellTest};UID={u};PWD={p};DATABASE={twdb};Option=3145731;readtimeout=1200;writetimeout=90;"},
      {MySQL, "a;b", "", "x};DSN={evil", "", "DSN={a;b};UID={};PWD={x}};DSN={evil};Option=3145731;readtimeout=1200;writetimeout=90;"},
      {SQLServer, "host", "u", "p", "db", ""},
      {SQLServerCompact, "/x.sdf", "", "", "", ""},
   };
   // In the third case the password's closing brace is doubled, so the DSN after it remains part
   // of the PWD value.
   for(auto const &c: cases)
   {
      auto string = NewConnectionString(c.type, c.dsn);
      string->UserID = c.user;
      string->Password = c.password;
      string->InitialCatalog = c.database;
      EXPECT_EQ(string->GetOdbcConnectionString(), c.expected) << c.dsn;
   }
}
