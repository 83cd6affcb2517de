/*
 * Takes characters for the JSON readers once the fast inline path has run dry, and limits how deep
 * values nest. Readers move pos through the run the stream buffer holds; when it is spent,
 * next_from_stream() settles the characters taken with the buffer and the counters, pulls one more
 * and picks up the new run. The fail() overloads settle in the same way before they throw, so the
 * exception carries the position actually reached.
 */
#include "core/json/ReadHelpers.h"

#include "core/ByteScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Qel
{
   namespace Json
   {
      namespace ReadHelpers
      {
         namespace
         {
            // Guards alive on this thread, whichever Source they were made for.
            thread_local int depth = 0;
         }

         void Source::count(char const *text, std::size_t length)
         {
            if(row == nullptr && column == nullptr)
               return;
            // With one int passed for both, the steps interact: from 7, the text "a\nb" gives 8,
            // then 9, 0 and 1 at the line feed, then 2.
            if(row == column)
            {
               // one counter for both: only single steps tell what it holds
               for(std::size_t i = 0; i < length; ++i)
               {
                  ++*column;
                  if(text[i] == '\n')
                  {
                     *column = 0;
                     ++*row;
                  }
               }
               return;
            }
            // as single steps leave them, wrapping as unsigned; most runs
            // hold no line feed and only move the column, and a document's
            // text counted in one piece is passed line feed to line feed
            char const *const stop = text + length;
            char const *p = static_cast<char const *>(std::memchr(text, '\n', length));
            if(p == nullptr)
            {
               if(column != nullptr)
                  *column = static_cast<int>(static_cast<unsigned>(*column) + static_cast<unsigned>(length));
               return;
            }
            // Only the text after the last line feed decides the column: "ab\ncd" read at row 0,
            // column 5 ends at row 1, column 2.
            std::size_t line_feeds = 0;
            char const *last = p;
            while(p != nullptr)
            {
               ++line_feeds;
               last = p;
               p = static_cast<char const *>(std::memchr(last + 1, '\n', static_cast<std::size_t>(stop - last - 1)));
            }
            std::size_t const after = static_cast<std::size_t>(stop - last - 1);
            if(column != nullptr)
               *column = static_cast<int>(after);
            if(row != nullptr)
               *row = static_cast<int>(static_cast<unsigned>(*row) + static_cast<unsigned>(line_feeds));
         }

         bool Source::start()
         {
            // Set before the check, so a stream that cannot be read leaves an empty run behind and
            // later reads fail in next_from_stream().
            started = true;
            if(!in.good())
            {
               in.setstate(std::ios::failbit);
               return false;
            }
            // A tied output stream is flushed before input, as get() does, so that a prompt shows
            // before the read waits.
            if(in.tie() != nullptr)
               in.tie()->flush();
            std::streambuf &buf = *in.rdbuf();
            pos = counted = StreamBufferRun::begin(buf);
            end = StreamBufferRun::end(buf);
            return true;
         }

         bool Source::next_from_stream(char &c)
         {
            // Must come before sbumpc(): the buffer's own position lags by the characters taken
            // from the run, and it would hand them out again.
            sync();
            if(!started)
            {
               if(!start())
                  return false;
               if(pos != end)
               {
                  c = *pos++;
                  return true;
               }
            }
            if(!in.good())
            {
               in.setstate(std::ios::failbit);
               return false;
            }
            std::streambuf &buf = *in.rdbuf();
            std::istream::int_type ch;
            try
            {
               ch = buf.sbumpc();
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
            // sbumpc() has already moved the buffer past this character, so only the counters are
            // told; sync() must not take it a second time.
            count(&c, 1);
            // the buffer may hold a new run now
            pos = counted = StreamBufferRun::begin(buf);
            end = StreamBufferRun::end(buf);
            return true;
         }

         void Source::append_long_text(StrAsc &out, char const *stop)
         {
            // append() is given at most INT32_MAX characters at once: 5000000000 go as two full
            // pieces and one of 705032706. The caller moves pos.
            for(char const *piece = pos; piece < stop;)
            {
               auto const length = static_cast<std::uint32_t>(std::min<std::ptrdiff_t>(stop - piece, INT32_MAX));
               out.append(piece, length);
               piece += length;
            }
         }

         void Source::fail(char const *message)
         {
            sync();
            throw parse_exception(StrAsc(message), row, column);
         }

         void Source::fail(StrAsc const &message)
         {
            sync();
            throw parse_exception(message, row, column);
         }

         NestingGuard::NestingGuard(Source &source)
         {
            // Checked before the count goes up, because a constructor that throws gets no
            // destructor call to take it down again. The 512th nested guard still passes, the
            // 513th fails.
            if(depth >= max_depth)
               source.fail("values nested too deeply");
            ++depth;
         }

         NestingGuard::~NestingGuard()
         { --depth; }
      }
   }
}
