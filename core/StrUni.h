#ifndef CORE_STRUNI_H
#define CORE_STRUNI_H

#include "core/DynBuff.h"
#include "core/StrAsc.h"

#include <compare>
#include <cstdint>
#include <iosfwd>

namespace Qel
{
   // Wide text: one UTF-16 code unit per wchar_t element (never above
   // 0xFFFF), so a character beyond the basic plane is a surrogate pair and
   // counts 2 in length(). Relational operators ignore the case of a to z
   // only; units order as unsigned values.
   class StrUni final: public TermStr<wchar_t>
   {
   public:
      static constexpr std::uint32_t npos = UINT32_MAX;

      StrUni()
      { }
      StrUni(StrUni const &other):
         TermStr<wchar_t>(other)
      { }
      // At most count units, stopping at the first zero unit.
      StrUni(wchar_t const *units, std::uint32_t count)
      { assign(units, count); }
      StrUni(wchar_t const *units)
      { assign(units, measure(units)); }
      // from_utf8 set: the bytes are UTF-8 (invalid input falls back to code
      // page 1252); clear: they are code page 1252.
      explicit StrUni(StrAsc const &s, bool from_utf8 = true);
      explicit StrUni(char const *s, bool from_utf8 = true);

      // At most count units, stopping at the first zero unit.
      void assign(wchar_t const *units, std::uint32_t count);
      StrUni(StrUni &&other) noexcept:
         TermStr<wchar_t>(std::move(other))
      { }
      StrUni &operator=(StrUni const &other) = default;
      StrUni &operator=(StrUni &&other) noexcept = default;
      StrUni &operator=(wchar_t const *units)
      {
         assign(units, measure(units));
         return *this;
      }

      // Never null.
      wchar_t const *c_str() const
      { return storage_; }

      static std::uint32_t measure(wchar_t const *units)
      { return BuffHelpers::measure(units); }

      void set_utf8(StrAsc const &s)
      {
         clear();
         append_utf8(s.c_str(), s.length());
      }
      void set_utf8(char const *s)
      {
         clear();
         append_utf8(s);
      }

      // Appends the UTF-8 decoding of the bytes. Never fails: when the bytes
      // are not UTF-8 the whole input is taken as code page 1252 instead. The
      // string is not touched until the input has been read.
      void append_utf8(char const *bytes, std::uint32_t count);
      void append_utf8(char const *bytes)
      { append_utf8(bytes, StrAsc::measure(bytes)); }
      void append_utf8(StrAsc const &s)
      { append_utf8(s.c_str(), s.length()); }

      // Appends the UTF-8 decoding only when the bytes are valid UTF-8 (in the
      // decoder's lenient sense); returns false and leaves the string alone
      // otherwise.
      bool try_append_utf8(char const *bytes, std::uint32_t count);

      // Appends the bytes as code page 1252 (our stand-in for the ANSI code
      // page).
      void append_mb(char const *bytes, std::uint32_t count);
      void append_mb(char const *bytes)
      { append_mb(bytes, StrAsc::measure(bytes)); }

      // Each unit encoded by itself, so a surrogate pair becomes six bytes,
      // which append_utf8() turns back into the same pair.
      void to_utf8(StrAsc &result) const;
      StrAsc to_utf8() const
      {
         StrAsc rtn;
         to_utf8(rtn);
         return rtn;
      }

      // Appends the UTF-8 form of one value (a unit or a whole code point);
      // "?" for a value above 0x10FFFF.
      static void encode_utf8(StrAsc &dest, std::uint32_t value);

      // The multi-byte form under the user's default locale; units that have
      // no form there are left out. Defined with the locale code
      // (core/Languages.cpp).
      void to_multi(StrAsc &result) const;

      using TermStr<wchar_t>::append;
      void append(wchar_t const *units)
      { TermStr<wchar_t>::append(units, measure(units)); }
      void append(StrUni const &s)
      { TermStr<wchar_t>::append(s.storage_, s.length_); }
      StrUni &operator+=(StrUni const &s)
      {
         append(s);
         return *this;
      }
      StrUni &operator+=(wchar_t const *units)
      {
         append(units);
         return *this;
      }
      StrUni &operator+=(wchar_t unit)
      {
         append_char(unit);
         return *this;
      }

      // A position past the end throws BadAllocation (a std::bad_alloc).
      void insert(wchar_t const *units, std::uint32_t count, std::uint32_t position)
      { insert_impl(units, count, position); }
      void insert(wchar_t const *units, std::uint32_t position)
      { insert_impl(units, measure(units), position); }

      void cut(std::uint32_t start, std::uint32_t count = npos)
      { cut_impl(start, count); }

      void sub(StrUni &dest, std::uint32_t start, std::uint32_t count) const
      { sub_impl(dest, start, count); }

      std::uint32_t find(
         wchar_t const *pattern, std::uint32_t pattern_len, std::uint32_t start, bool case_sensitive) const
      { return find_impl(pattern, pattern_len, start, case_sensitive); }
      std::uint32_t find(wchar_t const *pattern, std::uint32_t start = 0, bool case_sensitive = false) const
      { return find_impl(pattern, measure(pattern), start, case_sensitive); }
      std::uint32_t find(StrUni const &pattern, std::uint32_t start = 0, bool case_sensitive = false) const
      { return find_impl(pattern.storage_, pattern.length_, start, case_sensitive); }

      std::uint32_t rfind(
         wchar_t const *pattern, std::uint32_t pattern_len, std::uint32_t end, bool case_sensitive) const
      { return rfind_impl(pattern, pattern_len, end, case_sensitive); }
      std::uint32_t rfind(wchar_t const *pattern, std::uint32_t end = npos, bool case_sensitive = false) const
      { return rfind_impl(pattern, measure(pattern), end, case_sensitive); }
      std::uint32_t rfind(StrUni const &pattern, std::uint32_t end = npos, bool case_sensitive = false) const
      { return rfind_impl(pattern.storage_, pattern.length_, end, case_sensitive); }

      std::uint32_t replace(
         wchar_t const *pattern, wchar_t const *replacement, std::uint32_t start = 0,
         std::uint32_t max_count = npos, bool case_sensitive = false)
      { return replace_impl(pattern, replacement, start, max_count, case_sensitive); }

      int compare(wchar_t const *units, std::uint32_t count, bool case_sensitive) const
      { return compare_impl(units, count, case_sensitive); }
      int compare(wchar_t const *units, bool case_sensitive = false) const
      { return compare_impl(units, measure(units), case_sensitive); }
      int compare(StrUni const &other, bool case_sensitive = false) const
      { return compare_impl(other.storage_, other.length_, case_sensitive); }

      bool operator==(StrUni const &other) const
      { return length_ == other.length_ && compare(other) == 0; }
      bool operator==(wchar_t const *other) const
      { return compare(other) == 0; }
      std::weak_ordering operator<=>(StrUni const &other) const
      { return compare(other) <=> 0; }

      // Throws std::out_of_range ("subscript out of range") at or past the end.
      wchar_t &operator[](std::uint32_t index);
      wchar_t const &operator[](std::uint32_t index) const;

      // 0 for an empty string.
      wchar_t first() const
      { return length_ > 0 ? storage_[0] : 0; }
      wchar_t last() const
      { return length_ > 0 ? storage_[length_ - 1] : 0; }
   };

   StrUni operator+(StrUni const &left, StrUni const &right);

   // Writes the units up to the first zero unit.
   std::wostream &operator<<(std::wostream &out, StrUni const &s);
   // Writes the UTF-8 encoding. Outside this namespace the standard library's
   // deleted form wins unless a using-declaration brings this one in.
   std::ostream &operator<<(std::ostream &out, wchar_t const *units);
   std::ostream &operator<<(std::ostream &out, StrUni const &s);
   // One word, one unit per byte.
   std::istream &operator>>(std::istream &in, StrUni &s);

   // Code page 1252, the stand-in for the Windows ANSI code page. Every byte
   // has a unit (the five unassigned bytes map to the C1 controls of the same
   // value, as Windows maps them).
   wchar_t cp1252_to_unit(unsigned char byte);

   // The units StrUni::append_utf8 would append for the bytes (UTF-8, or
   // code page 1252 when they are not), as 16 bits each, into out, which has
   // room for count; the units written.
   std::uint32_t utf8_to_units(std::uint16_t *out, char const *bytes, std::uint32_t count);
   // The byte for a unit; false when the unit has no form in the code page.
   bool unit_to_cp1252(wchar_t unit, unsigned char &byte);
}

#endif
