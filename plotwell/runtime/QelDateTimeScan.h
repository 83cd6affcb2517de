#ifndef PLOTWELL_RUNTIME_QELDATETIMESCAN_H
#define PLOTWELL_RUNTIME_QELDATETIMESCAN_H

#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <string_view>

namespace Plotwell
{
   // The scanner of the text files' time stamps, by the format settings it
   // is handed: each reader hands it its own, so that no reader's formats
   // change what another reads. It reads the date and time separators, the
   // decimal separator, the order of day, month and year in the short date
   // format, the AM and PM designators, the century window of two-digit
   // years and the current year. Blanks are spaces only; letters compare
   // without case. A date is two or three numbers between date separators
   // (two: day and month of the current year); a time is an hour, then
   // optionally minute, second and a fraction, with an AM or PM designator
   // before or after it. Hour 24 passes; minutes and seconds stop at 59.
   // On failure the output is left alone. Era forms are not read.

   // A date, then (unless the text ends) a time, of which what follows is
   // not looked at; failing that the whole text as a time on day 0.
   bool TryStrToDateTime(std::string_view text, TDateTime &value, TFormatSettings const &settings) noexcept;

   // A time that uses the whole text.
   bool TryStrToTime(std::string_view text, TDateTime &value, TFormatSettings const &settings) noexcept;

   // A date from the first character; what follows it is not looked at.
   bool TryStrToDate(std::string_view text, TDateTime &value, TFormatSettings const &settings) noexcept;

   // As TryStrToDateTime; a text that does not scan raises EConvertError
   // "'<text>' is not a valid date and time".
   TDateTime StrToDateTime(std::string_view text, TFormatSettings const &settings);
}

#endif
