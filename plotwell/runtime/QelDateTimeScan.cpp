/*
 * Reads dates and times from text with a scanner whose position only moves forward. The public
 * functions build a Scanner over the text, run ScanDate, ScanTime or both on it, and copy the
 * result out only once the scan has succeeded. When no date with a valid rest can be read,
 * TryStrToDateTime starts again from the first character through TryStrToTime; StrToDateTime turns
 * a final failure into an exception.
 */
#include "plotwell/runtime/QelDateTimeScan.h"

#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"

#include <string>

namespace Plotwell
{
   namespace
   {
      enum class DateOrder
      {
         MDY,
         DMY,
         YMD
      };

      // The first D, M, Y or E in the format decides, in either case: "yyyy-mm-dd" is YMD and
      // "dd.mm.yy" is DMY. A format with none of them counts as MDY.
      DateOrder GetDateOrder(std::string_view format) noexcept
      {
         for(char c: format)
            switch(AsciiUpper(c))
            {
            case 'D': return DateOrder::DMY;
            case 'M': return DateOrder::MDY;
            case 'Y':
            case 'E': return DateOrder::YMD;
            default: break;
            }
         return DateOrder::MDY;
      }

      // A text and the scanner's place in it; each step advances only on success.
      struct Scanner
      {
         std::string_view text;
         TFormatSettings const &settings;
         std::size_t pos = 0;

         bool AtEnd() const noexcept { return pos >= text.size(); }

         void ScanBlanks() noexcept
         {
            while(pos < text.size() && text[pos] == ' ')
               ++pos;
         }

         // Digits until the value has reached limit; the count of digits read is kept.
         template <class Number>
         bool ScanDigits(Number &number, int &digits, std::uint32_t limit) noexcept
         {
            ScanBlanks();
            std::size_t i = pos;
            std::uint32_t value = 0;
            // The limit is tested before each digit, so the value can pass it by one digit: at
            // most 9999 for limit 1000, which fits the 16-bit number. From "20240115" it takes
            // 2024 and leaves "0115". Leading zeros do not bring the limit nearer.
            while(i < text.size() && IsAsciiDigit(text[i]) && value < limit)
               value = value * 10 + static_cast<std::uint32_t>(text[i++] - '0');
            if(i == pos)
               return false;
            digits = static_cast<int>(i - pos);
            pos = i;
            number = static_cast<Number>(value);
            return true;
         }

         bool ScanNumber(std::uint16_t &number, int &digits) noexcept { return ScanDigits(number, digits, 1000); }
         bool ScanMSec(std::uint32_t &number, int &digits) noexcept { return ScanDigits(number, digits, 1000000); }

         bool ScanString(std::string_view symbol) noexcept
         {
            // If an empty symbol counted as found, an empty TimeAMString would mark each time as
            // AM and PM would never be tried.
            if(symbol.empty())
               return false;
            ScanBlanks();
            if(!StartsText(symbol, text.substr(pos)))
               return false;
            pos += symbol.size();
            return true;
         }

         bool ScanChar(char c) noexcept
         {
            ScanBlanks();
            if(pos < text.size() && text[pos] == c)
            {
               ++pos;
               return true;
            }
            return false;
         }

         bool ScanDate(TDateTime &date) noexcept
         {
            std::uint16_t n1 = 0, n2 = 0, n3 = 0;
            int l1 = 0, l2 = 0, l3 = 0;
            if(!(ScanNumber(n1, l1) && ScanChar(settings.DateSeparator) && ScanNumber(n2, l2)))
               return false;
            DateOrder const order = GetDateOrder(settings.ShortDateFormat);
            int year = 0, month = 0, day = 0;
            if(ScanChar(settings.DateSeparator))
            {
               if(!ScanNumber(n3, l3))
                  return false;
               int year_digits = 0;
               switch(order)
               {
               case DateOrder::MDY: year = n3, year_digits = l3, month = n1, day = n2; break;
               case DateOrder::DMY: year = n3, year_digits = l3, month = n2, day = n1; break;
               case DateOrder::YMD: year = n1, year_digits = l1, month = n2, day = n3; break;
               }
               // The count of digits matters, not just the value: "24" is moved into the century
               // window, while "024" stays the year 24.
               if(year_digits <= 2 && year <= 99)
               {
                  int const window = settings.TwoDigitYearCenturyWindow;
                  // With a window of 50 and the current year 2024, base is 1974: "80" becomes
                  // 1980, while "30" first becomes 1930, lies before base and moves on to 2030.
                  // With a window of 0 the year stays in the current century.
                  int const base = settings.EffectiveCurrentYear() - window;
                  year += base / 100 * 100;
                  if(window > 0 && year < base)
                     year += 100;
               }
            }
            else
            {
               year = settings.EffectiveCurrentYear();
               if(order == DateOrder::DMY)
                  day = n1, month = n2;
               else
                  month = n1, day = n2;
            }
            // One more separator may follow the third number, as in "15.1.2024."; the blanks go
            // too, so that AtEnd holds when nothing else remains.
            ScanChar(settings.DateSeparator);
            ScanBlanks();
            return TryEncodeDate(year, month, day, date);
         }

         bool ScanDesignator(int &base_hour) noexcept
         {
            if(ScanString(settings.TimeAMString) || ScanString("AM"))
               base_hour = 0;
            else if(ScanString(settings.TimePMString) || ScanString("PM"))
               base_hour = 12;
            else
               return false;
            return true;
         }

         bool ScanTime(TDateTime &time) noexcept
         {
            // -1 means no designator so far; ScanDesignator sets 0 for AM and 12 for PM, the hours
            // to add.
            int base_hour = -1;
            if(ScanDesignator(base_hour))
               ScanBlanks();
            std::uint16_t hour = 0, minute = 0, second = 0;
            std::uint32_t fraction = 0;
            int digits = 0, fraction_digits = 0;
            if(!ScanNumber(hour, digits))
               return false;
            if(ScanChar(settings.TimeSeparator))
            {
               if(!ScanNumber(minute, digits))
                  return false;
               if(ScanChar(settings.TimeSeparator))
               {
                  if(!ScanNumber(second, digits))
                     return false;
                  if(ScanChar(settings.DecimalSeparator) && !ScanMSec(fraction, fraction_digits))
                     return false;
               }
            }
            if(base_hour < 0)
               ScanDesignator(base_hour);
            if(base_hour >= 0)
            {
               if(hour == 0 || hour > 12)
                  return false;
               // 12 becomes 0 before the base is added, so 12 AM is hour 0, 12 PM is hour 12 and 3
               // PM is hour 15.
               if(hour == 12)
                  hour = 0;
               hour = static_cast<std::uint16_t>(hour + base_hour);
            }
            ScanBlanks();
            std::uint32_t milliseconds = 0, microseconds = 0;
            // The digit count gives the fraction its scale: "5" is 500 milliseconds and "25" is
            // 250.
            if(fraction_digits == 1 || fraction_digits == 2)
               milliseconds = fraction * (fraction_digits == 1 ? 100 : 10);
            else if(fraction_digits == 3)
               milliseconds = fraction;
            else if(fraction_digits >= 4)
            {
               // Longer fractions are brought to microseconds: "1234" becomes 123400, split into
               // 123 milliseconds and 400 microseconds, and "1234567" is cut to 123456. Beyond 15
               // digits the table has no entry and the fraction stays 0.
               static std::uint32_t const powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                  100000000, 1000000000};
               if(fraction_digits <= 6)
                  microseconds = fraction * powers[6 - fraction_digits];
               else if(fraction_digits - 6 <= 9)
                  microseconds = fraction / powers[fraction_digits - 6];
               milliseconds = microseconds / 1000;
               microseconds %= 1000;
            }
            if(hour > 24 || minute > 59 || second > 59)
               return false;
            // Dividing by 1000.0 keeps the microseconds that integer division would drop. 06:00
            // gives 0.25.
            time = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + milliseconds + microseconds / 1000.0)
               / static_cast<double>(MSecsPerDay);
            return true;
         }
      };
   }

   bool TryStrToTime(std::string_view text, TDateTime &value, TFormatSettings const &settings) noexcept
   {
      Scanner scanner{text, settings};
      TDateTime time = 0;
      if(!scanner.ScanTime(time) || !scanner.AtEnd())
         return false;
      value = time;
      return true;
   }

   bool TryStrToDateTime(std::string_view text, TDateTime &value, TFormatSettings const &settings) noexcept
   {
      Scanner scanner{text, settings};
      TDateTime date = 0, time = 0;
      if(scanner.ScanDate(date) && (scanner.AtEnd() || scanner.ScanTime(time)))
      {
         // Before day 0 the time is subtracted, so its fraction counts away from zero: day -2 at
         // 06:00 is -2.25, not -1.75.
         value = date >= 0 ? date + time : date - time;
         return true;
      }
      // Reached, for example, by "12:30" when the date separator is "/", since ScanDate then stops
      // after the first number.
      return TryStrToTime(text, value, settings);
   }

   bool TryStrToDate(std::string_view text, TDateTime &value, TFormatSettings const &settings) noexcept
   {
      Scanner scanner{text, settings};
      TDateTime date = 0;
      if(!scanner.ScanDate(date))
         return false;
      value = date;
      return true;
   }

   TDateTime StrToDateTime(std::string_view text, TFormatSettings const &settings)
   {
      TDateTime value = 0;
      if(!TryStrToDateTime(text, value, settings))
         throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
      return value;
   }
}
