/*
 * Turns creation strings, ODBC source names and local settings into data sources that own their
 * connection strings. A creation string is cut into items, its DBType item picks the connection
 * string class, and the remaining items overwrite that class's defaults. Construction from a
 * connection string or a creation string ends in Assign, which copies the parameters into an
 * object of the right class and derives the name and connection type from them. GetSystemDSNList
 * collects sources from several finders into one list, which owns them until Take hands one out,
 * and sorts it last.
 */
#include "plotwell/datafiles/database/TQelDataSource.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/TXMLInifile.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace Plotwell
{
   namespace
   {
      // Cuts at semicolons and keeps empty pieces: "a;b;" gives "a", "b" and "", and an empty text
      // gives one empty item, so the result always has at least one element.
      std::vector<std::string> SplitItems(std::string const &Text)
      {
         std::vector<std::string> items;
         std::size_t start = 0;
         for(;;)
         {
            auto end = Text.find(';', start);
            items.push_back(Text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if(end == std::string::npos)
               return items;
            start = end + 1;
         }
      }

      std::string NotANumber(std::string const &Text) { return "'" + Text + "' is not a valid integer value"; }

      // The enumerations are single bytes: a larger number would be cut.
      std::uint8_t ItemByte(std::vector<std::string> const &Items, std::string const &Key, std::uint8_t Default)
      {
         // The default travels as text through the same check as a stored value. The range test
         // comes before the cast because 257 would otherwise become 1 and name a different
         // enumeration value; it raises EConvertError instead.
         auto text = TQelDataSource::GetConnectionItem(Items, Key, IntToStr(Default));
         std::int64_t value = 0;
         if(!TryStrToInt64(text, value) || value < 0 || value > std::numeric_limits<std::uint8_t>::max())
            throw EConvertError(NotANumber(text));
         return static_cast<std::uint8_t>(value);
      }

      bool ItemBoolean(std::vector<std::string> const &Items, std::string const &Key)
      {
         // A missing item counts as False. Besides the two words, in any case, a number is
         // accepted: 0 is false and anything else, such as -1 or 1, is true.
         auto text = TQelDataSource::GetConnectionItem(Items, Key, "False");
         if(SameText(text, "True"))
            return true;
         if(SameText(text, "False"))
            return false;
         std::int64_t value = 0;
         if(!TryStrToInt64(text, value))
            throw EConvertError("'" + text + "' is not a valid boolean value");
         return value != 0;
      }

      bool DriverIsMySQL(std::string const &DriverName)
      {
         // Debian registers MariaDB's driver under its own name.
         return DriverName.find("MySQL") != std::string::npos || DriverName.find("MariaDB") != std::string::npos;
      }
   }

   TQelDataSource::TQelDataSource(): FConnectionString(std::make_unique<TSQLConnectionString>("")) {}

   TQelDataSource::TQelDataSource(TSQLConnectionString const &ConnectionString) { Assign(ConnectionString); }

   TQelDataSource::TQelDataSource(std::string const &CreationString)
   {
      // The text is parsed into a temporary object first, so Assign handles both kinds of input
      // and the name and connection type are set in one place.
      std::unique_ptr<TSQLConnectionString> parsed;
      BuildCreationString(parsed, CreationString);
      Assign(*parsed);
   }

   TQelDataSource::~TQelDataSource() = default;

   void TQelDataSource::Assign(TSQLConnectionString const &ConnectionString)
   {
      // The object is made from DBType before Clone runs because the base class's Clone fills an
      // existing object without changing its class. A base string whose DBType is MySQL therefore
      // ends up in a TMySQLConnectionString. A subclass's Clone replaces the object with one of
      // its own class.
      auto own = NewConnectionString(ConnectionString.DBType, ConnectionString.DataSource);
      ConnectionString.Clone(own);
      FConnectionString = std::move(own);
      FName = ConnectionString.DataSource;
      SetDBConnectType(ConnectionString.DBType);
   }

   std::unique_ptr<TQelDataSource> TQelDataSource::CreateODBC(std::string const &DriverName, std::string const &DSNName)
   {
      // The driver name alone decides the kind, by a case-sensitive search. Sources of other
      // drivers get a base string with DBType UnKnown, which GetSystemDSNList uses to drop them.
      if(DriverIsMySQL(DriverName))
         return std::make_unique<TQelDataSource>(TMySQLConnectionString(DSNName));
      return std::make_unique<TQelDataSource>(TSQLConnectionString(DSNName));
   }

   void TQelDataSource::BuildCreationString(std::unique_ptr<TSQLConnectionString> &ConnectionString,
      std::string const &CreationString)
   {
      auto items = SplitItems(CreationString);
      // The type has to be read first, since it selects the class and with it the defaults for
      // Provider, IntegratedSecurity and AuthenticationType used below. A number without a class
      // of its own gives a base object whose DBType is UnKnown.
      auto type = static_cast<TQelDatabaseType>(ItemByte(items, "DBType=", 0));
      auto result = NewConnectionString(type, GetConnectionItem(items, "Data Source=\"", ""));
      result->UserID = GetConnectionItem(items, "User ID=\"", "");
      auto password = GetConnectionItem(items, "Password=\"", "");
      if(!password.empty())
         result->Password = TSQLConnectionString::DecryptDBPassword(password);
      // The value already in the object serves as the default, so a text without this item keeps
      // the provider of its class.
      result->Provider = GetConnectionItem(items, "Provider=", result->Provider);
      result->IntegratedSecurity = GetConnectionItem(items, "Integrated Security=", result->IntegratedSecurity);
      result->InitialCatalog = GetConnectionItem(items, "Initial Catalog=", "");
      // TMySQLConnectionString writes its catalog as "Database=", so that key is tried when
      // "Initial Catalog=" gave nothing.
      if(type == MySQL && result->InitialCatalog.empty())
         result->InitialCatalog = GetConnectionItem(items, "Database=", "");
      result->AuthenticationType =
         static_cast<TQelDatabaseAuthenticationType>(ItemByte(items, "AuthenticationType=", result->AuthenticationType));
      result->AutoLogin = ItemBoolean(items, "AutoLogin=");
      // Ownership moves to the caller last, after the conversions that can throw.
      ConnectionString = std::move(result);
   }

   std::string TQelDataSource::GetConnectionItem(std::vector<std::string> const &Items, std::string const &Key,
      std::string const &Default)
   {
      // An empty key would be found in any item, and the erase loop below would never end, because
      // removing zero characters leaves the next search at the same place.
      if(Key.empty())
         return Default;
      for(auto const &item: Items)
      {
         if(item.find(Key) == std::string::npos)
            continue;
         // The key is cut by length, from the front. For the key Data Source=" the item Data
         // Source="C:\a.sdf" leaves C:\a.sdf" and the last step removes the closing quote. The
         // item contains the key, so it is long enough for substr.
         std::string value = item.substr(Key.size());
         for(auto at = value.find(Key); at != std::string::npos; at = value.find(Key, at))
            value.erase(at, Key.size());
         std::erase(value, '"');
         return value;
      }
      return Default;
   }

   std::string TQelDataSource::GetDataSourceCreationString() const
   {
      return FConnectionString->GetDataSourceCreationString();
   }

   void TQelDataSource::SetConnectionString(TSQLConnectionString const &ConnectionString)
   {
      // A subclass puts a new object in FConnectionString, so references obtained earlier from
      // GetConnectionString no longer hold. FName and FDBConnectType keep their values, unlike in
      // Assign.
      ConnectionString.Clone(FConnectionString);
   }

   std::string TQelDataSource::GetDBTypeDisplayName(TQelDatabaseType Type)
   {
      switch(Type)
      {
      case MySQL: return "MySQL";
      case SQLServer: return "SQL Server";
      case SQLServerCompact: return "SQL Server Compact";
      default: return "Unknown";
      }
   }

   void TQelDataSource::SetDBConnectType(TQelDatabaseType Type) noexcept
   {
      // This sets the data source's own connection type, which is separate from the ConnectionType
      // field of the string: a SQL Server source gets ctOleDB here while its string has ctADO. An
      // unlisted value leaves the field as it is.
      switch(Type)
      {
      case UnKnown: FDBConnectType = ctUnKnown; break;
      case MySQL: FDBConnectType = ctODBC; break;
      case SQLServer:
      case SQLServerCompact: FDBConnectType = ctOleDB; break;
      default: break;
      }
   }

   void TQelDataSource::GetSystemDSNList(TQelDataSourceList &List, TQelDatabaseTypes Types)
   {
      if(Types.Contains(MySQL))
      {
         for(auto const &[dsn, driver]: ListODBCDataSources())
         {
            auto source = CreateODBC(driver, dsn);
            if(source->GetDBType() == MySQL)
               List.Add(dsn, std::move(source));
         }
      }
      if(Types.Contains(SQLServer))
         AppendSQLServerValues(List);
      std::string file;
      if(Types.Contains(SQLServerCompact) && HasSQLServerCompactSource(file))
         List.Add(file, std::make_unique<TQelDataSource>(TSQLServerCompactConnectionString(file)));
      // List is not emptied at the start, so entries added before the call are sorted in with the
      // new ones.
      List.Sort();
   }

   bool TQelDataSource::HasSQLServerCompactSource(std::string &FileName)
   {
      FileName.clear();
      auto path = TQelAppInfo::getIniDir("TWDB", "") + "DBMap.xml";
      // The error_code form of is_regular_file returns false on a failed lookup instead of
      // throwing, so an unreadable path counts as no database.
      std::error_code error;
      if(!std::filesystem::is_regular_file(path, error))
         return false;
      TXMLInifile map(path, false);
      auto database = map.findNode("database\\", false);
      if(!database || map.readAttributeString(database, "database_type", "") != "3" || !database.child("data_source"))
         return false;
      auto file = map.readString(database.child("data_source"), "");
      if(file.empty() || !std::filesystem::is_regular_file(file, error))
         return false;
      // FileName is filled after the last test, so it stays empty whenever the result is false.
      FileName = file;
      return true;
   }

   void TQelDataSource::ListAvailableSQLServers(std::vector<std::string> &)
   {
      // No enumerator of SQL Server instances exists on this platform; as
      // with one that fails, nothing is added and nothing is reported.
   }

   void TQelDataSource::AppendSQLServerValues(TQelDataSourceList &List)
   {
      std::vector<std::string> names;
      ListAvailableSQLServers(names);
      for(auto const &name: names)
         List.Add(name, std::make_unique<TQelDataSource>(TSQLServerConnectionString(name)));
   }

   void TQelDataSourceList::Add(std::string const &Name, std::unique_ptr<TQelDataSource> Source)
   {
      FItems.emplace_back(Name, std::move(Source));
   }

   std::unique_ptr<TQelDataSource> TQelDataSourceList::Take(std::size_t Index)
   {
      // The pointer is moved out before its entry is erased, or the source would be destroyed with
      // it. Later entries move down by one index; an index past the end raises std::out_of_range
      // from at.
      auto source = std::move(FItems.at(Index).second);
      FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(Index));
      return source;
   }

   void TQelDataSourceList::Sort()
   {
      // A stable sort keeps names that differ in case alone, such as "Plant" and "plant", in the
      // order they were added.
      std::stable_sort(FItems.begin(), FItems.end(), [](auto const &a, auto const &b) {
         return LowerCase(a.first) < LowerCase(b.first);
      });
   }
}
