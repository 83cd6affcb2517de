/*
 * A first in, first out queue of bytes in a ring buffer that grows on demand. Bytes enter at
 * write_pos and leave at read_pos, and both wrap at capacity. The methods that callers enter hold
 * a Guard while they work and leave the ring arithmetic to count, at, make_room, push_bytes,
 * copy_bytes and drop_bytes, which take none themselves. Whoever adds bytes calls make_room first,
 * because push_bytes does not check for space.
 */
#include "core/ByteQueue.h"

#include "core/StrAsc.h"
#include "core/StrBin.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Qel
{
   ByteQueue::ByteQueue(std::uint32_t initial_size, bool use_lock_):
      buffer(nullptr),
      write_pos(0),
      read_pos(0),
      capacity(0),
      use_lock(use_lock_)
   {
      // Allocates even for a size of 0, which gives a capacity of 1, so the later "% capacity"
      // never divides by zero.
      make_room(initial_size);
   }

   ByteQueue::ByteQueue(ByteQueue const &other):
      buffer(nullptr),
      write_pos(0),
      read_pos(0),
      capacity(0),
      use_lock(other.use_lock)
   {
      Guard guard(other);
      std::uint32_t const n = other.count();
      make_room(n);
      // The copy starts at offset 0 whatever the other's read_pos was; its capacity is n + 1, so
      // write_pos stays inside the ring.
      write_pos = other.copy_bytes(buffer, n, 0);
   }

   ByteQueue::~ByteQueue()
   {
      delete[] buffer;
   }

   ByteQueue &ByteQueue::append(ByteQueue &other)
   {
      Guard guard(*this);
      if(&other == this)
      {
         // The count is fixed before the loop, as each push raises it. Room is made first too, so
         // the pointers from at(i) stay good while the content is doubled. Returning here keeps
         // the second Guard off a queue already held.
         std::uint32_t const n = count();
         make_room(n);
         for(std::uint32_t i = 0; i < n; ++i)
            push_bytes(at(i), 1);
         return *this;
      }
      Guard other_guard(other);
      std::uint32_t const n = other.count();
      make_room(n);
      for(std::uint32_t done = 0; done < n;)
      {
         // The other's bytes in at most two runs, around its ring's end.
         std::uint32_t const at = (other.read_pos + done) % other.capacity;
         std::uint32_t const run = std::min(n - done, other.capacity - at);
         push_bytes(other.buffer + at, run);
         done += run;
      }
      return *this;
   }

   bool ByteQueue::empty()
   {
      Guard guard(*this);
      // Equal positions can only mean empty, since make_room never lets the ring fill up
      // completely.
      return read_pos == write_pos;
   }

   std::uint32_t ByteQueue::size()
   {
      Guard guard(*this);
      return count();
   }

   std::uint32_t ByteQueue::push(void const *bytes, std::uint32_t length)
   {
      Guard guard(*this);
      // Growing frees the old buffer, so bytes must not point into this queue.
      make_room(length);
      push_bytes(static_cast<unsigned char const *>(bytes), length);
      return length;
   }

   std::uint32_t ByteQueue::pop(void *destination, std::uint32_t length)
   {
      Guard guard(*this);
      std::uint32_t const rtn = copy_bytes(static_cast<unsigned char *>(destination), length, 0);
      drop_bytes(rtn);
      return rtn;
   }

   std::uint32_t ByteQueue::copy(void *destination, std::uint32_t length, std::uint32_t start)
   {
      Guard guard(*this);
      return copy_bytes(static_cast<unsigned char *>(destination), length, start);
   }

   std::uint32_t ByteQueue::drop(std::uint32_t length)
   {
      Guard guard(*this);
      std::uint32_t const rtn = std::min(length, count());
      drop_bytes(rtn);
      return rtn;
   }

   std::uint32_t ByteQueue::find(void const *pattern_, std::uint32_t length)
   {
      Guard guard(*this);
      auto const pattern = static_cast<unsigned char const *>(pattern_);
      std::uint32_t const n = count();
      // The size doubles as the "not found" result, and an empty pattern counts as not found.
      if(length == 0 || length > n)
         return n;
      for(std::uint32_t start = 0; start + length <= n; ++start)
      {
         // Comparing through at() lets a match run across the ring's end.
         std::uint32_t i = 0;
         while(i < length && *at(start + i) == pattern[i])
            ++i;
         if(i == length)
            return start;
      }
      return n;
   }

   // The offset counts from the oldest byte and must be below the size. The pointer lasts until
   // the queue next grows, and the bytes after it are contiguous only up to the ring's end.
   unsigned char *ByteQueue::byte_at(std::uint32_t offset)
   {
      Guard guard(*this);
      return at(offset);
   }

   std::uint32_t ByteQueue::get_capacity() const
   {
      Guard guard(*this);
      return capacity;
   }

   unsigned char *ByteQueue::at(std::uint32_t offset)
   {
      // Added in 64 bits, because read_pos + offset may exceed 32.
      return buffer + (std::uint64_t(read_pos) + offset) % capacity;
   }

   // The length is room beyond the bytes already held, not a total capacity.
   void ByteQueue::reserve(std::uint32_t length)
   {
      Guard guard(*this);
      make_room(length);
   }

   std::uint32_t ByteQueue::pop_into(StrBin &target, std::uint32_t length)
   {
      Guard guard(*this);
      std::uint32_t const rtn = std::min(length, count());
      target.clear();
      target.reserve(rtn);
      take_runs(rtn, [&target](unsigned char const *run, std::uint32_t count) { target.append(run, count); });
      return rtn;
   }

   std::uint32_t ByteQueue::pop_into(StrAsc &text, std::uint32_t length, bool clear_first)
   {
      Guard guard(*this);
      std::uint32_t const rtn = std::min(length, count());
      // Without clear_first the bytes go behind the text already there; the result counts only the
      // bytes taken.
      if(clear_first)
         text.clear();
      text.reserve(rtn);
      take_runs(rtn, [&text](unsigned char const *run, std::uint32_t count) {
         text.append(reinterpret_cast<char const *>(run), count);
      });
      return rtn;
   }

   std::uint32_t ByteQueue::move_into(ByteQueue &other, std::uint32_t length)
   {
      if(&other == this)
         return 0;
      Guard guard(*this);
      Guard other_guard(other);
      std::uint32_t const rtn = std::min(length, count());
      // Grown before anything is taken, so a failed allocation leaves both queues as they were.
      other.make_room(rtn);
      // other_guard holds the other's lock; the analysis does not carry it into a lambda
      take_runs(rtn, [&other](unsigned char const *run, std::uint32_t count) QEL_NO_THREAD_SAFETY_ANALYSIS {
         other.push_bytes(run, count);
      });
      return rtn;
   }

   std::uint32_t ByteQueue::count() const noexcept
   {
      // Once the writer has wrapped, its position is below the reader's: with capacity 8, read_pos
      // 6 and write_pos 2, the count is 2 + 8 - 6 = 4.
      return write_pos >= read_pos ? write_pos - read_pos : write_pos + capacity - read_pos;
   }

   void ByteQueue::make_room(std::uint32_t length)
   {
      std::uint32_t const n = count();
      // One byte of the ring always stays free.
      if(std::uint64_t(n) + length < capacity)
         return;
      // At least doubling keeps repeated small pushes cheap. With capacity 8 and 5 bytes held, 3
      // more would fill the ring, so it grows to max(16, 9) = 16.
      std::uint64_t const wanted = std::max<std::uint64_t>(2ull * capacity, std::uint64_t(n) + length + 1);
      if(wanted > std::numeric_limits<std::uint32_t>::max())
         throw std::bad_alloc();
      std::uint32_t const new_capacity = std::uint32_t(wanted);
      unsigned char *const new_buffer = new unsigned char[new_capacity];
      // Unrolls the content to the front of the new buffer. This needs the old buffer, read_pos
      // and capacity, so they change only afterwards.
      copy_bytes(new_buffer, n, 0);
      delete[] buffer;
      buffer = new_buffer;
      read_pos = 0;
      write_pos = n;
      capacity = new_capacity;
   }

   void ByteQueue::push_bytes(unsigned char const *bytes, std::uint32_t length)
   {
      // The caller has made room.
      for(std::uint32_t done = 0; done < length;)
      {
         // A run stops at the ring's end. With capacity 8 and write_pos 6, 4 bytes go in as 2 at
         // the end and 2 at the front, leaving write_pos at 2.
         std::uint32_t const run = std::min(length - done, capacity - write_pos);
         std::memcpy(buffer + write_pos, bytes + done, run);
         done += run;
         write_pos = (write_pos + run) % capacity;
      }
   }

   std::uint32_t ByteQueue::copy_bytes(unsigned char *destination, std::uint32_t length, std::uint32_t start) const
   {
      std::uint32_t const n = count();
      // Also covers the first make_room, when capacity is still 0 and the modulo below must not be
      // reached.
      if(start >= n)
         return 0;
      std::uint32_t const rtn = std::min(length, n - start);
      std::uint32_t at = std::uint32_t((std::uint64_t(read_pos) + start) % capacity);
      for(std::uint32_t done = 0; done < rtn;)
      {
         std::uint32_t const run = std::min(rtn - done, capacity - at);
         std::memcpy(destination + done, buffer + at, run);
         done += run;
         at = (at + run) % capacity;
      }
      return rtn;
   }

   // Only read_pos moves; the buffer keeps its size. The caller limits length to the count, or
   // read_pos would pass write_pos.
   void ByteQueue::drop_bytes(std::uint32_t length) noexcept
   {
      if(length == 0)
         return;
      read_pos = std::uint32_t((std::uint64_t(read_pos) + length) % capacity);
   }
}
