#ifndef MESSAGING_ZARVEL_CODES_H
#define MESSAGING_ZARVEL_CODES_H

#include <cstdint>

// Numbers of the Zarvel packet protocol: addresses, protocols, control
// message types and delivery-failure codes.
namespace Qel::Zarvel
{
   namespace Addresses
   {
      std::uint16_t constexpr none = 0;
      std::uint16_t constexpr last_node = 4094;
      std::uint16_t constexpr broadcast = 4095;
      // Addresses (and the physical ones) are 12-bit.
      std::uint16_t constexpr mask = 0x0FFF;
   }

   namespace Protocols
   {
      std::uint32_t constexpr control = 0;
      std::uint32_t constexpr bmp5 = 1;
      std::uint32_t constexpr datagram = 2;
      std::uint32_t constexpr encrypted = 3;
   }

   // The continuation (expect-more) code of a message.
   namespace ExpectMore
   {
      std::uint32_t constexpr last = 0;
      std::uint32_t constexpr more = 1;
      std::uint32_t constexpr undecided = 2;
   }

   // Control message types; an answer is its command's type OR response_bit.
   namespace ControlTypes
   {
      std::uint8_t constexpr response_bit = 0x80;
      std::uint8_t constexpr time_echo = 5;
      std::uint8_t constexpr hello = 9;
      std::uint8_t constexpr send_neighbours = 10;
      std::uint8_t constexpr get_neighbours = 11;
      std::uint8_t constexpr reset_routes = 12;
      std::uint8_t constexpr goodbye = 13;
      std::uint8_t constexpr hello_request = 14;
      std::uint8_t constexpr echo = 20;
      std::uint8_t constexpr get_port_names = 21;
      std::uint8_t constexpr port_hello_request = 22;
      std::uint8_t constexpr delivery_failure = 0x81;
      // An answer the router consumes without looking at it.
      std::uint8_t constexpr ignored_answer = 0x83;

      // Commands whose traffic (both ways) is sent encrypted when asked to.
      std::uint8_t constexpr secured_commands[] = {7, 8, 15, 16, 17, 18, 19};

      constexpr std::uint8_t response_to(std::uint8_t command)
      { return static_cast<std::uint8_t>(command | response_bit); }
   }

   namespace Bmp5Types
   {
      // Taken as handled even when no transaction waits for it.
      std::uint8_t constexpr always_consumed = 20;
      // The one type for which describe answers true.
      std::uint8_t constexpr described_true = 0xA1;
   }

   // Codes of a delivery failure (control type 0x81); a received code past
   // the last counts as unrecognised.
   namespace FailureCodes
   {
      std::uint8_t constexpr unrecognised = 0;
      std::uint8_t constexpr unreachable_destination = 1;
      std::uint8_t constexpr unreachable_protocol = 2;
      std::uint8_t constexpr timed_out = 3;
      std::uint8_t constexpr unsupported_type = 4;
      std::uint8_t constexpr malformed = 5;
      std::uint8_t constexpr failed_static_route = 6;
      std::uint8_t constexpr longer_than_64 = 7;
      std::uint8_t constexpr longer_than_90 = 8;
      std::uint8_t constexpr longer_than_128 = 9;
      std::uint8_t constexpr longer_than_256 = 10;
      std::uint8_t constexpr longer_than_512 = 11;
      std::uint8_t constexpr unsupported_cipher = 12;
      std::uint8_t constexpr encryption_required = 13;
      std::uint8_t constexpr count = 14;
   }

   // The largest control or BMP5 message body.
   std::uint32_t constexpr max_body_len = 998;
}

#endif
