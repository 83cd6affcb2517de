#ifndef PLOTWELL_DATAFILES_TPAINDEXER_H
#define PLOTWELL_DATAFILES_TPAINDEXER_H

#include "plotwell/datafiles/TPAReader.h"
#include "plotwell/datafiles/TArrayIndexer.h"

#include <cstdint>
#include <memory>

namespace Plotwell
{
   // The indexer of a printable-ASCII array file: no header; the data start
   // at the first id token of the shown array (offset 0 with all arrays); a
   // record's values are the tokens whose locations follow on
   // (TPAReader.h). Appended records come in by a reload.
   class TPAIndexer: public TArrayIndexer
   {
   public:
      TPAIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
         std::uint32_t array_id, bool all_arrays);
      ~TPAIndexer() override;

      // On the indexer's own parser, from its thread only (TPAReader).
      double GetPRAValue(int location, bool back);
      bool SeekArray(std::uint32_t id, bool step);

   protected:
      std::uint64_t SkipHeader(TFileParser &parser) override;
      std::unique_ptr<TLineIndex> ParseLine(TFileParser &parser, std::int32_t line, std::uint64_t start) override;
      std::unique_ptr<TTextLineLocator> MakeLocator(platform::WindowHandle indexer_window, std::uint8_t delimiter,
         TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event) override;
      std::vector<std::uint64_t> LineStarts(std::int32_t from_line, std::uint64_t from_position, std::int32_t first,
         std::int32_t last, std::uint64_t size, std::uint64_t limit) override;

   private:
      std::unique_ptr<TFileParser> parser;
      std::unique_ptr<TPAReader> reader;
   };
}

#endif
