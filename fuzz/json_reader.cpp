// A read either succeeds or throws parse_exception. A tree whose names and
// strings hold no backslash (and whose names hold no quote) survives the
// writer: reading its text, compact or indented, gives the same text again.
// The writer passes names unescaped and lets escapes already in a string
// through, so for other trees no round trip holds. The same bytes read as a
// date value either give a stamp that reads back unchanged from what it
// writes, or throw parse_exception.
#include "core/json/Array.h"
#include "core/json/Date.h"
#include "core/json/MakeValue.h"
#include "core/json/Object.h"
#include "core/json/ReadHelpers.h"
#include "core/json/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

using namespace Qel::Json;

namespace
{
   // Reads one value the way a caller does: the first character that is no
   // white space tells the type.
   std::unique_ptr<ValueBase> read(std::string const &text)
   {
      std::istringstream in(text);
      char c = 0;
      do
      {
         int const ch = in.get();
         if(!in)
            return nullptr;
         c = static_cast<char>(ch);
      }
      while(ReadHelpers::is_space(c));
      std::unique_ptr<ValueBase> rtn(ReadHelpers::make_value(c));
      if(rtn)
      {
         int row = 1, column = 1;
         rtn->parse(in, c, &row, &column);
      }
      return rtn;
   }

   std::string write(ValueBase const &value, bool indent)
   {
      std::ostringstream out;
      value.format(out, indent, 0);
      return out.str();
   }

   bool has(Qel::StrAsc const &text, char c)
   { return std::memchr(text.c_str(), c, text.length()) != nullptr; }

   bool clean(ValueBase const &value)
   {
      switch(value.get_type())
      {
      case value_string:
         return !has(static_cast<String const &>(value).get_value(), '\\');
      case value_array:
         for(auto const &element : static_cast<Array const &>(value))
            if(!clean(*element))
               return false;
         return true;
      case value_object:
         for(auto const &member : static_cast<Object const &>(value))
            if(has(member.first, '\\') || has(member.first, '"') || !clean(*member.second))
               return false;
         return true;
      default:
         return true;
      }
   }

   void read_date(std::string const &text)
   {
      Date date;
      try
      {
         std::istringstream in(text);
         date.parse(in, ' ', nullptr, nullptr);
      }
      catch(parse_exception const &)
      {
         return;
      }
      // the written year is clamped at 1900 and the pattern has no 24:00
      if(date.get_value().year() < 1900 || date.get_value().year() > 9999)
         return;
      Date again;
      try
      {
         std::istringstream in(write(date, false));
         again.parse(in, ' ', nullptr, nullptr);
      }
      catch(parse_exception const &)
      {
         std::abort();
      }
      if(again.get_value() != date.get_value())
         std::abort();
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   read_date(std::string(reinterpret_cast<char const *>(data), size));
   std::unique_ptr<ValueBase> value;
   try
   {
      value = read(std::string(reinterpret_cast<char const *>(data), size));
   }
   catch(parse_exception const &)
   {
      return 0;
   }
   if(!value || !clean(*value))
      return 0;

   // A trailing space ends a number, boolean or null at the top level.
   std::string const text = write(*value, false);
   for(bool indent : { false, true })
   {
      std::unique_ptr<ValueBase> again;
      try
      {
         again = read(write(*value, indent) + " ");
      }
      catch(parse_exception const &)
      {
         std::abort();
      }
      if(!again || write(*again, false) != text)
         std::abort();
   }
   return 0;
}
