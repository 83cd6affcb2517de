/*
 * Builds the text of an XML fault and keeps its line and column beside it, so a handler can read
 * the numbers without taking the message apart.
 */
#include "core/xml/ParsingError.h"

#include <string>

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         std::string error_text(char const *message, std::uint32_t line, std::uint32_t column)
         {
            std::string rtn("XML Parsing Error");
            rtn += "\",\"";
            // A null message leaves its field empty, and the numbers keep their places.
            if(message != nullptr)
               rtn += message;
            rtn += "\",\"";
            rtn += std::to_string(line);
            rtn += "\",\"";
            rtn += std::to_string(column);
            rtn += "\"";
            return rtn;
         }
      }

      ParsingError::ParsingError(char const *message, std::uint32_t line_, std::uint32_t column_):
         MsgExcept(error_text(message, line_, column_).c_str()),
         line(line_),
         column(column_)
      { }

      ParsingError::ParsingError(ParsingError const &other):
         MsgExcept(other),
         line(other.line),
         column(other.column)
      { }

      ParsingError::~ParsingError() noexcept
      { }
   }
}
