/*
 * Compares two connection strings by their "Data Source" items, split at semicolons, through
 * SameText.
 */
#include "plotwell/app/SameDataSource.h"

#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/runtime/AsciiText.h"

namespace Plotwell
{
   bool SameDataSource(std::string_view A, std::string_view B)
   {
      return SameText(GetDelimitedValue("Data Source", A, ';'), GetDelimitedValue("Data Source", B, ';'));
   }
}
