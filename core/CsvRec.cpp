#include "core/CsvRec.h"

#include "core/StreamBufferRun.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdio.h>

namespace Qel
{
   namespace
   {
      constexpr std::uint64_t ones = 0x0101010101010101ull;

      // The high bit of every byte of word that equals c; the lowest one
      // marked is always a true match (a borrow can mark bytes above it).
      inline std::uint64_t bytes_equal(std::uint64_t word, unsigned char c)
      {
         std::uint64_t const t = word ^ (ones * c);
         return (t - ones) & ~t & (ones * 0x80);
      }

      inline bool is_special(char c, bool comma)
      { return c == '\n' || c == '\r' || c == '\\' || c == '"' || (comma && c == ','); }

      // The first byte of the run that is not plain text: a line feed,
      // carriage return, backslash, double quote or (outside quotes) comma.
      // Eight bytes at a time, since most fields are a few plain bytes.
      char const *find_special(char const *p, char const *end, bool comma)
      {
         while(end - p >= 8)
         {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof(word));
            std::uint64_t found = bytes_equal(word, '\n') | bytes_equal(word, '\r') | bytes_equal(word, '\\') |
               bytes_equal(word, '"');
            if(comma)
               found |= bytes_equal(word, ',');
            if(found != 0)
            {
               if constexpr(std::endian::native == std::endian::little)
                  return p + (std::countr_zero(found) >> 3);
               else
                  return p + (std::countl_zero(found) >> 3);
            }
            p += 8;
         }
         while(p < end && !is_special(*p, comma))
            ++p;
         return p;
      }
   }

   CsvRec::CsvRec():
      escape_pending(false),
      in_quotes(false),
      separator_seen(false),
      field_quoted(false),
      line_buffer(nullptr),
      line_capacity(0)
   { }

   CsvRec::CsvRec(CsvRec const &other):
      fields(other.fields),
      escape_pending(false),
      in_quotes(false),
      separator_seen(false),
      field_quoted(false),
      line_buffer(nullptr),
      line_capacity(0)
   { }

   CsvRec &CsvRec::operator=(CsvRec const &other)
   {
      if(this != &other)
      {
         fields = other.fields;
         quoted_positions.clear();
         escape_pending = in_quotes = separator_seen = field_quoted = false;
      }
      return *this;
   }

   CsvRec::~CsvRec()
   { std::free(line_buffer); }

   void CsvRec::read(std::istream &in)
   {
      start_record();
      std::istream::sentry guard(in, true);
      if(guard)
      {
         std::streambuf &buf = *in.rdbuf();
         try
         {
            bool done = false;
            while(!done)
            {
               char const *run = StreamBufferRun::begin(buf);
               char const *run_end = StreamBufferRun::end(buf);
               if(run != run_end)
               {
                  StreamBufferRun::take(buf, take(run, static_cast<std::size_t>(run_end - run), done));
                  continue;
               }
               // refills the buffer, or reads an unbuffered one
               auto const got = buf.sbumpc();
               if(std::istream::traits_type::eq_int_type(got, std::istream::traits_type::eof()))
               {
                  in.setstate(std::ios::eofbit | std::ios::failbit);
                  break;
               }
               char const c = std::istream::traits_type::to_char_type(got);
               take(&c, 1, done);
            }
         }
         catch(...)
         {
            // as get() reports a buffer that throws
            in.setstate(std::ios::badbit);
         }
      }
      finish_record();
   }

   void CsvRec::read(FILE *in)
   {
      start_record();
      // getdelim stops right after the line feed, as reading a byte at a
      // time would; a line feed taken by a backslash asks for another line.
      bool done = false;
      while(!done)
      {
         ssize_t const got = getdelim(&line_buffer, &line_capacity, '\n', in);
         if(got <= 0)
            break;
         take(line_buffer, static_cast<std::size_t>(got), done);
      }
      finish_record();
   }

   void CsvRec::start_record()
   {
      field_quoted = false;
      escape_pending = false;
      in_quotes = false;
      separator_seen = false;
      quoted_positions.clear();
      fields.clear();
      fields.emplace_back();
   }

   void CsvRec::finish_record()
   {
      if(field_quoted)
         quoted_positions.push_back(static_cast<std::uint32_t>(fields.size() - 1));
      field_quoted = false;
   }

   std::size_t CsvRec::take(char const *run, std::size_t count, bool &done)
   {
      char const *p = run;
      char const *const end = run + count;
      while(p < end)
      {
         if(escape_pending)
         {
            fields.back().append_char(*p++);
            escape_pending = false;
            continue;
         }
         // the bytes that join the field as they are, in one piece
         char const *text = p;
         p = find_special(p, end, !in_quotes);
         while(p > text)
         {
            std::size_t const step = std::min<std::size_t>(static_cast<std::size_t>(p - text), INT32_MAX);
            fields.back().append(text, static_cast<std::uint32_t>(step));
            text += step;
         }
         if(p == end)
            break;
         switch(*p++)
         {
         case '\n':
            done = true;
            return static_cast<std::size_t>(p - run);

         case '\\':
            escape_pending = true;
            break;

         case '"':
            in_quotes = !in_quotes;
            if(in_quotes)
               field_quoted = true;
            break;

         case ',':
            finish_record();
            fields.emplace_back();
            separator_seen = true;
            break;

         default:
            // a carriage return is dropped
            break;
         }
      }
      return static_cast<std::size_t>(p - run);
   }
}
