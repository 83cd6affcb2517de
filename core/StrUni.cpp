#include "core/StrUni.h"

#include "core/Utf16.h"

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

      // Lead bytes by their top bits: how many continuation bytes follow (-1
      // for a byte that cannot lead) and which bits carry the value.
      struct LeadByte
      {
         unsigned below;
         int follow;
         unsigned value_bits;
      };

      constexpr LeadByte lead_bytes[] = {
         { 0x80, 0, 0x7F },
         { 0xC0, -1, 0 },
         { 0xE0, 1, 0x1F },
         { 0xF0, 2, 0x0F },
         { 0xF8, 3, 0x07 },
         { 0xFC, 4, 0x03 },
         { 0x100, 5, 0x01 },
      };

      // Decodes into dest; false on the first invalid sequence.
      bool decode_utf8(StrUni &dest, char const *bytes, std::uint32_t count)
      {
         auto const *b = reinterpret_cast<unsigned char const *>(bytes);
         dest.reserve(count);
         std::uint32_t i = 0;
         while(i < count)
         {
            unsigned const lead = b[i];
            LeadByte const *kind = lead_bytes;
            while(lead >= kind->below)
               ++kind;
            if(kind->follow < 0)
               return false;
            std::uint32_t value = lead & kind->value_bits;
            auto const follow = static_cast<std::uint32_t>(kind->follow);
            if(follow >= count - i)
               return false;
            for(std::uint32_t k = 1; k <= follow; ++k)
            {
               unsigned char const next = b[i + k];
               if((next & 0x80) == 0)
                  return false;
               value = value * 64 + (next & 0x3F);
            }
            i += follow + 1;
            if(value <= 0xFFFF)
               dest.append_char(static_cast<wchar_t>(value));
            else if(value <= 0x10FFFF)
            {
               dest.append_char(high_surrogate_of(value));
               dest.append_char(low_surrogate_of(value));
            }
            else
               return false;
         }
         return true;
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
      StrUni scratch;
      if(!decode_utf8(scratch, bytes, count))
         return false;
      append(scratch);
      return true;
   }

   void StrUni::append_mb(char const *bytes, std::uint32_t count)
   {
      if(bytes == nullptr || count == 0)
         return;
      reserve(count);
      for(std::uint32_t i = 0; i < count; ++i)
         append_char(cp1252_to_unit(static_cast<unsigned char>(bytes[i])));
   }

   void StrUni::encode_utf8(StrAsc &dest, std::uint32_t value)
   {
      char buf[4];
      std::uint32_t len;
      if(value <= 0x7F)
      {
         buf[0] = static_cast<char>(value);
         len = 1;
      }
      else if(value <= 0x7FF)
      {
         buf[0] = static_cast<char>(0xC0 | (value >> 6));
         buf[1] = static_cast<char>(0x80 | (value & 0x3F));
         len = 2;
      }
      else if(value <= 0xFFFF)
      {
         buf[0] = static_cast<char>(0xE0 | (value >> 12));
         buf[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
         buf[2] = static_cast<char>(0x80 | (value & 0x3F));
         len = 3;
      }
      else if(value <= 0x10FFFF)
      {
         buf[0] = static_cast<char>(0xF0 | (value >> 18));
         buf[1] = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
         buf[2] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
         buf[3] = static_cast<char>(0x80 | (value & 0x3F));
         len = 4;
      }
      else
      {
         buf[0] = '?';
         len = 1;
      }
      dest.append(buf, len);
   }

   void StrUni::to_utf8(StrAsc &result) const
   {
      result.clear();
      result.reserve(length_ + 1);
      for(wchar_t const unit: *this)
         encode_utf8(result, static_cast<std::uint32_t>(unit));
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
