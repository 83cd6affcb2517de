/*
 * Writes floating-point numbers to streams through the C library's snprintf, with at least three
 * exponent digits in decimal notation and "." as the decimal point. Both do_put overloads get
 * narrow text from crt_text, which uses the conversion that format_of reads from the stream's
 * flags; put_padded then applies width and fill and converts to the stream's character type.
 * crt_classic_locale offers the facets for char and wchar_t in one shared locale.
 */
#include "core/CrtNumPut.h"

#include <clocale>
#include <cstdio>
#include <string>

namespace Qel
{
   namespace
   {
      // The printf conversion that the stream's flags ask for.
      std::string format_of(std::ios_base const &str, bool long_double)
      {
         std::ios_base::fmtflags const flags = str.flags();
         std::ios_base::fmtflags const floatfield = flags & std::ios_base::floatfield;
         std::string rtn("%");
         if(flags & std::ios_base::showpos)
            rtn += '+';
         if(flags & std::ios_base::showpoint)
            rtn += '#';
         // Fixed and scientific set together mean hexadecimal. That format has no ".*" and so
         // takes no precision argument; crt_text repeats this test, and the two must agree or
         // snprintf reads the wrong arguments.
         bool const hexfloat = floatfield == (std::ios_base::fixed | std::ios_base::scientific);
         if(!hexfloat)
            rtn += ".*";
         if(long_double)
            rtn += 'L';
         bool const upper = (flags & std::ios_base::uppercase) != 0;
         if(hexfloat)
            rtn += upper ? 'A' : 'a';
         else if(floatfield == std::ios_base::fixed)
            rtn += upper ? 'F' : 'f';
         else if(floatfield == std::ios_base::scientific)
            rtn += upper ? 'E' : 'e';
         else
            rtn += upper ? 'G' : 'g';
         return rtn;
      }

      template <class Number>
      std::string crt_text(std::ios_base const &str, Number value)
      {
         // The L is asked for only where long double is larger than double.
         std::string const format(format_of(str, sizeof(Number) > sizeof(double)));
         bool const hexfloat =
            (str.flags() & std::ios_base::floatfield) == (std::ios_base::fixed | std::ios_base::scientific);
         int const precision = static_cast<int>(str.precision());
         char small[64];
         int len = hexfloat ?
            std::snprintf(small, sizeof(small), format.c_str(), value) :
            std::snprintf(small, sizeof(small), format.c_str(), precision, value);
         std::string rtn;
         // A failed conversion gives an empty text, for which put_padded writes the padding alone.
         if(len < 0)
            return rtn;
         if(static_cast<std::size_t>(len) < sizeof(small))
            rtn.assign(small, static_cast<std::size_t>(len));
         else
         {
            // snprintf returned the full length although it cut the text, so the second call can
            // be sized exactly. 1e100 in fixed notation with precision 6 needs 108 characters: 109
            // are reserved for the closing zero, which is then cut off.
            rtn.resize(static_cast<std::size_t>(len) + 1);
            if(hexfloat)
               std::snprintf(&rtn[0], rtn.size(), format.c_str(), value);
            else
               std::snprintf(&rtn[0], rtn.size(), format.c_str(), precision, value);
            rtn.resize(static_cast<std::size_t>(len));
         }
         // the C library writes the decimal point of the global C locale
         char const *point = std::localeconv()->decimal_point;
         // The locale's mark may be longer than one byte, so it is replaced as a string; this
         // comes before padding, which counts the final length.
         if(point && *point && std::string(point) != ".")
         {
            std::string::size_type const pos = rtn.find(point);
            if(pos != std::string::npos)
               rtn.replace(pos, std::string(point).size(), ".");
         }
         // Hexadecimal text marks its exponent with p, and an e in it is a digit: 15 can print as
         // 0x1.ep+3.
         if(hexfloat)
            return rtn;

         // widen the exponent to three digits
         std::string::size_type const e = rtn.find_first_of("eE");
         if(e != std::string::npos && e + 1 < rtn.size() && (rtn[e + 1] == '+' || rtn[e + 1] == '-'))
         {
            // The digits start after the e and its sign. In 1.5e+07 there are two, so one zero
            // goes in and gives 1.5e+007; three or more are left alone.
            std::string::size_type const digits = rtn.size() - (e + 2);
            if(digits < 3)
               rtn.insert(e + 2, 3 - digits, '0');
         }
         return rtn;
      }

      template <class CharT, class Iter>
      Iter put_padded(Iter out, std::ios_base &str, CharT fill, std::string const &text)
      {
         std::streamsize const width = str.width();
         // A stream's width holds for one output only, so it is reset here after being read.
         str.width(0);
         std::size_t pad = 0;
         if(width > 0 && static_cast<std::size_t>(width) > text.size())
            pad = static_cast<std::size_t>(width) - text.size();
         // With neither left nor internal set, split stays 0 and all padding goes in front.
         std::ios_base::fmtflags const adjust = str.flags() & std::ios_base::adjustfield;
         std::size_t split = 0; // characters written before the padding
         if(adjust == std::ios_base::left)
            split = text.size();
         else if(adjust == std::ios_base::internal)
         {
            // Internal padding goes after the sign and any 0x: with width 10 and fill *, -0x1p+0
            // becomes -0x***1p+0.
            if(!text.empty() && (text[0] == '+' || text[0] == '-'))
               split = 1;
            if(text.size() >= split + 2 && text[split] == '0' && (text[split + 1] == 'x' || text[split + 1] == 'X'))
               split += 2;
         }
         // The cast through unsigned char keeps a byte above 127 from turning negative before it
         // is widened.
         for(std::size_t i = 0; i < split; ++i)
            *out++ = static_cast<CharT>(static_cast<unsigned char>(text[i]));
         for(std::size_t i = 0; i < pad; ++i)
            *out++ = fill;
         for(std::size_t i = split; i < text.size(); ++i)
            *out++ = static_cast<CharT>(static_cast<unsigned char>(text[i]));
         return out;
      }
   }

   template <class CharT>
   typename CrtNumPut<CharT>::iter_type CrtNumPut<CharT>::do_put(
      iter_type out, std::ios_base &str, CharT fill, double value) const
   {
      return put_padded(out, str, fill, crt_text(str, value));
   }

   template <class CharT>
   typename CrtNumPut<CharT>::iter_type CrtNumPut<CharT>::do_put(
      iter_type out, std::ios_base &str, CharT fill, long double value) const
   {
      return put_padded(out, str, fill, crt_text(str, value));
   }

   // The member templates are defined in this source file, so other sources can link only to the
   // character types instantiated here.
   template class CrtNumPut<char>;
   template class CrtNumPut<wchar_t>;

   std::locale const &crt_classic_locale()
   {
      // Built on the first call and shared afterwards. The inner locale adds the char facet to the
      // classic one, and the outer adds the wchar_t facet to that.
      static std::locale const rtn(
         std::locale(std::locale::classic(), new CrtNumPut<char>),
         new CrtNumPut<wchar_t>);
      return rtn;
   }
}
