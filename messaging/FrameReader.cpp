/*
 * Cuts a byte stream into messages in two alternating steps: pop a four-byte length, then wait
 * until that many bytes are queued. The step and the length stay in the reader between calls, so a
 * frame may arrive split at any point.
 */
#include "messaging/FrameReader.h"

#include "messaging/Message.h"

#include "core/ByteQueue.h"
#include "core/MsgExcept.h"
#include "core/SmallUtils.h"

#include <algorithm>

namespace Qel::Messaging
{
   namespace
   {
      // Read once: asking the system per frame cost a file open each, which
      // a flood of heartbeats turned into all of a core.
      std::uint64_t length_bound()
      {
         static std::uint64_t const bound = std::min<std::uint64_t>(FrameReader::max_frame_length, get_available_memory());
         return bound;
      }
   }

   bool FrameReader::parse(ByteQueue &input, std::function<void(Message &)> const &deliver, std::uint32_t most_frames)
   {
      std::uint64_t const bound = length_bound();
      for(std::uint32_t frames = 0;; ++frames)
      {
         // At the limit the answer is whether the next step could run now: four queued bytes are
         // enough for true, even if the body after them is still to come.
         if(frames >= most_frames)
            return reading_length ? input.size() >= 4 : input.size() >= frame_length;
         if(reading_length)
         {
            if(input.size() < 4)
               return false;
            unsigned char bytes[4];
            input.pop(bytes, 4);
            // Bytes 00 00 01 02 give 258.
            std::uint32_t const length = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
               (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
            if(length < Message::header_size)
               throw MsgExcept("Invalid message length value received");
            if(length > bound)
               throw MsgExcept("Not enough memory to buffer the message");
            frame_length = length;
            reading_length = false;
         }
         if(input.size() < frame_length)
            return false;
         Message message(input, frame_length);
         // Set before deliver runs, so that a callback that throws leaves the reader at the next
         // frame's length.
         reading_length = true;
         deliver(message);
      }
   }
}
