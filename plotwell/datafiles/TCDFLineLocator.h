#ifndef PLOTWELL_DATAFILES_TCDFLINELOCATOR_H
#define PLOTWELL_DATAFILES_TCDFLINELOCATOR_H

#include "plotwell/datafiles/TTextLineLocator.h"

#include <cstdint>
#include <memory>

namespace Plotwell
{
   // The line locator of a comma-delimited array file: a record starts at
   // each line of the shown array (at each line with text with all arrays;
   // TCDFLines.h); the lines of other arrays between two records are passed
   // over. Counting, runs, publishing and the locator event are
   // TTextLineLocator's.
   class TCDFLineLocator: public TTextLineLocator
   {
   public:
      TCDFLineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window, TLocatorStart start,
         TIndexWaits const &waits, TEvent *locator_event, std::uint32_t array_id, bool all_arrays);
      ~TCDFLineLocator() override;

   protected:
      bool WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
         TRecordSink const &sink) override;

   private:
      std::uint32_t const FArrayID;
      bool const FAllArrays;
   };
}

#endif
