/*
 * Converts raw logger bytes to and from C++ numbers, texts and time stamps. Byte order is settled
 * first: small helpers turn bytes into an unsigned integer and back, and the conversions then cut
 * fields out of that integer with masks. The decimal formats hold a whole magnitude, a count of
 * decimals and a sign; their text is built straight from those digits, and the FS3 and FSF doubles
 * are parsed back from it. Nothing is kept between calls, and pointers need no alignment because
 * bytes are read singly.
 */
#include "core/NumberFormats.h"

#include "core/MsgExcept.h"
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace Qel
{
   namespace
   {
      unsigned char const *as_bytes(void const *p)
      { return static_cast<unsigned char const *>(p); }

      // Takes the first byte as the most significant: 12 34 gives 0x1234. A count above 8 would
      // shift the leading bytes out of the result.
      std::uint64_t read_msf(void const *p, unsigned count)
      {
         unsigned char const *b = as_bytes(p);
         std::uint64_t rtn = 0;
         for(unsigned i = 0; i < count; ++i)
            rtn = (rtn << 8) | b[i];
         return rtn;
      }

      std::uint64_t read_lsf(void const *p, unsigned count)
      {
         unsigned char const *b = as_bytes(p);
         std::uint64_t rtn = 0;
         for(unsigned i = count; i > 0; --i)
            rtn = (rtn << 8) | b[i - 1];
         return rtn;
      }

      // Bits of value that do not fit in count bytes are dropped silently, so callers must pass a
      // value that fits.
      void write_msf(void *p, std::uint64_t value, unsigned count)
      {
         unsigned char *b = static_cast<unsigned char *>(p);
         for(unsigned i = count; i > 0; --i)
         {
            b[i - 1] = static_cast<unsigned char>(value & 0xFF);
            value >>= 8;
         }
      }

      float float_from_bits(std::uint32_t bits)
      {
         float rtn;
         std::memcpy(&rtn, &bits, sizeof(rtn));
         return rtn;
      }

      double double_from_bits(std::uint64_t bits)
      {
         double rtn;
         std::memcpy(&rtn, &bits, sizeof(rtn));
         return rtn;
      }

      // The magnitude scaled by ten to the minus decimals, written without a
      // leading zero before the point: 5 with three decimals is ".005".
      std::string decimal_text(std::uint32_t magnitude, unsigned decimals, bool negative)
      {
         std::string rtn = std::to_string(magnitude);
         if(rtn.length() < decimals)
            rtn.insert(0, decimals - rtn.length(), '0');
         if(decimals != 0)
            rtn.insert(rtn.length() - decimals, 1, '.');
         if(negative)
            rtn.insert(0, 1, '-');
         return rtn;
      }

      // The texts are ours and always in the classic form, so the global
      // locale must not take part in reading them back.
      double text_to_double(std::string const &text)
      {
         // from_chars leaves its target untouched when it finds no number, so this 0 is the result
         // for the empty text that fsf_text gives for words starting with 7F.
         double rtn = 0;
         std::from_chars(text.data(), text.data() + text.length(), rtn);
         return rtn;
      }

      char const *assign(StrAsc &dest, std::string const &text)
      {
         dest.assign(text.data(), static_cast<std::uint32_t>(text.length()));
         return dest.c_str();
      }

      struct FsfValue
      {
         std::uint32_t magnitude;
         unsigned decimals;
         bool negative;
      };

      // Bit 15 is the sign, bits 14 and 13 the decimals, the rest the magnitude: 0xC4D2 is 1234
      // with two decimals, negative, so -12.34.
      FsfValue fsf_two_byte(std::uint32_t w)
      { return { w & 0x1FFF, (w >> 13) & 3, (w & 0x8000) != 0 }; }

      // Bit 14 of the first word is the sign. Its bits 9 and 8 are the upper bits of the decimals
      // and bit 15 is the lowest. Bit 8 of the second word tops the magnitude, followed by the low
      // bytes of both words. 0x9C04 and 0x7CD2 give one decimal and the magnitude 0x04D2, so
      // 123.4.
      FsfValue fsf_four_byte(std::uint32_t w, std::uint32_t w2)
      {
         FsfValue rtn;
         rtn.negative = (w & 0x4000) != 0;
         rtn.decimals = (((w >> 8) & 3) << 1) | ((w >> 15) & 1);
         rtn.magnitude = (((w2 >> 8) & 1) << 16) | ((w & 0xFF) << 8) | (w2 & 0xFF);
         return rtn;
      }

      // Sets used to the bytes taken, 2 or 4. The tests narrow step by step: bits 12 to 10 not all
      // set means a two-byte value, bit 13 clear then means four bytes, and only what is left can
      // be an array ID or a word starting with 7F.
      std::string fsf_text(void const *bytes, std::uint32_t count, std::uint32_t &used)
      {
         char const *short_input = "Not enough characters for FSF conversion";
         if(count < 2)
            throw MsgExcept(short_input);
         std::uint32_t const w = static_cast<std::uint32_t>(read_msf(bytes, 2));
         FsfValue value;
         if((w & 0x1C00) != 0x1C00)
         {
            value = fsf_two_byte(w);
            used = 2;
         }
         else if((w & 0x3C00) != 0x3C00)
         {
            if(count < 4)
               throw MsgExcept(short_input);
            value = fsf_four_byte(w, static_cast<std::uint32_t>(read_msf(as_bytes(bytes) + 2, 2)));
            used = 4;
         }
         else if((w & 0xFC00) == 0xFC00)
         {
            used = 2;
            return std::to_string(w & 0x3FF);
         }
         else if((w >> 8) == 0x7F)
         {
            used = 2;
            return std::string();
         }
         else
            throw MsgExcept("Need first two bytes of a four byte value");
         return decimal_text(value.magnitude, value.decimals, value.negative);
      }

      // The low four bits of the first byte top a 20-bit magnitude, the next three are the
      // decimals and the highest is the sign: A0 30 39 holds 12345 with two decimals, so -123.45.
      std::string fs3_text(void const *bytes)
      {
         unsigned char const *b = as_bytes(bytes);
         std::uint32_t const magnitude = ((b[0] & 0x0Fu) << 16) | (b[1] << 8) | b[2];
         return decimal_text(magnitude, (b[0] >> 4) & 7, (b[0] & 0x80) != 0);
      }
   }

   float fp2_to_float(void const *bytes)
   {
      std::uint32_t const w = static_cast<std::uint32_t>(read_msf(bytes, 2));
      // These three words would otherwise decode as the plain numbers 8191, -8191 and -8190, so
      // they must be caught before the fields are split.
      if(w == 0x1FFF)
         return std::numeric_limits<float>::infinity();
      if(w == 0x9FFF)
         return -std::numeric_limits<float>::infinity();
      if(w == 0x9FFE)
         return std::numeric_limits<float>::quiet_NaN();
      std::uint32_t const magnitude = w & 0x1FFF;
      unsigned const decimals = (w >> 13) & 3;
      double rtn = magnitude;
      // A zero magnitude skips the sign as well, so 0xE000 reads as plain zero and not as negative
      // zero.
      if(magnitude != 0)
      {
         for(unsigned i = 0; i < decimals; ++i)
            rtn /= 10.0;
         if(w & 0x8000)
            rtn = -rtn;
      }
      return static_cast<float>(rtn);
   }

   // Keeps as many decimals as the magnitude has room for and clamps finite values from 7999 up.
   // -12.34 is below 80, so it becomes 1234 with two decimals and a sign, 0xC4D2.
   void float_to_fp2(double value, void *dest)
   {
      std::uint32_t w;
      if(is_finite(value))
      {
         bool const negative = value < 0;
         double const a = std::fabs(value);
         double magnitude;
         std::uint32_t decimals;
         if(a < 8)
         {
            // Just below a limit, rounding can reach 8000, as 7.9996 does here. That still fits 13
            // bits and stays clear of 8190 and 8191, the magnitudes of the special words.
            magnitude = std::floor(a * 1000 + 0.5);
            decimals = 3;
         }
         else if(a < 80)
         {
            magnitude = std::floor(a * 100 + 0.5);
            decimals = 2;
         }
         else if(a < 800)
         {
            magnitude = std::floor(a * 10 + 0.5);
            decimals = 1;
         }
         else if(a < 7999)
         {
            magnitude = std::floor(a + 0.5);
            decimals = 0;
         }
         else
         {
            magnitude = 7999;
            decimals = 0;
         }
         w = static_cast<std::uint32_t>(magnitude) | (decimals << 13);
         if(negative)
            w |= 0x8000;
      }
      else if(is_nan(value))
         w = 0x9FFE;
      else if(value > 0)
         w = 0x1FFF;
      else
         w = 0x9FFF;
      write_msf(dest, w, 2);
   }

   // Prints the stored digits without going through a float, so trailing zeros survive: 0x6000
   // gives ".000".
   char const *fp2_to_text(StrAsc &dest, void const *bytes)
   {
      unsigned char const *b = as_bytes(bytes);
      if(b[0] == 0x9F && b[1] == 0xFE)
         return assign(dest, "NaN");
      if(b[0] == 0x9F && b[1] == 0xFF)
         return assign(dest, "-INF");
      if(b[0] == 0x1F && b[1] == 0xFF)
         return assign(dest, "+INF");
      std::uint32_t const magnitude = (b[0] & 0x1Fu) * 256 + b[1];
      bool const negative = (b[0] & 0x80) != 0 && magnitude != 0;
      return assign(dest, decimal_text(magnitude, (b[0] >> 5) & 3, negative));
   }

   float fp4_to_float(void const *bytes)
   {
      std::uint32_t const v = static_cast<std::uint32_t>(read_msf(bytes, 4));
      // Without this test the zero word would come out as two to the minus 65, because the
      // exponent offset below is added regardless.
      if(v == 0)
         return 0.0f;
      if(v == 0x7FFFFFFF)
         return std::numeric_limits<float>::infinity();
      if(v == 0xFFFFFFFF)
         return -std::numeric_limits<float>::infinity();
      // Moves the seven-bit exponent down to its IEEE place and adds 62 to it. Bit 23, which
      // float_to_fp4 sets in each nonzero word, is masked away. 0x41800000 has exponent 65, which
      // becomes 127, so it reads as 1.0.
      return float_from_bits((((v >> 1) & 0x3F800000) + 0x1F000000) | (v & 0x807FFFFF));
   }

   void float_to_fp4(float value, void *dest)
   {
      std::uint32_t a;
      std::memcpy(&a, &value, sizeof(a));
      if(a == 0)
      {
         write_msf(dest, 0, 4);
         return;
      }
      std::uint32_t const e = (a >> 23) & 0xFF;
      // Exponents 63 to 189 map to 1 to 127. Negative zero has exponent 0, infinity and NaN have
      // 255, so all of them are refused here.
      if(e < 63 || e > 189)
         throw std::out_of_range("conversion to QelFp4 invalid");
      std::uint32_t const word = (a & 0x80000000) | ((e - 62) << 24) | 0x00800000 | (a & 0x007FFFFF);
      // The largest magnitude would give the words that stand for the
      // infinities, so a finite value would be read back as infinite.
      if((word & 0x7FFFFFFF) == 0x7FFFFFFF)
         throw std::out_of_range("conversion to QelFp4 invalid");
      write_msf(dest, word, 4);
   }

   // The limit check is a negated less-than so that NaN, for which the comparison is false, is
   // refused too. A value just under the limit can still round up to 2^63 as a float; float_to_fp4
   // then rejects it by its exponent.
   void double_to_fp4(double value, void *dest)
   {
      // Beyond the float range the narrowing itself would be undefined; FP4
      // refuses such values anyway.
      if(!(std::fabs(value) < 0x1p63))
         throw std::out_of_range("conversion to QelFp4 invalid");
      float_to_fp4(static_cast<float>(value), dest);
   }

   char const *fp4_to_text(StrAsc &dest, void const *bytes)
   { return format_float(dest, fp4_to_float(bytes), FloatFormat{}); }

   float fs3_to_float(void const *bytes)
   { return static_cast<float>(fs3_to_double(bytes)); }

   // Parsing the decimal text gives the double nearest to the written number, without the error
   // that repeated division by ten could add.
   double fs3_to_double(void const *bytes)
   { return text_to_double(fs3_text(bytes)); }

   char const *fs3_to_text(StrAsc &dest, void const *bytes)
   { return assign(dest, fs3_text(bytes)); }

   // The order matters: an array ID such as 0xFD05 also matches the 0x7D00 mask, and so does a
   // word starting with 7F. With both taken out first, that mask leaves only words starting with
   // 7D. Needs two readable bytes.
   int fsf_word_kind(void const *bytes)
   {
      std::uint32_t const w = static_cast<std::uint32_t>(read_msf(bytes, 2));
      if((w & 0xFC00) == 0xFC00)
         return fsf_array_id;
      if((w & 0xFF00) == 0x7F00)
         return fsf_not_first_7f;
      if((w & 0x7D00) == 0x7D00)
         return fsf_not_first_7d;
      if((w & 0x1C00) != 0x1C00)
         return fsf_two_byte_value;
      if((w & 0x3C00) == 0x3C00)
         return fsf_not_first_3c;
      return fsf_four_byte_value;
   }

   // A refused word and a stored zero both return 0, so callers must look at kind to tell them
   // apart.
   float fsf_to_float(void const *bytes, std::uint32_t count, int &kind)
   {
      if(count < 2)
      {
         kind = fsf_too_short;
         return 0.0f;
      }
      std::uint32_t const w = static_cast<std::uint32_t>(read_msf(bytes, 2));
      kind = fsf_word_kind(bytes);
      FsfValue value;
      if(kind == fsf_two_byte_value)
         value = fsf_two_byte(w);
      else if(kind == fsf_four_byte_value)
      {
         if(count < 4)
         {
            kind = fsf_too_short;
            return 0.0f;
         }
         value = fsf_four_byte(w, static_cast<std::uint32_t>(read_msf(as_bytes(bytes) + 2, 2)));
      }
      else if(kind == fsf_array_id)
         return static_cast<float>(w & 0x3FF);
      else
         return 0.0f;
      float rtn = static_cast<float>(value.magnitude);
      // Divides in float at each step, so the last bits can differ from the result of
      // fsf_to_double, which parses the decimal text.
      for(unsigned i = 0; i < value.decimals; ++i)
         rtn = rtn / 10.0f;
      return value.negative ? -rtn : rtn;
   }

   double fsf_to_double(void const *bytes, std::uint32_t count, std::uint32_t &used)
   {
      // used is set only after the conversion has succeeded, so an exception leaves the caller's
      // count as it was.
      std::uint32_t took = 0;
      double const rtn = text_to_double(fsf_text(bytes, count, took));
      used = took;
      return rtn;
   }

   char const *fsf_to_text(StrAsc &dest, void const *bytes, std::uint32_t count, std::uint32_t &used)
   {
      std::uint32_t took = 0;
      std::string const text = fsf_text(bytes, count, took);
      used = took;
      return assign(dest, text);
   }

   std::int64_t nsec_from_QelSec(void const *bytes)
   { return static_cast<std::int64_t>(read_msf(bytes, 4)) * 1000000000; }

   // A tick is 10000 nanoseconds. The full 48-bit range comes to about 2.8e18, so the product fits
   // the signed result.
   std::int64_t nsec_from_QelUSec(void const *bytes)
   { return static_cast<std::int64_t>(read_msf(bytes, 6)) * 10000; }

   std::int64_t nsec_from_QelNSec(void const *bytes)
   {
      // The cast to 32 bits makes the top bit a sign before widening; without it, times before the
      // epoch would land far in the future. FF FF FF FF followed by 3B 9A C9 FF is -1 second plus
      // 999999999 nanoseconds, so -1.
      std::int64_t const seconds = static_cast<std::int32_t>(read_msf(bytes, 4));
      return seconds * 1000000000 + static_cast<std::int64_t>(read_msf(as_bytes(bytes) + 4, 4));
   }

   // Each half is reversed on its own and the seconds still come first, so one eight-byte
   // least-significant-first read could not replace the two.
   std::int64_t nsec_from_QelNSecLsf(void const *bytes)
   {
      std::int64_t const seconds = static_cast<std::int32_t>(read_lsf(bytes, 4));
      return seconds * 1000000000 + static_cast<std::int64_t>(read_lsf(as_bytes(bytes) + 4, 4));
   }

   LgrDate LgrDate_from_QelSec(void const *bytes)
   { return LgrDate(nsec_from_QelSec(bytes)); }

   LgrDate LgrDate_from_QelUSec(void const *bytes)
   { return LgrDate(nsec_from_QelUSec(bytes)); }

   LgrDate LgrDate_from_QelNSec(void const *bytes)
   { return LgrDate(nsec_from_QelNSec(bytes)); }

   LgrDate LgrDate_from_QelNSecLsf(void const *bytes)
   { return LgrDate(nsec_from_QelNSecLsf(bytes)); }

   std::uint8_t read_uint1(void const *bytes)
   { return as_bytes(bytes)[0]; }

   bool read_bool1(void const *bytes)
   { return as_bytes(bytes)[0] != 0; }

   std::uint16_t read_uint2_msf(void const *bytes)
   { return static_cast<std::uint16_t>(read_msf(bytes, 2)); }

   std::uint16_t read_uint2_lsf(void const *bytes)
   { return static_cast<std::uint16_t>(read_lsf(bytes, 2)); }

   std::uint32_t read_uint4_msf(void const *bytes)
   { return static_cast<std::uint32_t>(read_msf(bytes, 4)); }

   std::uint32_t read_uint4_lsf(void const *bytes)
   { return static_cast<std::uint32_t>(read_lsf(bytes, 4)); }

   std::uint64_t read_uint8_msf(void const *bytes)
   { return read_msf(bytes, 8); }

   std::uint64_t read_uint8_lsf(void const *bytes)
   { return read_lsf(bytes, 8); }

   // The signed readers reinterpret the unsigned result at its own width, so FF FE gives -2.
   // Widening before the cast would lose the sign.
   std::int16_t read_int2_msf(void const *bytes)
   { return static_cast<std::int16_t>(read_uint2_msf(bytes)); }

   std::int16_t read_int2_lsf(void const *bytes)
   { return static_cast<std::int16_t>(read_uint2_lsf(bytes)); }

   std::int32_t read_int4_msf(void const *bytes)
   { return static_cast<std::int32_t>(read_uint4_msf(bytes)); }

   std::int32_t read_int4_lsf(void const *bytes)
   { return static_cast<std::int32_t>(read_uint4_lsf(bytes)); }

   std::int64_t read_int8_msf(void const *bytes)
   { return static_cast<std::int64_t>(read_msf(bytes, 8)); }

   std::int64_t read_int8_lsf(void const *bytes)
   { return static_cast<std::int64_t>(read_lsf(bytes, 8)); }

   // The byte order is settled on the integer, so the same bit copy serves both orders.
   float read_ieee4_msf(void const *bytes)
   { return float_from_bits(read_uint4_msf(bytes)); }

   float read_ieee4_lsf(void const *bytes)
   { return float_from_bits(read_uint4_lsf(bytes)); }

   double read_ieee8_msf(void const *bytes)
   { return double_from_bits(read_msf(bytes, 8)); }

   double read_ieee8_lsf(void const *bytes)
   { return double_from_bits(read_lsf(bytes, 8)); }
}
