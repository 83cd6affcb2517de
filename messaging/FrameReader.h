#ifndef MESSAGING_FRAMEREADER_H
#define MESSAGING_FRAMEREADER_H

#include <cstdint>
#include <functional>

namespace Qel
{
   class ByteQueue;
}

namespace Qel::Messaging
{
   class Message;

   // Takes whole frames (a u4 big-endian length, then that many message bytes)
   // off the front of a received byte stream, however the stream was split.
   class FrameReader
   {
   public:
      // Larger frames are refused as unbufferable whatever the memory left.
      static constexpr std::uint32_t max_frame_length = 16u << 20;
      // The most frames one parse hands out, so that a flood of small frames
      // cannot hold the caller's loop.
      static constexpr std::uint32_t max_frames_per_parse = 4096;

      // Hands each complete message to deliver, in order, and leaves a partial
      // frame in the queue; after most_frames frames it stops, the rest left
      // in the queue, and answers true when that rest holds more work. Throws MsgExcept
      // "Invalid message length value received" for a length too short for
      // the message header and "Not enough memory to buffer the message" for
      // one longer than max_frame_length or the address space the process
      // had left when the first reader was made; the length has then been
      // taken, and the reader stays where it was.
      bool parse(ByteQueue &input, std::function<void(Message &)> const &deliver,
         std::uint32_t most_frames = max_frames_per_parse);

      // Back to waiting for a length.
      void reset() noexcept
      {
         reading_length = true;
         frame_length = 0;
      }

      bool is_reading_length() const noexcept
      { return reading_length; }
      std::uint32_t get_frame_length() const noexcept
      { return frame_length; }

   private:
      bool reading_length = true;
      std::uint32_t frame_length = 0;
   };
}

#endif
