#ifndef CORE_BYTEQUEUE_H
#define CORE_BYTEQUEUE_H

#include "core/Win32CriticalSection.h"

#include <algorithm>
#include <cstdint>

namespace Qel
{
   class StrAsc;
   class StrBin;

   // A growable ring buffer of bytes, first in first out. Made with the lock
   // flag it may be shared between threads: every operation then holds its
   // critical section. Without it the queue belongs to one thread and the
   // lock is never taken, though the thread-safety analysis counts it as
   // held, so a member reached outside an operation's guard is caught either
   // way. Operations on two queues lock this one first and the other second.
   class ByteQueue
   {
   public:
      explicit ByteQueue(std::uint32_t initial_size = 0, bool use_lock = false);
      ByteQueue(ByteQueue const &other);
      ByteQueue &operator=(ByteQueue const &) = delete;
      ~ByteQueue();

      // Adds the other's bytes after this queue's; the other is unchanged.
      ByteQueue &append(ByteQueue &other);

      bool empty();
      std::uint32_t size();

      std::uint32_t push(void const *bytes, std::uint32_t length);

      // Removes up to length of the oldest bytes; returns how many.
      std::uint32_t pop(void *destination, std::uint32_t length);

      // Copies up to length bytes that follow the first start bytes, removing
      // nothing; returns how many.
      std::uint32_t copy(void *destination, std::uint32_t length, std::uint32_t start = 0);

      std::uint32_t drop(std::uint32_t length);

      // The offset of the first place where the pattern's bytes follow each
      // other; the count when there is none or the pattern is empty.
      std::uint32_t find(void const *pattern, std::uint32_t length);

      // The queued byte at that offset from the oldest; offset must be below
      // the count. Good until the queue next changes, so a shared queue's
      // caller keeps other threads off it meanwhile.
      unsigned char *byte_at(std::uint32_t offset);

      void reserve(std::uint32_t length);

      // Empties the buffer, then moves up to length of the oldest bytes into it.
      std::uint32_t pop_into(StrBin &buffer, std::uint32_t length);

      // Moves up to length of the oldest bytes to the end of the text, emptied
      // first when clear_first is set.
      std::uint32_t pop_into(StrAsc &text, std::uint32_t length, bool clear_first = true);

      // Moves up to length of the oldest bytes to the end of the other queue.
      std::uint32_t move_into(ByteQueue &other, std::uint32_t length);

      std::uint32_t get_capacity() const;

   private:
      // Holds the queue's lock for a scope, or only claims it for a queue
      // made without the lock flag: that one has a single thread, which
      // needs no lock and should pay for none.
      class QEL_SCOPED_CAPABILITY Guard
      {
      public:
         explicit Guard(ByteQueue const &queue) QEL_ACQUIRE(queue.lock) QEL_NO_THREAD_SAFETY_ANALYSIS:
            queue(queue)
         {
            if(queue.use_lock)
               queue.lock.lock();
         }
         ~Guard() QEL_RELEASE() QEL_NO_THREAD_SAFETY_ANALYSIS
         {
            if(queue.use_lock)
               queue.lock.unlock();
         }
         Guard(Guard const &) = delete;
         Guard &operator=(Guard const &) = delete;

      private:
         ByteQueue const &queue;
      };

      std::uint32_t count() const noexcept QEL_REQUIRES(lock);
      unsigned char *at(std::uint32_t offset) QEL_REQUIRES(lock);
      void make_room(std::uint32_t length) QEL_REQUIRES(lock);
      void push_bytes(unsigned char const *bytes, std::uint32_t length) QEL_REQUIRES(lock);
      std::uint32_t copy_bytes(unsigned char *destination, std::uint32_t length, std::uint32_t start) const
         QEL_REQUIRES(lock);
      void drop_bytes(std::uint32_t length) noexcept QEL_REQUIRES(lock);

      // Hands the oldest count bytes (count <= size) to the sink in at most
      // two runs, around the ring's end, and removes them.
      template <class Sink> void take_runs(std::uint32_t count, Sink &&sink) QEL_REQUIRES(lock)
      {
         for(std::uint32_t done = 0; done < count;)
         {
            std::uint32_t const run = std::min(count - done, capacity - read_pos);
            sink(buffer + read_pos, run);
            drop_bytes(run);
            done += run;
         }
      }

      unsigned char *buffer QEL_PT_GUARDED_BY(lock);
      std::uint32_t write_pos QEL_GUARDED_BY(lock);
      std::uint32_t read_pos QEL_GUARDED_BY(lock);
      std::uint32_t capacity QEL_GUARDED_BY(lock);
      mutable Win32::Win32CriticalSection lock;
      bool const use_lock;
   };
}

#endif
