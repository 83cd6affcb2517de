#ifndef PLOTWELL_DATAFILES_TCDFINDEXER_H
#define PLOTWELL_DATAFILES_TCDFINDEXER_H

#include "plotwell/datafiles/TCDFLines.h"
#include "plotwell/datafiles/TArrayIndexer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Plotwell
{
   // The indexer of a comma-delimited array file: no header; the data start
   // at the first line of the shown array (offset 0 with all arrays); a
   // record's values start after each comma of its line. A job walks from
   // its checkpoint over the lines of other arrays as the locator does.
   // Appended records come in by a reload, not by locating anew. The reader's
   // thread parses through lines of its own.
   class TCDFIndexer: public TArrayIndexer
   {
   public:
      TCDFIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
         std::uint32_t array_id, bool all_arrays);
      ~TCDFIndexer() override;

   protected:
      void Entering() override;
      bool ReparsesPastFewerLines() const override { return true; }
      // The first record's start, after a sample of up to 101 lines (the
      // last one's commas + 1 are the capacity hint); NoData when there is none.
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
      std::unique_ptr<TLineIndex> Parse(TCDFLines *on, std::int32_t line, std::uint64_t start);
      // The reader's thread's lines, made at its first use; false when the file cannot be opened.
      bool Here();

      std::unique_ptr<TFileStream> stream;
      // Over the first lines' bytes until they are walked, then over the file.
      std::unique_ptr<TCDFLines> lines;
      std::atomic<std::uint64_t> size{0};
      std::unique_ptr<TFileStream> here_stream;
      std::unique_ptr<TCDFLines> here_lines;
   };
}

#endif
