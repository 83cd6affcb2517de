#ifndef PLOTWELL_APP_SAMEDATASOURCE_H
#define PLOTWELL_APP_SAMEDATASOURCE_H

#include <string_view>

namespace Plotwell
{
   // Two connection strings (or database table names) name the same data
   // source when their "Data Source" items are equal ignoring case; two
   // missing items count as equal.
   bool SameDataSource(std::string_view A, std::string_view B);
}

#endif
