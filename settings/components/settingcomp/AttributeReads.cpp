/*
 * Collects the attributes a reader asks for in one pass over an XML element and converts them on
 * request. The names are held in a table sorted by length, which turns an attribute name into a
 * small index. The constructor of the reads copies each wanted value into one shared buffer and
 * notes offset, length and a found bit under that index. The typed readers then work from that
 * text, and only long or non-ASCII numbers go back to the element.
 */
#include "settings/components/settingcomp/AttributeReads.h"

#include "core/Ascii.h"
#include "core/MsgExcept.h"
#include "core/xml/Element.h"
#include "core/xml/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace Qel::Prydon::SettingComp
{
   AttributeNames::AttributeNames(std::initializer_list<char const *> names_)
   { add(names_); }

   // The names of first keep their indices and the added ones follow from first.count, so a reader
   // can number its own attributes on from the common ones.
   AttributeNames::AttributeNames(AttributeNames const &first, std::initializer_list<char const *> more)
   {
      for(std::uint32_t i = 0; i < first.count; ++i)
      {
         names[i] = first.names[i];
         wide_names[i] = first.wide_names[i];
      }
      count = first.count;
      std::copy(std::begin(first.of_length), std::end(first.of_length), std::begin(of_length));
      add(more);
   }

   void AttributeNames::add(std::initializer_list<char const *> added)
   {
      // count never exceeds most, so the subtraction can't wrap, and nothing is stored when the
      // list is too long.
      if(added.size() > most - count)
         throw std::length_error("too many attribute names");
      for(char const *name: added)
      {
         // Only a view is kept: the characters must outlive this object, as string literals do.
         names[count] = name;
         wide_names[count] = StrUni(name, false);
         if(names[count].size() > longest)
            throw std::length_error("attribute name too long");
         // index_of folds only the element's side, so a capital letter here would make a name that
         // never matches.
         for(char const c: names[count])
            if(static_cast<unsigned char>(c) > 0x7F || Ascii::is_upper(c))
               throw std::invalid_argument("attribute names are lower-case ASCII");
         // One bit for each index: "size" at index 5 sets bit 5 of of_length[4].
         of_length[names[count].size()] |= 1u << count;
         ++count;
      }
   }

   std::uint32_t AttributeNames::index_of(std::string_view name) const
   {
      // an element mostly has few of the names: its length rules out most
      if(name.size() > longest)
         return count;
      // Clearing the lowest set bit each round visits the candidates in rising index: bits 1010
      // try index 1, then 3. Candidates have the length of name, so name[k] stays in range.
      for(std::uint32_t bits = of_length[name.size()]; bits != 0; bits &= bits - 1)
      {
         std::uint32_t const i = static_cast<std::uint32_t>(std::countr_zero(bits));
         // ours are lower case already: only the element's side folds
         std::string_view const wanted = names[i];
         std::size_t k = 0;
         while(k < wanted.size() && Ascii::to_lower(name[k]) == wanted[k])
            ++k;
         if(k == wanted.size())
            return i;
      }
      return count;
   }

   AttributeReads::AttributeReads(Xml::Element &elem_, AttributeNames const &names_):
      elem(elem_),
      names(names_)
   {
      // a name that comes again replaces what came before: the last is the
      // value the element's lookups give
      elem.for_each_attribute([this](std::string_view name, std::string_view value) {
         std::uint32_t const index = names.index_of(name);
         if(index < names.size())
            keep(index, value);
      });
   }

   // Appends the value to the buffer and points the index at it. A repeated name only moves the
   // index to the newer text; the older bytes stay behind unused.
   void AttributeReads::keep(std::uint32_t index, std::string_view value)
   {
      // Ensures that used + size below can't wrap in 32 bits.
      if(value.size() > UINT32_MAX - used)
         throw std::length_error("attribute too long");
      std::uint32_t const size = static_cast<std::uint32_t>(value.size());
      if(used + size > capacity)
      {
         // Doubles, or takes the exact need if larger: with 250 of 256 bytes used, a 20-byte value
         // needs 270 and gets 512. Worked in 64 bits because doubling could pass the 32-bit range.
         std::uint64_t const wanted = std::max<std::uint64_t>(2 * std::uint64_t(capacity), std::uint64_t(used) + size);
         std::uint32_t const grown = static_cast<std::uint32_t>(std::min<std::uint64_t>(wanted, UINT32_MAX));
         std::unique_ptr<char[]> bigger(new char[grown]);
         // Must come before heap is replaced, since data() still gives the old block here.
         std::memcpy(bigger.get(), data(), used);
         heap = std::move(bigger);
         capacity = grown;
      }
      char *const out = (heap ? heap.get() : local) + used;
      // mostly a few bytes: a loop beats a call
      for(std::uint32_t i = 0; i < size; ++i)
         out[i] = value[i];
      // An offset, not a pointer, so it stays right when the buffer moves.
      at[index] = used;
      length[index] = size;
      used += size;
      found |= 1u << index;
   }

   StrAsc AttributeReads::text(std::uint32_t index) const
   {
      StrAsc rtn;
      text(index, rtn);
      return rtn;
   }

   void AttributeReads::text(std::uint32_t index, StrAsc &out) const
   {
      out.clear();
      if(has(index))
      {
         // the UTF-8 form whole, as the wide value's to_utf8 gives it
         std::string_view const value = value_of(index);
         out.append(value.data(), static_cast<std::uint32_t>(value.size()));
      }
   }

   bool AttributeReads::flag(std::uint32_t index) const
   {
      if(!has(index))
         return false;
      std::string_view const value = value_of(index);
      return value == "1" || Ascii::equal_no_case(value, "true");
   }

   bool AttributeReads::boolean(std::uint32_t index, bool default_value) const
   {
      if(!has(index))
         return default_value;
      std::string_view const value = value_of(index);
      if(value == "1" || Ascii::equal_no_case(value, "true"))
         return true;
      if(value == "0" || Ascii::equal_no_case(value, "false"))
         return false;
      throw std::invalid_argument("Unable to interpret attribute as boolean");
   }

   // Three ways lead to the number: a digit loop for short unsigned text, Xml::read_number on a
   // widened stack copy for other short ASCII, and the element's wide value for the rest. A minus
   // sign is not a digit, so negative numbers take the second way.
   template <class T>
   bool AttributeReads::read(std::uint32_t index, T &value) const
   {
      if(!has(index))
         return false;
      std::string_view const text = value_of(index);
      // 18 digits stay below 10^18, which fits 64 bits, so the sum in the loop can't overflow.
      if constexpr(std::is_integral_v<T> && sizeof(T) > 1)
      {
         // plain decimal digits, as most are: what Xml::read_number makes of
         // them, without its copies (8-bit numbers wrap there, so they take
         // its way)
         if(!text.empty() && text.size() <= 18 &&
            std::all_of(text.begin(), text.end(), [](char c) { return Ascii::is_digit(c); }))
         {
            std::uint64_t read = 0;
            for(char const c: text)
               read = read * 10 + std::uint64_t(c - '0');
            // 70000 read as a 16-bit unsigned number ends here, with value untouched.
            if(read > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
               return false;
            value = static_cast<T>(read);
            return true;
         }
      }
      // Widening byte by byte is right only for ASCII, where one byte is one character; the loop
      // stops at the first byte of 0x80 or more.
      wchar_t units[64];
      bool plain = text.size() <= std::size(units);
      for(std::size_t i = 0; plain && i < text.size(); ++i)
      {
         unsigned char const c = static_cast<unsigned char>(text[i]);
         plain = c < 0x80;
         units[i] = static_cast<wchar_t>(c);
      }
      if(plain)
         return Xml::read_number(units, text.size(), value);
      // long or not ASCII: the element's own units, as its readers take them
      StrUni wide;
      elem.get_attr_value(names.wide(index), wide);
      return Xml::read_number(wide.c_str(), wide.length(), value);
   }

   template <class T>
   T AttributeReads::number(std::uint32_t index) const
   {
      T rtn = 0;
      if(read(index, rtn))
         return rtn;
      throw elem.attribute_error(names.wide(index));
   }

// The templates are defined in this source file, so other files can link only to the types listed
// here. A new number type needs its line.
#define QEL_ATTRIBUTE_NUMBER(T)                                                                                       \
   template bool AttributeReads::read<T>(std::uint32_t, T &) const;                                                  \
   template T AttributeReads::number<T>(std::uint32_t) const;
   QEL_ATTRIBUTE_NUMBER(std::int8_t)
   QEL_ATTRIBUTE_NUMBER(std::uint8_t)
   QEL_ATTRIBUTE_NUMBER(std::int16_t)
   QEL_ATTRIBUTE_NUMBER(std::uint16_t)
   QEL_ATTRIBUTE_NUMBER(std::int32_t)
   QEL_ATTRIBUTE_NUMBER(std::uint32_t)
   QEL_ATTRIBUTE_NUMBER(std::int64_t)
   QEL_ATTRIBUTE_NUMBER(std::uint64_t)
   QEL_ATTRIBUTE_NUMBER(float)
   QEL_ATTRIBUTE_NUMBER(double)
#undef QEL_ATTRIBUTE_NUMBER
}
