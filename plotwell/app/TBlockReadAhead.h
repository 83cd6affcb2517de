#ifndef PLOTWELL_APP_TBLOCKREADAHEAD_H
#define PLOTWELL_APP_TBLOCKREADAHEAD_H

#include "plotwell/app/TTextLineFinder.h"

#include "platform/Mutex.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Plotwell
{
   // A block source that reads the blocks after the one it handed out on a
   // thread of its own, a few ahead, while its caller walks: copying from
   // the system overlaps the walk, and neither waits for the other at each
   // block. Made for a walk that asks for one block after another; any
   // other offset is read at once and the reading goes on from there. The
   // reader is called on one thread at a time.
   class TBlockReadAhead: public TTextLineFinder::TSource
   {
   public:
      static constexpr int Blocks = 8;

      TBlockReadAhead(TTextLineFinder::TReader reader, std::uint64_t size, std::size_t block_size);
      // Waits for a read in flight.
      ~TBlockReadAhead() override;
      TBlockReadAhead(TBlockReadAhead const &) = delete;
      TBlockReadAhead &operator=(TBlockReadAhead const &) = delete;

      std::size_t Fetch(std::uint64_t offset, std::size_t count, std::uint8_t const *&data, int &error) override;

   private:
      class TWorker;
      struct TSlot
      {
         std::unique_ptr<std::uint8_t[]> data;
         std::uint64_t offset = 0;
         std::size_t count = 0;
         std::size_t got = 0;
         int error = 0;
      };

      // On the worker: reads ahead into free slots, until told to stop.
      void Serve();
      // Whether the worker reads, or is about to read, the block at offset.
      bool Coming(std::uint64_t offset) const QEL_REQUIRES(lock);

      TTextLineFinder::TReader const reader;
      std::uint64_t const size;
      std::size_t const block_size;
      std::vector<TSlot> slots;   // each slot's fields belong to whoever holds its index
      platform::Mutex lock;
      std::condition_variable_any changed;
      std::deque<int> filled QEL_GUARDED_BY(lock);      // read, in order
      std::vector<int> free_slots QEL_GUARDED_BY(lock);
      int held QEL_GUARDED_BY(lock) = -1;               // handed out
      bool active QEL_GUARDED_BY(lock) = false;         // reading on from next
      std::uint64_t next QEL_GUARDED_BY(lock) = 0;
      bool reading QEL_GUARDED_BY(lock) = false;
      std::uint64_t reading_offset QEL_GUARDED_BY(lock) = 0;
      std::uint64_t generation QEL_GUARDED_BY(lock) = 0;   // a new start drops what was read before it
      bool stop QEL_GUARDED_BY(lock) = false;
      std::unique_ptr<TWorker> worker;
   };
}

#endif
