#ifndef MESSAGING_ZARVEL_BMP5MESSAGE_H
#define MESSAGING_ZARVEL_BMP5MESSAGE_H

#include "messaging/zarvel/Message.h"

namespace Qel::Zarvel
{
   // A message of the block-mode protocol (protocol 1), with the same two
   // header bytes as a control message.
   class Bmp5Message: public Message
   {
   public:
      Bmp5Message();
      explicit Bmp5Message(std::uint8_t message_type);

      // The same bytes (shared) and header fields, the protocol included.
      explicit Bmp5Message(Message const &other);
      Bmp5Message(Bmp5Message const &other): Bmp5Message(static_cast<Message const &>(other)) {}

      ~Bmp5Message() override = default;

      void set_transaction_no(std::uint8_t number) { set_transaction_number(number); }
      std::uint8_t get_transaction_no() const { return body_byte(1); }

      // Three bytes at the read position as the logger's 3-byte float.
      float read_fs3();
   };
}

#endif
