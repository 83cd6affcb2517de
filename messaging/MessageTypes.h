#ifndef MESSAGING_MESSAGETYPES_H
#define MESSAGING_MESSAGETYPES_H

#include <cstdint>

// The numbers of the client protocol with the Tidewell server: message types,
// the reasons of a closed session and the codes of a rejection. The clients
// name them here; the simulated server keeps its own names, so that a loopback
// test compares two readings of the protocol.
namespace Qel::Messaging
{
   namespace MessageTypes
   {
      // Session layer.
      inline constexpr std::uint32_t heartbeat = 1;            // on session 0, no body
      inline constexpr std::uint32_t session_close = 2;        // either side ends the session
      inline constexpr std::uint32_t session_closed = 3;       // u4 reason (CloseReasons)
      inline constexpr std::uint32_t rejected = 4;             // u4 code (RejectCodes), then for code 3 the message

      // Logon.
      inline constexpr std::uint32_t interface_query = 5;
      inline constexpr std::uint32_t interface_reply = 6;      // server name, interface version
      inline constexpr std::uint32_t plain_logon = 124;        // interfaces below 1.3.13.1
      inline constexpr std::uint32_t plain_logon_reply = 125;
      inline constexpr std::uint32_t clone_session = 127;      // u4 new session, on the logged-on one
      inline constexpr std::uint32_t access_level = 189;       // u4 access level of the session
      inline constexpr std::uint32_t challenge_logon = 927;
      inline constexpr std::uint32_t challenge = 928;
      inline constexpr std::uint32_t challenge_reply = 929;
      inline constexpr std::uint32_t challenge_logon_reply = 930;

      // Devices of the server's network map.
      inline constexpr std::uint32_t open_device_session = 114;  // on the logon session: device name, u4 device session; no answer
      inline constexpr std::uint32_t device_access_level = 392;  // u4 access level for the device

      // Setting changes: u4 transaction, u4 count, then per setting u4
      // identifier, u4 value length and the value. The reply: u4
      // transaction, two u4 the clients skip, u4 server code (ChangeCodes).
      inline constexpr std::uint32_t set_server_settings = 103;  // on the logon session
      inline constexpr std::uint32_t set_server_settings_reply = 123;
      inline constexpr std::uint32_t set_device_settings = 203;  // on the device session
      inline constexpr std::uint32_t set_device_settings_reply = 231;
   }

   // The server's answer to a setting change.
   namespace ChangeCodes
   {
      inline constexpr std::uint32_t changed = 0;
      inline constexpr std::uint32_t unsupported_setting = 1;
      inline constexpr std::uint32_t invalid_value = 2;
      inline constexpr std::uint32_t read_only = 3;
      inline constexpr std::uint32_t network_locked = 4;
   }

   // Why a session was closed: 1 to 3 as the peer gives them in a
   // session_closed message, 4 and 5 when the router lost the connection.
   namespace CloseReasons
   {
      inline constexpr std::uint32_t none = 0;                 // a plain session_close
      inline constexpr std::uint32_t no_such_object = 1;
      inline constexpr std::uint32_t no_resources = 2;
      inline constexpr std::uint32_t server_shut_down = 3;
      inline constexpr std::uint32_t remote_disconnect = 4;
      inline constexpr std::uint32_t heartbeat_failed = 5;
   }

   // The code that opens a rejected message.
   namespace RejectCodes
   {
      inline constexpr std::uint32_t unsupported = 1;          // the transaction is not supported
      inline constexpr std::uint32_t no_such_session = 3;      // followed by u4 length and the message
      inline constexpr std::uint32_t security_blocked = 4;     // the account's access is too low
   }
}

#endif
