#ifndef PLOTWELL_RUNTIME_TFORMATSETTINGS_H
#define PLOTWELL_RUNTIME_TFORMATSETTINGS_H

#include <string>

namespace Plotwell
{
   // How dates, times and numbers are written and read. The defaults are
   // those an English (United States) locale gives the original platform.
   struct TFormatSettings
   {
      char DateSeparator = '/';
      char TimeSeparator = ':';
      char DecimalSeparator = '.';
      char ThousandSeparator = ',';
      std::string ShortDateFormat = "M/d/yyyy";
      std::string LongDateFormat = "dddd, MMMM d, yyyy";
      std::string ShortTimeFormat = "h:mm AMPM";
      std::string LongTimeFormat = "h:mm:ss AMPM";
      std::string TimeAMString = "AM";
      std::string TimePMString = "PM";
      // Two-digit years fall within this many years before the current one.
      int TwoDigitYearCenturyWindow = 50;
      // The year that two-digit years and dates without a year refer to;
      // 0 takes it from the local clock.
      int CurrentYear = 0;

      int EffectiveCurrentYear() const;
   };

   // The process-wide settings, shared by every open file: the readers set
   // the date and time formats they show time stamps by, and they stay as
   // the last one left them. A reader scans its stamps by a copy with its
   // own formats in (QelDateTimeScan.h), never by these. Safe on any
   // thread; each reading is a copy.
   TFormatSettings FormatSettings();
   void SetFormatSettings(TFormatSettings const &settings);
   void SetDateSeparator(char separator);
   void SetTimeSeparator(char separator);
   void SetShortDateFormat(std::string const &format);
   void SetLongTimeFormat(std::string const &format);

   // Puts the process-wide settings back to the defaults.
   void ResetFormatSettings();
}

#endif
