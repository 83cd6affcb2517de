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
      ~TWorker() override { WaitFor(); }

   protected:
      void Execute() override { owner.Serve(); }

   private:
      TBlockReadAhead &owner;
   };

   TBlockReadAhead::TBlockReadAhead(TTextLineFinder::TReader reader_, std::uint64_t size_, std::size_t block_size_):
      reader(std::move(reader_)), size(size_), block_size(block_size_), front(new std::uint8_t[block_size_]),
      back(new std::uint8_t[block_size_]), worker(std::make_unique<TWorker>(*this))
   {
      worker->Start();
   }

   TBlockReadAhead::~TBlockReadAhead()
   {
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         stop = true;
      }
      changed.notify_all();
      worker.reset();
   }

   void TBlockReadAhead::Serve()
   {
      for(;;)
      {
         std::uint64_t offset = 0;
         std::size_t count = 0;
         {
            // The wait takes the mutex itself, so the analysis sees it held.
            platform::LockGuard<platform::Mutex> guard(lock);
            while(!pending && !stop)
               changed.wait(lock);
            if(stop)
               return;
            offset = ahead_offset;
            count = ahead_count;
         }
         int error = 0;
         std::size_t const got = reader(offset, back.get(), count, error);
         {
            platform::LockGuard<platform::Mutex> guard(lock);
            ahead_got = got;
            ahead_error = error;
            ready = true;
            pending = false;
         }
         changed.notify_all();
      }
   }

   std::size_t TBlockReadAhead::Fetch(std::uint64_t offset, std::size_t count, std::uint8_t const *&data, int &error)
   {
      bool hit = false;
      std::size_t got = 0;
      {
         platform::LockGuard<platform::Mutex> guard(lock);
         // Both buffers are ours again once the read in flight is done.
         while(pending)
            changed.wait(lock);
         if(ready && ahead_offset == offset && ahead_count == count)
         {
            std::swap(front, back);
            got = ahead_got;
            error = ahead_error;
            hit = true;
         }
         ready = false;
      }
      if(!hit)
         got = reader(offset, front.get(), std::min(count, block_size), error);
      data = front.get();
      std::uint64_t const next = offset + got;
      if(got == count && error == 0 && next < size)
      {
         {
            platform::LockGuard<platform::Mutex> guard(lock);
            ahead_offset = next;
            ahead_count = static_cast<std::size_t>(std::min<std::uint64_t>(block_size, size - next));
            pending = true;
         }
         changed.notify_all();
      }
      return got;
   }
}
