#include "plotwell/datafiles/TTOA5Indexer.h"

#include <limits>

namespace Plotwell
{
   namespace
   {
      constexpr std::uint8_t CR = 13, LF = 10, Quote = '"';
      constexpr std::size_t max_stamp = 1024;

      // The bytes a field's text stops at to be looked at; the rest pass by
      // with one test each.
      struct FieldStops
      {
         bool stop[256] = {};
         constexpr FieldStops()
         {
            stop[CR] = stop[LF] = stop[Quote] = stop[static_cast<std::uint8_t>(',')] = true;
         }
      };
      constexpr FieldStops field_stops;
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
      auto const line_end = [cr_only_ends](std::uint8_t c) { return c == CR || (!cr_only_ends && c == LF); };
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
            std::size_t i = 0;
            while(i < bytes.size() && bytes[i] != static_cast<char>(Quote) && !line_end(static_cast<std::uint8_t>(bytes[i])))
               ++i;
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
      bool quoted = false;
      for(;;)
      {
         std::string_view const bytes = parser.BytesAt(at);
         for(std::size_t i = 0; i < bytes.size(); ++i)
         {
            auto const c = static_cast<std::uint8_t>(bytes[i]);
            if(!field_stops.stop[c])
               continue;
            if(line_end(c))
               return index;
            if(c == Quote && track_quotes)
               quoted = !quoted;
            else if(c == ',' && !quoted)
            {
               std::uint64_t const offset = at + i + 1 - start;
               if(offset > std::numeric_limits<std::uint32_t>::max())
                  return index;
               index->Add(static_cast<std::uint32_t>(offset));
            }
         }
         if(bytes.empty())
            return index;
         at += bytes.size();
      }
   }
}
