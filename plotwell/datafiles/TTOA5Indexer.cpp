#include "plotwell/datafiles/TTOA5Indexer.h"

#include "plotwell/datafiles/TLineWalker.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10, Quote = '"';
      constexpr std::size_t max_stamp = 1024;
   }

   TTOA5Indexer::~TTOA5Indexer()
   {
      Shutdown();
   }

   std::uint64_t SkipHeaderLines(TFileParser &parser, int lines)
   {
      for(int i = 0; i < lines; ++i)
      {
         parser.GetNextCharacter(false, true);
         if(parser.Position() >= parser.FileSize())
            return TTextIndexer::NoData;
         parser.NextLine();
         std::uint8_t const c = parser.CurrentCharacter();
         if(c != CR && c != LF)
            return TTextIndexer::NoData;
      }
      return parser.Position();
   }

   std::uint64_t TTOA5Indexer::SkipHeader(TFileParser &parser)
   {
      return SkipHeaderLines(parser, 4);
   }

   std::unique_ptr<TLineIndex> TTOA5Indexer::ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start)
   {
      return ParseQuotedStampLine(parser, line, start, FExpectedElementCount);
   }

   std::unique_ptr<TLineIndex> ParseQuotedStampLine(TFileParser &parser, std::int32_t line, std::uint64_t start,
      std::int32_t capacity_hint, bool track_quotes, bool cr_only_ends)
   {
      // A block of the parser at a time: a giant line costs what its bytes cost.
      auto index = std::make_unique<TLineIndex>(capacity_hint);
      index->FLineStart = start;
      index->FLineNo = line;
      std::uint64_t const size = parser.FileSize();
      if(start >= size)
         return index;
      // The line ends before it, up to the last byte.
      std::uint64_t at = start;
      for(std::string_view bytes = parser.BytesAt(at); !bytes.empty(); bytes = parser.BytesAt(at))
      {
         std::size_t i = 0;
         while(i < bytes.size() && (bytes[i] == CR || bytes[i] == LF) && at + i + 1 < size)
            ++i;
         at += i;
         if(i < bytes.size())
            break;
      }
      // A zero-filled tail is no record: it has no stamp and no values,
      // and is not read through.
      if(parser.BytesAt(at)[0] == '\0')
         return index;
      if(static_cast<std::uint8_t>(parser.BytesAt(at)[0]) == Quote)
      {
         // The stamp: up to its quote; the line ends without one at a line end or the file's end.
         std::string stamp;
         bool closed = false;
         for(++at;;)
         {
            std::string_view const bytes = parser.BytesAt(at);
            if(bytes.empty())
               break;
            std::size_t i = TLineWalker::LineEndIn(bytes.data(), bytes.size(), cr_only_ends);
            if(void const *const quote = std::memchr(bytes.data(), Quote, i))
               i = static_cast<std::size_t>(static_cast<char const *>(quote) - bytes.data());
            if(stamp.size() < max_stamp)
               stamp.append(bytes.data(), std::min(i, max_stamp - stamp.size()));
            at += i;
            if(i < bytes.size())
            {
               closed = bytes[i] == static_cast<char>(Quote);
               break;
            }
         }
         index->FDateStampString = std::move(stamp);
         if(!closed || at + 1 >= size)
            return index;
         ++at;
      }
      // The offsets join the index at the line's end, in one step: a wide
      // row grown an offset at a time reallocates all the way.
      std::uint32_t offsets[512];
      std::size_t held = 0;
      std::vector<std::uint32_t> more;
      auto const indexed = [&]() {
         index->AddAll(offsets, held);
         index->AddAll(more.data(), more.size());
         return std::move(index);
      };
      bool quoted = false;
      for(;;)
      {
         std::string_view const bytes = parser.BytesAt(at);
         if(bytes.empty())
            return indexed();
         // memchr from stop to stop, rather than a test of every byte
         char const *const data = bytes.data();
         std::size_t const end = TLineWalker::LineEndIn(data, bytes.size(), cr_only_ends);
         std::size_t i = 0;
         while(i < end)
         {
            if(quoted)
            {
               void const *const close = std::memchr(data + i, Quote, end - i);
               if(close == nullptr)
                  break;
               i = static_cast<std::size_t>(static_cast<char const *>(close) - data) + 1;
               quoted = false;
               continue;
            }
            std::size_t stop = end;
            if(track_quotes)
               if(void const *const open = std::memchr(data + i, Quote, end - i))
                  stop = static_cast<std::size_t>(static_cast<char const *>(open) - data);
            for(void const *comma; (comma = std::memchr(data + i, ',', stop - i)) != nullptr;)
            {
               i = static_cast<std::size_t>(static_cast<char const *>(comma) - data) + 1;
               std::uint64_t const offset = at + i - start;
               if(offset > std::numeric_limits<std::uint32_t>::max())
                  return indexed();
               if(held < std::size(offsets))
                  offsets[held++] = static_cast<std::uint32_t>(offset);
               else
                  more.push_back(static_cast<std::uint32_t>(offset));
            }
            if(stop == end)
               break;
            quoted = true;
            i = stop + 1;
         }
         if(end < bytes.size())
            return indexed();
         at += bytes.size();
      }
   }
}
