#include "core/StrUni.h"

#include "core/ByteScan.h"
#include "core/Utf16.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <istream>
#include <ostream>

namespace Qel
{
   namespace
   {
      // Bytes 0x80 to 0x9F of code page 1252; the rest map to the same value.
      constexpr wchar_t cp1252_high[32] = {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
      };

      constexpr std::uint32_t invalid = UINT32_MAX;

      // Decodes count bytes into out, which has room for count units (no
      // sequence gives more units than it has bytes); the units written, or
      // invalid at the first invalid sequence. Lenient: a lead byte of 0xF8
      // and above still leads (up to five more bytes), any byte with the top
      // bit set continues, overlong forms and lone surrogates are taken.
      // Eight units for eight ASCII bytes.
      template <class Unit>
      inline void widen8(Unit *out, unsigned char const *b)
      {
         for(unsigned k = 0; k < 8; ++k)
            out[k] = static_cast<Unit>(b[k]);
      }

      template <class Unit>
      std::uint32_t decode_utf8(Unit *out, unsigned char const *b, std::uint32_t count)
      {
         Unit *const first = out;
         std::uint32_t i = 0;
         while(i < count)
         {
            // most text is ASCII: eight bytes at a time, and those before
            // the first that is not
            if(count - i >= 8)
            {
               std::uint64_t word;
               std::memcpy(&word, b + i, sizeof(word));
               std::uint64_t const high = word & 0x8080808080808080ull;
               if(high == 0)
               {
                  widen8(out, b + i);
                  out += 8;
                  i += 8;
                  continue;
               }
               unsigned const plain = ByteScan::Helpers::first_marked(high);
               for(unsigned k = 0; k < plain; ++k)
                  out[k] = static_cast<Unit>(b[i + k]);
               out += plain;
               i += plain;
            }
            else if(b[i] < 0x80)
            {
               // the last eight bytes again, when all before them were
               // ASCII and so each is its unit at the same place
               std::uint32_t const rest = count - i;
               if(i >= 8 && static_cast<std::uint32_t>(out - first) == i)
               {
                  std::uint64_t word;
                  std::memcpy(&word, b + count - 8, sizeof(word));
                  if((word & 0x8080808080808080ull) == 0)
                  {
                     widen8(out - (8 - rest), b + count - 8);
                     return count;
                  }
               }
               else if(rest >= 4)
               {
                  std::uint32_t word;
                  std::memcpy(&word, b + i, sizeof(word));
                  if((word & 0x80808080u) == 0)
                  {
                     for(unsigned k = 0; k < 4; ++k)
                        out[k] = static_cast<Unit>(b[i + k]);
                     out += 4;
                     i += 4;
                     continue;
                  }
               }
               *out++ = static_cast<Unit>(b[i]);
               ++i;
               continue;
            }
            unsigned const lead = b[i];
            // the usual two and three byte forms, then all the others
            if((lead & 0xE0) == 0xC0 && count - i > 1 && (b[i + 1] & 0x80) != 0)
            {
               *out++ = static_cast<Unit>((lead & 0x1F) << 6 | (b[i + 1] & 0x3F));
               i += 2;
               continue;
            }
            if((lead & 0xF0) == 0xE0 && count - i > 2 && (b[i + 1] & b[i + 2] & 0x80) != 0)
            {
               *out++ = static_cast<Unit>((lead & 0x0F) << 12 | (b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F));
               i += 3;
               continue;
            }
            if(lead < 0xC0)
               return invalid;
            // the leading ones give the bytes that follow, at most five
            unsigned const ones = static_cast<unsigned>(std::countl_one(static_cast<std::uint8_t>(lead)));
            std::uint32_t const follow = ones > 6 ? 5 : ones - 1;
            if(follow >= count - i)
               return invalid;
            std::uint32_t value = lead & (0x7Fu >> (follow + 1));
            for(std::uint32_t k = 1; k <= follow; ++k)
            {
               unsigned char const next = b[i + k];
               if((next & 0x80) == 0)
                  return invalid;
               value = value * 64 + (next & 0x3F);
            }
            i += follow + 1;
            if(value <= 0xFFFF)
               *out++ = static_cast<Unit>(value);
            else if(value <= 0x10FFFF)
            {
               *out++ = static_cast<Unit>(high_surrogate_of(value));
               *out++ = static_cast<Unit>(low_surrogate_of(value));
            }
            else
               return invalid;
         }
         return static_cast<std::uint32_t>(out - first);
      }

   }

   wchar_t cp1252_to_unit(unsigned char byte)
   {
      if(byte >= 0x80 && byte < 0xA0)
         return cp1252_high[byte - 0x80];
      return static_cast<wchar_t>(byte);
   }

   bool unit_to_cp1252(wchar_t unit, unsigned char &byte)
   {
      if(unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
      {
         byte = static_cast<unsigned char>(unit);
         return true;
      }
      for(unsigned i = 0; i < 32; ++i)
      {
         if(cp1252_high[i] == unit)
         {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
         }
      }
      return false;
   }

   StrUni::StrUni(StrAsc const &s, bool from_utf8)
   {
      if(from_utf8)
         append_utf8(s.c_str(), s.length());
      else
         append_mb(s.c_str(), s.length());
   }

   StrUni::StrUni(char const *s, bool from_utf8)
   {
      if(from_utf8)
         append_utf8(s);
      else
         append_mb(s);
   }

   void StrUni::assign(wchar_t const *units, std::uint32_t count)
   { assign_upto_zero(units, count); }

   void StrUni::append_utf8(char const *bytes, std::uint32_t count)
   {
      if(!try_append_utf8(bytes, count))
         append_mb(bytes, count);
   }

   bool StrUni::try_append_utf8(char const *bytes, std::uint32_t count)
   {
      if(bytes == nullptr || count == 0)
         return true;
      if(std::uint64_t(length_) + count + 1 > capacity_)
         reserve(count);
      std::uint32_t const units =
         decode_utf8(storage_ + length_, reinterpret_cast<unsigned char const *>(bytes), count);
      if(units != invalid)
         length_ += units;
      // the units were written past the end, over the terminator
      storage_[length_] = 0;
      return units != invalid;
   }

   void StrUni::append_mb(char const *bytes, std::uint32_t count)
   {
      if(bytes == nullptr || count == 0)
         return;
      if(std::uint64_t(length_) + count + 1 > capacity_)
         reserve(count);
      wchar_t *const out = storage_ + length_;
      for(std::uint32_t i = 0; i < count; ++i)
         out[i] = cp1252_to_unit(static_cast<unsigned char>(bytes[i]));
      length_ += count;
      storage_[length_] = 0;
   }

   std::uint32_t utf8_to_units(std::uint16_t *out, char const *bytes, std::uint32_t count)
   {
      auto const *const b = reinterpret_cast<unsigned char const *>(bytes);
      std::uint32_t const units = decode_utf8(out, b, count);
      if(units != invalid)
         return units;
      for(std::uint32_t i = 0; i < count; ++i)
         out[i] = static_cast<std::uint16_t>(cp1252_to_unit(b[i]));
      return count;
   }

   void StrUni::encode_utf8(StrAsc &dest, std::uint32_t value)
   {
      char buf[4];
      dest.append(buf, encode_utf8_into(buf, value));
   }

   void StrUni::to_utf8(StrAsc &result) const
   {
      result.clear();
      result.reserve(length_ + 1);
      // encoded a piece at a time into a buffer of our own, so that the
      // string grows once per piece rather than once per unit
      char piece[256];
      std::uint32_t used = 0;
      for(wchar_t const unit: *this)
      {
         if(used > sizeof(piece) - 4)
         {
            result.append(piece, used);
            used = 0;
         }
         used += encode_utf8_into(piece + used, static_cast<std::uint32_t>(unit));
      }
      result.append(piece, used);
   }

   wchar_t &StrUni::operator[](std::uint32_t index)
   { return checked_at(index); }

   wchar_t const &StrUni::operator[](std::uint32_t index) const
   { return checked_at(index); }

   StrUni operator+(StrUni const &left, StrUni const &right)
   {
      StrUni rtn(left);
      rtn += right;
      return rtn;
   }

   std::wostream &operator<<(std::wostream &out, StrUni const &s)
   { return out << s.c_str(); }

   std::ostream &operator<<(std::ostream &out, wchar_t const *units)
   { return out << StrUni(units).to_utf8(); }

   std::ostream &operator<<(std::ostream &out, StrUni const &s)
   { return out << s.to_utf8(); }

   std::istream &operator>>(std::istream &in, StrUni &s)
   {
      StrAsc word;
      in >> word;
      s.clear();
      for(char const c: word)
         s.append_char(static_cast<wchar_t>(static_cast<unsigned char>(c)));
      return in;
   }
}
