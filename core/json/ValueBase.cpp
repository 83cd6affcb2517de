/*
 * Builds the whole message in the constructor, copying the counters' values, so what() only hands
 * out stored text.
 */
#include "core/json/ValueBase.h"

#include <string>

namespace Qel
{
   namespace Json
   {
      parse_exception::parse_exception(StrAsc const &message, int const *row, int const *column):
         text("JSON Parsing Exception")
      {
         if(row != nullptr && column != nullptr)
         {
            // Row 3, column 7 and message "x" give "JSON Parsing Exception at (3, 7): x".
            std::string const where = " at (" + std::to_string(*row) + ", " + std::to_string(*column) + ")";
            text.append(where.c_str());
         }
         text.append(": ");
         text.append(message);
      }
   }
}
