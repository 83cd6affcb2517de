// Feeds arbitrary bytes to the socket connection's frame reader in the splits
// that the first byte chooses, and checks that every message it gives stays
// inside the bytes received and that a bad length stops the stream.
#include "messaging/FrameReader.h"
#include "messaging/Message.h"

#include "core/ByteQueue.h"
#include "core/MsgExcept.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0 || size > 1 << 20)
      return 0;
   std::size_t const chunk = 1 + data[0] % 16;
   ++data;
   --size;

   Qel::ByteQueue queue(0, false);
   Qel::Messaging::FrameReader reader;
   std::size_t delivered = 0;
   try
   {
      for(std::size_t i = 0; i < size; i += chunk)
      {
         std::size_t const count = i + chunk < size ? chunk : size - i;
         queue.push(data + i, static_cast<std::uint32_t>(count));
         // a small budget, so that the slices of a flood are walked too
         while(reader.parse(
            queue,
            [&](Qel::Messaging::Message &message) {
               if(message.length() < Qel::Messaging::Message::header_size)
                  std::abort();
               delivered += 4 + message.length();
               (void)message.get_session_no();
               (void)message.get_message_type();
            },
            1 + data[i] % 3))
         { }
      }
   }
   catch(Qel::MsgExcept &)
   {
      return 0;
   }
   if(delivered + queue.size() + (reader.is_reading_length() ? 0 : 4) != size)
      std::abort();
   return 0;
}
