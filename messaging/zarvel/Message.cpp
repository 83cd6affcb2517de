/*
 * Keeps a message body together with its addressing fields, its age and its log description. The
 * header fields are members apart from the bytes, while the type and the transaction number are
 * body bytes 0 and 1, written in place. Age counts from a tick base that construction, copying and
 * reset_age set to the present. The class helpers translate between response times in milliseconds
 * and eight steps.
 */
#include "messaging/zarvel/Message.h"

#include "core/SmallUtils.h"

#include <iomanip>

namespace Qel::Zarvel
{
   namespace
   {
      std::uint32_t const class_times[] = {200, 1000, 5000, 10000, 20000, 60000, 300000, 1800000};
      std::uint8_t constexpr last_class = 7;

      char const separator[] = "\",\"";
   }

   Message::Message(std::uint32_t header_len):
      Packet(header_len),
      age_base(Qel::counter_diff(0))
   { }

   Message::Message(void const *bytes, std::uint32_t len, std::uint32_t header_len, bool copy):
      Packet(bytes, len, header_len, copy),
      age_base(Qel::counter_diff(0))
   { }

   Message::Message(Message const &other, std::uint32_t header_len, bool copy):
      Packet(other, header_len, copy)
   {
      // Everything is copied first and three fields are cleared afterwards, so the order matters.
      // This call also starts the age, which the initialiser list leaves out.
      copy_header_fields(other);
      // A view of a message is bound to no port and waits for no answer.
      port_bound = false;
      response_time = 0;
      link_must_be_up = false;
   }

   void Message::copy_header_fields(Message const &other)
   {
      expect_more = other.expect_more;
      physical_source = other.physical_source;
      physical_destination = other.physical_destination;
      port = other.port;
      priority = other.priority;
      protocol = other.protocol;
      source = other.source;
      destination = other.destination;
      hop_count = other.hop_count;
      port_bound = other.port_bound;
      response_time = other.response_time;
      link_must_be_up = other.link_must_be_up;
      encrypted = other.encrypted;
      reset_age();
   }

   std::uint32_t Message::get_age() const
   {
      return Qel::counter_diff(age_base);
   }

   void Message::reset_age()
   {
      age_base = Qel::counter_diff(0);
   }

   void Message::set_message_type(std::uint8_t type)
   {
      replace_byte(type, 0);
   }

   void Message::set_transaction_number(std::uint8_t number)
   {
      replace_byte(number, 1);
   }

   std::uint8_t Message::body_byte(std::uint32_t offset) const
   {
      if(offset >= length())
         throw ReadException();
      return get_storage()[offset];
   }

   std::uint8_t Message::get_message_type() const
   {
      return body_byte(0);
   }

   bool Message::describe(std::ostream &out) const
   {
      static char const *const names[] = {"ZvCtrl", "BMP5", "datagram", "encrypted"};
      // Protocols from 3 up share the last name, which keeps the index inside the table.
      out << "src: " << source << separator << "dest: " << destination << separator << "proto: "
          << names[protocol < 3 ? protocol : 3];
      if(protocol != Protocols::control && protocol != Protocols::bmp5)
         return false;
      if(length() < 2)
      {
         out << separator << "empty";
         return false;
      }
      std::uint8_t const type = body_byte(0);
      // Hex and the zero fill stick to the stream, so both are saved and put back for the caller;
      // the width lapses by itself after one output.
      auto const flags = out.flags();
      auto const fill = out.fill();
      out << separator << "type: 0x" << std::hex << std::nouppercase << std::setw(2) << std::setfill('0')
          << unsigned(type);
      out.flags(flags);
      out.fill(fill);
      out << separator << "tran: " << std::dec << unsigned(body_byte(1));
      out.flags(flags);
      return protocol == Protocols::bmp5 && type == Bmp5Types::described_true;
   }

   std::uint32_t Message::timeout_for_class(std::uint8_t response_class)
   {
      // Classes above 7 are held at 7, so class 9 gives 1800000 ms.
      return class_times[response_class < last_class ? response_class : last_class];
   }

   std::uint8_t Message::class_for_timeout(std::uint32_t milliseconds)
   {
      // Takes the first class that is long enough: 1001 ms passes over 200 and 1000 and gives
      // class 2 (5000 ms). Anything above 300000 ms gives class 7, even beyond that class's own
      // time.
      for(std::uint8_t i = 0; i < last_class; ++i)
      {
         if(milliseconds <= class_times[i])
            return i;
      }
      return last_class;
   }
}
