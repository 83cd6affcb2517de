/*
 * Builds BMP5 messages, either fresh with two zero header bytes or as a view that shares another
 * message's bytes, and reads 3-byte floats from them.
 */
#include "messaging/zarvel/Bmp5Message.h"

#include "core/NumberFormats.h"

namespace Qel::Zarvel
{
   Bmp5Message::Bmp5Message():
      Message(2)
   {
      set_protocol(Protocols::bmp5);
   }

   Bmp5Message::Bmp5Message(std::uint8_t message_type):
      Bmp5Message()
   {
      set_message_type(message_type);
   }

   Bmp5Message::Bmp5Message(Message const &other):
      Message(other, 2, false)
   { }

   float Bmp5Message::read_fs3()
   {
      unsigned char bytes[3];
      read_bytes(bytes, 3);
      return Qel::fs3_to_float(bytes);
   }
}
