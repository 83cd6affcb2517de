#ifndef PLOTWELL_DATAFILES_TARRAYINDEXER_H
#define PLOTWELL_DATAFILES_TARRAYINDEXER_H

#include "plotwell/datafiles/TTextIndexer.h"

#include <cstdint>
#include <memory>

namespace Plotwell
{
   // What the indexers of the array files share: the array shown (or all),
   // no header, records found by the format's own markers, and no locating
   // of appended lines (appended records come in by a reload).
   class TArrayIndexer: public TTextIndexer
   {
   public:
      TArrayIndexer(std::shared_ptr<TIndexInfo> info, platform::WindowHandle owner, TIndexWaits const &waits,
         std::uint32_t array_id, bool all_arrays):
         TTextIndexer(std::move(info), owner, waits), FArrayID(array_id), FAllArrays(all_arrays)
      {
      }

   protected:
      // How far into the file the reader's thread looks for the first record.
      static constexpr std::uint64_t FirstSearchBytes = 4 << 20;

      std::uint8_t FixedDelimiter() const override { return 13; }
      TLineEnds LineEnds() const override { return TLineEnds::Delimited; }
      bool LocatesNewLines() const override { return false; }
      // The last record is parsed before the news of the end, so that a
      // view's last row reads when loading ends, as a text table's does.
      bool JudgesLastLine() const override { return true; }

      std::uint32_t const FArrayID;
      bool const FAllArrays;
   };
}

#endif
