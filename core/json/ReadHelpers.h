#ifndef CORE_JSON_READHELPERS_H
#define CORE_JSON_READHELPERS_H

#include "core/json/ValueBase.h"

#include "core/Ascii.h"
#include "core/ByteScan.h"
#include "core/StreamBufferRun.h"

#include <cstddef>
#include <cstdint>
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
         // Reads one document from the stream's buffer: the characters come
         // straight from the run the buffer holds, as get() would give them
         // one at a time, and the buffer and the counters catch up when the
         // run is spent, before a fault is thrown and when the source goes.
         // Every value of the document reads through the one source.
         class Source
         {
         public:
            Source(std::istream &in_, int *row_, int *column_):
               in(in_),
               row(row_),
               column(column_)
            { }
            ~Source()
            { sync(); }
            Source(Source const &) = delete;
            Source &operator=(Source const &) = delete;

            // False at the end of input (or any stream failure); c is then
            // left as it was.
            bool next(char &c)
            {
               if(pos != end)
               {
                  c = *pos++;
                  return true;
               }
               return next_from_stream(c);
            }

            // The characters the buffer holds ready, for a reader that
            // looks ahead; empty when the stream cannot be read or must be
            // refilled first.
            std::string_view ready()
            {
               if(!started && !start())
                  return std::string_view();
               return std::string_view(pos, static_cast<std::size_t>(end - pos));
            }

            // Takes count characters of ready(), as count calls of next()
            // would.
            void advance(std::size_t count)
            { pos += count; }

            // Appends the characters up to the next double quote or
            // backslash, as far as the buffer holds them, as if each came
            // from next(); a double quote that stops them is taken too and
            // gives true. Otherwise next() reads on: at a backslash or
            // where the buffer must be refilled.
            bool take_text_to_quote(StrAsc &out)
            {
               char const *const stop = ByteScan::find_first<'"', '\\'>(pos, end);
               if(stop != pos)
               {
                  if(stop - pos <= INT32_MAX)
                     out.append(pos, static_cast<std::uint32_t>(stop - pos));
                  else
                     append_long_text(out, stop);
                  pos = stop;
               }
               if(pos == end || *pos != '"')
                  return false;
               ++pos;
               return true;
            }

            [[noreturn]] void fail(char const *message);
            [[noreturn]] void fail(StrAsc const &message);

            std::istream &in;
            int *row;
            int *column;

         private:
            // The checks get() makes before it reads; false when the stream
            // cannot be read.
            bool start();

            void append_long_text(StrAsc &out, char const *stop);

            // next() once the run is spent: one character through the
            // stream buffer, which may refill it.
            bool next_from_stream(char &c);

            // Hands the characters taken from the run to the buffer and the
            // counters.
            void sync()
            {
               if(pos != counted)
               {
                  std::size_t const taken = static_cast<std::size_t>(pos - counted);
                  count(counted, taken);
                  StreamBufferRun::take(*in.rdbuf(), taken);
                  counted = pos;
               }
            }

            // The counters after the characters of text.
            void count(char const *text, std::size_t length);

            // The buffer's run: pos is the next character, counted the
            // buffer's own position (where the counters stand).
            char const *pos = nullptr;
            char const *end = nullptr;
            char const *counted = nullptr;
            bool started = false;
         };

         // The rest of a string whose opening quote was read (its text
         // goes into value, decoded), up to the closing quote it gives back.
         // Throws parse_exception; what was read stays in value.
         char read_quoted_rest(Source &source, StrAsc &value);
         // The same, with the common string (no escape, all in the buffer)
         // read here.
         inline char read_quoted(Source &source, StrAsc &value)
         {
            if(source.take_text_to_quote(value))
               return '"';
            return read_quoted_rest(source, value);
         }

         // Asks for the memory ahead bytes on from place, where a container
         // writes its next elements; a prefetch never faults, so the address
         // need not lie in the container's block.
         inline void prefetch_for_write(void const *place, std::size_t ahead)
         { __builtin_prefetch(reinterpret_cast<void const *>(reinterpret_cast<std::uintptr_t>(place) + ahead), 1); }

         // The bytes of a deque's block (the library's buffer size, which
         // the pool serves in blocks of just that size). The containers of
         // a tree read again after one was released get their blocks back
         // in the order they lie in, so the next container's block most
         // likely follows the current one.
         constexpr std::size_t deque_block_bytes = 512;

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
            explicit NestingGuard(Source &source);
            ~NestingGuard();
            NestingGuard(NestingGuard const &) = delete;
            NestingGuard &operator=(NestingGuard const &) = delete;

            static constexpr int max_depth = 512;
         };
      }
   }
}

#endif
