#ifndef PLOTWELL_DATAFILES_TOBVALUES_H
#define PLOTWELL_DATAFILES_TOBVALUES_H

#include "plotwell/datafiles/TobFormat.h"
#include "plotwell/datafiles/ViewFileSupport.h"
#include "plotwell/runtime/TDateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Plotwell
{
   // Day count of a nanosecond count since 1990-01-01 (1990-01-01 is day 32874).
   TDateTime TobNanosecondsToDateTime(std::int64_t nanoseconds) noexcept;

   // The column format of a field type.
   TColumnFormatType TobColumnFormat(TFieldDataType type) noexcept;

   // The text of one field of a formatted record, from its bytes (at least
   // the type's width; ASCII: size bytes): numbers and date-times by the
   // column's format string, booleans as "True"/"False" when bool_strings.
   std::string TobFieldText(TFieldDataType type, std::uint8_t const *bytes, std::uint32_t size,
      std::string_view format, bool bool_strings);

   // The number of one field; NaN for ASCII and the synthetic time stamp.
   double TobFieldNumber(TFieldDataType type, std::uint8_t const *bytes) noexcept;
}

#endif
