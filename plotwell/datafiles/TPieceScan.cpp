#include "plotwell/datafiles/TPieceScan.h"

#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include <sched.h>

namespace Plotwell
{
   namespace
   {
      std::size_t usable_processors()
      {
         cpu_set_t allowed;
         CPU_ZERO(&allowed);
         if(sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
            return 1;
         return static_cast<std::size_t>(std::max(CPU_COUNT(&allowed), 1));
      }

      enum class TPieceState
      {
         Queued,
         Running,
         Done
      };

      struct TPiece
      {
         std::uint64_t index = 0;
         TScanPoint from;
         std::uint64_t limit = 0;
         TScanPoint exit;
         bool failed = false;   // the scan threw: scanned again by the walk itself
         TPieceFinds found;
         TPieceState state = TPieceState::Done;
      };

      // The pieces of one walk in flight, in slots reused piece after piece.
      // A queued piece is taken by whoever comes first, its helper or the
      // walk; while running it belongs to its scanner, once done to the walk.
      struct TPieceJob
      {
         TPieceJob(TPieceScanner const &scan_, std::size_t slots): scan(scan_), pieces(slots) {}

         TPieceScanner const &scan;   // called only while the walk waits for it
         platform::Mutex lock;
         std::condition_variable_any changed;
         std::vector<TPiece> pieces QEL_GUARDED_BY(lock);
         std::size_t running QEL_GUARDED_BY(lock) = 0;
         bool closed QEL_GUARDED_BY(lock) = false;
         std::atomic<bool> stop{false};

         TPiece &Slot(std::uint64_t index) QEL_REQUIRES(lock) { return pieces[index % pieces.size()]; }

         // The queued piece that comes first in the file, if any.
         TPiece *FirstQueued() QEL_REQUIRES(lock)
         {
            TPiece *first = nullptr;
            for(TPiece &piece: pieces)
               if(piece.state == TPieceState::Queued && (first == nullptr || piece.index < first->index))
                  first = &piece;
            return first;
         }

         // Scans the queued piece with the lock let go meanwhile.
         void Scan(TPiece &piece) QEL_REQUIRES(lock)
         {
            piece.state = TPieceState::Running;
            ++running;
            lock.unlock();
            piece.failed = false;
            piece.found.Begin(piece.from.at);
            try
            {
               piece.exit = scan(piece.from, piece.limit, piece.found, stop);
            }
            catch(std::exception const &e)
            {
               trace(std::string("Piece scan: ") + e.what());
               piece.failed = true;
            }
            lock.lock();
            piece.state = TPieceState::Done;
            --running;
            changed.notify_all();
         }
      };
   }

   TScanHelpers &TScanHelpers::Instance()
   {
      // Never freed: a helper may be scanning as the program ends.
      static TScanHelpers *const helpers = new TScanHelpers(std::min(Most, usable_processors() - 1));
      return *helpers;
   }

   TScanHelpers::TScanHelpers(std::size_t count)
   {
      for(std::size_t i = 0; i < count; ++i)
         threads.emplace_back([this] { Run(); });
   }

   TScanHelpers::~TScanHelpers()
   {
      {
         platform::LockGuard const guard(lock);
         ending = true;
      }
      posted.notify_all();
      for(std::thread &thread: threads)
         thread.join();
   }

   void TScanHelpers::Post(std::function<void()> task)
   {
      {
         platform::LockGuard const guard(lock);
         tasks.push_back(std::move(task));
      }
      posted.notify_one();
   }

   void TScanHelpers::Run()
   {
      for(;;)
      {
         std::function<void()> task;
         {
            platform::LockGuard const guard(lock);
            posted.wait(lock, [this]() QEL_REQUIRES(lock) { return ending || !tasks.empty(); });
            if(tasks.empty())
               return;
            task = std::move(tasks.front());
            tasks.pop_front();
         }
         task();
      }
   }

   void WalkInPieces(TScanHelpers &helpers, TPieceWalk const &walk,
      std::function<bool(std::uint64_t const *finds, std::size_t count)> const &take)
   {
      // A piece's finds are offsets within 4 GiB of its start.
      if(walk.end <= walk.start || walk.piece == 0 || walk.piece > (std::uint64_t(1) << 30))
         return;
      std::uint64_t const count = (walk.end - walk.start - 1) / walk.piece + 1;
      auto const slots = static_cast<std::size_t>(std::min<std::uint64_t>(count, 2 * (helpers.Threads() + 1)));
      auto const job = std::make_shared<TPieceJob>(walk.scan, slots);
      auto const begins = [&walk](std::uint64_t k) { return walk.start + k * walk.piece; };

      // The finds handed on a batch at a time; the last of all held back
      // when the walk says it may be none.
      bool held = false;
      std::uint64_t last = 0;
      std::uint64_t batch[PieceBatch];
      auto const hand_on = [&](TPieceFinds const &found) {
         std::size_t end = found.Size();
         if(walk.last_counts && end > 0)
         {
            if(held && !take(&last, 1))
               return false;
            held = true;
            last = found.At(--end);
         }
         if(end == 0)
            return take(batch, 0);
         for(std::size_t at = 0; at < end;)
         {
            std::size_t n = 0;
            for(; n < PieceBatch && at < end; ++n, ++at)
               batch[n] = found.At(at);
            if(!take(batch, n))
               return false;
         }
         return true;
      };

      // However the walk ends, no scan goes on after it.
      struct TClose
      {
         explicit TClose(TPieceJob &job_): job(job_) {}
         TClose(TClose const &) = delete;
         TClose &operator=(TClose const &) = delete;
         TPieceJob &job;
         ~TClose()
         {
            platform::LockGuard const guard(job.lock);
            job.stop.store(true);
            job.closed = true;
            job.changed.wait(job.lock, [this]() QEL_REQUIRES(job.lock) { return job.running == 0; });
         }
      };
      TClose const close(*job);
      bool going = true;
      std::uint64_t released = 0;
      TScanPoint entry{walk.start, false};
      for(std::uint64_t k = 0; going && k < count; ++k)
      {
         std::size_t posts = 0;
         TPiece *mine = nullptr;
         {
            platform::LockGuard const guard(job->lock);
            for(; released < count && released < k + slots; ++released, ++posts)
            {
               TPiece &piece = job->Slot(released);
               piece.index = released;
               piece.from = TScanPoint{begins(released), false};
               piece.limit = std::min(walk.end, begins(released + 1));
               piece.state = TPieceState::Queued;
            }
         }
         // The walk scans pieces too: a helper may find none left.
         for(std::size_t i = 0; i < posts && helpers.Threads() > 0; ++i)
            helpers.Post([job] {
               platform::LockGuard const guard(job->lock);
               if(job->closed)
                  return;
               if(TPiece *const piece = job->FirstQueued())
                  job->Scan(*piece);
            });
         {
            platform::LockGuard const guard(job->lock);
            mine = &job->Slot(k);
            while(mine->state != TPieceState::Done)
            {
               if(mine->state == TPieceState::Queued)
                  job->Scan(*mine);
               else if(TPiece *const other = job->FirstQueued())
                  job->Scan(*other);
               else
               {
                  // A scan ends soon; the walk may be asked to stop meanwhile.
                  job->changed.wait_for(job->lock, std::chrono::milliseconds(20));
                  if(walk.going && !walk.going())
                  {
                     going = false;
                     break;
                  }
               }
            }
         }
         if(!going)
            break;
         if(mine->failed || !(mine->from == entry))
         {
            mine->found.Begin(entry.at);
            mine->exit = walk.scan(entry, std::max(mine->limit, entry.at), mine->found, job->stop);
         }
         entry = mine->exit;
         going = hand_on(mine->found);
      }
      // Going still: every piece was handed on.
      if(going && held && walk.last_counts(last))
         take(&last, 1);
   }
}
