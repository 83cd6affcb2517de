#ifndef PLOTWELL_DATAFILES_DATABASE_TQELDBQUERYRESULT_H
#define PLOTWELL_DATAFILES_DATABASE_TQELDBQUERYRESULT_H

#include "plotwell/datafiles/TQelDateTime.h"
#include "plotwell/datafiles/database/DatabaseTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Plotwell
{
   // The viewer's value-type code of a result column. A scoped enum: its
   // names would clash with those of the data files' own field types.
   enum class TTob1DataType: std::uint8_t
   {
      dtUnknown = 0, dtFP2 = 1, dtIEEE4 = 2, dtIEEE4L = 3, dtIEEE8 = 4, dtLong = 5, dtULong = 6, dtSecNano = 7,
      dtBool = 8, dtStringSpec = 9, dtQELTime = 10, dtUShort = 11, dtShort = 12
   };

   // The ADO field type number of a column; any other number is dtUnknown.
   TTob1DataType ADOTypeToTob1Type(int ADOType) noexcept;

   // A date-time of the class library: days since 1899-12-30.
   struct TDBDateTime
   {
      double Days = 0;
      bool operator==(TDBDateTime const &) const = default;
   };

   // One value of a result: Null (monostate), or what the driver gave.
   using TDBValue = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, TDBDateTime, std::string>;

   inline bool IsNull(TDBValue const &Value) noexcept { return std::holds_alternative<std::monostate>(Value); }
   // The text form: Null is empty, booleans "True"/"False", numbers in C
   // locale form.
   std::string DBValueToText(TDBValue const &Value);
   // The low 32 bits of an integer value, a double truncated, or the number a
   // text starts with; 0 otherwise.
   std::int32_t DBValueToInt32(TDBValue const &Value) noexcept;
   std::int64_t DBValueToInt64(TDBValue const &Value) noexcept;

   class TQelDBColumn
   {
   public:
      TQelDBColumn(std::string ColumnName, TTob1DataType DBDataType, std::int32_t InitialLength);

      std::string const &ColumnName() const noexcept { return FColumnName; }
      TTob1DataType DBDataType() const noexcept { return FDBDataType; }
      std::int32_t ColumnLength() const noexcept { return FColumnLength; }
      // Keeps the values stored; the data has one slot more than the length.
      void SetColumnLength(std::int32_t Length);
      std::vector<TDBValue> &ColumnData() noexcept { return FColumnData; }
      std::vector<TDBValue> const &ColumnData() const noexcept { return FColumnData; }

      std::string ProcessType;
      std::string Units;

   private:
      std::string FColumnName;
      TTob1DataType FDBDataType;
      std::int32_t FColumnLength = 0;
      std::vector<TDBValue> FColumnData;
   };

   class TQelDBQueryResult
   {
   public:
      explicit TQelDBQueryResult(std::string TableName = {});

      void Clear() noexcept { FColumns.clear(); }
      void Clear(std::string const &TableName)
      {
         FTableName = TableName;
         Clear();
      }

      std::int32_t GetNumColumns() const noexcept { return static_cast<std::int32_t>(FColumns.size()); }
      std::int32_t GetNumRows() const noexcept { return FColumns.empty() ? 0 : FColumns.front()->ColumnLength(); }
      TQelDBColumn &AddColumn(std::string Name, TTob1DataType Type, std::int32_t InitialLength);
      TQelDBColumn *Column(std::int32_t Index) const noexcept;
      // Keeps the columns at the indices given, in their order; an index
      // out of range or given twice keeps nothing more.
      void KeepColumns(std::vector<std::int32_t> const &Order);

      // Null when there is no such column or the row is past its length.
      TDBValue GetRowColumnValue(std::int32_t Row, std::int32_t Column) const;
      void GetStringListForColumn(std::vector<std::string> &List, std::int32_t Column) const;

      // Results whose first two columns are the time stamp and NANOSECONDS.
      bool TimeStampExists(std::int32_t Row) const;
      // A stamp a time can hold: not Null, and within the years a time
      // reaches. GetTimeStamp gives 0 for any other.
      bool TimeStampReadable(std::int32_t Row) const;
      bool AllTimeStampsReadable() const;
      TQelDateTime GetTimeStamp(std::int32_t Row) const;
      bool LastTimeStampExists() const { return TimeStampExists(0); }
      TQelDateTime GetLastTimeStamp() const;

      std::string const &TableName() const noexcept { return FTableName; }
      void SetTableName(std::string const &TableName) { FTableName = TableName; }

      std::int32_t FTag = 0;
      TQelDatabaseType DBType = UnKnown;

   private:
      std::vector<std::unique_ptr<TQelDBColumn>> FColumns;
      std::string FTableName;
   };

   // The natural order of table names, as a three-way result of
   // List[a] against List[b]: digit runs by value (compared without
   // converting, so any length is safe), other runs ignoring ASCII case.
   int CompareNumberStr(std::vector<std::string> const &List, std::size_t a, std::size_t b);
   int CompareNumberStr(std::string const &a, std::string const &b);
}

#endif
