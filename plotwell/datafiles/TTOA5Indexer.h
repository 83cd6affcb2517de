#ifndef PLOTWELL_DATAFILES_TTOA5INDEXER_H
#define PLOTWELL_DATAFILES_TTOA5INDEXER_H

#include "plotwell/datafiles/TTextIndexer.h"

namespace Plotwell
{
   // The indexer of a TOA5 file: four header lines; a data line is the
   // quoted time stamp, then fields after commas outside quotes.
   class TTOA5Indexer: public TTextIndexer
   {
   public:
      using TTextIndexer::TTextIndexer;
      ~TTOA5Indexer() override;

   protected:
      std::uint64_t SkipHeader(TFileParser &parser) override;
      std::unique_ptr<TLineIndex> ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start) override;
   };

   // The header lines skipped: each time one character (line ends passed
   // over), then to the end of its line. The position after the last one,
   // or TTextIndexer::NoData when the parser's end comes first.
   std::uint64_t SkipHeaderLines(TFileParser &parser, int lines);

   // A data line as the TOA5 and TOACI1 files write it: line ends before it
   // passed over, an optional quoted time stamp (ended by its quote or the
   // line end), then one offset from start after each comma (outside quotes
   // when they are tracked) up to the line end: CR or LF, or with
   // cr_only_ends a CR alone. A line that starts with a NUL byte has
   // neither.
   std::unique_ptr<TLineIndex> ParseQuotedStampLine(TFileParser &parser, std::int32_t line, std::uint64_t start,
      std::int32_t capacity_hint, bool track_quotes = true, bool cr_only_ends = false);
}

#endif
