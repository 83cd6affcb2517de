/*
 * Builds protocol messages on top of Packet and gives access to the two header words, the session
 * number at offset 0 and the message type at offset 4. The getters go straight to the packet's
 * storage and assemble the big-endian value byte by byte.
 */
#include "messaging/Message.h"

#include "core/ByteQueue.h"

#include <algorithm>

namespace Qel::Messaging
{
   Message::Message():
      Packet(header_size)
   { }

   Message::Message(std::uint32_t session_no, std::uint32_t message_type):
      Packet(header_size)
   {
      set_session_no(session_no);
      set_message_type(message_type);
   }

   Message::Message(Message const &other, bool deep_copy):
      Packet(other, 0, deep_copy)
   { }

   Message::Message(void const *data, std::uint32_t len, bool copy):
      Packet(data, len, header_size, copy)
   { }

   Message::Message(ByteQueue &queue, std::uint32_t len):
      Packet(len, header_size)
   {
      // Checked first, so that a short queue loses nothing.
      if(queue.size() < len)
         throw ReadException();
      // The bytes pass through a fixed buffer, so len sets the number of rounds and not the stack
      // used: 1200 bytes are asked for as 512, 512 and 176.
      unsigned char chunk[512];
      for(std::uint32_t done = 0; done < len;)
      {
         std::uint32_t const got = queue.pop(chunk, std::min<std::uint32_t>(len - done, sizeof chunk));
         add_bytes(chunk, got);
         done += got;
      }
      rewind();
   }

   namespace
   {
      // All four bytes must be present: the type at offset 4 needs a packet of at least 8 bytes,
      // and a shorter one throws ReadException.
      std::uint32_t header_value(Packet const &packet, std::uint32_t offset)
      {
         if(packet.length() < offset + 4)
            throw Stream::ReadException();
         unsigned char const *p = packet.get_storage() + offset;
         return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
      }
   }

   std::uint32_t Message::get_session_no() const
   {
      return header_value(*this, 0);
   }

   std::uint32_t Message::get_message_type() const
   {
      return header_value(*this, 4);
   }

   void Message::set_session_no(std::uint32_t session_no)
   {
      replace_uint4(session_no, 0, true);
   }

   void Message::set_message_type(std::uint32_t message_type)
   {
      replace_uint4(message_type, 4, true);
   }
}
