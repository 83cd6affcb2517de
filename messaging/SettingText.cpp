/*
 * Implements the number, word and packet helpers that setting kinds share. The three number
 * readers run one scanner and differ in the cap they give it and in how they fold sign and
 * overflow into the result. Composite values go through split, after which argument and
 * bool_argument fetch pieces by index and report trouble by exception, which caught can turn into
 * false.
 */
#include "messaging/SettingText.h"

#include "messaging/Packet.h"

#include "core/LgrDate.h"
#include "core/MsgExcept.h"

#include <limits>

namespace Ivra::SettingText
{
   namespace
   {
      // The leading number of a text: white space, an optional sign, digits.
      // The magnitude is held at limit, which is all any caller needs to tell
      // an overflow.
      struct decimal_type
      {
         // Tells a written 0 from a text without a number, which to_int8 refuses.
         bool has_digits = false;
         bool negative = false;
         std::uint64_t magnitude = 0;
      };

      decimal_type scan(char const *text, std::uint64_t limit)
      {
         decimal_type rtn;
         char const *p = text ? text : "";
         while(is_space(*p))
            ++p;
         if(*p == '+' || *p == '-')
            rtn.negative = *p++ == '-';
         for(; is_digit(*p); ++p)
         {
            rtn.has_digits = true;
            std::uint64_t const digit = std::uint64_t(*p - '0');
            // Tested before multiplying, so the sum cannot wrap. With limit 4294967296 and
            // magnitude 429496729, digit 5 gives 4294967295, while digit 7 makes the bound
            // 429496728 and the magnitude jumps to limit. Once there it stays, whatever digits
            // follow.
            if(rtn.magnitude > (limit - digit) / 10)
               rtn.magnitude = limit;
            else
               rtn.magnitude = rtn.magnitude * 10 + digit;
         }
         return rtn;
      }

      // One past the largest u4, so that 4294967295 itself stays distinct from an overflow.
      std::uint64_t const beyond_uint4 = std::uint64_t(UINT32_MAX) + 1;
   }

   std::uint32_t to_uint4(char const *text)
   {
      decimal_type const number = scan(text, beyond_uint4);
      if(number.magnitude == beyond_uint4)
         return UINT32_MAX;
      auto const value = static_cast<std::uint32_t>(number.magnitude);
      // Unsigned subtraction wraps by definition: "-1" gives 4294967295.
      return number.negative ? 0u - value : value;
   }

   std::int32_t to_int4(char const *text)
   {
      decimal_type const number = scan(text, beyond_uint4);
      if(number.negative)
      {
         // Magnitude 2147483648 belongs here too: it does not fit an int32_t before negation, yet
         // its negative is exactly INT32_MIN.
         if(number.magnitude > std::uint64_t(INT32_MAX))
            return INT32_MIN;
         return -static_cast<std::int32_t>(number.magnitude);
      }
      return number.magnitude > std::uint64_t(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(number.magnitude);
   }

   bool to_int8(char const *text, std::int64_t &value)
   {
      std::uint64_t const limit = std::uint64_t(INT64_MAX) + 1;
      decimal_type const number = scan(text, limit);
      if(!number.has_digits)
         return false;
      // The limit is 2^63, so a negative number at the cap is either INT64_MIN itself or below it,
      // and both give INT64_MIN without negating an unrepresentable value.
      if(number.negative)
         value = number.magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(number.magnitude);
      else
         value = number.magnitude >= limit ? INT64_MAX : static_cast<std::int64_t>(number.magnitude);
      return true;
   }

   bool is_decimal(char const *text)
   {
      if(text == nullptr || *text == 0)
         return false;
      for(char const *p = text; *p; ++p)
         if(!is_digit(*p))
            return false;
      return true;
   }

   bool to_bool(char const *text, bool &value)
   {
      Qel::StrAsc const word(text);
      if(word == "true" || word == "1")
         value = true;
      else if(word == "false" || word == "0")
         value = false;
      else
         return false;
      return true;
   }

   void write_bool(Packet &message, bool value)
   { message.add_byte(value ? 255 : 0); }

   void write_text(Packet &message, Qel::StrAsc const &text)
   { message.add_counted_bytes(text.c_str(), Qel::StrAsc::measure(text.c_str())); }

   void write_time(Packet &message, Qel::LgrDate const &time)
   { message.add_int8(time.ns_since_1990(), true); }

   bool read_time(Packet &message, Qel::LgrDate &time)
   {
      std::int64_t count;
      if(!message.try_read_int8(count))
         return false;
      time = Qel::LgrDate(count);
      return true;
   }

   void split(Qel::CommandLine &parts, char const *text)
   { parts.parse_command_line(text ? text : ""); }

   Qel::StrAsc argument(Qel::CommandLine const &parts, std::uint32_t index, char const *missing)
   {
      Qel::StrAsc rtn;
      if(!parts.get_argument(rtn, index))
         throw Qel::MsgExcept(missing);
      return rtn;
   }

   bool bool_argument(Qel::CommandLine const &parts, std::uint32_t index, char const *missing, char const *bad)
   {
      bool rtn = false;
      // The temporary string lives until the whole condition is evaluated, so the pointer handed
      // to to_bool stays valid. An absent argument throws before the word is looked at.
      if(!to_bool(argument(parts, index, missing).c_str(), rtn))
         throw Qel::MsgExcept(bad);
      return rtn;
   }
}
