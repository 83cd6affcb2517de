#ifndef PLOTWELL_RUNTIME_FORMATTER_H
#define PLOTWELL_RUNTIME_FORMATTER_H

#include "plotwell/runtime/TDateTime.h"
#include "plotwell/runtime/TFormatSettings.h"

#include <cstdint>
#include <initializer_list>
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

   // One argument of Format: a whole number, a floating number or a text.
   class TFormatArg
   {
   public:
      enum class TKind
      {
         Integer,
         Unsigned,
         Float,
         Text
      };
      TFormatArg(int value) noexcept: kind(TKind::Integer), integer(value) {}
      TFormatArg(long value) noexcept: kind(TKind::Integer), integer(value) {}
      TFormatArg(long long value) noexcept: kind(TKind::Integer), integer(value) {}
      TFormatArg(unsigned value) noexcept: kind(TKind::Integer), integer(value) {}
      TFormatArg(unsigned long value) noexcept: kind(TKind::Unsigned), whole(value) {}
      TFormatArg(unsigned long long value) noexcept: kind(TKind::Unsigned), whole(value) {}
      TFormatArg(double value) noexcept: kind(TKind::Float), real(value) {}
      TFormatArg(char const *value): kind(TKind::Text), text(value != nullptr ? value : "") {}
      TFormatArg(std::string_view value): kind(TKind::Text), text(value) {}
      TFormatArg(std::string const &value): kind(TKind::Text), text(value) {}

      TKind Kind() const noexcept { return kind; }
      std::int64_t Integer() const noexcept { return integer; }
      std::uint64_t Whole() const noexcept { return whole; }
      double Real() const noexcept { return real; }
      std::string_view Text() const noexcept { return text; }

   private:
      TKind kind;
      std::int64_t integer = 0;
      std::uint64_t whole = 0;
      double real = 0;
      std::string_view text;
   };

   // Arguments written by a format string such as "%s_%d" or "%8.3e":
   // "%" [index ":"] ["-"] [width] ["." precision] type, "%%" a percent sign.
   //   d  a whole number (precision: at least that many digits); x the same in hexadecimal
   //   s  a text (precision: at most that many characters)
   //   f  fixed point, precision decimals (2 when none); n the same with thousands separators
   //   e  scientific: precision significant digits (15 when none), "E", a sign
   //      and at least three exponent digits ("%8.3e" of 10 is "1.00E+001")
   //   g  the shortest of up to precision (15) significant digits, in e's form
   //      below 1e-4 and from 10^precision (1e15)
   // Width right-aligns in that many characters ("-": left-aligns). NaN is
   // "NAN", infinities "INF" and "-INF". A format that does not fit its
   // arguments, or asks for more than 1000 characters of width or
   // precision, raises EConvertError. Without settings: the classic locale.
   std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
   std::string Format(std::string_view format, std::initializer_list<TFormatArg> args, TFormatSettings const &settings);
}

#endif
