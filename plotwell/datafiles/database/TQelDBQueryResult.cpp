/*
 * Holds the result of a database query as columns of variant values and turns those values into
 * text, integers and time stamps. A reader adds columns, fills their data and may reorder them;
 * after that, rows are read through bounds-checked access that yields Null instead of failing. The
 * time stamp methods rest on a fixed layout, with the stamp in column 0 and its NANOSECONDS in
 * column 1, and join the two into one time. The natural comparison of names at the end is
 * independent of the results.
 */
#include "plotwell/datafiles/database/TQelDBQueryResult.h"

#include "plotwell/datafiles/QelTypes.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/TDateTime.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Plotwell
{
   // Several numbers share one code, so the mapping cannot be reversed: 3, 10 and 20 all give
   // dtLong.
   TTob1DataType ADOTypeToTob1Type(int ADOType) noexcept
   {
      using T = TTob1DataType;
      switch(ADOType)
      {
      case 2: case 16: return T::dtShort;
      case 3: case 10: case 20: return T::dtLong;
      case 4: case 6: case 14: case 131: case 139: return T::dtIEEE4;
      case 5: return T::dtIEEE8;
      case 7: case 64: case 133: case 134: case 135: case 137: return T::dtSecNano;
      case 8: case 9: case 12: case 13: case 72: case 128: case 129: case 130: case 136: case 138:
      case 200: case 201: case 202: case 203: case 204: case 205:
         return T::dtStringSpec;
      case 11: return T::dtBool;
      case 17: case 18: return T::dtUShort;
      case 19: case 21: return T::dtULong;
      default: return T::dtUnknown;
      }
   }

   namespace
   {
      template<typename N>
      std::string NumberText(N value)
      {
         // A 64-bit integer or the shortest exact form of a double fits well within 64 characters.
         // std::to_chars ignores the locale, so the decimal sign is a point everywhere.
         char buffer[64];
         auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
         return error == std::errc() ? std::string(buffer, end) : std::string();
      }
   }

   std::string DBValueToText(TDBValue const &Value)
   {
      struct Visitor
      {
         std::string operator()(std::monostate) const { return {}; }
         std::string operator()(bool v) const { return v ? "True" : "False"; }
         std::string operator()(std::int64_t v) const { return NumberText(v); }
         std::string operator()(std::uint64_t v) const { return NumberText(v); }
         std::string operator()(double v) const { return NumberText(v); }
         // A date-time reads as its bare day count, not as a calendar date.
         std::string operator()(TDBDateTime v) const { return NumberText(v.Days); }
         std::string operator()(std::string const &v) const { return v; }
      };
      return std::visit(Visitor{}, Value);
   }

   // Tries the alternatives one by one; Null and a TDBDateTime match none of them and end as 0. An
   // unsigned value above the signed range wraps to a negative one, with its bits unchanged.
   std::int64_t DBValueToInt64(TDBValue const &Value) noexcept
   {
      if(auto p = std::get_if<std::int64_t>(&Value))
         return *p;
      if(auto p = std::get_if<std::uint64_t>(&Value))
         return static_cast<std::int64_t>(*p);
      // True is -1, all bits set, not 1.
      if(auto p = std::get_if<bool>(&Value))
         return *p ? -1 : 0;
      if(auto p = std::get_if<double>(&Value))
      {
         // Out of range or NaN would be undefined to convert.
         if(!(std::fabs(*p) < 9.2e18))
            return 0;
         return static_cast<std::int64_t>(*p);
      }
      if(auto p = std::get_if<std::string>(&Value))
      {
         std::int64_t result = 0;
         auto text = Trim(*p);
         // Reads as far as the digits go: "12abc" gives 12 and "3.9" gives 3. With no number at
         // the start, or one too large for 64 bits, result keeps its 0.
         std::from_chars(text.data(), text.data() + text.size(), result);
         return result;
      }
      return 0;
   }

   std::int32_t DBValueToInt32(TDBValue const &Value) noexcept
   {
      // Going through unsigned types keeps the low 32 bits: 4294967295 becomes -1, which
      // GetTimeStamp casts back to the same unsigned number.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(DBValueToInt64(Value))));
   }

   TQelDBColumn::TQelDBColumn(std::string ColumnName, TTob1DataType DBDataType, std::int32_t InitialLength):
      FColumnName(std::move(ColumnName)), FDBDataType(DBDataType)
   {
      SetColumnLength(InitialLength);
   }

   void TQelDBColumn::SetColumnLength(std::int32_t Length)
   {
      if(Length < 0)
         Length = 0;
      FColumnLength = Length;
      // New slots start as Null. After shrinking from 5 to 3 there are 4 slots, and the last still
      // holds its old value; readers must therefore stop at ColumnLength, not at the size of the
      // data.
      FColumnData.resize(static_cast<std::size_t>(Length) + 1);
   }

   TQelDBQueryResult::TQelDBQueryResult(std::string TableName): FTableName(std::move(TableName))
   {
   }

   TQelDBColumn &TQelDBQueryResult::AddColumn(std::string Name, TTob1DataType Type, std::int32_t InitialLength)
   {
      // Each column is allocated on its own, so the reference returned stays valid while more
      // columns are added. It ends when Clear or KeepColumns drops the column.
      FColumns.push_back(std::make_unique<TQelDBColumn>(std::move(Name), Type, InitialLength));
      return *FColumns.back();
   }

   void TQelDBQueryResult::KeepColumns(std::vector<std::int32_t> const &Order)
   {
      std::vector<std::unique_ptr<TQelDBColumn>> kept;
      kept.reserve(Order.size());
      // Moving a column out leaves a null pointer behind, which is how an index given twice is
      // skipped. With three columns, the order 2, 0, 2, 7 keeps the old columns 2 and 0; column 1
      // is destroyed by the assignment below.
      for(std::int32_t index: Order)
         if(index >= 0 && static_cast<std::size_t>(index) < FColumns.size() && FColumns[static_cast<std::size_t>(index)])
            kept.push_back(std::move(FColumns[static_cast<std::size_t>(index)]));
      FColumns = std::move(kept);
   }

   TQelDBColumn *TQelDBQueryResult::Column(std::int32_t Index) const noexcept
   {
      if(Index < 0 || static_cast<std::size_t>(Index) >= FColumns.size())
         return nullptr;
      return FColumns[static_cast<std::size_t>(Index)].get();
   }

   TDBValue TQelDBQueryResult::GetRowColumnValue(std::int32_t Row, std::int32_t ColumnIndex) const
   {
      auto column = Column(ColumnIndex);
      if(!column || Row < 0 || Row >= column->ColumnLength())
         return {};
      return column->ColumnData()[static_cast<std::size_t>(Row)];
   }

   // Appends to List without clearing it. A Null adds an empty text, so the entries stay in step
   // with the rows.
   void TQelDBQueryResult::GetStringListForColumn(std::vector<std::string> &List, std::int32_t ColumnIndex) const
   {
      auto column = Column(ColumnIndex);
      if(!column)
         return;
      for(std::int32_t row = 0; row < column->ColumnLength(); ++row)
         List.push_back(DBValueToText(column->ColumnData()[static_cast<std::size_t>(row)]));
   }

   bool TQelDBQueryResult::TimeStampExists(std::int32_t Row) const
   {
      if(FColumns.size() < 2 || !SameText(FColumns[1]->ColumnName(), "NANOSECONDS"))
         return false;
      if(Row < 0 || Row >= FColumns[1]->ColumnLength())
         return false;
      // If column 0 is shorter than column 1, the missing value reads as Null and the stamp does
      // not exist.
      return !IsNull(GetRowColumnValue(Row, 0));
   }

   namespace
   {
      // The day count of a stamp a time can hold.
      bool ReadableDays(TDBValue const &Stamp, double &Days)
      {
         // Both a date-time and a plain double count as days; any other type, text included, is
         // not readable.
         if(auto p = std::get_if<TDBDateTime>(&Stamp))
            Days = p->Days;
         else if(auto q = std::get_if<double>(&Stamp))
            Days = *q;
         else
            return false;
         // Nanoseconds in 64 bits from 1990 reach about 292 years either way.
         static double const first = [] { TDateTime d = 0; TryEncodeDate(1700, 1, 1, d); return d; }();
         static double const end = [] { TDateTime d = 0; TryEncodeDate(2262, 1, 1, d); return d; }();
         // The end is exclusive, and NaN fails both comparisons.
         return Days >= first && Days < end;
      }
   }

   bool TQelDBQueryResult::TimeStampReadable(std::int32_t Row) const
   {
      double days = 0;
      return TimeStampExists(Row) && ReadableDays(GetRowColumnValue(Row, 0), days);
   }

   // True for a result without rows, as no row fails the test.
   bool TQelDBQueryResult::AllTimeStampsReadable() const
   {
      for(std::int32_t row = 0; row < GetNumRows(); ++row)
         if(!TimeStampReadable(row))
            return false;
      return true;
   }

   TQelDateTime TQelDBQueryResult::GetTimeStamp(std::int32_t Row) const
   {
      double days = 0;
      if(!TimeStampExists(Row) || !ReadableDays(GetRowColumnValue(Row, 0), days))
         return TQelDateTime(0);
      // The division drops the fraction of a second, which column 1 supplies in full; otherwise it
      // would count twice. A stamp of 5250000000 is cut to 5000000000, and 250000000 from
      // NANOSECONDS restores it.
      auto whole = DateTimeToQELtime(days) / 1000000000 * 1000000000;
      auto nanoseconds = static_cast<std::uint32_t>(DBValueToInt32(GetRowColumnValue(Row, 1)));
      return TQelDateTime(whole + static_cast<std::int64_t>(nanoseconds));
   }

   TQelDateTime TQelDBQueryResult::GetLastTimeStamp() const
   {
      // This tests row 0, which also proves that column 1 exists and has a row, so the index below
      // cannot be negative. If the last row's own stamp is Null, GetTimeStamp gives 0.
      if(!LastTimeStampExists())
         return TQelDateTime(0);
      return GetTimeStamp(FColumns[1]->ColumnLength() - 1);
   }

   namespace
   {
      // The end of the run that starts at i: digits or non-digits.
      std::size_t RunEnd(std::string const &s, std::size_t i)
      {
         // Needs i below the size. The result is then always past i, so the caller's loop
         // advances.
         bool digits = IsAsciiDigit(s[i]);
         while(i < s.size() && IsAsciiDigit(s[i]) == digits)
            ++i;
         return i;
      }

      int CompareTextRun(std::string_view a, std::string_view b) noexcept
      {
         auto n = std::min(a.size(), b.size());
         for(std::size_t i = 0; i < n; ++i)
         {
            // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is
            // signed.
            auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
            auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
            if(ca != cb)
               return ca < cb ? -1 : 1;
         }
         return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
      }

      // Without leading zeros the longer run is the larger number, and runs of equal length order
      // as text does. So "007" against "12" becomes "7" against "12" and is less; "0" and "000"
      // both become empty and are equal.
      int CompareDigitRun(std::string_view a, std::string_view b) noexcept
      {
         auto strip = [](std::string_view s) {
            auto first = s.find_first_not_of('0');
            return first == std::string_view::npos ? std::string_view() : s.substr(first);
         };
         a = strip(a);
         b = strip(b);
         if(a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
         auto result = a.compare(b);
         return result == 0 ? 0 : (result < 0 ? -1 : 1);
      }
   }

   int CompareNumberStr(std::string const &a, std::string const &b)
   {
      // Also keeps a[0] and b[0] from being read on empty text. Past this point both texts start
      // with the same kind of run, and as runs alternate, they stay in step.
      if(a.empty() || b.empty() || IsAsciiDigit(a[0]) != IsAsciiDigit(b[0]))
         return CompareTextRun(a, b);
      std::size_t i = 0, j = 0;
      while(i < a.size() && j < b.size())
      {
         auto ie = RunEnd(a, i), je = RunEnd(b, j);
         std::string_view ra(a.data() + i, ie - i), rb(b.data() + j, je - j);
         bool da = IsAsciiDigit(a[i]), db = IsAsciiDigit(b[j]);
         // For "Table9" and "Table10" the first runs are equal, then 9 against 10 gives -1, where
         // plain text order would put "Table10" first.
         int result = da && db ? CompareDigitRun(ra, rb) : CompareTextRun(ra, rb);
         if(result != 0)
            return result;
         i = ie;
         j = je;
      }
      // All shared runs were equal, so the text with runs left comes later: "Table" before
      // "Table1". A result of 0 does not mean identical texts, as "T01" and "t1" also compare
      // equal.
      if(i < a.size())
         return 1;
      if(j < b.size())
         return -1;
      return 0;
   }

   int CompareNumberStr(std::vector<std::string> const &List, std::size_t a, std::size_t b)
   {
      // An index out of range throws std::out_of_range.
      return CompareNumberStr(List.at(a), List.at(b));
   }
}
