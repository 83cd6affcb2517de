/*
 * Gives access to the message type and transaction number at bytes 1 and 2 of the packet's
 * storage; both constructors reserve the three header bytes, so these offsets hold.
 */
#include "settings/components/Message.h"

namespace Qel::Prydon
{
   Message::Message():
      Packet(header_size)
   { replace_byte(protocol_byte, 0); }

   Message::Message(void const *data, std::uint32_t len, bool copy):
      Packet(data, len, header_size, copy)
   { }

   std::uint8_t Message::get_message_type() const
   { return get_storage()[1]; }

   void Message::set_message_type(std::uint8_t type)
   { replace_byte(type, 1); }

   std::uint8_t Message::get_transaction_no() const
   { return get_storage()[2]; }

   void Message::set_transaction_no(std::uint8_t number)
   { replace_byte(number, 2); }
}
