/*
 * Computes the text and conversion functions. Each compute_value reads its operands as text,
 * integer, double or date, works on locals and writes the value with a time stamp into result;
 * nothing is kept between calls. The stamp is that of the first argument, except in StrComp, which
 * hands both stamps to later_stamp. Positions count from 1 outside and from 0 inside, so they are
 * shifted on the way in and, for the searches, back on the way out. Cutting goes through
 * substring, which accepts a start beyond the text.
 */
#include "expression/StringFunctions.h"

#include "expression/UserLocale.h"

#include "core/Ascii.h"

#include <boost/format.hpp>

#include <cmath>
#include <locale>
#include <string>

namespace Qel::Expression
{
   namespace
   {
      // Patterns and replacements end at their first zero byte.
      StrAsc up_to_zero(StrAsc const &text)
      { return StrAsc(text.c_str()); }

      // A 1-based position of 0 or less is 1; the low 32 bits otherwise.
      std::uint32_t start_position(std::int64_t start)
      { return start <= 0 ? 1 : static_cast<std::uint32_t>(start); }

      // A start at or past the end gives "". The count is passed on unclipped: Mid may ask for the
      // whole length from a later start, and Left for far more than there is, so both rely on sub
      // to stop at the end of the text.
      StrAsc substring(StrAsc const &text, std::uint32_t start, std::uint32_t count)
      {
         StrAsc rtn;
         if(start < text.length())
            text.sub(rtn, start, count);
         return rtn;
      }

      StrAsc format_float(Operand const &value, Operand const &format, std::locale const &locale)
      {
         double const x = value.get_val_double();
         // Values that are not finite return before the format is read, so a malformed format
         // raises no error for them.
         if(std::isnan(x))
            return StrAsc("NAN");
         if(std::isinf(x))
            return StrAsc(x > 0 ? "INF" : "-INF");
         boost::format formatter(std::string(format.get_val_string().c_str()), locale);
         // With these bits a format that has no place for the value, or places for more than one,
         // ends in a Boost exception instead of a partial text.
         formatter.exceptions(boost::io::all_error_bits);
         formatter % x;
         std::string const text = formatter.str();
         return StrAsc(text.c_str(), static_cast<std::uint32_t>(text.size()));
      }
   }

   void StrComp::compute_value(Operand const &first, Operand const &second, Operand &result)
   {
      int const order = first.get_val_string().compare(second.get_val_string(), false);
      // Only the sign of the comparison is passed on, so callers can rely on exactly -1, 0 or 1.
      result.set_val_int8(order < 0 ? -1 : (order > 0 ? 1 : 0),
         later_stamp(first.time_stamp_ref(), second.time_stamp_ref()));
   }

   void InStr::compute_value(Operand const &start, Operand const &source, Operand const &pattern, Operand &result)
   {
      std::uint32_t const from = start_position(start.get_val_int8()) - 1;
      StrAsc const text(source.get_val_string());
      StrAsc const sought(up_to_zero(pattern.get_val_string()));
      std::int64_t position = 0;
      // An empty pattern, or a start beyond the text, leaves the position at 0. In "abcabc" with
      // start 3 and pattern "bc", from is 2, the match lies at offset 4 and the result is 5.
      if(sought.length() > 0 && from < text.length())
      {
         std::uint32_t const found = text.find(sought, from, false);
         if(found < text.length())
            position = static_cast<std::int64_t>(found) + 1;
      }
      result.set_val_int8(position, start.time_stamp_ref());
   }

   void InStrRev::compute_value(Operand const &start, Operand const &source, Operand const &pattern, Operand &result)
   {
      StrAsc const text(source.get_val_string());
      std::int64_t const first = start.get_val_int8();
      // For 0 or less the limit is one past the length, so that limit - 1 covers the whole text;
      // 64 bits keep that addition from wrapping.
      std::uint64_t const limit = first <= 0 ? std::uint64_t(text.length()) + 1 : static_cast<std::uint64_t>(first);
      // Clamped before narrowing, so a huge start searches the whole text. In "abcabc" with
      // pattern "bc", start 5 gives end 4, and only the match at offset 1 fits: the result is 2.
      // Start 0 gives end 6 and the result 5.
      std::uint32_t const end = limit - 1 > text.length() ? text.length() : static_cast<std::uint32_t>(limit - 1);
      StrAsc const sought(up_to_zero(pattern.get_val_string()));
      std::int64_t position = 0;
      if(sought.length() > 0)
      {
         std::uint32_t const found = text.rfind(sought, end, false);
         if(found < text.length())
            position = static_cast<std::int64_t>(found) + 1;
      }
      result.set_val_int8(position, start.time_stamp_ref());
   }

   void StrReverse::compute_value(Operand const &source, Operand &result)
   {
      StrAsc text(source.get_val_string());
      text.reverse();
      result.set_val_string(text, source.time_stamp_ref());
   }

   void Space::compute_value(Operand const &count, Operand &result)
   {
      std::int64_t const n = count.get_val_int8();
      StrAsc text;
      // The test uses the 64-bit count, so the narrowing below loses nothing.
      if(n > 0 && n < max_built_text)
         text.fill(' ', static_cast<std::uint32_t>(n));
      result.set_val_string(text, count.time_stamp_ref());
   }

   void Len::compute_value(Operand const &text, Operand &result)
   {
      result.set_val_int8(text.get_val_string().length(), text.time_stamp_ref());
   }

   void Left::compute_value(Operand const &source, Operand const &count, Operand &result)
   {
      // Narrowing makes -1 the count 4294967295, which takes all of the text, while 2^32 + 2 takes
      // just 2 bytes.
      auto const n = static_cast<std::uint32_t>(count.get_val_int8());
      result.set_val_string(substring(source.get_val_string(), 0, n), source.time_stamp_ref());
   }

   void Right::compute_value(Operand const &source, Operand const &count, Operand &result)
   {
      StrAsc const text(source.get_val_string());
      std::int64_t const n = count.get_val_int8();
      StrAsc rtn;
      // Compared in 64 bits first: in the branch below n is less than the length, so neither the
      // cast nor the subtraction can wrap. For "abcdef" and 2 the cut starts at offset 4 and gives
      // "ef".
      if(n >= static_cast<std::int64_t>(text.length()))
         rtn = text;
      else if(n > 0)
         rtn = substring(text, text.length() - static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n));
      result.set_val_string(rtn, source.time_stamp_ref());
   }

   namespace
   {
      // Moves two offsets towards each other and cuts once. The checks of begin against end stop
      // both loops on a text of white space alone, which gives "". With both flags, "  ab " ends
      // at begin 2 and end 4.
      StrAsc trimmed(StrAsc const &text, bool leading, bool trailing)
      {
         std::uint32_t begin = 0;
         std::uint32_t end = text.length();
         while(leading && begin < end && Ascii::is_space(text[begin]))
            ++begin;
         while(trailing && end > begin && Ascii::is_space(text[end - 1]))
            --end;
         return substring(text, begin, end - begin);
      }
   }

   void LTrim::compute_value(Operand const &source, Operand &result)
   {
      result.set_val_string(trimmed(source.get_val_string(), true, false), source.time_stamp_ref());
   }

   void RTrim::compute_value(Operand const &source, Operand &result)
   {
      result.set_val_string(trimmed(source.get_val_string(), false, true), source.time_stamp_ref());
   }

   void Trim::compute_value(Operand const &source, Operand &result)
   {
      result.set_val_string(trimmed(source.get_val_string(), true, true), source.time_stamp_ref());
   }

   void Mid::compute_value(Operand const &source, Operand const &start, Operand const &count, Operand &result)
   {
      StrAsc const text(source.get_val_string());
      std::uint32_t const from = start_position(start.get_val_int8()) - 1;
      std::int64_t const n = count.get_val_int8();
      // a negative count takes the rest of the text
      std::uint32_t const taken = n < 0 || n > text.length() ? text.length() : static_cast<std::uint32_t>(n);
      // In "abcdef" with start 3, from is 2: count 2 gives "cd", and count -1 asks for 6 bytes and
      // gets "cdef".
      result.set_val_string(substring(text, from, taken), source.time_stamp_ref());
   }

   // Builds the result from left to right. done is the end of the source already copied or
   // replaced, and position is where the next search begins. As done starts at 0 and position at
   // from, the text before the start is copied unchanged. The search runs over the source, so
   // inserted replacements are not matched again. "aXbX" with pattern "x" and replacement "--"
   // becomes "a--b--".
   void Replace::compute_value(Operand const *const *args, Operand &result)
   {
      StrAsc const text(args[0]->get_val_string());
      StrAsc const pattern(up_to_zero(args[1]->get_val_string()));
      StrAsc const replacement(up_to_zero(args[2]->get_val_string()));
      std::uint32_t const from = start_position(args[3]->get_val_int8()) - 1;
      std::int64_t const limit = args[4]->get_val_int8();
      std::uint64_t const max_count = limit <= 0 ? UINT64_MAX : static_cast<std::uint32_t>(limit);
      // A source already longer than max_built_text may keep its length, so it can still pass
      // through unchanged.
      std::uint64_t const max_length = text.length() > max_built_text ? text.length() : max_built_text;

      StrAsc rtn;
      std::uint32_t done = 0;
      std::uint32_t position = from;
      std::uint64_t replaced = 0;
      // An empty pattern must be kept out of the loop: a match of length 0 would not move position
      // forward.
      if(pattern.length() > 0)
      {
         while(replaced < max_count && position < text.length())
         {
            std::uint32_t const found = text.find(pattern, position, false);
            if(found >= text.length())
               break;
            // Checked before appending and summed in 64 bits, so that a 32-bit wrap cannot hide an
            // excess.
            if(std::uint64_t(rtn.length()) + (found - done) + replacement.length() > max_length)
               throw MsgExcept("Replace() result too long");
            rtn.append(text.c_str() + done, found - done);
            rtn.append(replacement);
            done = found + pattern.length();
            position = done;
            ++replaced;
         }
      }
      // The loop's check leaves out the rest of the source, so the total is tested once more with
      // it.
      if(std::uint64_t(rtn.length()) + (text.length() - done) > max_length)
         throw MsgExcept("Replace() result too long");
      rtn.append(text.c_str() + done, text.length() - done);
      result.set_val_string(rtn, args[0]->time_stamp_ref());
   }

   void FormatFloat::compute_value(Operand const &value, Operand const &format, Operand &result)
   {
      result.set_val_string(format_float(value, format, std::locale::classic()), value.time_stamp_ref());
   }

   void FormatFloatL::compute_value(Operand const &value, Operand const &format, Operand &result)
   {
      // The user's locale can change the decimal sign, so the same format may give other text than
      // FormatFloat.
      result.set_val_string(format_float(value, format, get_user_locale()), value.time_stamp_ref());
   }

   void Hex::compute_value(Operand const &number, Operand &result)
   {
      // Negative numbers appear in two's complement: -1 gives "ffffffff".
      auto value = static_cast<std::uint32_t>(number.get_val_int8());
      char digits[8];
      int count = 0;
      // The loop runs at least once, so 0 gives "0". Digits come lowest first and are read back in
      // reverse: 26 stores 'a', '1' and gives "1a". Eight places hold any 32-bit value.
      do
      {
         digits[count++] = Ascii::lower_hex_digits[value & 0xf];
         value >>= 4;
      }
      while(value != 0);
      StrAsc text;
      while(count > 0)
         text += digits[--count];
      result.set_val_string(text, number.time_stamp_ref());
   }

   void HexToDec::compute_value(Operand const &text, Operand &result)
   {
      StrAsc const source(text.get_val_string());
      char const *s = source.c_str();
      while(Ascii::is_space(*s))
         ++s;
      bool negative = false;
      if(*s == '+' || *s == '-')
         negative = *s++ == '-';
      // The prefix is skipped only if a digit follows it; otherwise the leading 0 is read as the
      // number and the x ends it.
      if(s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && Ascii::is_hex_digit(s[2]))
         s += 2;
      std::uint64_t value = 0;
      bool overflow = false;
      // Reading stops at the first other character without an error: "12zz" gives 18, and a text
      // without digits 0.
      for(; Ascii::is_hex_digit(*s); ++s)
      {
         value = value * 16 + static_cast<std::uint64_t>(Ascii::hex_value(*s));
         // Clamping at each step keeps the next multiplication by 16 within 64 bits, however many
         // digits follow.
         if(value > UINT32_MAX)
            overflow = true, value = UINT32_MAX;
      }
      std::uint32_t word = overflow ? UINT32_MAX : static_cast<std::uint32_t>(value);
      // "-1" becomes 0xffffffff and so -1 again. After an overflow the sign is ignored, and the
      // result is -1 as well.
      if(negative && !overflow)
         word = 0u - word;
      // The cast to 32 bits signed comes before the widening, so "80000000" gives -2147483648.
      result.set_val_int8(static_cast<std::int32_t>(word), text.time_stamp_ref());
   }

   void ToDate::compute_value(Operand const &value, Operand &result)
   {
      result.set_val_date(value.get_val_date(), value.time_stamp_ref());
   }

   StrUni ToDate::get_argument_name(int index) const
   {
      if(index != 0)
         throw std::invalid_argument("unsupported argument index");
      return StrUni(L"value");
   }

   void ToFloat::compute_value(Operand const &value, Operand &result)
   {
      result.set_val_double(value.get_val_double(), value.time_stamp_ref());
   }

   void ToInt::compute_value(Operand const &value, Operand &result)
   {
      double const x = value.get_val_double();
      // Tested first because C++ defines no integer for a NaN or infinite double.
      result.set_val_int8(std::isfinite(x) ? double_to_int64(x) : 0, value.time_stamp_ref());
   }
}
