#ifndef CORE_XML_PACKEDTEXT_H
#define CORE_XML_PACKEDTEXT_H

#include "core/Ascii.h"
#include "core/StrUni.h"
#include "core/Utf16.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Qel
{
   namespace Xml
   {
      // The form text and attributes of a read document keep until someone
      // asks for them as wide strings: UTF-8 of the units, a surrogate pair
      // as one four-byte sequence and a lone half as three bytes. Every run
      // of units has exactly one such form and comes back from it as it was;
      // text that is plain UTF-8 is its own form, so most of a document is
      // copied, not decoded, and written back a byte at a time.
      namespace PackedText
      {
         // Copies n bytes; most runs here are a few bytes long, which go
         // without a call.
         inline void copy(char *to, char const *from, std::size_t n)
         {
            if(n > 16)
               std::memcpy(to, from, n);
            else if(n >= 8)
            {
               std::uint64_t head, tail;
               std::memcpy(&head, from, 8);
               std::memcpy(&tail, from + n - 8, 8);
               std::memcpy(to, &head, 8);
               std::memcpy(to + n - 8, &tail, 8);
            }
            else if(n >= 4)
            {
               std::uint32_t head, tail;
               std::memcpy(&head, from, 4);
               std::memcpy(&tail, from + n - 4, 4);
               std::memcpy(to, &head, 4);
               std::memcpy(to + n - 4, &tail, 4);
            }
            else
            {
               for(std::size_t i = 0; i < n; ++i)
                  to[i] = from[i];
            }
         }

         // Whether the bytes are UTF-8 as the standard has it: shortest
         // forms, no surrogates, nothing above U+10FFFF. The lenient decoder
         // gives for them the units whose form the bytes already are.
         inline bool is_plain_utf8(char const *text, std::uint32_t count)
         {
            auto const *b = reinterpret_cast<unsigned char const *>(text);
            std::uint32_t i = 0;
            while(i < count)
            {
               if(count - i >= 8)
               {
                  std::uint64_t word;
                  std::memcpy(&word, b + i, sizeof(word));
                  if((word & 0x8080808080808080ull) == 0)
                  {
                     i += 8;
                     continue;
                  }
               }
               unsigned const lead = b[i];
               if(lead < 0x80)
               {
                  ++i;
                  continue;
               }
               std::uint32_t follow;
               unsigned low = 0x80, high = 0xBF;
               if(lead >= 0xC2 && lead <= 0xDF)
                  follow = 1;
               else if(lead >= 0xE0 && lead <= 0xEF)
               {
                  follow = 2;
                  low = lead == 0xE0 ? 0xA0 : 0x80;
                  high = lead == 0xED ? 0x9F : 0xBF;
               }
               else if(lead >= 0xF0 && lead <= 0xF4)
               {
                  follow = 3;
                  low = lead == 0xF0 ? 0x90 : 0x80;
                  high = lead == 0xF4 ? 0x8F : 0xBF;
               }
               else
                  return false;
               if(count - i <= follow || b[i + 1] < low || b[i + 1] > high)
                  return false;
               for(std::uint32_t k = 2; k <= follow; ++k)
               {
                  if((b[i + k] & 0xC0) != 0x80)
                     return false;
               }
               i += follow + 1;
            }
            return true;
         }

         // Appends the form of one unit at out, which has room for three
         // bytes; a low half that follows a high half at the end of the run
         // begun at first joins it. Where the run now ends.
         inline char *append_unit(char *first, char *out, std::uint32_t unit)
         {
            if(unit < 0x80)
            {
               *out++ = static_cast<char>(unit);
               return out;
            }
            if(is_low_surrogate(unit) && out - first >= 3 && static_cast<unsigned char>(out[-3]) == 0xED &&
               (static_cast<unsigned char>(out[-2]) & 0xF0) == 0xA0)
            {
               std::uint32_t const high =
                  0xD000 | (static_cast<unsigned char>(out[-2]) & 0x3F) << 6 | (static_cast<unsigned char>(out[-1]) & 0x3F);
               out -= 3;
               return out + encode_utf8_into(out, join_surrogates(high, unit));
            }
            return out + encode_utf8_into(out, unit);
         }

         // The form of count units at out (room for three bytes a unit).
         template <class Unit>
         char *append_units(char *first, char *out, Unit const *units, std::uint32_t count)
         {
            for(std::uint32_t i = 0; i < count; ++i)
               out = append_unit(first, out, static_cast<std::uint32_t>(units[i]) & 0xFFFF);
            return out;
         }

         // Appends the bytes, each its own unit, when they are a short run
         // of ASCII (names and most values are); false, appending nothing,
         // otherwise.
         inline bool append_short_ascii(StrUni &out, char const *text, std::uint32_t count)
         {
            if(count > 32)
               return false;
            wchar_t units[32];
            unsigned bits = 0;
            for(std::uint32_t i = 0; i < count; ++i)
            {
               auto const byte = static_cast<unsigned char>(text[i]);
               bits |= byte;
               units[i] = static_cast<wchar_t>(byte);
            }
            if(bits >= 0x80)
               return false;
            out.append(units, count);
            return true;
         }

         // The units back, appended to out.
         inline void append_to(StrUni &out, char const *text, std::uint32_t count)
         {
            if(!append_short_ascii(out, text, count))
               out.try_append_utf8(text, count);
         }

         // The units of a form one at a time.
         class Units
         {
         public:
            Units(char const *text, std::uint32_t count):
               p(reinterpret_cast<unsigned char const *>(text)),
               end(p + count)
            { }

            bool next(std::uint32_t &unit)
            {
               if(pending != 0)
               {
                  unit = pending;
                  pending = 0;
                  return true;
               }
               if(p == end)
                  return false;
               unsigned const lead = *p;
               if(lead < 0x80)
               {
                  unit = lead;
                  ++p;
               }
               else if(lead < 0xE0)
               {
                  unit = (lead & 0x1F) << 6 | (p[1] & 0x3F);
                  p += 2;
               }
               else if(lead < 0xF0)
               {
                  unit = (lead & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                  p += 3;
               }
               else
               {
                  std::uint32_t const point =
                     (lead & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
                  p += 4;
                  unit = static_cast<std::uint32_t>(high_surrogate_of(point));
                  pending = static_cast<std::uint32_t>(low_surrogate_of(point));
               }
               return true;
            }

         private:
            unsigned char const *p;
            unsigned char const *end;
            std::uint32_t pending = 0;
         };

         // As StrUni's operator< orders names: units as unsigned values with
         // a to z folded; -1, 0 or 1.
         inline int compare_names(char const *a, std::uint32_t a_len, char const *b, std::uint32_t b_len)
         {
            if(a_len == 0 || b_len == 0)
               return a_len == b_len ? 0 : (a_len == 0 ? -1 : 1);
            std::uint32_t const common = a_len < b_len ? a_len : b_len;
            std::uint32_t i = 0;
            // ASCII bytes are their own units
            for(; i < common; ++i)
            {
               auto const x = static_cast<unsigned char>(a[i]);
               auto const y = static_cast<unsigned char>(b[i]);
               if((x | y) >= 0x80)
                  break;
               if(x != y)
               {
                  unsigned const fx = Ascii::to_upper(x), fy = Ascii::to_upper(y);
                  if(fx != fy)
                     return fx < fy ? -1 : 1;
               }
            }
            if(i == common)
               return a_len == b_len ? 0 : (a_len > b_len ? 1 : -1);
            Units ua(a + i, a_len - i), ub(b + i, b_len - i);
            while(true)
            {
               std::uint32_t x, y;
               bool const more_a = ua.next(x);
               bool const more_b = ub.next(y);
               if(!more_a || !more_b)
                  return more_a == more_b ? 0 : (more_a ? 1 : -1);
               x = Ascii::to_upper(x);
               y = Ascii::to_upper(y);
               if(x != y)
                  return x < y ? -1 : 1;
            }
         }

         // Whether the form holds the units of name, a to z folded.
         inline bool same_name(char const *text, std::uint32_t count, StrUni const &name)
         {
            Units units(text, count);
            wchar_t const *wanted = name.contents();
            std::uint32_t const length = name.length();
            std::uint32_t k = 0;
            std::uint32_t unit;
            while(units.next(unit))
            {
               if(k == length)
                  return false;
               auto const other = static_cast<std::uint32_t>(wanted[k++]);
               if(unit != other && Ascii::to_upper(unit) != Ascii::to_upper(other))
                  return false;
            }
            return k == length;
         }
      }
   }
}

#endif
