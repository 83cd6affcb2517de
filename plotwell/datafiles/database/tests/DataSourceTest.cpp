/*
 * Checks how a database source is turned into text and read back. Each connection class writes two
 * texts: a connection string for the driver, and a creation string for storage that adds the type,
 * the login settings and an encrypted password. TQelDataSource parses the second, and its DBType
 * item decides which class is built. The later tests cover the password coding, server versions,
 * cloning, and the lists gathered from the ODBC files and the database map, which they write into
 * a temporary configuration folder.
 */
#include "plotwell/datafiles/database/TQelDataSource.h"

#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "testsupport/ConfigHome.h"
#include "testsupport/EnvGuard.h"
#include "testsupport/Files.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Plotwell;

namespace
{
   // Taken from the class itself, so the expected creation strings need not spell out the digits.
   // This relies on equal passwords giving equal digits.
   std::string const EmptyPasswordHex = TSQLConnectionString::EncryptDBPassword("");

   // typeid on a reference to a polymorphic object gives its real class, so a source read back as
   // the wrong class fails even when its fields match.
   void ExpectSame(TSQLConnectionString const &a, TSQLConnectionString const &b)
   {
      EXPECT_EQ(typeid(a), typeid(b));
      EXPECT_EQ(a.DataSource, b.DataSource);
      EXPECT_EQ(a.UserID, b.UserID);
      EXPECT_EQ(a.Password, b.Password);
      EXPECT_EQ(a.Provider, b.Provider);
      EXPECT_EQ(a.IntegratedSecurity, b.IntegratedSecurity);
      EXPECT_EQ(a.InitialCatalog, b.InitialCatalog);
      EXPECT_EQ(a.DBType, b.DBType);
      EXPECT_EQ(a.AuthenticationType, b.AuthenticationType);
      EXPECT_EQ(a.AutoLogin, b.AutoLogin);
   }
}

TEST(DataSource, CreationStringReadsBackTheSameSource)
{
   std::vector<std::unique_ptr<TSQLConnectionString>> sources;
   sources.push_back(std::make_unique<TMySQLConnectionString>("logger dsn"));
   sources.push_back(std::make_unique<TSQLServerConnectionString>("HOST\\TWDB"));
   sources.push_back(std::make_unique<TSQLServerCompactConnectionString>("/data/tw db.sdf"));
   sources.push_back(std::make_unique<TSQLConnectionString>("plain"));
   for(auto &source: sources)
   {
      source->UserID = "ann";
      // Holds two bytes outside ASCII, a space and an equals sign, which the item splitting and
      // the password coding must both carry through unchanged.
      source->Password = "p\xC3\xA9ss word=1";
      source->InitialCatalog = "twdb";
      source->AuthenticationType = atSQLServer;
      source->AutoLogin = true;
      auto text = source->GetDataSourceCreationString();
      // Writing the creation string must leave the object's own password in plain form, while the
      // text must not show it.
      EXPECT_EQ(source->Password, "p\xC3\xA9ss word=1");
      EXPECT_EQ(text.find("ss word"), std::string::npos) << text;
      TQelDataSource read(text);
      if(source->DBType == UnKnown)
      {
         // The base class stores only its provider and data source.
         EXPECT_EQ(text, "Provider=;Data Source=\"plain\";DBType=0;AuthenticationType=2;AutoLogin=True");
         EXPECT_EQ(read.GetConnectionString().UserID, "");
         continue;
      }
      if(source->DBType == SQLServerCompact)
      {
         // A database file has no login: user and catalog are not stored.
         EXPECT_EQ(typeid(read.GetConnectionString()), typeid(TSQLServerCompactConnectionString));
         EXPECT_EQ(read.GetConnectionString().DataSource, source->DataSource);
         EXPECT_EQ(read.GetConnectionString().UserID, "");
         EXPECT_TRUE(read.GetConnectionString().AutoLogin);
         continue;
      }
      ExpectSame(read.GetConnectionString(), *source);
      EXPECT_EQ(read.GetName(), source->DataSource);
      EXPECT_EQ(read.GetDBType(), source->DBType);
   }
}

TEST(DataSource, ConnectionAndCreationStringsOfEachClass)
{
   TMySQLConnectionString mysql("dsn");
   EXPECT_EQ(mysql.GetConnectionString(), "Option=3145731;readtimeout=1200;writetimeout=90;Provider=MSDASQL.1;Data Source=\"dsn\"");
   // Unlike the connection string, the creation string names the user and password even when they
   // are empty, and stores the password as hexadecimal digits.
   EXPECT_EQ(mysql.GetDataSourceCreationString(),
      "User ID=\"\";Password=\"" + EmptyPasswordHex +
         "\";Option=3145731;readtimeout=1200;writetimeout=90;Provider=MSDASQL.1;Data Source=\"dsn\";DBType=1;"
         "AuthenticationType=0;AutoLogin=False");
   EXPECT_EQ(EmptyPasswordHex.size(), 16u);
   mysql.InitialCatalog = "db";
   // A quote inside a value is doubled, so u"x is written as u""x and the item does not end early.
   // The password here is plain, as the driver needs it.
   mysql.UserID = "u\"x";
   EXPECT_EQ(mysql.GetConnectionString(),
      "User ID=\"u\"\"x\";Password=\"\";Database=db;Option=3145731;readtimeout=1200;writetimeout=90;Provider=MSDASQL.1;"
      "Data Source=\"dsn\"");

   TSQLServerConnectionString server("HOST");
   EXPECT_EQ(server.GetConnectionString(), "Integrated Security=SSPI;Initial Catalog=;Provider=SQLOLEDB.1;Data Source=\"HOST\"");
   EXPECT_EQ(server.GetDataSourceCreationString(),
      "Integrated Security=SSPI;Initial Catalog=;Provider=SQLOLEDB.1;Data Source=\"HOST\";DBType=2;AuthenticationType=1;"
      "AutoLogin=False");
   // Setting a user name is enough to swap Integrated Security for a user and password;
   // AuthenticationType is not touched here.
   server.UserID = "sa";
   server.Password = "pw";
   EXPECT_EQ(server.GetConnectionString(),
      "User ID=\"sa\";Password=\"pw\";Initial Catalog=;Provider=SQLOLEDB.1;Data Source=\"HOST\"");

   TSQLServerCompactConnectionString compact("/d.sdf");
   EXPECT_EQ(compact.GetConnectionString(),
      "Provider=Microsoft.SQLSERVER.CE.OLEDB.3.5;Data Source=\"/d.sdf\";SSCE:Max Database Size=4000;SSCE:Max Buffer Size=4096");
   EXPECT_EQ(compact.ConnectionType, ctOleDB);
   EXPECT_EQ(server.ConnectionType, ctADO);
   EXPECT_EQ(mysql.ConnectionType, ctODBC);
}

TEST(DataSource, ParsingRules)
{
   // No DBType: the base class, with only provider and data source.
   TQelDataSource plain("Provider=X;Data Source=\"a\"");
   EXPECT_EQ(typeid(plain.GetConnectionString()), typeid(TSQLConnectionString));
   EXPECT_EQ(plain.GetDBType(), UnKnown);
   EXPECT_EQ(plain.GetConnectionString().GetConnectionString(), "Provider=X;Data Source=\"a\"");
   EXPECT_EQ(plain.GetDBConnectType(), ctUnKnown);

   // DBType stands last and still selects the class for the items before it. The provider is not
   // in the text, so it comes from the MySQL class.
   TQelDataSource mysql("Database=logs;Data Source=\"d\";DBType=1");
   EXPECT_EQ(mysql.GetConnectionString().InitialCatalog, "logs");
   EXPECT_EQ(mysql.GetConnectionString().Provider, "MSDASQL.1");
   EXPECT_EQ(mysql.GetDBConnectType(), ctODBC);
   // The SQL Server class writes its catalog as Initial Catalog, and a Database item does not fill
   // it.
   TQelDataSource server("Database=logs;Data Source=\"d\";DBType=2");
   EXPECT_EQ(server.GetConnectionString().InitialCatalog, "");
   EXPECT_EQ(server.GetConnectionString().AuthenticationType, atWindows);
   // The source reports OLE DB for SQL Server, although a fresh connection object of that class
   // holds ctADO.
   EXPECT_EQ(server.GetDBConnectType(), ctOleDB);

   struct Bad
   {
      char const *Text;
   };
   // Rejected values: a word, nothing, a number above 255, a negative number, and a word that is
   // neither true nor false.
   for(auto const &b: {Bad{"DBType=x"}, Bad{"DBType="}, Bad{"DBType=256"}, Bad{"DBType=2;AuthenticationType=-1"},
          Bad{"AutoLogin=yes"}})
   {
      // A failed parse must leave the caller's object in place, so the new one may replace it only
      // after the whole text has been read.
      std::unique_ptr<TSQLConnectionString> kept = std::make_unique<TMySQLConnectionString>("kept");
      EXPECT_THROW(TQelDataSource::BuildCreationString(kept, b.Text), EConvertError) << b.Text;
      EXPECT_EQ(kept->DataSource, "kept") << b.Text;
   }
   for(auto const &[text, value]: {std::pair{"AutoLogin=TRUE", true}, {"AutoLogin=false", false}, {"AutoLogin=7", true},
          {"AutoLogin=0", false}})
      EXPECT_EQ(TQelDataSource(text).GetConnectionString().AutoLogin, value) << text;

   // The key has 9 characters and is found at position 1 of the second item. Cutting 9 characters
   // from the item's start leaves "b"User ID=", and the quoted b is the answer. The third item is
   // never reached.
   std::vector<std::string> const items{"a", "xUser ID=\"b\"User ID=\"", "User ID=\"c\""};
   // The first item holding the key anywhere; its first key-length characters go.
   EXPECT_EQ(TQelDataSource::GetConnectionItem(items, "User ID=\"", "-"), "b");
   EXPECT_EQ(TQelDataSource::GetConnectionItem(items, "Password=\"", "-"), "-");
}

TEST(DataSource, StoredPasswordForms)
{
   auto hex = TSQLConnectionString::EncryptDBPassword("secret");
   EXPECT_EQ(hex, "0BA6ACF1C6AC81E1");
   // Lower-case digits are read as well as the upper-case ones that are written.
   EXPECT_EQ(TSQLConnectionString::DecryptDBPassword("0b4f0f2dd8e6427a"), "secret");
   // Reading stops at the first pair that is not hexadecimal.
   EXPECT_EQ(TSQLConnectionString::DecryptDBPassword(hex + "zz" + hex), TSQLConnectionString::DecryptDBPassword(hex));
   EXPECT_EQ(TSQLConnectionString::DecryptDBPassword(""), "");
   EXPECT_EQ(TSQLConnectionString::DecryptDBPassword("q"), "");

   // 128 bytes is the longest password accepted and gives two digits a byte; one more byte throws.
   EXPECT_EQ(TSQLConnectionString::EncryptDBPassword(std::string(128, 'a')).size(), 256u);
   EXPECT_THROW(TSQLConnectionString::EncryptDBPassword(std::string(129, 'a')), ERangeError);
   TMySQLConnectionString mysql("d");
   mysql.Password = std::string(200, 'a');
   EXPECT_THROW(mysql.GetDataSourceCreationString(), ERangeError);
   // The password must survive the exception too, not only a successful call.
   EXPECT_EQ(mysql.Password, std::string(200, 'a'));
   // No more than 257 bytes are decoded: a long text costs no more.
   std::string longHex;
   // 100 copies of 16 digits stand for 800 bytes, well over the limit. Only the first six
   // characters of the result are compared.
   for(int i = 0; i < 100; ++i)
      longHex += hex;
   EXPECT_EQ(TSQLConnectionString::DecryptDBPassword(longHex).substr(0, 6), "secret");
}

TEST(DataSource, ServerVersionAndClone)
{
   struct Case
   {
      char const *Text;
      TSQLServerVersion Version;
   };
   // The number before the first dot picks the version: 9, 10 and 11 have their own values, 12
   // counts as later and 8 as earlier. A text without a dot, such as 13 or an empty one, gives
   // v2008.
   for(auto const &c: {Case{"9.00.1399.06", v2005}, Case{"10.50.1600.1", v2008}, Case{"11.0.2100.60", v2012},
          Case{"12.0.2000.8", vLater}, Case{"8.00.194", vEarlier}, Case{"", v2008}, Case{"13", v2008}})
   {
      TSQLServerConnectionString server("s");
      // Starts from a value other than v2008, so the fallback is seen to be written and not just
      // left over.
      server.FVersion = vEarlier;
      server.SetVersionFromString(c.Text);
      EXPECT_EQ(server.FVersion, c.Version) << c.Text;
   }
   TSQLServerConnectionString server("s");
   EXPECT_THROW(server.SetVersionFromString("x.1"), EConvertError);

   // The version and connection type are changed from their defaults to show that Clone does not
   // carry them over: the copy has v2008 and ctADO again, while the user name is copied.
   server.FVersion = v2012;
   server.UserID = "u";
   server.ConnectionType = ctODBC;
   std::unique_ptr<TSQLConnectionString> destination = std::make_unique<TMySQLConnectionString>("other");
   server.Clone(destination);
   auto *copy = dynamic_cast<TSQLServerConnectionString *>(destination.get());
   ASSERT_NE(copy, nullptr);
   EXPECT_EQ(copy->FVersion, v2008);
   EXPECT_EQ(copy->ConnectionType, ctADO);
   EXPECT_EQ(copy->UserID, "u");

   // The base class copies into the object that is there.
   TSQLConnectionString base("b");
   base.UserID = "x";
   // Puts a SQL Server object in place first. The base clone then keeps that object and overwrites
   // its fields, so its class stays SQL Server while its DBType becomes UnKnown.
   server.Clone(destination);
   base.Clone(destination);
   EXPECT_NE(dynamic_cast<TSQLServerConnectionString *>(destination.get()), nullptr);
   EXPECT_EQ(destination->DataSource, "b");
   EXPECT_EQ(destination->DBType, UnKnown);

   EXPECT_EQ(TQelDataSource::GetDBTypeDisplayName(SQLServerCompact), "SQL Server Compact");
   EXPECT_EQ(TQelDataSource::GetDBTypeDisplayName(static_cast<TQelDatabaseType>(9)), "Unknown");
}

// The driver manager's list, read from odbc.ini files the test writes.
TEST(DataSource, SystemListHoldsMySQLSourcesAndTheCompactDatabaseSorted)
{
   testsupport::ScopedConfigHome home;
   auto dir = home.path();
   testsupport::write_file(dir / "odbc.ini",
      "[zeta]\nDriver=MariaDB Unicode\n\n[alpha]\nDriver=MySQL ODBC 8.0\n\n[lite]\nDriver=SQLite3\n");
   testsupport::write_file(dir / "sys" / "odbc.ini", "[Beta]\nDriver=MariaDB\n");
   testsupport::write_file(dir / "sys" / "odbcinst.ini", "");
   // unixODBC takes the user's file from ODBCINI and the folder of the system files from
   // ODBCSYSINI, so the machine's own sources stay out of the result.
   testsupport::EnvGuard user("ODBCINI", (dir / "odbc.ini").c_str());
   testsupport::EnvGuard system("ODBCSYSINI", (dir / "sys").c_str());

   auto database = dir / "m.sdf";
   testsupport::write_file(database, "");
   auto ini = TQelAppInfo::getIniDir("TWDB", "");
   testsupport::write_file(std::filesystem::path(ini) / "DBMap.xml",
      "<DBMap><database database_type=\"3\"><data_source>" + database.string() + "</data_source></database></DBMap>");

   TQelDataSourceList list;
   TQelDataSource::GetSystemDSNList(list, {MySQL, SQLServer, SQLServerCompact});
   std::vector<std::string> names;
   for(std::size_t i = 0; i < list.Count(); ++i)
      names.push_back(list.Name(i));
   // The order ignores case: by byte value Beta would come before alpha. The path starts with a
   // slash, which sorts before letters. The SQLite source is left out.
   EXPECT_EQ(names, (std::vector<std::string>{database.string(), "alpha", "Beta", "zeta"}));
   EXPECT_EQ(list.Item(0).GetDBType(), SQLServerCompact);
   EXPECT_EQ(list.Item(1).GetDBType(), MySQL);

   TQelDataSourceList mysqlOnly;
   TQelDataSource::GetSystemDSNList(mysqlOnly, {MySQL});
   EXPECT_EQ(mysqlOnly.Count(), 3u);
   // Take removes the entry from the list as it hands it over, so the count falls from 3 to 2.
   auto taken = mysqlOnly.Take(0);
   EXPECT_EQ(taken->GetName(), "alpha");
   EXPECT_EQ(mysqlOnly.Count(), 2u);
}

TEST(DataSource, CompactDatabaseNeedsTypeThreeAndAnExistingFile)
{
   testsupport::ScopedConfigHome home;
   auto map = std::filesystem::path(TQelAppInfo::getIniDir("TWDB", "")) / "DBMap.xml";
   auto database = home.path() / "m.sdf";
   // The old text must be cleared even when no source is found.
   std::string name = "stale";
   EXPECT_FALSE(TQelDataSource::HasSQLServerCompactSource(name));
   EXPECT_EQ(name, "");
   // Four maps that must give false without throwing: the wrong type, a file that does not exist
   // yet, no data_source element, and XML that breaks off.
   for(auto const &text: {"<DBMap><database database_type=\"2\"><data_source>" + database.string() + "</data_source></database></DBMap>",
          "<DBMap><database database_type=\"3\"><data_source>" + database.string() + "</data_source></database></DBMap>",
          std::string("<DBMap><database database_type=\"3\"></database></DBMap>"), std::string("<DBMap><database")})
   {
      testsupport::write_file(map, text);
      EXPECT_FALSE(TQelDataSource::HasSQLServerCompactSource(name)) << text;
   }
   // With the file in place, the map that failed second above is now accepted.
   testsupport::write_file(database, "");
   testsupport::write_file(map,
      "<DBMap><database database_type=\"3\"><data_source>" + database.string() + "</data_source></database></DBMap>");
   EXPECT_TRUE(TQelDataSource::HasSQLServerCompactSource(name));
   EXPECT_EQ(name, database.string());

   std::vector<std::string> servers;
   TQelDataSource::ListAvailableSQLServers(servers);
   EXPECT_TRUE(servers.empty());
}
