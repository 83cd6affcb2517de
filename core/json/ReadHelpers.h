#ifndef CORE_JSON_READHELPERS_H
#define CORE_JSON_READHELPERS_H

#include "core/json/ValueBase.h"

#include "core/Ascii.h"
#include "core/StreamBufferRun.h"

#include <cstddef>
#include <istream>
#include <ostream>
#include <string_view>

// Shared by the readers of the JSON value classes.
namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         // Pulls characters from the stream's buffer, as get() would one at a
         // time, and keeps the counters.
         class Source
         {
         public:
            Source(std::istream &in_, int *row_, int *column_):
               in(in_),
               row(row_),
               column(column_),
               started(false)
            { }

            // False at the end of input (or any stream failure); c is then
            // left as it was.
            bool next(char &c)
            {
               if(!started && !start())
                  return false;
               if(!in.good())
               {
                  in.setstate(std::ios::failbit);
                  return false;
               }
               std::istream::int_type ch;
               try
               {
                  ch = in.rdbuf()->sbumpc();
               }
               catch(...)
               {
                  // as get() reports a buffer that throws
                  in.setstate(std::ios::badbit);
                  return false;
               }
               if(std::istream::traits_type::eq_int_type(ch, std::istream::traits_type::eof()))
               {
                  in.setstate(std::ios::eofbit | std::ios::failbit);
                  return false;
               }
               c = std::istream::traits_type::to_char_type(ch);
               if(column != nullptr)
                  ++*column;
               if(c == '\n')
               {
                  if(column != nullptr)
                     *column = 0;
                  if(row != nullptr)
                     ++*row;
               }
               return true;
            }

            // The characters the buffer holds ready, for a reader that
            // looks ahead; empty when the stream cannot be read or must be
            // refilled first.
            std::string_view ready()
            {
               if((!started && !start()) || !in.good())
                  return std::string_view();
               std::streambuf &buf = *in.rdbuf();
               char const *const begin = StreamBufferRun::begin(buf);
               return std::string_view(begin, static_cast<std::size_t>(StreamBufferRun::end(buf) - begin));
            }

            // Takes count characters of ready(), as count calls of next()
            // would.
            void advance(std::size_t count);

            // Appends the characters up to the next double quote or
            // backslash, as far as the buffer holds them, as if each came
            // from next(). Takes nothing at a stop or when the buffer is
            // empty: next() then reads on.
            void take_text(StrAsc &out);

            [[noreturn]] void fail(char const *message) const;
            [[noreturn]] void fail(StrAsc const &message) const;

            std::istream &in;
            int *row;
            int *column;

         private:
            // The checks get() makes before it reads; false when the stream
            // cannot be read.
            bool start()
            {
               started = true;
               if(!in.good())
               {
                  in.setstate(std::ios::failbit);
                  return false;
               }
               if(in.tie() != nullptr)
                  in.tie()->flush();
               return true;
            }

            // The counters after the characters of text.
            void count(char const *text, std::size_t length);

            bool started;
         };

         using Ascii::is_digit;
         using Ascii::is_space;

         // What ends a number, boolean or null.
         inline bool is_terminator(char c)
         { return is_space(c) || c == ',' || c == ']' || c == '}'; }

         // Bounds the nesting of arrays and objects being read, so that a
         // hostile document cannot exhaust the stack.
         class NestingGuard
         {
         public:
            explicit NestingGuard(Source const &source);
            ~NestingGuard();
            NestingGuard(NestingGuard const &) = delete;
            NestingGuard &operator=(NestingGuard const &) = delete;

            static constexpr int max_depth = 512;
         };
      }
   }
}

#endif
