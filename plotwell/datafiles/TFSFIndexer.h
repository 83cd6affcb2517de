#ifndef PLOTWELL_DATAFILES_TFSFINDEXER_H
#define PLOTWELL_DATAFILES_TFSFINDEXER_H

#include "plotwell/datafiles/TFSFWords.h"
#include "plotwell/datafiles/TArrayIndexer.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Plotwell
{
   // The indexer of a final-storage file: no header; the data start at the
   // first array-id word of the shown array (of any array with all arrays);
   // a record is that word and the words up to the next array-id word of
   // any array. Appended records come in by a reload, not by locating anew.
   // The reader's thread parses through words of its own.
   class TFSFIndexer: public TArrayIndexer
   {
   public:
      TFSFIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
         std::uint32_t array_id, bool all_arrays);
      ~TFSFIndexer() override;

   protected:
      // The first record's start, after a sample of up to 101 records (the
      // last one's word count is the capacity hint); NoData when there is
      // none, or when a sampled record that reaches the end of the file has
      // more words than a third of the file's bytes.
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
      // Ids above 255 name no array of this format.
      std::uint8_t id() const noexcept { return static_cast<std::uint8_t>(FArrayID); }
      std::unique_ptr<TLineIndex> Parse(TFSFWordReader *on, std::int32_t line, std::uint64_t start);
      std::vector<std::uint64_t> Starts(TFSFWordReader &on, std::int32_t from_line, std::uint64_t from_position,
         std::int32_t first, std::int32_t last);
      // The reader's thread's words, made at its first use; false when the file cannot be opened.
      bool Here();

      std::unique_ptr<TFileStream> stream;
      // Over the first records' bytes until they are walked, then over the file.
      std::unique_ptr<TFSFWordReader> words;
      std::atomic<std::uint64_t> size{0};
      std::unique_ptr<TFileStream> here_stream;
      std::unique_ptr<TFSFWordReader> here_words;
   };
}

#endif
