// Table and column names as a server or a file name may give them, through
// every statement builder of every dialect: the input's first byte picks the
// dialect, the rest is split at newlines into the table name and up to 64
// column names. Each name must stay one delimited name or one bound value,
// so that the statement reads as the one made of plain names.
#include "plotwell/datafiles/database/TSQLCreator.h"
#include "plotwell/datafiles/database/tests/SQLTokens.h"

#include "plotwell/runtime/AsciiText.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Plotwell;

namespace
{
   using Build = std::function<std::string(TQelDatabaseType, std::string const &, TColumnList, TSQLParameters &)>;

   std::vector<Build> const &Builders()
   {
      static TQelDateTime const t = SetQelDateTime(2012, 3, 4, 5, 6, 7, 8);
      static std::vector<Build> const builders{
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFirst(d, n, c, 5); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFirst(d, n, c, 1); },
         [](auto d, auto const &n, TColumnList, auto &) { return TSQLCreator::GetDataFirstAllColumns(d, n, 5); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataLast(d, n, c, 5); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataLast(d, n, c, 1); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFromFirstTime(d, n, c, 5); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFromTime(d, n, c, t, 5, true, false); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataFromRecNumber(d, n, c, 3, false); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataBetweenTime(d, n, c, t, t, true, false); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataBeginEnd(d, n, c, t, t, 5, true, true); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataBeginEnd(d, n, c, t, t, 1u, 2u, 5, true); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataTimeRecordNum(d, n, c, t, 3, 5, true, true); },
         [](auto d, auto const &n, TColumnList c, auto &) { return TSQLCreator::GetDataPage(d, n, c, 1000, 1001); },
         [](auto d, auto const &n, TColumnList, auto &) { return TSQLCreator::GetNumRecordsInTable(d, n); },
         [](auto d, auto const &n, TColumnList c, auto &p) { return TSQLCreator::GetColumns(d, c.empty() ? n : c[0], n, p); },
         [](auto d, auto const &n, TColumnList c, auto &p) { return TSQLCreator::GetProcessAndUnitsForTable(d, n, c, p); },
         [](auto d, auto const &n, TColumnList, auto &p) { TColumnList r; return TSQLCreator::GetMetaDataForTable(d, n, r, p); },
      };
      return builders;
   }

   // The names the builders write themselves.
   bool Fixed(std::string const &name)
   {
      for(char const *fixed: {"TmStamp", "NANOSECONDS", "RecNum", "dbTableName", "dbColumnName", "twStationName",
             "twColumnName", "process", "units", "dataType", "columnOrder", "active"})
         if(SameText(name, fixed))
            return true;
      return false;
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0)
      return 0;
   TQelDatabaseType const dialects[] = {MySQL, SQLServer, SQLServerCompact};
   TQelDatabaseType const dialect = dialects[data[0] % 3];
   TSQLCreator::SetClassSQLServerVersion(data[0] & 4 ? v2005 : vLater);
   std::vector<std::string> names{{}};
   for(std::size_t i = 1; i < size && names.size() <= 65; ++i)
   {
      if(data[i] == '\n')
         names.emplace_back();
      else
         names.back() += static_cast<char>(data[i]);
   }
   // The leading columns are the builders' own, an empty name chooses a
   // shorter statement (no catalogue named), and two places with one name
   // could not be told apart.
   for(std::size_t i = 0; i < names.size(); ++i)
   {
      if(Fixed(names[i]) || names[i].empty())
         return 0;
      for(std::size_t k = 0; k < i; ++k)
         if(names[k] == names[i])
            return 0;
   }
   std::vector<std::string> plain;
   for(std::size_t i = 0; i < names.size(); ++i)
      plain.push_back("n" + std::to_string(i));
   TColumnList const columns(names.begin() + 1, names.end());
   TColumnList const plainColumns(plain.begin() + 1, plain.end());
   for(Build const &build: Builders())
   {
      TSQLParameters values, plainValues;
      std::string const sql = build(dialect, names[0], columns, values);
      std::string const expected = build(dialect, plain[0], plainColumns, plainValues);
      // The table name alone goes to the driver's catalogue, never into a statement.
      if(expected == plain[0])
      {
         if(sql != names[0])
            std::abort();
         continue;
      }
      if(sqltest::AsPlainNames(sqltest::Tokens(dialect, sql), names) != sqltest::Tokens(dialect, expected))
         std::abort();
      if(values.size() != plainValues.size())
         std::abort();
      for(std::size_t i = 0; i < values.size(); ++i)
      {
         auto const k = static_cast<std::size_t>(std::stoul(plainValues[i].Value.substr(1)));
         if(values[i].Value != names[k] || values[i].National != plainValues[i].National)
            std::abort();
      }
   }
   return 0;
}
