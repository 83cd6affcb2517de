#ifndef PLOTWELL_APP_TBLOCKREADAHEAD_H
#define PLOTWELL_APP_TBLOCKREADAHEAD_H

#include "plotwell/app/TTextLineFinder.h"

#include "platform/Mutex.h"

#include <condition_variable>
#include <cstdint>
#include <memory>

namespace Plotwell
{
   // A block source that reads the next block on a thread of its own while
   // its caller walks the one it was handed, so that copying a block from
   // the system overlaps the walk over the one before. Made for a walk that
   // asks for one block after another; any other offset is read at once.
   // The reader is called on one thread at a time, either.
   class TBlockReadAhead: public TTextLineFinder::TSource
   {
   public:
      TBlockReadAhead(TTextLineFinder::TReader reader, std::uint64_t size, std::size_t block_size);
      // Waits for a read in flight.
      ~TBlockReadAhead() override;
      TBlockReadAhead(TBlockReadAhead const &) = delete;
      TBlockReadAhead &operator=(TBlockReadAhead const &) = delete;

      std::size_t Fetch(std::uint64_t offset, std::size_t count, std::uint8_t const *&data, int &error) override;

   private:
      class TWorker;

      // On the worker: reads each block asked for, until told to stop.
      void Serve();

      TTextLineFinder::TReader const reader;
      std::uint64_t const size;
      std::size_t const block_size;
      std::unique_ptr<std::uint8_t[]> front;   // the caller's
      std::unique_ptr<std::uint8_t[]> back;    // the worker's while a read is pending
      platform::Mutex lock;
      std::condition_variable_any changed;
      bool pending QEL_GUARDED_BY(lock) = false;   // asked for, not read yet
      bool ready QEL_GUARDED_BY(lock) = false;     // read, in back
      bool stop QEL_GUARDED_BY(lock) = false;
      std::uint64_t ahead_offset QEL_GUARDED_BY(lock) = 0;
      std::size_t ahead_count QEL_GUARDED_BY(lock) = 0;
      std::size_t ahead_got QEL_GUARDED_BY(lock) = 0;
      int ahead_error QEL_GUARDED_BY(lock) = 0;
      std::unique_ptr<TWorker> worker;
   };
}

#endif
