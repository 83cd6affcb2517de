#ifndef TDWLSIM_PROTOCOL_H
#define TDWLSIM_PROTOCOL_H

#include <cstdint>

// The server's own names for the numbers of the client protocol. They are
// kept apart from the clients' names on purpose: a loopback test then checks
// two independent readings of the protocol against each other.
namespace tdwlsim::protocol
{
   // Message types, by the side that sends them.
   namespace type
   {
      inline constexpr std::uint32_t heartbeat = 1;               // either side, session 0
      inline constexpr std::uint32_t end_session = 2;             // client: the session is done
      inline constexpr std::uint32_t session_ended = 3;           // server: u4 reason
      inline constexpr std::uint32_t refused = 4;                 // either side: u4 code ...
      inline constexpr std::uint32_t query_interface = 5;         // client
      inline constexpr std::uint32_t interface_info = 6;          // server: name, version
      inline constexpr std::uint32_t logon_plain = 124;           // client: transaction, name, password, application
      inline constexpr std::uint32_t logon_plain_result = 125;    // server: transaction, accepted
      inline constexpr std::uint32_t share_session = 127;         // client: u4 new session
      inline constexpr std::uint32_t session_access = 189;        // server: u4 access level
      inline constexpr std::uint32_t logon_challenge_ask = 927;   // client: transaction, name, application
      inline constexpr std::uint32_t logon_challenge = 928;       // server: transaction, 4 bytes, u4 count, padding
      inline constexpr std::uint32_t logon_challenge_answer = 929;// client: transaction, name, random, u4 16, digest
      inline constexpr std::uint32_t logon_challenge_result = 930;// server: transaction, accepted

      // Devices of the network map.
      inline constexpr std::uint32_t attach_device = 114;         // client, logon session: name, u4 device session
      inline constexpr std::uint32_t device_access = 392;         // server, device session: u4 access level

      // Setting changes: client transaction, u4 count, per setting u4 id,
      // u4 length, the value; server transaction, u4 count, per setting u4
      // id, u4 change code.
      inline constexpr std::uint32_t change_server_settings = 103;  // client, logon session
      inline constexpr std::uint32_t server_settings_changed = 123; // server
      inline constexpr std::uint32_t change_device_settings = 203;  // client, device session
      inline constexpr std::uint32_t device_settings_changed = 231; // server
   }

   // The answer to the change of one setting.
   namespace change_code
   {
      inline constexpr std::uint32_t stored = 0;
      inline constexpr std::uint32_t unknown_setting = 1;
      inline constexpr std::uint32_t bad_value = 2;
      inline constexpr std::uint32_t read_only = 3;
      inline constexpr std::uint32_t network_locked = 4;
   }

   // The reason that follows session_ended.
   namespace end_reason
   {
      inline constexpr std::uint32_t object_missing = 1;
      inline constexpr std::uint32_t out_of_resources = 2;
      inline constexpr std::uint32_t server_shutdown = 3;
   }

   // The code that opens a refused message.
   namespace refusal
   {
      inline constexpr std::uint32_t unsupported = 1;
      inline constexpr std::uint32_t unknown_session = 3;         // then u4 length and the message as sent
      inline constexpr std::uint32_t access_denied = 4;
   }
}

#endif
