#ifndef CORE_XML_PARSINGERROR_H
#define CORE_XML_PARSINGERROR_H

#include "core/MsgExcept.h"

#include <cstdint>

namespace Qel
{
   namespace Xml
   {
      // A fault in an XML document, with the line and column (both counted
      // from 0; the first byte is at column 1) of the byte that caused it.
      // Its text reads: XML Parsing Error","message","line","column"
      class ParsingError: public MsgExcept
      {
      public:
         ParsingError(char const *message, std::uint32_t line, std::uint32_t column);
         ParsingError(ParsingError const &other);
         ~ParsingError() noexcept override;

         std::uint32_t get_line() const { return line; }
         std::uint32_t get_column() const { return column; }

      private:
         std::uint32_t line;
         std::uint32_t column;
      };
   }
}

#endif
