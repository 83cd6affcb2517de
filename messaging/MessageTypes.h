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
      inline constexpr std::uint32_t nodes_list_request = 501;            // u4 transaction
      inline constexpr std::uint32_t nodes_list = 502;                    // transaction, count, per node u2 address, u2 via, u4 time, name
      inline constexpr std::uint32_t links_enum = 507;                    // u4 transaction
      inline constexpr std::uint32_t links_list = 508;                    // transaction, count, the links
      inline constexpr std::uint32_t link_change = 509;                   // transaction, u2 kind, one link
      inline constexpr std::uint32_t links_enum_refused = 511;            // the server ends the enumeration

      // The server's network map, on the logon session.
      inline constexpr std::uint32_t network_map_request = 104;           // no body
      inline constexpr std::uint32_t network_map = 105;                   // version, agent transaction, count, per device type, id, name, level

      // The server's own settings and clock, on the logon session.
      inline constexpr std::uint32_t server_settings_enum = 101;          // no body
      inline constexpr std::uint32_t server_settings_notice = 102;        // settings list
      inline constexpr std::uint32_t server_time_request = 144;           // u4 transaction
      inline constexpr std::uint32_t server_time_reply = 145;             // transaction, i8 nanoseconds since 1990

      // A device's settings, on the device session. A settings list is a u4
      // count, then per setting u4 identifier, u4 value length, the value.
      inline constexpr std::uint32_t device_settings_enum_v1 = 201;       // no body: interfaces below 1.2.1
      inline constexpr std::uint32_t device_settings_v1 = 202;            // settings list
      inline constexpr std::uint32_t device_settings_enum = 304;          // transaction, u1 255, u1 255
      inline constexpr std::uint32_t device_settings = 305;               // transaction, settings list
      inline constexpr std::uint32_t device_settings_overridden = 306;    // transaction, settings list
      inline constexpr std::uint32_t device_override_stopped = 307;
      inline constexpr std::uint32_t device_settings_ended = 309;
      inline constexpr std::uint32_t device_settings_marks = 1007;        // transaction, count, per mark u4 identifier, u4 flag

      // On a router session: requests to its Zarvel nodes.
      inline constexpr std::uint32_t node_settings_get = 503;             // transaction, u2 node, count, names
      inline constexpr std::uint32_t node_settings_get_reply = 504;       // transaction, outcome, count, name/value pairs
      inline constexpr std::uint32_t node_settings_set = 505;             // transaction, u2 node, count, name/value pairs
      inline constexpr std::uint32_t node_settings_set_reply = 506;       // transaction, outcome, u4 value
      inline constexpr std::uint32_t node_ping = 514;                     // transaction, u2 node, u2 bytes
      inline constexpr std::uint32_t node_ping_reply = 515;               // transaction, outcome, [u2 bytes], i8, i8, [i8]
      inline constexpr std::uint32_t comm_resource_request = 516;         // transaction, u2 node, u4 option
      inline constexpr std::uint32_t comm_resource_started = 517;
      inline constexpr std::uint32_t comm_resource_failed = 519;          // transaction, reason
      inline constexpr std::uint32_t control_message = 522;               // transaction, type, priority, expect, u2 node, ...
      inline constexpr std::uint32_t control_message_reply = 523;         // transaction, outcome, [type, tran, body, value]

      // On a device session: holding the device's communication resource,
      // from interface 1.3.1; older servers keep the device connected instead.
      inline constexpr std::uint32_t device_resource_hold = 356;          // transaction, u4 option
      inline constexpr std::uint32_t device_resource_held = 357;          // body not read
      inline constexpr std::uint32_t device_resource_failed = 359;        // transaction, reason (ResourceReasons)
      inline constexpr std::uint32_t device_connect = 273;                // transaction, u4 option, u1 flag B, u1 flag A
      inline constexpr std::uint32_t device_connect_state = 274;          // transaction, bool shut down, bool state
      inline constexpr std::uint32_t device_connect_reply = 278;          // transaction, outcome (ConnectOutcomes), [text]

      // On a device session: a search for Zarvel neighbours.
      inline constexpr std::uint32_t neighbour_search = 1012;             // u4 transaction
      inline constexpr std::uint32_t neighbour_search_started = 1013;
      inline constexpr std::uint32_t neighbour_search_failed = 1015;      // transaction, reason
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

   // Why the server ends the hold of a device's communication resource.
   namespace ResourceReasons
   {
      inline constexpr std::uint32_t device_shut_down = 3;
      inline constexpr std::uint32_t comm_disabled = 4;
   }

   // The server's answer to keeping a device connected.
   namespace ConnectOutcomes
   {
      inline constexpr std::uint32_t connected = 1;
      inline constexpr std::uint32_t refused = 2;
      inline constexpr std::uint32_t unsupported = 3;
      inline constexpr std::uint32_t unreachable = 4;             // followed by the server's text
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
