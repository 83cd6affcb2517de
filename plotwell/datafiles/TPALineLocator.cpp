/*
 * Finds where an array file's records start: WalkRecords opens a parser of its own, asks the
 * reader for one record after another and passes each to HandOn, until none is left, HandOn
 * returns false or the thread is told to end.
 */
#include "plotwell/datafiles/TPALineLocator.h"

#include "plotwell/datafiles/TPAReader.h"

namespace Plotwell
{
   TPALineLocator::TPALineLocator(std::shared_ptr<TIndexInfo> info, platform::WindowHandle indexer_window,
      TLocatorStart start, TIndexWaits const &waits, TEvent *locator_event, std::uint32_t array_id, bool all_arrays):
      TTextLineLocator(std::move(info), indexer_window, 13, TLineEnds::Delimited, start, waits, locator_event),
      FArrayID(array_id), FAllArrays(all_arrays)
   {
   }

   TPALineLocator::~TPALineLocator()
   {
      // The walk uses reader and FFileParser, so it must be over before they are destroyed.
      Terminate();
      WaitFor();
   }

   double TPALineLocator::GetPRAValue(int location, bool back)
   {
      return reader ? reader->GetPRAValue(location, back) : 0;
   }

   bool TPALineLocator::SeekArray(std::uint32_t id)
   {
      return reader && reader->SeekArray(id, true);
   }

   bool TPALineLocator::WalkRecords(TFileStream const &stream, std::uint64_t &start, std::uint64_t,
      TRecordSink const &sink)
   {
      try
      {
         FFileParser = std::make_unique<TFileParser>(stream.FileName());
      }
      catch(std::exception const &)
      {
         return true;
      }
      reader = std::make_unique<TPAReader>(*FFileParser);
      std::uint64_t at = start;
      while(!Terminated())
      {
         // NextRecord steps over the id token it starts from, so the record at start itself is not
         // handed on.
         std::uint64_t const next = reader->NextRecord(at, FArrayID, FAllArrays);
         if(next == TPAReader::None || !HandOn(sink, &next, 1, at))
            break;
      }
      start = at;
      return true;
   }
}
