#ifndef CORE_STRASC_H
#define CORE_STRASC_H

#include "core/DynBuff.h"

#include <compare>
#include <cstdint>
#include <cstdio>
#include <iosfwd>

namespace Qel
{
   // Narrow text, UTF-8 by convention. Every relational operator ignores the
   // case of a to z, so maps keyed by StrAsc are case-insensitive; exact
   // comparison needs compare(), find(), rfind() or replace() with
   // case_sensitive set. Characters order as signed bytes.
   class StrAsc final: public TermStr<char>
   {
   public:
      static constexpr std::uint32_t npos = UINT32_MAX;

      StrAsc()
      { }
      StrAsc(StrAsc const &other):
         TermStr<char>(other)
      { }
      // A null pointer gives an empty string.
      StrAsc(char const *s)
      { assign(s, measure(s)); }
      // At most count characters, stopping at the first zero.
      StrAsc(char const *s, std::uint32_t count)
      { assign(s, count); }

      StrAsc(StrAsc &&other) noexcept:
         TermStr<char>(std::move(other))
      { }
      StrAsc &operator=(StrAsc const &other) = default;
      StrAsc &operator=(StrAsc &&other) noexcept = default;
      StrAsc &operator=(char const *s)
      {
         assign(s, measure(s));
         return *this;
      }

      // Copies at most count characters, stopping at the first zero of the
      // source (the buffer's own form copies exactly count).
      void assign(char const *source, std::uint32_t count);

      // Never null; "" for an empty string.
      char const *c_str() const
      { return storage_; }

      static std::uint32_t measure(char const *s)
      { return BuffHelpers::measure(s); }

      using TermStr<char>::append;
      void append(char const *s)
      { TermStr<char>::append(s, measure(s)); }
      void append(StrAsc const &s)
      { TermStr<char>::append(s.storage_, s.length_); }
      StrAsc &operator+=(StrAsc const &s)
      {
         append(s);
         return *this;
      }
      StrAsc &operator+=(char const *s)
      {
         append(s);
         return *this;
      }
      StrAsc &operator+=(char c)
      {
         append_char(c);
         return *this;
      }

      // Inserts before position; position == length() appends; a position
      // past the end throws BadAllocation (a std::bad_alloc).
      void insert(char const *source, std::uint32_t count, std::uint32_t position)
      { insert_impl(source, count, position); }
      void insert(char const *source, std::uint32_t position)
      { insert_impl(source, measure(source), position); }

      // Removes up to count characters from start.
      void cut(std::uint32_t start, std::uint32_t count = npos)
      { cut_impl(start, count); }

      // dest becomes up to count characters from start.
      void sub(StrAsc &dest, std::uint32_t start, std::uint32_t count) const
      { sub_impl(dest, start, count); }

      // Position of the first occurrence at or after start, else length().
      std::uint32_t find(
         char const *pattern, std::uint32_t pattern_len, std::uint32_t start, bool case_sensitive) const
      { return find_impl(pattern, pattern_len, start, case_sensitive); }
      std::uint32_t find(char const *pattern, std::uint32_t start = 0, bool case_sensitive = false) const
      { return find_impl(pattern, measure(pattern), start, case_sensitive); }
      std::uint32_t find(StrAsc const &pattern, std::uint32_t start = 0, bool case_sensitive = false) const
      { return find_impl(pattern.storage_, pattern.length_, start, case_sensitive); }

      // Position of the last occurrence lying wholly before end, else length().
      std::uint32_t rfind(
         char const *pattern, std::uint32_t pattern_len, std::uint32_t end, bool case_sensitive) const
      { return rfind_impl(pattern, pattern_len, end, case_sensitive); }
      std::uint32_t rfind(char const *pattern, std::uint32_t end = npos, bool case_sensitive = false) const
      { return rfind_impl(pattern, measure(pattern), end, case_sensitive); }
      std::uint32_t rfind(StrAsc const &pattern, std::uint32_t end = npos, bool case_sensitive = false) const
      { return rfind_impl(pattern.storage_, pattern.length_, end, case_sensitive); }

      // Replaces up to max_count occurrences left to right, searching on after
      // each inserted replacement; returns how many were replaced.
      std::uint32_t replace(
         char const *pattern, char const *replacement, std::uint32_t start = 0,
         std::uint32_t max_count = npos, bool case_sensitive = false)
      { return replace_impl(pattern, replacement, start, max_count, case_sensitive); }

      // -1, 0 or 1.
      int compare(char const *source, std::uint32_t count, bool case_sensitive) const
      { return compare_impl(source, count, case_sensitive); }
      int compare(char const *source, bool case_sensitive = false) const
      { return compare_impl(source, measure(source), case_sensitive); }
      int compare(StrAsc const &other, bool case_sensitive = false) const
      { return compare_impl(other.storage_, other.length_, case_sensitive); }

      bool operator==(StrAsc const &other) const
      { return length_ == other.length_ && compare(other) == 0; }
      bool operator==(char const *other) const
      { return compare(other) == 0; }
      std::weak_ordering operator<=>(StrAsc const &other) const
      { return compare(other) <=> 0; }

      // Throws std::out_of_range ("subscript out of range") at or past the end.
      char &operator[](std::uint32_t index);
      char const &operator[](std::uint32_t index) const;
      // Throws std::out_of_range ("Invalid charAt subscript") at or past the end.
      char charAt(std::uint32_t index) const;

      // 0 for an empty string.
      char first() const
      { return length_ > 0 ? storage_[0] : 0; }
      char last() const
      { return length_ > 0 ? storage_[length_ - 1] : 0; }

      void reverse();

      // One line: the line feed is consumed and not stored, every carriage
      // return is dropped.
      void read_line(std::istream &in);
      // As above over a C file; returns the last character read (EOF or '\n').
      int read_line(FILE *in);

      // Each byte as two lowercase hex digits, a space between bytes.
      void append_hex(void const *bytes, std::uint32_t count);
   };

   StrAsc operator+(StrAsc const &left, StrAsc const &right);

   // Writes the characters up to the first zero.
   std::ostream &operator<<(std::ostream &out, StrAsc const &s);
   // One word: leading white space skipped, the white space after it consumed.
   std::istream &operator>>(std::istream &in, StrAsc &s);
   // Decodes the text as UTF-8 and writes the UTF-16 units.
   std::wostream &operator<<(std::wostream &out, StrAsc const &s);

   // '*' is any run, '?' one character; a to z match either case.
   bool matches_wildcard(StrAsc const &text, StrAsc const &pattern);

   // The text forms of 40-bit and 104-bit WEP keys: 5 or 13 printable
   // characters, or 10 or 26 hex digits.
   bool is_valid_wep_key(StrAsc const &text);
}

#endif
