#ifndef MESSAGING_STREAM_H
#define MESSAGING_STREAM_H

#include <cstdint>
#include <exception>

// An abstract byte stream: reads at a position, appends at the end. With
// swap set a block travels in the reverse of its order in memory, which on
// these hosts puts the most significant byte first.
class Stream
{
public:
   class ReadException: public std::exception
   {
   public:
      char const *what() const noexcept override { return "Stream read exception"; }
   };

   class WriteException: public std::exception
   {
   public:
      char const *what() const noexcept override { return "Stream write exception"; }
   };

   virtual ~Stream() = default;
   virtual std::uint32_t length() const = 0;
   virtual std::uint32_t remaining() const = 0;
   virtual void read_bytes(void *dest, std::uint32_t count, bool swap = false) = 0;
   virtual void add_bytes(void const *src, std::uint32_t count, bool swap = false) = 0;
};

#endif
