#ifndef MESSAGING_ZARVEL_ZVCTRLMESSAGE_H
#define MESSAGING_ZARVEL_ZVCTRLMESSAGE_H

#include "messaging/zarvel/Message.h"

namespace Qel::Zarvel
{
   // A message of the network control protocol (protocol 0): the body starts
   // with the message type and the transaction number.
   class ZvCtrlMessage: public Message
   {
   public:
      // The two header bytes, both 0.
      ZvCtrlMessage();

      // The same bytes (shared) and header fields, the protocol included;
      // reading goes on from the other's position, at least past the header.
      explicit ZvCtrlMessage(Message const &other);
      ZvCtrlMessage(ZvCtrlMessage const &other): ZvCtrlMessage(static_cast<Message const &>(other)) {}

      ~ZvCtrlMessage() override = default;

      // Body byte 1; ReadException when the body is shorter.
      std::uint8_t get_transaction_no() const { return body_byte(1); }
   };
}

#endif
