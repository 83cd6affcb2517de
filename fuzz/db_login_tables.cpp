// The table lists of the table selection as a database server answers
// them: the input is split at newlines into names, and an empty line parts
// the names registered in the metadata from the tables of the database.
// The offered tables must be registered ones that exist, in natural order;
// the database box must start with its default entry.
#include "plotwell/datafiles/database/DBLoginRules.h"
#include "plotwell/datafiles/database/TQelDBQueryResult.h"
#include "plotwell/runtime/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace Plotwell;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::vector<std::string> registered, tables;
   std::vector<std::string> *into = &registered;
   std::string current;
   for(std::size_t i = 0; i < size && registered.size() + tables.size() < 128; ++i)
   {
      if(data[i] != '\n')
      {
         current += static_cast<char>(data[i]);
         continue;
      }
      if(current.empty())
         into = &tables;
      else
         into->push_back(std::exchange(current, {}));
   }
   if(!current.empty())
      into->push_back(current);

   auto const offered = LoadTables(registered, tables);
   for(std::size_t i = 0; i < offered.size(); ++i)
   {
      bool const isRegistered = std::find(registered.begin(), registered.end(), offered[i]) != registered.end();
      bool const exists = std::any_of(tables.begin(), tables.end(), [&](auto const &t) { return SameText(t, offered[i]); });
      if(!isRegistered || !exists || (i > 0 && CompareNumberStr(offered[i - 1], offered[i]) > 0))
         std::abort();
   }
   auto const entries = DatabaseBoxEntries(tables);
   if(entries.size() != tables.size() + 1 || entries.front() != DefaultDatabaseText())
      std::abort();
   HasTableMeta(tables);
   return 0;
}
