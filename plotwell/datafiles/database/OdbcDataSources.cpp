/*
 * Asks the ODBC driver manager for its data sources and returns them as pairs of source name and
 * driver description. One environment handle serves the whole call; without it the list stays
 * empty.
 */
#include "plotwell/datafiles/database/TQelDataSource.h"

#include <sql.h>
#include <sqlext.h>

namespace Plotwell
{
   std::vector<std::pair<std::string, std::string>> ListODBCDataSources()
   {
      std::vector<std::pair<std::string, std::string>> sources;
      SQLHENV environment = SQL_NULL_HENV;
      if(!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
         return sources;
      // SQLDataSources fails with a sequence error on an environment whose ODBC version has not
      // been declared.
      SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
      SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
      SQLCHAR driver[256];
      SQLSMALLINT nameLength = 0, driverLength = 0;
      // A source whose name or driver does not fit comes back cut: it is
      // left out rather than listed under a wrong name.
      for(SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT)
      {
         auto result = SQLDataSources(environment, direction, name, sizeof name, &nameLength, driver, sizeof driver,
            &driverLength);
         // The end of the list and an error both stop the loop; what was gathered so far is
         // returned.
         if(!SQL_SUCCEEDED(result))
            break;
         if(result == SQL_SUCCESS_WITH_INFO)
            continue;
         sources.emplace_back(std::string(reinterpret_cast<char *>(name), static_cast<std::size_t>(nameLength)),
            std::string(reinterpret_cast<char *>(driver), static_cast<std::size_t>(driverLength)));
      }
      SQLFreeHandle(SQL_HANDLE_ENV, environment);
      return sources;
   }
}
