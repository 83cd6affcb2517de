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
            thread_local int depth = 0;
         }

         void Source::count(char const *text, std::size_t length)
         {
            if(row == nullptr && column == nullptr)
               return;
            // as single steps leave them, wrapping as unsigned; most runs
            // hold no line feed and only move the column
            if(std::memchr(text, '\n', length) == nullptr)
            {
               if(column != nullptr)
                  *column = static_cast<int>(static_cast<unsigned>(*column) + static_cast<unsigned>(length));
               return;
            }
            std::size_t line_feeds = 0;
            for(std::size_t i = 0; i < length; ++i)
               line_feeds += text[i] == '\n';
            std::size_t after = length;
            if(line_feeds > 0)
            {
               auto const *last = static_cast<char const *>(memrchr(text, '\n', length));
               after = static_cast<std::size_t>(text + length - last - 1);
            }
            if(column != nullptr)
            {
               unsigned const base = line_feeds > 0 ? 0u : static_cast<unsigned>(*column);
               *column = static_cast<int>(base + static_cast<unsigned>(after));
            }
            if(row != nullptr)
               *row = static_cast<int>(static_cast<unsigned>(*row) + static_cast<unsigned>(line_feeds));
         }

         void Source::advance(std::size_t count_)
         {
            if(count_ == 0)
               return;
            std::streambuf &buf = *in.rdbuf();
            count(StreamBufferRun::begin(buf), count_);
            StreamBufferRun::take(buf, count_);
         }

         void Source::take_text(StrAsc &out)
         {
            if(!started || !in.good())
               return;
            std::streambuf &buf = *in.rdbuf();
            char const *const begin = StreamBufferRun::begin(buf);
            char const *const stop = ByteScan::find_first<'"', '\\'>(begin, StreamBufferRun::end(buf));
            if(stop == begin)
               return;
            for(char const *piece = begin; piece < stop;)
            {
               auto const length = static_cast<std::uint32_t>(std::min<std::ptrdiff_t>(stop - piece, INT32_MAX));
               out.append(piece, length);
               piece += length;
            }
            count(begin, static_cast<std::size_t>(stop - begin));
            StreamBufferRun::take(buf, static_cast<std::size_t>(stop - begin));
         }

         void Source::fail(char const *message) const
         { throw parse_exception(StrAsc(message), row, column); }

         void Source::fail(StrAsc const &message) const
         { throw parse_exception(message, row, column); }

         NestingGuard::NestingGuard(Source const &source)
         {
            if(depth >= max_depth)
               source.fail("values nested too deeply");
            ++depth;
         }

         NestingGuard::~NestingGuard()
         { --depth; }
      }
   }
}
