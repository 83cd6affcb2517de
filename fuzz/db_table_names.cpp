// Table names and values as a database server answers them: the input is
// split at newlines into names. The natural order must be a strict weak
// order on them (sorting relies on it), and a text value must convert to a
// number without fault.
#include "plotwell/datafiles/database/TQelDBQueryResult.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace Plotwell;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   std::vector<std::string> names;
   std::string current;
   for(std::size_t i = 0; i < size && names.size() < 64; ++i)
   {
      if(data[i] == '\n')
         names.push_back(std::exchange(current, {}));
      else
         current += static_cast<char>(data[i]);
   }
   names.push_back(current);
   for(auto const &a: names)
   {
      if(CompareNumberStr(a, a) != 0)
         std::abort();
      DBValueToInt64(TDBValue(a));
      DBValueToText(TDBValue(a));
      for(auto const &b: names)
      {
         auto ab = CompareNumberStr(a, b), ba = CompareNumberStr(b, a);
         if((ab < 0) != (ba > 0) || (ab == 0) != (ba == 0))
            std::abort();
      }
   }
   std::sort(names.begin(), names.end(), [](auto const &a, auto const &b) { return CompareNumberStr(a, b) < 0; });
   for(std::size_t i = 1; i < names.size(); ++i)
      if(CompareNumberStr(names[i - 1], names[i]) > 0)
         std::abort();
   return 0;
}
