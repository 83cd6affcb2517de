#ifndef MESSAGING_MESSAGE_H
#define MESSAGING_MESSAGE_H

#include "messaging/Packet.h"

#include <cstdint>

namespace Qel
{
   class ByteQueue;
}

namespace Qel::Messaging
{
   // A message of the client-server protocol: a packet whose 8-byte header is
   // the session number and then the message type, both big-endian.
   class Message: public Packet
   {
   public:
      static constexpr std::uint32_t header_size = 8;

      Message();
      Message(std::uint32_t session_no, std::uint32_t message_type);
      // Shares the other's bytes unless deep_copy.
      Message(Message const &other, bool deep_copy = false);
      // Over len bytes that begin with the header; WriteException when len < 8.
      Message(void const *data, std::uint32_t len, bool copy);
      // Takes exactly len bytes from the front of the queue, header included;
      // ReadException, with the queue untouched, when it holds fewer.
      Message(ByteQueue &queue, std::uint32_t len);
      Message &operator=(Message const &other) = default;
      ~Message() override = default;

      std::uint32_t get_session_no() const;
      std::uint32_t get_message_type() const;
      void set_session_no(std::uint32_t session_no);
      void set_message_type(std::uint32_t message_type);
   };
}

#endif
