#ifndef PLOTWELL_DATAFILES_DATABASE_TQELDATASOURCE_H
#define PLOTWELL_DATAFILES_DATABASE_TQELDATASOURCE_H

#include "plotwell/datafiles/database/TSQLConnectionString.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Plotwell
{
   class TQelDataSourceList;

   // One database Plotwell can read tables from: its display name (DSN,
   // server instance or database file) and its own connection string,
   // which is copied in and never shared.
   class TQelDataSource
   {
   public:
      // An empty base connection string.
      TQelDataSource();
      // A copy of ConnectionString in an object of the class its DBType names.
      explicit TQelDataSource(TSQLConnectionString const &ConnectionString);
      // Raises EConvertError when a number item of the text is no number.
      explicit TQelDataSource(std::string const &CreationString);
      ~TQelDataSource();

      TQelDataSource(TQelDataSource const &) = delete;
      TQelDataSource &operator=(TQelDataSource const &) = delete;

      // A MySQL data source when the driver is MySQL's or MariaDB's, else a
      // base one; listed under the DSN name.
      static std::unique_ptr<TQelDataSource> CreateODBC(std::string const &DriverName, std::string const &DSNName);

      // Parses a creation string into a new object put in ConnectionString;
      // a number item that is not a number raises EConvertError and leaves
      // ConnectionString as it was.
      static void BuildCreationString(std::unique_ptr<TSQLConnectionString> &ConnectionString, std::string const &CreationString);
      // The value of the first item that holds Key anywhere, without the
      // item's first Key-length characters, further copies of Key and '"'.
      static std::string GetConnectionItem(std::vector<std::string> const &Items, std::string const &Key,
         std::string const &Default);

      std::string GetDataSourceCreationString() const;
      std::string const &GetName() const noexcept { return FName; }
      TSQLConnectionString const &GetConnectionString() const noexcept { return *FConnectionString; }
      TSQLConnectionString &GetConnectionString() noexcept { return *FConnectionString; }
      void SetConnectionString(TSQLConnectionString const &ConnectionString);

      TQelDatabaseType GetDBType() const noexcept { return FConnectionString->DBType; }
      std::string GetDBTypeName() const { return GetDBTypeDisplayName(GetDBType()); }
      static std::string GetDBTypeDisplayName(TQelDatabaseType Type);
      TQelDatabaseConnectionType GetDBConnectType() const noexcept { return FDBConnectType; }
      void SetDBConnectType(TQelDatabaseType Type) noexcept;

      // The databases of the given kinds on this machine, sorted by name
      // ignoring case: MySQL and MariaDB data sources of the ODBC driver
      // manager, SQL Server instances, the TWDB product's compact database.
      static void GetSystemDSNList(TQelDataSourceList &List, TQelDatabaseTypes Types);
      // The compact database named by "DBMap.xml" of the TWDB product, when
      // that file exists; FileName is emptied first.
      static bool HasSQLServerCompactSource(std::string &FileName);
      // SQL Server instances cannot be enumerated here: none are added.
      static void ListAvailableSQLServers(std::vector<std::string> &Names);
      static void AppendSQLServerValues(TQelDataSourceList &List);

   private:
      void Assign(TSQLConnectionString const &ConnectionString);

      std::string FName;
      TQelDatabaseConnectionType FDBConnectType = ctUnKnown;
      std::unique_ptr<TSQLConnectionString> FConnectionString;
   };

   // Data sources under their names; the list owns them. A caller that
   // keeps one takes it out first.
   class TQelDataSourceList
   {
   public:
      void Add(std::string const &Name, std::unique_ptr<TQelDataSource> Source);
      std::size_t Count() const noexcept { return FItems.size(); }
      std::string const &Name(std::size_t Index) const { return FItems.at(Index).first; }
      TQelDataSource &Item(std::size_t Index) const { return *FItems.at(Index).second; }
      std::unique_ptr<TQelDataSource> Take(std::size_t Index);
      // By name, ignoring the case of ASCII letters.
      void Sort();
      void ClearDataSources() noexcept { FItems.clear(); }

   private:
      std::vector<std::pair<std::string, std::unique_ptr<TQelDataSource>>> FItems;
   };

   // The driver manager's data sources, user and system ones, with their
   // drivers: (DSN name, driver name).
   std::vector<std::pair<std::string, std::string>> ListODBCDataSources();
}

#endif
