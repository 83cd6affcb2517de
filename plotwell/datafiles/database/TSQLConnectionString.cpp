/*
 * Holds the parameters of a connection and writes them as text for a provider, for the ODBC driver
 * manager or for storage. Each subclass supplies its defaults and the items that precede or follow
 * the shared base part. Storage works on a clone: its password is replaced by enciphered
 * hexadecimal, the virtual GetConnectionString writes it, and the type, authentication and login
 * items are appended. NewConnectionString is the factory that maps a DBType to a class, and Clone
 * keeps that class when copying.
 */
#include "plotwell/datafiles/database/TSQLConnectionString.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/QelEncryption.h"

namespace Plotwell
{
   namespace
   {
      // The closing mark inside an enclosed value is doubled, so that no
      // value can end its item early and add one of its own.
      std::string Enclosed(std::string const &Value, char Open, char Close)
      {
         // With double quotes the value a"b becomes "a""b"; with braces p}w becomes {p}}w}. An
         // opening brace inside the value is left single, and an empty value gives just the two
         // marks.
         std::string result(1, Open);
         for(char c: Value)
         {
            result += c;
            if(c == Close)
               result += c;
         }
         return result + Close;
      }

      std::string Q(std::string const &Value)
      {
         return Enclosed(Value, '"', '"');
      }

      // The driver manager's braced value.
      std::string Braced(std::string const &Value)
      {
         return Enclosed(Value, '{', '}');
      }

      // This limit counts enciphered bytes, before they are written as hexadecimal, so a stored
      // password has at most 256 digits.
      constexpr std::size_t MaxStoredBytes = 128;
      constexpr std::size_t MaxDecodedBytes = 257;

      int HexDigit(char c) noexcept
      {
         if(c >= '0' && c <= '9')
            return c - '0';
         if(c >= 'A' && c <= 'F')
            return c - 'A' + 10;
         if(c >= 'a' && c <= 'f')
            return c - 'a' + 10;
         // A negative result marks a character that is no digit, as 0 is a valid one.
         return -1;
      }
   }

   TSQLConnectionString::TSQLConnectionString(std::string const &DataSource_): DataSource(DataSource_) {}

   TSQLConnectionString::TSQLConnectionString(std::string const &DataSource_, std::string Provider_,
      std::string IntegratedSecurity_, TQelDatabaseType DBType_, TQelDatabaseConnectionType ConnectionType_,
      TQelDatabaseAuthenticationType Authentication_):
      Provider(std::move(Provider_)),
      IntegratedSecurity(std::move(IntegratedSecurity_)),
      DataSource(DataSource_),
      ConnectionType(ConnectionType_),
      DBType(DBType_),
      AuthenticationType(Authentication_)
   {
   }

   TSQLConnectionString::~TSQLConnectionString() = default;

   void TSQLConnectionString::Clone(std::unique_ptr<TSQLConnectionString> &Destination) const
   {
      // An existing object is filled in place and keeps its class, which lets
      // TQelDataSource::Assign choose the class beforehand.
      if(!Destination)
         CloneAs<TSQLConnectionString>(Destination);
      else
         CopyFields(*Destination);
   }

   void TSQLConnectionString::CopyFields(TSQLConnectionString &Destination) const
   {
      Destination.UserID = UserID;
      Destination.Password = Password;
      Destination.Provider = Provider;
      Destination.IntegratedSecurity = IntegratedSecurity;
      Destination.InitialCatalog = InitialCatalog;
      Destination.DataSource = DataSource;
      Destination.DBType = DBType;
      Destination.AuthenticationType = AuthenticationType;
      Destination.AutoLogin = AutoLogin;
   }

   std::string TSQLConnectionString::BasePart() const
   {
      return "Provider=" + Provider + ";Data Source=" + Q(DataSource);
   }

   std::string TSQLConnectionString::GetConnectionString() const { return BasePart(); }

   std::string TSQLConnectionString::GetDataSourceCreationString() const
   {
      // A copy carries the enciphered password: this object keeps its plain one.
      std::unique_ptr<TSQLConnectionString> stored;
      // Clone is virtual, so the copy has this object's class, and GetConnectionString on it
      // writes that class's items with the enciphered password.
      Clone(stored);
      stored->Password = EncryptDBPassword(Password);
      // The enumerations are written as numbers because TQelDataSource::BuildCreationString reads
      // them back with a number check; its keys must match the item names used here.
      return stored->GetConnectionString() + ";DBType=" + IntToStr(DBType) + ";AuthenticationType=" +
         IntToStr(AuthenticationType) + ";AutoLogin=" + (AutoLogin ? "True" : "False");
   }

   std::string TSQLConnectionString::EncryptDBPassword(std::string const &Password)
   {
      auto enciphered = EncryptPassword(Password);
      // The test is on the enciphered text, whose size is what gets stored.
      if(enciphered.size() > MaxStoredBytes)
         throw ERangeError("The password is too long to be stored.");
      static char const digits[] = "0123456789ABCDEF";
      std::string result;
      // The unsigned type keeps bytes above 127 from giving a negative index. Byte 195 gives 195
      // >> 4 = 12, "C", and 195 & 15 = 3, "3".
      for(unsigned char c: enciphered)
      {
         result += digits[c >> 4];
         result += digits[c & 15];
      }
      return result;
   }

   std::string TSQLConnectionString::DecryptDBPassword(std::string const &Hex)
   {
      std::string bytes;
      // Comparing i + 1 with the size avoids a wrap below zero on an empty text and drops a last
      // digit without a partner. "4A4G" gives one byte, 4 * 16 + 10 = 74, then stops at G.
      for(std::size_t i = 0; i + 1 < Hex.size() && bytes.size() < MaxDecodedBytes; i += 2)
      {
         int high = HexDigit(Hex[i]), low = HexDigit(Hex[i + 1]);
         if(high < 0 || low < 0)
            break;
         bytes += static_cast<char>(high << 4 | low);
      }
      return DecryptPassword(bytes);
   }

   TSQLServerConnectionString::TSQLServerConnectionString(std::string const &DataSource_):
      TSQLConnectionString(DataSource_, "SQLOLEDB.1", "SSPI", SQLServer, ctADO, atWindows)
   {
   }

   std::string TSQLServerConnectionString::GetConnectionString() const
   {
      // A user name decides between the two ways to log in: without one the Integrated Security
      // item is written and the password is left out; with one, the name and password replace it.
      std::string result = UserID.empty() ? "Integrated Security=" + IntegratedSecurity + ";"
                                          : "User ID=" + Q(UserID) + ";Password=" + Q(Password) + ";";
      return result + "Initial Catalog=" + InitialCatalog + ";" + BasePart();
   }

   void TSQLServerConnectionString::SetVersionFromString(std::string const &ProductVersion)
   {
      auto dot = ProductVersion.find('.');
      // A text without a dot is not read as a number at all: even "11" gives v2008.
      if(dot == std::string::npos)
      {
         FVersion = v2008;
         return;
      }
      std::int64_t major = 0;
      if(!TryStrToInt64(ProductVersion.substr(0, dot), major))
         throw EConvertError("'" + ProductVersion.substr(0, dot) + "' is not a valid integer value");
      // The major number alone counts: "10.50.1600.1" gives 10 and so v2008, 8 or less gives
      // vEarlier, and 12 or more gives vLater. A failed conversion above leaves FVersion
      // unchanged.
      FVersion = major <= 8 ? vEarlier : major == 9 ? v2005 : major == 10 ? v2008 : major == 11 ? v2012 : vLater;
   }

   TSQLServerCompactConnectionString::TSQLServerCompactConnectionString(std::string const &DataSource_):
      TSQLConnectionString(DataSource_, "Microsoft.SQLSERVER.CE.OLEDB.3.5", "", SQLServerCompact, ctOleDB, atNone)
   {
   }

   std::string TSQLServerCompactConnectionString::GetConnectionString() const
   {
      return BasePart() + ";SSCE:Max Database Size=4000;SSCE:Max Buffer Size=4096";
   }

   TMySQLConnectionString::TMySQLConnectionString(std::string const &DataSource_):
      TSQLConnectionString(DataSource_, "MSDASQL.1", "", MySQL, ctODBC, atNone)
   {
   }

   std::string TMySQLConnectionString::GetConnectionString() const
   {
      std::string result;
      // Either a name or a password is enough to write both items, so one of them may appear as an
      // empty quoted value.
      if(!UserID.empty() || !Password.empty())
         result = "User ID=" + Q(UserID) + ";Password=" + Q(Password) + ";";
      if(!InitialCatalog.empty())
         result += "Database=" + InitialCatalog + ";";
      return result + "Option=3145731;readtimeout=1200;writetimeout=90;" + BasePart();
   }

   std::string TSQLConnectionString::GetOdbcConnectionString() const
   {
      // For source "Plant" with user "joe", password "x" and no catalog the text is
      // DSN={Plant};UID={joe};PWD={x}; and the DATABASE item is omitted.
      std::string result = "DSN=" + Braced(DataSource) + ";";
      if(!UserID.empty() || !Password.empty())
         result += "UID=" + Braced(UserID) + ";PWD=" + Braced(Password) + ";";
      if(!InitialCatalog.empty())
         result += "DATABASE=" + Braced(InitialCatalog) + ";";
      return result;
   }

   std::string TMySQLConnectionString::GetOdbcConnectionString() const
   {
      // The options match those in GetConnectionString; change both together to keep the two
      // routes to a server alike.
      return TSQLConnectionString::GetOdbcConnectionString() + "Option=3145731;readtimeout=1200;writetimeout=90;";
   }

   std::unique_ptr<TSQLConnectionString> NewConnectionString(TQelDatabaseType DBType, std::string const &DataSource)
   {
      switch(DBType)
      {
      case MySQL: return std::make_unique<TMySQLConnectionString>(DataSource);
      case SQLServer: return std::make_unique<TSQLServerConnectionString>(DataSource);
      case SQLServerCompact: return std::make_unique<TSQLServerCompactConnectionString>(DataSource);
      // The base object's DBType stays UnKnown, whatever number was passed in; a caller that needs
      // the number has to set it or clone over it.
      default: return std::make_unique<TSQLConnectionString>(DataSource);
      }
   }
}
