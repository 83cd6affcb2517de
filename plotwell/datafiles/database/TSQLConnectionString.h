#ifndef PLOTWELL_DATAFILES_DATABASE_TSQLCONNECTIONSTRING_H
#define PLOTWELL_DATAFILES_DATABASE_TSQLCONNECTIONSTRING_H

#include "plotwell/datafiles/database/DatabaseTypes.h"

#include <memory>
#include <string>

namespace Plotwell
{
   // The parameters of one database connection. Password is the plain
   // password; only the creation string holds it enciphered.
   //
   // Two texts come of it: the connection string for the driver, and the
   // creation string that stores the data source (the connection string
   // with the enciphered password, then DBType, AuthenticationType and
   // AutoLogin), from which TQelDataSource builds an equal one again.
   // Values are quoted in both, so no typed name or path adds an item.
   class TSQLConnectionString
   {
   public:
      explicit TSQLConnectionString(std::string const &DataSource_);
      virtual ~TSQLConnectionString();

      std::string UserID;
      std::string Password;
      std::string Provider;
      std::string IntegratedSecurity;
      std::string InitialCatalog;
      std::string DataSource;
      TQelDatabaseConnectionType ConnectionType = ctUnKnown;
      TQelDatabaseType DBType = UnKnown;
      TQelDatabaseAuthenticationType AuthenticationType = atNone;
      bool AutoLogin = false;

      // The subclasses first put a new object of their own class in
      // Destination; the base class copies into the one there (making a
      // base object when there is none). Neither ConnectionType nor a
      // server's version is copied.
      virtual void Clone(std::unique_ptr<TSQLConnectionString> &Destination) const;
      virtual std::string GetConnectionString() const;
      // The driver manager's text: DSN, UID, PWD and DATABASE, each value in
      // braces; empty for the kinds that have no driver here.
      virtual std::string GetOdbcConnectionString() const;

      // Raises ERangeError when the password is too long to be stored.
      std::string GetDataSourceCreationString() const;

      // Upper-case hexadecimal of the enciphered UTF-8 bytes; at most 128
      // enciphered bytes (ERangeError beyond).
      static std::string EncryptDBPassword(std::string const &Password);
      // Reads hexadecimal pairs up to the first that is not one, 257 bytes
      // at most; never fails.
      static std::string DecryptDBPassword(std::string const &Hex);

   protected:
      TSQLConnectionString(std::string const &DataSource_, std::string Provider_, std::string IntegratedSecurity_,
         TQelDatabaseType DBType_, TQelDatabaseConnectionType ConnectionType_, TQelDatabaseAuthenticationType Authentication_);

      // "Provider=…;Data Source=…", the end of every class's string.
      std::string BasePart() const;
      void CopyFields(TSQLConnectionString &Destination) const;
      // A new object of class T on this DataSource in Destination, then the fields.
      template<typename T>
      void CloneAs(std::unique_ptr<TSQLConnectionString> &Destination) const
      {
         Destination = std::make_unique<T>(DataSource);
         CopyFields(*Destination);
      }
   };

   class TSQLServerConnectionString: public TSQLConnectionString
   {
   public:
      explicit TSQLServerConnectionString(std::string const &DataSource_);

      TSQLServerVersion FVersion = v2008;

      void Clone(std::unique_ptr<TSQLConnectionString> &Destination) const override
      {
         CloneAs<TSQLServerConnectionString>(Destination);
      }
      std::string GetConnectionString() const override;
      std::string GetOdbcConnectionString() const override { return {}; }
      // From a server's product version such as "10.50.1600.1"; a text
      // whose major part is not a number raises EConvertError.
      void SetVersionFromString(std::string const &ProductVersion);
   };

   class TSQLServerCompactConnectionString: public TSQLConnectionString
   {
   public:
      explicit TSQLServerCompactConnectionString(std::string const &DataSource_);

      void Clone(std::unique_ptr<TSQLConnectionString> &Destination) const override
      {
         CloneAs<TSQLServerCompactConnectionString>(Destination);
      }
      std::string GetConnectionString() const override;
      std::string GetOdbcConnectionString() const override { return {}; }
   };

   class TMySQLConnectionString: public TSQLConnectionString
   {
   public:
      explicit TMySQLConnectionString(std::string const &DataSource_);

      void Clone(std::unique_ptr<TSQLConnectionString> &Destination) const override
      {
         CloneAs<TMySQLConnectionString>(Destination);
      }
      std::string GetConnectionString() const override;
      std::string GetOdbcConnectionString() const override;
   };

   // A new, empty connection string of the class a DBType names (the base
   // class for any value but 1, 2 and 3).
   std::unique_ptr<TSQLConnectionString> NewConnectionString(TQelDatabaseType DBType, std::string const &DataSource);
}

#endif
