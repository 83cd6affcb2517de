#ifndef PLOTWELL_DATAFILES_TFSFLINELOCATOR_H
#define PLOTWELL_DATAFILES_TFSFLINELOCATOR_H

#include "plotwell/datafiles/TTextLineLocator.h"

#include <cstdint>
#include <memory>

namespace Plotwell
{
   // The line locator of a final-storage file: a record starts at each
   // array-id word of the shown array (at each array-id word with all
   // arrays), so a record's piece runs from its id word to the next one's.
   // Counting, runs, publishing and the locator event are TTextLineLocator's.
   class TFSFLineLocator: public TTextLineLocator
   {
   public:
      TFSFLineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window, TLocatorStart start,
         TIndexWaits const &waits, TEvent *locator_event, std::uint8_t array_id, bool all_arrays);
      ~TFSFLineLocator() override;

   protected:
      bool WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
         TRecordSink const &sink) override;

   private:
      std::uint8_t const FArrayID;
      bool const FAllArrays;
   };
}

#endif
