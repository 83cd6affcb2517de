#ifndef PLOTWELL_DATAFILES_TPALINELOCATOR_H
#define PLOTWELL_DATAFILES_TPALINELOCATOR_H

#include "plotwell/datafiles/TTextLineLocator.h"

#include <cstdint>
#include <memory>

namespace Plotwell
{
   class TFileParser;
   class TPAReader;

   // The line locator of a printable-ASCII array file: a record starts at
   // each id token of the shown array (at each token of location 01 with
   // all arrays; TPAReader.h). Counting, runs, publishing and the locator
   // event are TTextLineLocator's.
   class TPALineLocator: public TTextLineLocator
   {
   public:
      TPALineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window, TLocatorStart start,
         TIndexWaits const &waits, TEvent *locator_event, std::uint32_t array_id, bool all_arrays);
      ~TPALineLocator() override;

      // On the locator's own parser, while it walks (TPAReader); SeekArray always steps.
      double GetPRAValue(int location, bool back);
      bool SeekArray(std::uint32_t id);

   protected:
      bool WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t size,
         TRecordSink const &sink) override;

   private:
      std::uint32_t const FArrayID;
      bool const FAllArrays;
      std::unique_ptr<TFileParser> FFileParser;
      std::unique_ptr<TPAReader> reader;
   };
}

#endif
