#ifndef MESSAGING_ZARVEL_MESSAGE_H
#define MESSAGING_ZARVEL_MESSAGE_H

#include "messaging/Packet.h"
#include "messaging/zarvel/Codes.h"

#include <cstdint>
#include <ostream>

namespace Qel::Zarvel
{
   class PortBase;

   // One message of the Zarvel packet protocol with the addressing and
   // routing facts that travel with it. The bytes are the message body: for
   // control and BMP5 messages the first two are the message type and the
   // transaction number, and reading starts after them. The link header of
   // the network is not produced here: its fields are plain members.
   class Message: public Packet
   {
   public:
      // header_len zero bytes (0 for a message with no bytes at all).
      explicit Message(std::uint32_t header_len = 0);

      // Over the bytes, copied or borrowed; WriteException when len < header_len.
      Message(void const *bytes, std::uint32_t len, std::uint32_t header_len, bool copy);

      // Shares (or, with copy, duplicates) the other's bytes and takes its
      // header fields except the port binding, the link-must-be-up flag and
      // the response time; the age starts again.
      Message(Message const &other, std::uint32_t header_len, bool copy);

      Message(Message const &) = delete;
      Message &operator=(Message const &) = delete;
      ~Message() override = default;

      // Every header field of the other, none cleared; the age starts again.
      void copy_header_fields(Message const &other);

      std::uint32_t get_expect_more() const noexcept { return expect_more; }
      void set_expect_more(std::uint32_t value) noexcept { expect_more = value; }
      std::uint16_t get_physical_source() const noexcept { return physical_source; }
      void set_physical_source(std::uint16_t value) noexcept { physical_source = value; }
      std::uint16_t get_physical_destination() const noexcept { return physical_destination; }
      void set_physical_destination(std::uint16_t value) noexcept { physical_destination = value; }
      PortBase *get_port() const noexcept { return port; }
      void set_port(PortBase *value) noexcept { port = value; }
      std::uint32_t get_priority() const noexcept { return priority; }
      void set_priority(std::uint32_t value) noexcept { priority = value; }
      std::uint32_t get_protocol() const noexcept { return protocol; }
      void set_protocol(std::uint32_t value) noexcept { protocol = value; }
      std::uint16_t get_source() const noexcept { return source; }
      void set_source(std::uint16_t value) noexcept { source = value; }
      std::uint16_t get_destination() const noexcept { return destination; }
      void set_destination(std::uint16_t value) noexcept { destination = value; }
      std::uint8_t get_hop_count() const noexcept { return hop_count; }
      void set_hop_count(std::uint8_t value) noexcept { hop_count = value; }
      std::uint32_t get_age_base() const noexcept { return age_base; }
      void set_age_base(std::uint32_t value) noexcept { age_base = value; }
      bool get_port_bound() const noexcept { return port_bound; }
      void set_port_bound(bool value) noexcept { port_bound = value; }
      std::uint32_t get_response_time() const noexcept { return response_time; }
      void set_response_time(std::uint32_t value) noexcept { response_time = value; }
      bool get_link_must_be_up() const noexcept { return link_must_be_up; }
      void set_link_must_be_up(bool value) noexcept { link_must_be_up = value; }
      bool get_encrypted() const noexcept { return encrypted; }
      void set_encrypted(bool value) noexcept { encrypted = value; }

      // Milliseconds since the age base, right across the tick counter's wrap.
      std::uint32_t get_age() const;
      void reset_age();

      // Body bytes 0 and 1, written in place; WriteException when the
      // message is too short (or its bytes are borrowed).
      void set_message_type(std::uint8_t type);
      void set_transaction_number(std::uint8_t number);

      // Body byte 0, leaving the read position; ReadException on an empty body.
      std::uint8_t get_message_type() const;

      // A one-line account for logs, fields separated by quote, comma,
      // quote. True only for a BMP5 message of the type that asks for it.
      virtual bool describe(std::ostream &out) const;

      // Milliseconds of a response-time class (the router's link cost), and
      // the smallest class whose time is at least the given milliseconds.
      static std::uint32_t timeout_for_class(std::uint8_t response_class);
      static std::uint8_t class_for_timeout(std::uint32_t milliseconds);

   protected:
      // Body byte at offset; ReadException past the end.
      std::uint8_t body_byte(std::uint32_t offset) const;

   private:
      std::uint32_t expect_more = ExpectMore::undecided;
      std::uint16_t physical_source = 0;
      std::uint16_t physical_destination = 0;
      PortBase *port = nullptr;
      std::uint32_t priority = 0;
      std::uint32_t protocol = Protocols::control;
      std::uint16_t source = 0;
      std::uint16_t destination = 0;
      std::uint8_t hop_count = 0;
      std::uint32_t age_base = 0;
      bool port_bound = false;
      std::uint32_t response_time = 0;
      bool link_must_be_up = false;
      bool encrypted = false;
   };
}

#endif
