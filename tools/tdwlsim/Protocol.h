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

      // Zarvel routers named by address (interfaces up to 1.3.4.7).
      inline constexpr std::uint32_t list_routers_v1 = 177;       // client: transaction
      inline constexpr std::uint32_t routers_v1 = 178;            // server: transaction, outcome, count, u2 each
      inline constexpr std::uint32_t router_notice_v1 = 179;      // server: transaction, change, u2 address
      inline constexpr std::uint32_t routers_over_v1 = 181;       // server: the listing ended
      inline constexpr std::uint32_t open_router_v1 = 182;        // client: transaction, u2 address, u4 session
      inline constexpr std::uint32_t router_opened_v1 = 183;      // server: transaction, outcome

      // Zarvel routers named by text (later interfaces).
      inline constexpr std::uint32_t list_routers = 192;          // client: transaction
      inline constexpr std::uint32_t routers_listed = 193;        // server: transaction; the first list is out
      inline constexpr std::uint32_t router_notice = 194;         // server: transaction, change, name
      inline constexpr std::uint32_t routers_over = 196;          // server: the listing ended
      inline constexpr std::uint32_t open_router = 197;           // client: transaction, name, u4 session
      inline constexpr std::uint32_t router_opened = 198;         // server: transaction, outcome

      // On a router's session.
      inline constexpr std::uint32_t reset_routes = 512;          // client: transaction, u2 node, u1 FF reset / 00 check
      inline constexpr std::uint32_t routes_reset = 513;          // server: transaction, result
      inline constexpr std::uint32_t router_access = 520;         // server: u4 access level
      inline constexpr std::uint32_t router_location = 521;       // server: u2 address of the router
   }

   // Router listings: what a notice says of the router.
   namespace router_change
   {
      inline constexpr std::uint32_t appeared = 1;
      inline constexpr std::uint32_t vanished = 2;
   }

   // The outcome of opening a router's session.
   namespace router_outcome
   {
      inline constexpr std::uint32_t opened = 1;
      inline constexpr std::uint32_t unknown_router = 2;
      inline constexpr std::uint32_t bad_request = 3;
   }

   // The result of a reset of routes.
   namespace reset_result
   {
      inline constexpr std::uint32_t done = 1;
      inline constexpr std::uint32_t bad_address = 2;
      inline constexpr std::uint32_t unreachable = 3;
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
