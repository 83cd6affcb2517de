#ifndef CORE_NUMBERTEXT_H
#define CORE_NUMBERTEXT_H

#include "core/StrAsc.h"

#include <cstdint>
#include <locale>
#include <ostream>

// Conversions between doubles and their texts. Number texts in exponent form
// always carry at least three exponent digits ("1e+021", "1E+021"), the form
// that stored files and peers of the system know.
namespace Qel
{
   class OStrAscStream;
   class OStrUniStream;

   // Both look at the bits only, so they never raise a floating-point exception.
   bool is_nan(double x);
   bool is_finite(double x);

   // Truncates toward zero to 64 bits without undefined behaviour: NaN gives
   // 0 and values beyond the 64-bit range are held at its limits.
   std::int64_t truncate_to_int64(double x);

   // Reads a double with the stream extraction of the given locale, ignoring
   // whatever follows the number; an empty text gives 0. A text that is no
   // number gives -infinity or +infinity when it names one ("-inf", "inf"
   // anywhere, any case), else a quiet NaN, or with strict set and no "nan"
   // in the text, std::invalid_argument "invalid floating point conversion".
   double parse_double(
      char const *text, std::locale const &locale = std::locale::classic(), bool strict = false);
   double parse_double(
      wchar_t const *text, std::locale const &locale = std::locale::classic(), bool strict = false);

   // How format_float writes a value:
   // - NaN and the infinities: "NAN", "INF", "-INF" (each quoted when
   //   quote_specials is set), or "-7999", "7999", "-7999" with fp2_limits.
   // - fixed_decimals: fixed notation with decimal_places, switching to
   //   scientific with significant_digits when that would show more than
   //   significant_digits + 1 digits; "-0.00" loses its sign. Works in the
   //   scratch stream when given, else in a stream of out's locale.
   // - c_library: the C library's "%.*G" with significant_digits.
   // - otherwise the stream's general notation with significant_digits as its
   //   precision; out keeps that precision and notation afterwards.
   struct FloatFormat
   {
      int significant_digits = 7;
      bool quote_specials = false;
      int decimal_places = 7;
      bool fixed_decimals = false;
      bool fp2_limits = false;
      bool c_library = false;
   };

   std::ostream &format_float(
      std::ostream &out, double value, FloatFormat const &format, OStrAscStream *scratch = nullptr);
   std::wostream &format_float(
      std::wostream &out, double value, FloatFormat const &format, OStrUniStream *scratch = nullptr);
   // The form with c_library set, into dest; returns dest's characters.
   char const *format_float(StrAsc &dest, double value, FloatFormat format);

   // The same with the options one by one.
   std::ostream &format_float(
      std::ostream &out,
      double value,
      int significant_digits = 7,
      bool quote_specials = false,
      int decimal_places = 7,
      bool fixed_decimals = false,
      bool fp2_limits = false,
      bool c_library = false,
      OStrAscStream *scratch = nullptr);
   std::wostream &format_float(
      std::wostream &out,
      double value,
      int significant_digits = 7,
      bool quote_specials = false,
      int decimal_places = 7,
      bool fixed_decimals = false,
      bool fp2_limits = false,
      bool c_library = false,
      OStrUniStream *scratch = nullptr);

   char const *format_float(
      StrAsc &dest,
      double value,
      int significant_digits = 7,
      bool quote_specials = false,
      int decimal_places = 7,
      bool fixed_decimals = false,
      bool fp2_limits = false);
}

#endif
