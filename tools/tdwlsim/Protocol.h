#ifndef TDWLSIM_PROTOCOL_H
#define TDWLSIM_PROTOCOL_H

#include <cstddef>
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
      inline constexpr std::uint32_t list_nodes = 501;            // client: transaction
      inline constexpr std::uint32_t nodes_listed = 502;          // server: transaction, count, u2 address, u2 via, u4 time, name each
      inline constexpr std::uint32_t follow_links = 507;          // client: transaction
      inline constexpr std::uint32_t links_listed = 508;          // server: transaction, count, the links
      inline constexpr std::uint32_t link_notice = 509;           // server: transaction, u2 change, the link
      inline constexpr std::uint32_t links_ended = 511;           // server: the following ended
      // A link: u2 address, u4 device id, u1 router flag of each end, then
      // u4 response time in milliseconds.

      // The network map, on the logon session.
      inline constexpr std::uint32_t follow_network_map = 104;    // client
      inline constexpr std::uint32_t network_map = 105;           // server: version, agent transaction, count, u4 type, u4 id, name, u4 level each

      // The server's settings and clock, on the logon session. A settings
      // list: u4 count, per setting u4 id, u4 length, the value.
      inline constexpr std::uint32_t follow_server_settings = 101;// client
      inline constexpr std::uint32_t server_settings_notice = 102;// server: settings list
      inline constexpr std::uint32_t ask_server_time = 144;       // client: transaction
      inline constexpr std::uint32_t server_time = 145;           // server: transaction, u8 nanoseconds since 1990

      // A device's settings, on its device session.
      inline constexpr std::uint32_t follow_device_settings_v1 = 201; // client
      inline constexpr std::uint32_t device_settings_v1 = 202;    // server: settings list
      inline constexpr std::uint32_t follow_device_settings = 304;// client: transaction, u1, u1
      inline constexpr std::uint32_t device_settings = 305;       // server: transaction, settings list
      inline constexpr std::uint32_t device_overrides = 306;      // server: transaction, settings list
      inline constexpr std::uint32_t device_overrides_ended = 307;// server
      inline constexpr std::uint32_t device_settings_ended = 309; // server
      inline constexpr std::uint32_t settings_marked = 1007;      // server: transaction, count, u4 id, u4 flag each

      // On a router's session, about one of its Zarvel nodes.
      inline constexpr std::uint32_t read_node_settings = 503;    // client: transaction, u2 node, count, names
      inline constexpr std::uint32_t node_settings_read = 504;    // server: transaction, outcome, count, name/value
      inline constexpr std::uint32_t write_node_settings = 505;   // client: transaction, u2 node, count, name/value
      inline constexpr std::uint32_t node_settings_written = 506; // server: transaction, outcome, u4 value
      inline constexpr std::uint32_t ping_node = 514;             // client: transaction, u2 node, u2 bytes
      inline constexpr std::uint32_t node_pinged = 515;           // server: transaction, outcome, [u2 bytes], i8 sent, i8 back, [i8]
      inline constexpr std::uint32_t hold_node = 516;             // client: transaction, u2 node, u4 option
      inline constexpr std::uint32_t node_held = 517;             // server
      inline constexpr std::uint32_t node_lost = 519;             // server: transaction, reason
      inline constexpr std::uint32_t carry_control = 522;         // client: transaction, u1 type, u1 priority, u1 answer?, u2 node, u4 time-out, u4 retries, u4 length, body
      inline constexpr std::uint32_t control_carried = 523;       // server: transaction, outcome; when 1: u1 type, u1 tran, u4 length, body, u4 value

      // On a device's session.
      inline constexpr std::uint32_t search_neighbours = 1012;    // client: transaction
      inline constexpr std::uint32_t search_started = 1013;       // server
      inline constexpr std::uint32_t search_failed = 1015;        // server: transaction, reason
      inline constexpr std::uint32_t hold_device = 356;           // client: transaction, u4 option
      inline constexpr std::uint32_t device_held = 357;           // server
      inline constexpr std::uint32_t device_released = 359;       // server: transaction, reason
      inline constexpr std::uint32_t keep_connected = 273;        // client: transaction, u4 option, u1 flag, u1 flag
      inline constexpr std::uint32_t connection_state = 274;      // server: transaction, u1 shut down, u1 state
      inline constexpr std::uint32_t connection_kept = 278;       // server: transaction, outcome, [text for 4]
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

   // What a link notice says of the link.
   namespace link_change
   {
      inline constexpr std::uint16_t added = 1;
      inline constexpr std::uint16_t deleted = 2;
      inline constexpr std::uint16_t changed = 3;
   }

   // The result of a reset of routes.
   namespace reset_result
   {
      inline constexpr std::uint32_t done = 1;
      inline constexpr std::uint32_t bad_address = 2;
      inline constexpr std::uint32_t unreachable = 3;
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
   // A device's configuration protocol, carried in control messages (522,
   // 523) to nodes that answer it: a request's type, a reply's is +128.
   namespace device_config
   {
      inline constexpr std::uint8_t get_settings = 15;            // code, [u2 first id, [u2 end id]]
      inline constexpr std::uint8_t set_settings = 16;            // code, then u2 id, u2 length word, bytes
      inline constexpr std::uint8_t get_fragment = 17;            // code, u2 id, u4 offset
      inline constexpr std::uint8_t set_fragment = 18;            // code, u2 id, u4 offset, u2 length word, bytes
      inline constexpr std::uint8_t control = 19;                 // code, u1 action
      inline constexpr std::uint8_t reply_bit = 0x80;
      inline constexpr std::uint16_t more_pieces = 0x8000;        // in a length word
      inline constexpr std::uint16_t read_only_bit = 0x4000;
      inline constexpr std::uint16_t after_id = 0x8000;           // a first id: the ones after it
      inline constexpr std::size_t max_piece = 980;

      inline constexpr std::uint8_t done = 1;
      inline constexpr std::uint8_t bad_code = 2;
      inline constexpr std::uint8_t locked = 3;                   // of a set-settings reply
      // a setting's status in a set-settings reply
      inline constexpr std::uint8_t unknown_setting = 2;
      inline constexpr std::uint8_t bad_value = 3;
      inline constexpr std::uint8_t read_only = 4;
      // control actions and their answers
      inline constexpr std::uint8_t apply = 1;
      inline constexpr std::uint8_t leave = 2;
      inline constexpr std::uint8_t restore_defaults = 3;
      inline constexpr std::uint8_t action_4 = 4;
      inline constexpr std::uint8_t leave_too = 5;
      inline constexpr std::uint8_t survey = 6;
      inline constexpr std::uint8_t applied = 1;
      inline constexpr std::uint8_t nothing_applied = 3;
      inline constexpr std::uint8_t left = 4;
      inline constexpr std::uint8_t defaults_restored = 5;
      inline constexpr std::uint8_t answered_4 = 6;
      inline constexpr std::uint8_t control_locked = 7;
   }
}

#endif
