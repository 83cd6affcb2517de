#include "messaging/FrameReader.h"

#include "messaging/Message.h"

#include "core/ByteQueue.h"
#include "core/MsgExcept.h"
#include "core/SmallUtils.h"

namespace Qel::Messaging
{
   void FrameReader::parse(ByteQueue &input, std::function<void(Message &)> const &deliver)
   {
      while(true)
      {
         if(reading_length)
         {
            if(input.size() < 4)
               return;
            unsigned char bytes[4];
            input.pop(bytes, 4);
            std::uint32_t const length = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
               (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
            if(length < Message::header_size)
               throw MsgExcept("Invalid message length value received");
            if(length > max_frame_length || length > get_available_memory())
               throw MsgExcept("Not enough memory to buffer the message");
            frame_length = length;
            reading_length = false;
         }
         if(input.size() < frame_length)
            return;
         Message message(input, frame_length);
         reading_length = true;
         deliver(message);
      }
   }
}
