#ifndef PLOTWELL_APP_COLUMNFORMATS_H
#define PLOTWELL_APP_COLUMNFORMATS_H

#include "plotwell/datafiles/ViewFileSupport.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   class TColumnSettingsObject;
   class iViewFile;

   // What "Format Column" asks for a column: the file's time stamps
   // (column 0), a float or a date-time column's setting, or nothing.
   enum class TColumnFormatKind : std::uint8_t
   {
      None,
      FileDateTime,
      Float,
      DateTime
   };

   // The column's setting in the file, or none.
   TColumnSettingsObject *ColumnSetting(iViewFile &file, std::int32_t column);
   TColumnFormatKind ColumnFormatKind(iViewFile &file, std::int32_t column);

   // How the format dialog was closed. Cancelled: nothing is applied.
   struct TColumnFormatChoice
   {
      bool Accepted = false;
      // "Apply to all columns of this type".
      bool ApplyToAll = false;
      // Of a date-time format.
      std::string FormatText;
      // Of a float format.
      std::int32_t Places = 2;
      std::int32_t LeadingZeros = 1;
      bool Scientific = false;
   };

   // Applies an accepted choice to the column, or with ApplyToAll to every
   // column of its kind; the file's time stamps also take a date-time
   // format chosen on column 0. What was applied, as a count of settings
   // changed (the file's own format not counted).
   std::int32_t ApplyColumnFormat(iViewFile &file, std::int32_t column, TColumnFormatChoice const &choice);
}

#endif
