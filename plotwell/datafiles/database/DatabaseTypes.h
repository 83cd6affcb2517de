#ifndef PLOTWELL_DATAFILES_DATABASE_DATABASETYPES_H
#define PLOTWELL_DATAFILES_DATABASE_DATABASETYPES_H

#include <cstdint>
#include <initializer_list>

namespace Plotwell
{
   // Stored as numbers in creation strings: the values are fixed.
   enum TQelDatabaseType: std::uint8_t { UnKnown = 0, MySQL = 1, SQLServer = 2, SQLServerCompact = 3 };
   enum TSQLServerVersion: std::uint8_t { vEarlier = 0, v2005 = 1, v2008 = 2, v2012 = 3, vLater = 4 };
   enum TQelDatabaseConnectionType: std::uint8_t { ctUnKnown = 0, ctODBC = 1, ctADO = 2, ctOleDB = 3 };
   enum TQelDatabaseAuthenticationType: std::uint8_t { atNone = 0, atWindows = 1, atSQLServer = 2 };

   // A set of database types: bit n stands for the type of value n.
   struct TQelDatabaseTypes
   {
      std::uint8_t Bits = 0;

      constexpr TQelDatabaseTypes() noexcept = default;
      constexpr TQelDatabaseTypes(std::initializer_list<TQelDatabaseType> types) noexcept
      {
         for(auto type: types)
            Bits = static_cast<std::uint8_t>(Bits | (1u << (type & 7)));
      }
      constexpr bool Contains(TQelDatabaseType type) const noexcept { return type < 8 && (Bits & (1u << type)) != 0; }
   };
}

#endif
