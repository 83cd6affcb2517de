#include "plotwell/datafiles/TTOA5Indexer.h"

#include <limits>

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
      auto const line_end = [cr_only_ends](std::uint8_t c) { return c == CR || (!cr_only_ends && c == LF); };
      auto index = std::make_unique<TLineIndex>(capacity_hint);
      index->FLineStart = start;
      index->FLineNo = line;
      std::uint64_t const size = parser.FileSize();
      parser.SeekTo(start);
      parser.ReadByte();
      while((parser.CurrentCharacter() == CR || parser.CurrentCharacter() == LF) && parser.Position() < size)
         parser.ReadByte();
      if(parser.Position() > size)
         return index;
      std::uint8_t c = parser.CurrentCharacter();
      if(c == Quote)
      {
         std::string stamp;
         c = 0;
         while(parser.Position() < size)
         {
            parser.ReadByte();
            c = parser.CurrentCharacter();
            if(c == Quote || line_end(c))
               break;
            if(stamp.size() < max_stamp)
               stamp += static_cast<char>(c);
         }
         index->FDateStampString = std::move(stamp);
         if(c != Quote)
            return index;
         if(parser.Position() >= size)
            return index;
         parser.ReadByte();
         c = parser.CurrentCharacter();
      }
      bool quoted = false;
      for(;;)
      {
         if(line_end(c))
            break;
         if(c == Quote && track_quotes)
            quoted = !quoted;
         else if(c == ',' && !quoted)
         {
            std::uint64_t const offset = parser.Position() - start;
            if(offset > std::numeric_limits<std::uint32_t>::max())
               break;
            index->Add(static_cast<std::uint32_t>(offset));
         }
         if(parser.Position() >= size)
            break;
         parser.ReadByte();
         c = parser.CurrentCharacter();
      }
      return index;
   }
}
