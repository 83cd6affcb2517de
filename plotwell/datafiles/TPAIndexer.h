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
   // (TPAReader.h). Appended records come in by a reload. The reader's
   // thread parses through tokens of its own.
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
      void FirstLinesDone() override;

   public:
      std::unique_ptr<TLineIndex> ParseWith(TFileParser &parser, std::int32_t line, std::uint64_t start) override;
      bool RecordStartsHere(std::int32_t from_line, std::uint64_t from_position, std::int32_t first, std::int32_t last,
         std::vector<std::uint64_t> &starts) override;

   private:
      std::unique_ptr<TLineIndex> Parse(TPAReader *on, std::int32_t line, std::uint64_t start);
      // A reader over a parser of its own that reads no further than the limit.
      struct TTokens
      {
         TTokens(std::string const &name, std::uint64_t limit): parser(name), reader((parser.LimitTo(limit), parser)) { }
         TFileParser parser;
         TPAReader reader;
      };
      // The reader's thread's tokens, made at its first use; false when the file cannot be opened.
      bool Here();

      // Over the first records' bytes until they are walked, then over the file.
      std::unique_ptr<TTokens> tokens;
      std::unique_ptr<TTokens> here_tokens;
   };
}

#endif
