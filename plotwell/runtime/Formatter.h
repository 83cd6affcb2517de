#ifndef PLOTWELL_RUNTIME_FORMATTER_H
#define PLOTWELL_RUNTIME_FORMATTER_H

#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <string>
#include <string_view>

namespace Plotwell
{
   // A day count written by a format string such as "yyyy-mm-dd hh:nn:ss.zzz":
   //   yy, yyyy          year in 2 or 4 digits
   //   m, mm             month (minutes right after an hour: "hh:mm"); mmm, mmmm its name
   //   d, dd             day; ddd, dddd its weekday's name; ddddd, dddddd the short, long date
   //   h, hh             hour (1 to 12 when an AM/PM specifier follows)
   //   n, nn, s, ss      minute, second;  z, zzz milliseconds (zzz: 3 digits)
   //   t, tt             the short, long time format;  c the short date and the long time
   //   am/pm, a/p, ampm  the half of the day (ampm: the settings' designators)
   //   / and :           the date and the time separator
   //   '...' or "..."    literal text; any other character stands for itself
   // Letters of a specifier may be in either case. Era forms are not supported.
   std::string FormatDateTime(std::string_view format, TDateTime value, TFormatSettings const &settings);
   std::string FormatDateTime(std::string_view format, TDateTime value);

   // A number written by a format string such as "0.00" or "0.00E+00":
   //   0  a digit, always shown        #  a digit, shown when significant
   //   .  the decimal separator        ,  thousands separated (anywhere before the point)
   //   E+ E- e+ e-  scientific notation, the 0s after it the exponent's least digits
   //   '...' or "..." literal text;  up to three sections "positive;negative;zero"
   // NaN is "NAN", infinities "INF" and "-INF"; an empty format gives the
   // shortest form of 15 significant digits.
   std::string FormatFloat(std::string_view format, double value, TFormatSettings const &settings);
   std::string FormatFloat(std::string_view format, double value);
}

#endif
