/*
 * Turns wide text into numbers by cutting out the run of characters that can belong to one,
 * narrowing it into a small buffer and converting it with std::from_chars. A result counts only if
 * the whole run was consumed; nearly everything else is handed, from the original text on, to a
 * real stream, whose answer is final. The caller's value is written only on success.
 */
#include "core/xml/NumberText.h"

#include "core/CrtNumPut.h"
#include "core/IBuffStreamw.h"

#include <charconv>
#include <cstdint>
#include <type_traits>

namespace Qel
{
   namespace Xml
   {
      namespace
      {
         bool is_space(wchar_t c)
         { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

         bool is_digit(wchar_t c)
         { return c >= L'0' && c <= L'9'; }

         // What the stream gives for the text: the measure of every case the
         // quick paths leave to it.
         template <class T>
         bool stream_number(wchar_t const *text, std::size_t length, T &value)
         {
            using read_type = std::conditional_t<std::is_same_v<T, std::int8_t>, std::int16_t,
               std::conditional_t<std::is_same_v<T, std::uint8_t>, std::uint16_t, T>>;
            IBuffStreamw in(text, length);
            in.imbue(crt_classic_locale());
            // Extraction may store a limit value on overflow, so it goes into a local and the
            // caller's value survives a failure.
            read_type read = 0;
            in >> read;
            if(in.fail())
               return false;
            value = static_cast<T>(read);
            return true;
         }

         // The characters the stream takes for a number, as plain ones: false
         // when there are more than fit (the stream then decides).
         template <std::size_t size>
         bool copy_run(wchar_t const *begin, wchar_t const *end, char (&out)[size], std::size_t &count)
         {
            // The count is set even on failure, so it may exceed the buffer; callers use it only
            // after true.
            count = static_cast<std::size_t>(end - begin);
            if(count > size)
               return false;
            for(std::size_t i = 0; i < count; ++i)
               out[i] = static_cast<char>(begin[i]);
            return true;
         }
      }

      template <class T>
      bool read_number(wchar_t const *text, std::size_t length, T &value)
      {
         wchar_t const *pos = text;
         wchar_t const *const end = text + length;
         while(pos != end && is_space(*pos))
            ++pos;
         wchar_t const *const start = pos;
         // Forty characters is a limit of the quick path, not of the input: 41 digits, even if
         // mostly leading zeros, go to the stream.
         char run[40];
         std::size_t count = 0;
         if constexpr(std::is_floating_point_v<T>)
         {
            // sign, digits, one point, digits, an exponent after a digit with its sign
            if(pos != end && (*pos == L'+' || *pos == L'-'))
               ++pos;
            // These flags end the run where a number must end: "1.5.2" gives "1.5", and "2e3.4"
            // gives "2e3" because no point may follow an exponent.
            bool digits = false, point = false, exponent = false;
            while(pos != end)
            {
               if(is_digit(*pos))
                  digits = true;
               else if(*pos == L'.' && !point && !exponent)
                  point = true;
               else if((*pos == L'e' || *pos == L'E') && digits && !exponent)
               {
                  exponent = true;
                  // A sign is stepped over only directly after the exponent letter; anywhere later
                  // it ends the run.
                  if(pos + 1 != end && (pos[1] == L'+' || pos[1] == L'-'))
                     ++pos;
               }
               else
                  break;
               ++pos;
            }
            if(copy_run(start, pos, run, count))
            {
               char const *first = run;
               // std::from_chars accepts a leading minus but no plus, so the plus is dropped here.
               if(count > 0 && *first == '+')
                  ++first;
               T converted = 0;
               auto const [stop, error] = std::from_chars(first, run + count, converted, std::chars_format::general);
               // For "1e" the conversion stops after "1", short of the run's end, so the stream
               // decides. Out of range values also fall through to it.
               if(error == std::errc() && stop == run + count)
               {
                  value = converted;
                  return true;
               }
            }
         }
         else if constexpr(sizeof(T) == 1)
         {
            using read_type = std::conditional_t<std::is_signed_v<T>, std::int16_t, std::uint16_t>;
            read_type read = 0;
            // Reading at 16 bits keeps the character types from being read as single characters.
            // For std::uint8_t, "300" reads as 300 and is cut to 44, while "70000" fails.
            if(!read_number(text, length, read))
               return false;
            value = static_cast<T>(read);
            return true;
         }
         else
         {
            // [+|-]digits; a "-" before an unsigned number goes to the stream
            bool plus = false;
            if(pos != end && *pos == L'+')
            {
               plus = true;
               ++pos;
            }
            else if(pos != end && *pos == L'-' && std::is_signed_v<T>)
               ++pos;
            wchar_t const *const first_digit = pos;
            while(pos != end && is_digit(*pos))
               ++pos;
            // A minus stays in the run and a plus is left out. With no digits, as for "-5" into an
            // unsigned type, the run is skipped and the stream decides.
            if(pos != first_digit && copy_run(plus ? first_digit : start, pos, run, count))
            {
               T converted = 0;
               auto const [stop, error] = std::from_chars(run, run + count, converted);
               if(error == std::errc() && stop == run + count)
               {
                  value = converted;
                  return true;
               }
               // too large: the stream fails as well
               if(error == std::errc::result_out_of_range)
                  return false;
            }
         }
         return stream_number(text, length, value);
      }


// The template's body is visible only here, so other sources can link only against the types
// instantiated below; a new type needs its own line.
#define QEL_XML_NUMBER(T) template bool read_number<T>(wchar_t const *, std::size_t, T &);
      QEL_XML_NUMBER(std::int8_t)
      QEL_XML_NUMBER(std::uint8_t)
      QEL_XML_NUMBER(std::int16_t)
      QEL_XML_NUMBER(std::uint16_t)
      QEL_XML_NUMBER(std::int32_t)
      QEL_XML_NUMBER(std::uint32_t)
      QEL_XML_NUMBER(std::int64_t)
      QEL_XML_NUMBER(std::uint64_t)
      QEL_XML_NUMBER(float)
      QEL_XML_NUMBER(double)
#undef QEL_XML_NUMBER
   }
}
