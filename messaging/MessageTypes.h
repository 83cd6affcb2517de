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

      // Zarvel routers, by address: interfaces up to 1.3.4.7.
      inline constexpr std::uint32_t routers_enum_by_address = 177;       // u4 transaction
      inline constexpr std::uint32_t routers_list_by_address = 178;       // transaction, outcome, count, u2 addresses
      inline constexpr std::uint32_t router_change_by_address = 179;      // transaction, change, u2 address
      inline constexpr std::uint32_t routers_enum_ended_by_address = 181;
      inline constexpr std::uint32_t router_attach_by_address = 182;      // transaction, u2 address, u4 router session
      inline constexpr std::uint32_t router_attach_by_address_reply = 183;// transaction, outcome

      // Zarvel routers, by name: interfaces above 1.3.4.7.
      inline constexpr std::uint32_t routers_enum = 192;                  // u4 transaction
      inline constexpr std::uint32_t routers_enum_started = 193;
      inline constexpr std::uint32_t router_change = 194;                 // transaction, change, name
      inline constexpr std::uint32_t routers_enum_ended = 196;
      inline constexpr std::uint32_t router_attach = 197;                 // transaction, name, u4 router session
      inline constexpr std::uint32_t router_attach_reply = 198;           // transaction, outcome

      // On a router session.
      inline constexpr std::uint32_t router_reset = 512;                  // transaction, u2 node, u1 reset or verify
      inline constexpr std::uint32_t router_reset_reply = 513;            // transaction, result
      inline constexpr std::uint32_t router_access_level = 520;           // u4 access level on the router
      inline constexpr std::uint32_t router_address = 521;                // u2 Zarvel address of the router
   }

   // The launcher tool bar's messages, framed and sessioned as the server's.
   namespace ToolbarTypes
   {
      inline constexpr std::uint32_t register_application = 1501;  // text name
      inline constexpr std::uint32_t registration_reply = 1502;    // bool accepted, ...
      inline constexpr std::uint32_t order = 1503;                 // u4 order
      inline constexpr std::uint32_t order_reply = 1504;           // u1 255 done, 0 not
      inline constexpr std::uint32_t close_request = 1505;
      inline constexpr std::uint32_t close_reply = 1506;           // u4 0 closing, 1 staying
      inline constexpr std::uint32_t forward = 1515;               // text target, transaction, kind, payload
      inline constexpr std::uint32_t forwarded = 1516;             // text sender, request id, kind, payload
      inline constexpr std::uint32_t forwarded_handed_over = 1518; // u4 request id
      inline constexpr std::uint32_t close_request_received = 1521;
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
