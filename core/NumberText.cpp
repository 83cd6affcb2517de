/*
 * Turns doubles into text and text into doubles, for char and wchar_t alike. Templates in the
 * unnamed namespace do the work; the public overloads choose the width or pack their arguments
 * into a FloatFormat. Formatting handles non-finite values first, then fixed decimals, then the C
 * library form, then the stream's general form, and pads exponents to three digits. Parsing
 * accepts the words for infinity and NaN that formatting writes.
 */
#include "core/NumberText.h"

#include "core/OStrAscStream.h"
#include "core/OStrUniStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Qel
{
   namespace
   {
      std::uint64_t bits_of(double x)
      {
         std::uint64_t rtn;
         std::memcpy(&rtn, &x, sizeof(rtn));
         return rtn;
      }

      // An exponent of all ones marks infinity or NaN; a nonzero mantissa then means NaN.
      constexpr std::uint64_t exponent_mask = 0x7FF0000000000000ull;
      constexpr std::uint64_t mantissa_mask = 0x000FFFFFFFFFFFFFull;

      template <class C>
      std::basic_string<C> widen(char const *text)
      {
         std::basic_string<C> rtn;
         for(; *text; ++text)
            rtn.push_back(static_cast<C>(*text));
         return rtn;
      }

      template <class C>
      C fold(C c)
      { return (c >= C('A') && c <= C('Z')) ? static_cast<C>(c - C('A') + C('a')) : c; }

      // Only the text is folded, so word must be given in lower case. Folding covers ASCII letters
      // and does not depend on a locale.
      template <class C>
      bool contains_folded(std::basic_string<C> const &text, char const *word)
      {
         std::basic_string<C> folded(text);
         std::transform(folded.begin(), folded.end(), folded.begin(), fold<C>);
         return folded.find(widen<C>(word)) != std::basic_string<C>::npos;
      }

      // Reads a leading number in the given locale and ignores what follows it. Null or empty text
      // gives 0 even when strict.
      template <class C>
      double parse(C const *text, std::locale const &locale, bool strict)
      {
         double rtn = 0;
         if(text == nullptr || *text == 0)
            return rtn;
         std::basic_string<C> const source(text);
         std::basic_istringstream<C> in(source);
         in.imbue(locale);
         in >> rtn;
         // The stream does not read words, so INF and NAN arrive here. So does a number too large
         // for a double, such as 1e999, which throws when strict and becomes NaN otherwise.
         if(in.fail())
         {
            // The longer word is looked for first, because "-inf" also contains "inf". A match
            // anywhere is enough, so the quoted forms from special_text are read back as well.
            if(contains_folded(source, "-inf"))
               rtn = -std::numeric_limits<double>::infinity();
            else if(contains_folded(source, "inf"))
               rtn = std::numeric_limits<double>::infinity();
            else if(strict && !contains_folded(source, "nan"))
               throw std::invalid_argument("invalid floating point conversion");
            else
               rtn = std::numeric_limits<double>::quiet_NaN();
         }
         return rtn;
      }

      // Pads the exponent of a number text to three digits, as the C runtime
      // the system's files were written with does.
      template <class C>
      void widen_exponent(std::basic_string<C> &text)
      {
         std::size_t pos = 0;
         while(pos < text.length() && text[pos] != C('e') && text[pos] != C('E'))
            ++pos;
         if(pos == text.length())
            return;
         ++pos;
         if(pos < text.length() && (text[pos] == C('+') || text[pos] == C('-')))
            ++pos;
         std::size_t digits = 0;
         while(pos + digits < text.length() && text[pos + digits] >= C('0') && text[pos + digits] <= C('9'))
            ++digits;
         // 1.5E+10 becomes 1.5E+010 and 1e5 becomes 1e005, while 1E+300 stays as it is.
         if(digits < 3)
            text.insert(pos, 3 - digits, C('0'));
      }

      // Call only for values that are not finite. fp2_limits wins over the quotes, and NaN then
      // shares -7999 with negative infinity. NaN is tested first, since it fails the comparison
      // with 0 and would come out as -INF.
      char const *special_text(double value, bool quote_specials, bool fp2_limits)
      {
         if(is_nan(value))
            return fp2_limits ? "-7999" : (quote_specials ? "\"NAN\"" : "NAN");
         if(value > 0)
            return fp2_limits ? "7999" : (quote_specials ? "\"INF\"" : "INF");
         return fp2_limits ? "-7999" : (quote_specials ? "\"-INF\"" : "-INF");
      }

      // The library's own string stream of each width, as scratch.
      template <class C>
      struct scratch_stream;

      template <>
      struct scratch_stream<char>
      {
         using type = OStrAscStream;
         // Replaces only the contents; error flags and format settings stay, so fixed_text resets
         // the ones it needs.
         static void empty(type &s)
         { s.str(StrAsc()); }
         static std::string text(type const &s)
         { return std::string(s.str().c_str(), s.str().length()); }
      };

      template <>
      struct scratch_stream<wchar_t>
      {
         using type = OStrUniStream;
         static void empty(type &s)
         { s.str(StrUni()); }
         static std::wstring text(type const &s)
         { return std::wstring(s.str().c_str(), s.str().length()); }
      };

      // Writes fixed decimals, but changes to scientific form when that takes more than
      // significant_digits + 1 digits. With 7 significant digits and 2 decimals in the classic
      // locale, 123456.789 needs 8 digits and gives 123456.79, while 1234567.89 needs 9 and gives
      // 1.2345679e+006.
      template <class C>
      std::basic_string<C> fixed_text(
         std::basic_ostream<C> &out,
         double value,
         int significant_digits,
         int decimal_places,
         typename scratch_stream<C>::type *scratch)
      {
         using stream = scratch_stream<C>;
         typename stream::type own;
         typename stream::type *s = scratch;
         if(s)
         {
            // A caller's stream keeps its own locale, whereas the point and separator discounted
            // below come from out, so the two locales must agree.
            stream::empty(*s);
            s->clear();
         }
         else
         {
            own.imbue(out.getloc());
            s = &own;
         }
         s->setf(std::ios_base::fixed, std::ios_base::floatfield);
         s->precision(decimal_places);
         if(decimal_places != 0)
            s->setf(std::ios_base::showpoint);
         else
            s->unsetf(std::ios_base::showpoint);
         *s << value;
         std::basic_string<C> rtn = stream::text(*s);

         auto const &punct = std::use_facet<std::numpunct<C>>(out.getloc());
         C const point = punct.decimal_point();
         C const separator = punct.thousands_sep();
         auto const is_filler = [&](C c) { return c == point || c == separator; };
         long long count = static_cast<long long>(rtn.length());
         if(!rtn.empty() && rtn[0] == C('-'))
            --count;
         count -= std::count_if(rtn.begin(), rtn.end(), is_filler);
         if(count > static_cast<long long>(significant_digits) + 1)
         {
            stream::empty(*s);
            s->setf(std::ios_base::scientific, std::ios_base::floatfield);
            // In scientific form the precision counts digits after the point, so the text has
            // significant_digits + 1 digits, just what the limit above allows.
            s->precision(significant_digits);
            s->unsetf(std::ios_base::showpoint);
            *s << value;
            rtn = stream::text(*s);
            widen_exponent(rtn);
         }
         // A small negative value can round to nothing but zeros: -0.001 with two decimals is
         // -0.00 and loses its minus here. Scientific text contains an e and never matches.
         if(!rtn.empty() && rtn[0] == C('-') &&
            std::all_of(rtn.begin() + 1, rtn.end(), [&](C c) { return c == C('0') || is_filler(c); }))
            rtn.erase(0, 1);
         return rtn;
      }

      std::string c_library_text(double value, int significant_digits)
      {
         // The first call only measures. The extra byte holds the terminating null, and a negative
         // result, which means failure, counts as length 0.
         int const needed = std::snprintf(nullptr, 0, "%.*G", significant_digits, value);
         std::vector<char> buffer(static_cast<std::size_t>(needed > 0 ? needed : 0) + 1);
         std::snprintf(buffer.data(), buffer.size(), "%.*G", significant_digits, value);
         std::string rtn(buffer.data());
         widen_exponent(rtn);
         return rtn;
      }

      template <class C>
      std::basic_ostream<C> &format(
         std::basic_ostream<C> &out, double value, FloatFormat const &how, typename scratch_stream<C>::type *scratch)
      {
         if(!is_finite(value))
            out << widen<C>(special_text(value, how.quote_specials, how.fp2_limits));
         else if(how.fixed_decimals)
            out << fixed_text(out, value, how.significant_digits, how.decimal_places, scratch);
         else if(how.c_library)
            out << widen<C>(c_library_text(value, how.significant_digits).c_str());
         else
         {
            // These two settings stay on out after the call.
            out.unsetf(std::ios_base::floatfield);
            out.precision(how.significant_digits);
            // Formatted apart so that the exponent can be widened; the
            // stream's own flags and locale still decide the rest.
            std::basic_ostringstream<C> temp;
            temp.imbue(out.getloc());
            temp.flags(out.flags());
            temp.precision(out.precision());
            temp << value;
            std::basic_string<C> text = temp.str();
            widen_exponent(text);
            // temp has no width of its own, so a width set on out pads the finished text, exponent
            // zeros included.
            out << text;
         }
         return out;
      }
   }

   bool is_nan(double x)
   {
      std::uint64_t const bits = bits_of(x);
      return (bits & exponent_mask) == exponent_mask && (bits & mantissa_mask) != 0;
   }

   bool is_finite(double x)
   { return (bits_of(x) & exponent_mask) != exponent_mask; }

   // Cuts toward zero and saturates: 2.9 gives 2, -2.9 gives -2, NaN gives 0. The limits are
   // tested first because casting a double outside the range is undefined.
   std::int64_t truncate_to_int64(double x)
   {
      if(is_nan(x))
         return 0;
      // The largest result, 2^63 - 1, has no exact double, so the test uses 2^63, the first value
      // that is too large.
      if(x >= 0x1p63)
         return std::numeric_limits<std::int64_t>::max();
      if(x <= -0x1p63)
         return std::numeric_limits<std::int64_t>::min();
      return static_cast<std::int64_t>(x);
   }

   double parse_double(char const *text, std::locale const &locale, bool strict)
   { return parse(text, locale, strict); }

   double parse_double(wchar_t const *text, std::locale const &locale, bool strict)
   { return parse(text, locale, strict); }

   std::ostream &format_float(std::ostream &out, double value, FloatFormat const &how, OStrAscStream *scratch)
   { return format(out, value, how, scratch); }

   std::wostream &format_float(std::wostream &out, double value, FloatFormat const &how, OStrUniStream *scratch)
   { return format(out, value, how, scratch); }

   // how is a copy, so forcing the C library form leaves the caller's settings alone. format tests
   // fixed_decimals before c_library, so fixed decimals still win.
   char const *format_float(StrAsc &dest, double value, FloatFormat how)
   {
      how.c_library = true;
      OStrAscStream out;
      format_float(out, value, how);
      dest = out.str();
      return dest.c_str();
   }

   std::ostream &format_float(
      std::ostream &out,
      double value,
      int significant_digits,
      bool quote_specials,
      int decimal_places,
      bool fixed_decimals,
      bool fp2_limits,
      bool c_library,
      OStrAscStream *scratch)
   {
      // The order must follow the members of FloatFormat. The last three are all bool, so swapped
      // ones would still compile.
      return format(
         out, value,
         FloatFormat{significant_digits, quote_specials, decimal_places, fixed_decimals, fp2_limits, c_library},
         scratch);
   }

   std::wostream &format_float(
      std::wostream &out,
      double value,
      int significant_digits,
      bool quote_specials,
      int decimal_places,
      bool fixed_decimals,
      bool fp2_limits,
      bool c_library,
      OStrUniStream *scratch)
   {
      return format(
         out, value,
         FloatFormat{significant_digits, quote_specials, decimal_places, fixed_decimals, fp2_limits, c_library},
         scratch);
   }

   char const *format_float(
      StrAsc &dest,
      double value,
      int significant_digits,
      bool quote_specials,
      int decimal_places,
      bool fixed_decimals,
      bool fp2_limits)
   {
      // c_library is left out because the overload called here sets it to true in any case.
      return format_float(
         dest, value, FloatFormat{significant_digits, quote_specials, decimal_places, fixed_decimals, fp2_limits});
   }
}
