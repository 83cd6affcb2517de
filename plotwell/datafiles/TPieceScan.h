#ifndef PLOTWELL_DATAFILES_TPIECESCAN_H
#define PLOTWELL_DATAFILES_TPIECESCAN_H

#include "platform/Mutex.h"
#include "platform/ThreadSafety.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

namespace Plotwell
{
   // A few threads that the locators of all array files share, to scan the
   // pieces of a file ahead of the locator that hands their finds on. A
   // scan of a large file is bound by the reads (the copy from the page
   // cache), which one processor cannot hurry.
   class TScanHelpers
   {
   public:
      static constexpr std::size_t Most = 3;

      // One fewer than the processors this thread may run on, at most Most,
      // none on a single processor; started at the first use and kept until
      // the program ends.
      static TScanHelpers &Instance();

      // Threads of its own, which end with it (for the tests).
      explicit TScanHelpers(std::size_t threads);
      ~TScanHelpers();
      TScanHelpers(TScanHelpers const &) = delete;
      TScanHelpers &operator=(TScanHelpers const &) = delete;

      std::size_t Threads() const noexcept { return threads.size(); }

      // Runs the task on a helper once those posted before it have begun.
      void Post(std::function<void()> task);

   private:
      void Run();

      platform::Mutex lock;
      std::condition_variable_any posted;
      std::deque<std::function<void()>> tasks QEL_GUARDED_BY(lock);
      bool ending QEL_GUARDED_BY(lock) = false;
      std::vector<std::thread> threads;
   };

   // Where a scan of a piece begins or stopped: a position, and whether a
   // stretch the format passes over (a final-storage text run) is open there.
   struct TScanPoint
   {
      std::uint64_t at = 0;
      bool in_run = false;
      bool operator==(TScanPoint const &) const = default;
   };

   // A piece's finds in order, kept as offsets from where its scan began:
   // half the memory a position takes, and a piece is far shorter than
   // 4 GiB.
   class TPieceFinds
   {
   public:
      void Begin(std::uint64_t base_)
      {
         base = base_;
         offsets.clear();
      }
      // Finds at or after the base, less than 4 GiB past it.
      void Add(std::uint64_t const *finds, std::size_t count)
      {
         std::size_t const at = offsets.size();
         offsets.resize(at + count);
         for(std::size_t i = 0; i < count; ++i)
            offsets[at + i] = static_cast<std::uint32_t>(finds[i] - base);
      }
      std::size_t Size() const noexcept { return offsets.size(); }
      std::uint64_t At(std::size_t i) const noexcept { return base + offsets[i]; }

   private:
      std::uint64_t base = 0;
      std::vector<std::uint32_t> offsets;
   };

   // A scan from the point up to limit (at most a piece and a word past
   // it), its finds added in order to found; gives where it stopped. It
   // may run on several threads at once, each call with readers of its
   // own, and ends early once stop is set.
   using TPieceScanner = std::function<TScanPoint(TScanPoint from, std::uint64_t limit, TPieceFinds &found,
      std::atomic<bool> const &stop)>;

   struct TPieceWalk
   {
      std::uint64_t start = 0;
      std::uint64_t end = 0;
      std::uint64_t piece = std::uint64_t(1) << 20;   // at most 1 GiB
      TPieceScanner scan;
      // With one, the last find of all is handed on only when it says so.
      std::function<bool(std::uint64_t)> last_counts;
      // Asked while a piece is awaited; false ends the walk.
      std::function<bool()> going;
   };

   // The finds of a scan from start to end, handed to take in order, at
   // most Batch at a time (none for a piece without one); take answers
   // false to stop. Piece k begins at start + k x piece: those ahead of the
   // one handed on are scanned meanwhile, on the helpers and on this
   // thread, each from where it begins outside a run. A piece that does not
   // begin where the one before it stopped (a text run across the bound, a
   // run of odd length before it) is scanned again from there on this
   // thread, so the finds are those of one scan from start. At most a few
   // pieces are held at once.
   static constexpr std::size_t PieceBatch = 1024;
   void WalkInPieces(TScanHelpers &helpers, TPieceWalk const &walk,
      std::function<bool(std::uint64_t const *finds, std::size_t count)> const &take);
}

#endif
