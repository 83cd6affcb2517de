// Scans arbitrary text as a time stamp and as an interval, under settings
// taken from the input's first bytes, and writes what it read back through
// a format from the input; none of it may fail, and a time stamp written
// in the readers' own format must scan back to the same millisecond.
#include "plotwell/runtime/QelDateTimeScan.h"
#include "plotwell/datafiles/ValueConversions.h"
#include "plotwell/runtime/Formatter.h"
#include "plotwell/runtime/TDateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
   char const *const date_formats[] = {"yyyy-mm-dd", "M/d/yyyy", "dd.mm.yyyy", "", "e", "mm/dd/yy"};

   void round_trip(Plotwell::TDateTime value, Plotwell::TFormatSettings settings)
   {
      // Scanned days lie in years 1 to 9999; times up to 24:00 and a few more hours.
      if(!(value > -693593.0 && value < 2958466.0))
         return;
      settings.DateSeparator = '-';
      settings.TimeSeparator = ':';
      settings.DecimalSeparator = '.';
      settings.ShortDateFormat = "yyyy-mm-dd";
      std::string const text = Plotwell::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value, settings);
      Plotwell::TDateTime back = 0;
      if(!Plotwell::TryStrToDateTime(text, back, settings))
         std::abort();
      Plotwell::TTimeStamp const a = Plotwell::DateTimeToTimeStamp(value), b = Plotwell::DateTimeToTimeStamp(back);
      if(a.Date != b.Date || a.Time != b.Time)
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size < 6)
      return 0;
   Plotwell::TFormatSettings settings;
   settings.DateSeparator = static_cast<char>(data[0]);
   settings.TimeSeparator = static_cast<char>(data[1]);
   settings.DecimalSeparator = static_cast<char>(data[2]);
   settings.ShortDateFormat = date_formats[data[3] % (sizeof date_formats / sizeof date_formats[0])];
   settings.TwoDigitYearCenturyWindow = data[4] % 100;
   settings.CurrentYear = 1900 + data[5];
   std::string_view const rest(reinterpret_cast<char const *>(data + 6), size - 6);
   std::size_t const split = rest.find('\n');
   std::string_view const text = rest.substr(0, split);
   std::string_view const format = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);

   Plotwell::TDateTime value = 0;
   if(Plotwell::TryStrToDateTime(text, value, settings))
   {
      if(!std::isfinite(value))
         std::abort();
      round_trip(value, settings);
      Plotwell::FormatDateTime(format, value, settings);
   }
   if(Plotwell::TryStrToTime(text, value, settings) && !(value >= 0 && value < 2.0))
      std::abort();
   Plotwell::IntervalFromString(text);
   Plotwell::FormatFloat(format, static_cast<double>(text.size()) * 1.25 - 3, settings);
   return 0;
}
