/*
 * Holds the out-of-line parts of the narrow string: bounds-checked access, reading from streams
 * and C files, hex output, wildcard matching and a WEP key format test. The readers clear their
 * target first, then add characters one by one through append_char, so a failed read leaves no old
 * text behind. Both stream readers take bytes straight from the stream buffer and therefore set
 * the stream's state bits themselves. Wide output goes through StrUni.
 */
#include "core/StrAsc.h"

#include "core/Ascii.h"
#include "core/StrUni.h"

#include <istream>
#include <ostream>
#include <stdexcept>

namespace Qel
{
   void StrAsc::assign(char const *source, std::uint32_t count)
   { assign_upto_zero(source, count); }

   char &StrAsc::operator[](std::uint32_t index)
   { return checked_at(index); }

   char const &StrAsc::operator[](std::uint32_t index) const
   { return checked_at(index); }

   char StrAsc::charAt(std::uint32_t index) const
   {
      if(index >= length_)
         throw std::out_of_range("Invalid charAt subscript");
      return storage_[index];
   }

   void StrAsc::reverse()
   {
      // Also keeps length_ - 1 below from wrapping round to UINT32_MAX on an empty string.
      if(length_ < 2)
         return;
      for(std::uint32_t i = 0, j = length_ - 1; i < j; ++i, --j)
      {
         char const c = storage_[i];
         storage_[i] = storage_[j];
         storage_[j] = c;
      }
   }

   void StrAsc::read_line(std::istream &in)
   {
      clear();
      // The true argument stops the sentry from skipping white space, so leading blanks and empty
      // lines survive.
      std::istream::sentry guard(in, true);
      if(!guard)
         return;
      std::streambuf *buf = in.rdbuf();
      while(true)
      {
         auto const ch = buf->sbumpc();
         if(ch == std::char_traits<char>::eof())
         {
            // as a character-by-character get() would leave it
            in.setstate(std::ios::eofbit | std::ios::failbit);
            // Text gathered so far stays: a last line "ab" without a line feed gives "ab", yet the
            // stream tests as failed.
            break;
         }
         if(ch == '\n')
            break;
         if(ch != '\r')
            append_char(static_cast<char>(ch));
      }
   }

   int StrAsc::read_line(FILE *in)
   {
      clear();
      int ch;
      while((ch = std::fgetc(in)) != EOF && ch != '\n')
      {
         if(ch != '\r')
            append_char(static_cast<char>(ch));
      }
      return ch;
   }

   void StrAsc::append_hex(void const *bytes, std::uint32_t count)
   {
      static char const digits[] = "0123456789abcdef";
      auto const *b = static_cast<unsigned char const *>(bytes);
      for(std::uint32_t i = 0; i < count; ++i)
      {
         // The space goes before each byte but the first, so bytes 0A FF append "0a ff" with
         // nothing trailing.
         if(i > 0)
            append_char(' ');
         append_char(digits[b[i] >> 4]);
         append_char(digits[b[i] & 0x0F]);
      }
   }

   StrAsc operator+(StrAsc const &left, StrAsc const &right)
   {
      StrAsc rtn(left);
      rtn += right;
      return rtn;
   }

   std::ostream &operator<<(std::ostream &out, StrAsc const &s)
   { return out << s.c_str(); }

   std::istream &operator>>(std::istream &in, StrAsc &s)
   {
      s.clear();
      std::istream::sentry guard(in, true);
      if(!guard)
         return in;
      std::streambuf *buf = in.rdbuf();
      bool skipping = true;
      while(true)
      {
         auto const ch = buf->sbumpc();
         if(ch == std::char_traits<char>::eof())
         {
            // A word ended by the end of input still counts as read; failbit is set only when no
            // character was found, which ends a `while(in >> s)` loop.
            in.setstate(s.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
            break;
         }
         bool const space = Ascii::is_space(ch);
         if(space && !skipping)
            break;
         if(!space)
         {
            skipping = false;
            s.append_char(static_cast<char>(ch));
         }
      }
      return in;
   }

   std::wostream &operator<<(std::wostream &out, StrAsc const &s)
   { return out << StrUni(s, true); }

   bool matches_wildcard(StrAsc const &text, StrAsc const &pattern)
   {
      // Greedy, going back to the last star on a mismatch: every text that
      // the pattern describes matches.
      using BuffHelpers::fold_case;
      std::uint32_t const tlen = text.length();
      std::uint32_t const plen = pattern.length();
      char const *t = text.c_str();
      char const *p = pattern.c_str();
      std::uint32_t ti = 0, pi = 0;
      // star == plen means no star has been seen yet.
      std::uint32_t star = plen, star_ti = 0;
      while(ti < tlen)
      {
         if(pi < plen && p[pi] == '*')
         {
            star = pi++;
            star_ti = ti;
         }
         else if(pi < plen && (p[pi] == '?' || fold_case(p[pi]) == fold_case(t[ti])))
         {
            ++ti;
            ++pi;
         }
         else if(star < plen)
         {
            // Let the last star take one more character and retry after it. With "aab" against
            // "*ab", 'b' fails at index 1, so matching restarts from index 1 and succeeds.
            pi = star + 1;
            ti = ++star_ti;
         }
         else
            return false;
      }
      // Stars left over match an empty run.
      while(pi < plen && p[pi] == '*')
         ++pi;
      return pi == plen;
   }

   bool is_valid_wep_key(StrAsc const &text)
   {
      std::uint32_t const len = text.length();
      bool all_hex = true;
      for(char const c: text)
      {
         auto const u = static_cast<unsigned char>(c);
         if(u < 0x20 || u > 0x7E)
            return false;
         if(!Ascii::is_hex_digit(u))
            all_hex = false;
      }
      // These lengths need only printable characters; the hex lengths also need all_hex.
      if(len == 5 || len == 13)
         return true;
      return all_hex && (len == 10 || len == 26);
   }
}
