/*
 * Serves blocks to a caller that walks forward while one worker thread fills a fixed set of
 * buffers ahead of it. A slot's index moves between free_slots, the thread reading into it, filled
 * and held; whoever has the index may use the slot's fields without the lock. Fetch hands out the
 * front of filled when it matches the request. Otherwise it drops what was read ahead, reads the
 * block itself and sets next and active, from which Serve goes on.
 */
#include "plotwell/app/TBlockReadAhead.h"

#include "plotwell/runtime/TThread.h"

#include <algorithm>
#include <utility>

namespace Plotwell
{
   class TBlockReadAhead::TWorker: public TThread
   {
   public:
      explicit TWorker(TBlockReadAhead &owner_): owner(owner_) {}
      // Waits here, while the derived part still exists, because the thread may still be inside
      // Execute.
      ~TWorker() override { WaitFor(); }

   protected:
      void Execute() override { owner.Serve(); }

   private:
      TBlockReadAhead &owner;
   };

   TBlockReadAhead::TBlockReadAhead(TTextLineFinder::TReader reader_, std::uint64_t size_, std::size_t block_size_):
      reader(std::move(reader_)), size(size_), block_size(block_size_), slots(Blocks)
   {
      for(int i = 0; i < Blocks; ++i)
      {
         slots[static_cast<std::size_t>(i)].data.reset(new std::uint8_t[block_size]);
         free_slots.push_back(i);
      }
      // Started last, once the slots are in place. As active is still false, the worker sleeps
      // until a first Fetch gives it a position.
      worker = std::make_unique<TWorker>(*this);
      worker->Start();
   }

   TBlockReadAhead::~TBlockReadAhead()
   {
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         stop = true;
      }
      changed.notify_all();
      // Joins the thread with the lock released, since Serve needs the lock to see stop and
      // return.
      worker.reset();
   }

   bool TBlockReadAhead::Coming(std::uint64_t offset) const
   {
      // next moves only when a read has finished, so during a read the block to wait for is the
      // one at reading_offset.
      return active && (reading ? reading_offset == offset : next == offset);
   }

   void TBlockReadAhead::Serve()
   {
      for(;;)
      {
         int slot = 0;
         std::uint64_t offset = 0;
         std::uint64_t started = 0;
         {
            // The waits take the mutex itself, so the analysis sees it held.
            platform::LockGuard<platform::Mutex> guard(lock);
            while(!stop && !(active && !free_slots.empty() && next < size))
               changed.wait(lock);
            if(stop)
               return;
            slot = free_slots.back();
            free_slots.pop_back();
            offset = next;
            reading = true;
            reading_offset = offset;
            started = generation;
         }
         TSlot &into = slots[static_cast<std::size_t>(slot)];
         into.offset = offset;
         into.count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, size - offset));
         into.error = 0;
         // Read without the lock, so that Fetch can take filled blocks meanwhile; the slot is in
         // neither list until the read ends.
         into.got = reader(offset, into.data.get(), into.count, into.error);
         {
            platform::LockGuard<platform::Mutex> guard(lock);
            reading = false;
            // Fetch has started elsewhere during the read, so this block no longer follows on and
            // only its slot is kept.
            if(started != generation)
               free_slots.push_back(slot);
            else
            {
               filled.push_back(slot);
               next = offset + into.got;
               // After a failed or short read the caller hears of it first.
               if(into.got < into.count || into.error != 0)
                  active = false;
            }
         }
         changed.notify_all();
      }
   }

   std::size_t TBlockReadAhead::Fetch(std::uint64_t offset, std::size_t count, std::uint8_t const *&data, int &error)
   {
      int slot = -1;
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         // The block handed out last stays valid until this point: its slot can be refilled once
         // it is free.
         if(held >= 0)
            free_slots.push_back(std::exchange(held, -1));
         changed.notify_all();
         for(;;)
         {
            if(!filled.empty())
            {
               TSlot const &front = slots[static_cast<std::size_t>(filled.front())];
               // The length must match too; a block of another length is dropped and read again.
               if(front.offset == offset && front.count == count)
               {
                  held = filled.front();
                  filled.pop_front();
                  changed.notify_all();
                  data = front.data.get();
                  error = front.error;
                  return front.got;
               }
               break;
            }
            if(!Coming(offset))
               break;
            changed.wait(lock);
         }
         // Another offset: what was read ahead goes, and reading goes on from there.
         ++generation;
         // Keeps the worker from beginning another read, while the raised generation makes it
         // discard one in flight.
         active = false;
         while(!filled.empty())
         {
            free_slots.push_back(filled.front());
            filled.pop_front();
         }
         // The reader runs on one thread at a time: a read in flight ends
         // first (and is dropped).
         while(reading || free_slots.empty())
            changed.wait(lock);
         slot = free_slots.back();
         free_slots.pop_back();
      }
      TSlot &into = slots[static_cast<std::size_t>(slot)];
      std::size_t const want = std::min(count, block_size);
      std::size_t const got = reader(offset, into.data.get(), want, error);
      into.offset = offset;
      into.count = want;
      into.got = got;
      into.error = error;
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         held = slot;
         // Reading ahead follows only a full read that stops before the end. With size 100 and
         // blocks of 40, a Fetch at 0 sets next to 40; the worker then reads 40 bytes at 40 and 20
         // at 80, and rests at 100.
         if(got == want && error == 0 && offset + got < size)
         {
            next = offset + got;
            active = true;
         }
      }
      changed.notify_all();
      data = into.data.get();
      return got;
   }
}
