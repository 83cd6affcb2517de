#ifndef SETTINGS_COMPONENTS_MESSAGE_H
#define SETTINGS_COMPONENTS_MESSAGE_H

#include "messaging/Packet.h"

#include <cstdint>

namespace Qel::Prydon
{
   // A device-configuration message: a packet whose three header bytes are
   // the protocol byte 0xF2, the message type and the transaction number.
   // Reading starts with the first body byte.
   class Message: public Packet
   {
   public:
      static constexpr std::uint32_t header_size = 3;
      static constexpr std::uint8_t protocol_byte = 0xF2;

      // Message types; a reply is its request plus 128.
      enum message_type_code: std::uint8_t
      {
         type_get_settings = 15,
         type_set_settings = 16,
         type_get_fragment = 17,
         type_set_fragment = 18,
         type_control = 19,
         type_get_settings_ack = 143,
         type_set_settings_ack = 144,
         type_get_fragment_ack = 145,
         type_set_fragment_ack = 146,
         type_control_ack = 147
      };

      // The header 0xF2, 0, 0 and an empty body.
      Message();

      // Over received bytes, header first; Stream::WriteException when len is
      // below the header.
      Message(void const *data, std::uint32_t len, bool copy);

      ~Message() override = default;

      std::uint8_t get_message_type() const;
      void set_message_type(std::uint8_t type);
      std::uint8_t get_transaction_no() const;
      void set_transaction_no(std::uint8_t number);
   };
}

#endif
