#ifndef MESSAGING_SETTINGTEXT_H
#define MESSAGING_SETTINGTEXT_H

#include "messaging/Packet.h"

#include "core/Ascii.h"
#include "core/CommandLine.h"
#include "core/LgrDate.h"
#include "core/StrAsc.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <new>
#include <ostream>

// The pieces the setting kinds share for their text and wire forms. Numbers
// are read as the Windows C runtime's strtoul and strtol read them (32-bit
// long, saturating on overflow) and written in plain decimal, whatever the
// stream's flags or locale, so that a value written by one program reads
// back in any other.
namespace Ivra::SettingText
{
   // Character classes of the classic locale, whatever the program's.
   using Qel::Ascii::is_space;
   using Qel::Ascii::is_digit;
   using Qel::Ascii::is_hex_digit;

   // strtoul, base 10: leading white space, an optional sign (a minus
   // negates modulo 2^32), the leading digits; 0 without digits and
   // 0xFFFFFFFF when the number does not fit.
   std::uint32_t to_uint4(char const *text);

   // strtol, base 10: as above, held at the 32-bit limits.
   std::int32_t to_int4(char const *text);

   // A signed 64-bit number as a classic-locale input stream takes it (held
   // at the limits); false, with value untouched, when there are no digits.
   bool to_int8(char const *text, std::int64_t &value);

   // True when the text is one or more decimal digits and nothing else.
   bool is_decimal(char const *text);

   // "true" or "1", "false" or "0", in any case; false for any other word.
   bool to_bool(char const *text, bool &value);

   template <class T>
   void put_decimal(std::ostream &out, T value)
   {
      char buffer[24];
      auto const end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
      out.write(buffer, end - buffer);
   }

   inline void put_bool(std::ostream &out, bool value)
   { out.put(value ? '1' : '0'); }

   // The forms used on the wire: a bool as 255 or 0; a text as a u4 count
   // of its bytes up to the first NUL, then those bytes; a time as its
   // signed nanosecond count.
   void write_bool(Packet &message, bool value);
   void write_text(Packet &message, Qel::StrAsc const &text);
   void write_time(Packet &message, Qel::LgrDate const &time);
   bool read_time(Packet &message, Qel::LgrDate &time);

   // A u4 count, then that many calls of read_one, which reads one record
   // and keeps it when whole; false at the first record that cannot be
   // read. Nothing is reserved for the count, so a count that lies costs
   // nothing.
   template <class ReadOne>
   bool read_counted(Packet &message, ReadOne read_one)
   {
      std::uint32_t count;
      if(!message.try_read_uint4(count))
         return false;
      for(std::uint32_t i = 0; i < count; ++i)
         if(!read_one())
            return false;
      return true;
   }

   // Splits text as composite values are split: one brace group or quoted
   // text per argument, with its outer braces or quotes dropped.
   // Exceptions of the tokenizer pass through.
   void split(Qel::CommandLine &parts, char const *text);

   // Argument index of parts; throws MsgExcept(missing) when there is none.
   Qel::StrAsc argument(Qel::CommandLine const &parts, std::uint32_t index, char const *missing);

   // A bool argument; MsgExcept(missing) when absent, MsgExcept(bad) when
   // it is not one of the four words.
   bool bool_argument(Qel::CommandLine const &parts, std::uint32_t index, char const *missing, char const *bad);

   // The element lists: the text split into one argument per element and
   // each of those split again into its components, handed to take in
   // order, with the given options registered.
   template <class Take>
   void for_each_element(char const *text, Take take, std::initializer_list<char const *> options = {})
   {
      Qel::CommandLine parts;
      split(parts, text);
      Qel::StrAsc part;
      for(std::uint32_t i = 0; parts.get_argument(part, i); ++i)
      {
         Qel::CommandLine components;
         for(char const *option: options)
            components.add_expected_option(option);
         split(components, part.c_str());
         take(components);
      }
   }

   // The counted lists: the count as argument 0, then that many element
   // arguments, each split into its components for take;
   // MsgExcept(no_count) or MsgExcept(no_element) when one is missing.
   template <class Take>
   void for_each_counted_element(char const *text, char const *no_count, char const *no_element, Take take)
   {
      Qel::CommandLine parts;
      split(parts, text);
      std::uint32_t const count = to_uint4(argument(parts, 0, no_count).c_str());
      for(std::uint64_t i = 1; i <= count; ++i)
      {
         Qel::CommandLine components;
         split(components, argument(parts, std::uint32_t(i), no_element).c_str());
         take(components);
      }
   }

   // Runs the parse body, turning every exception it raises into false, so
   // that no parse lets one reach its caller. Only the want of memory passes.
   template <class Body>
   bool caught(Body &&body)
   {
      try
      {
         return body();
      }
      catch(std::bad_alloc const &)
      {
         throw;
      }
      catch(std::exception const &)
      {
         return false;
      }
   }
}

#endif
