#ifndef TDWLSIM_HANDLERS_HANDLERS_H
#define TDWLSIM_HANDLERS_HANDLERS_H

#include "tools/tdwlsim/CommResource.h"

#include <cstdint>
#include <optional>

namespace tdwlsim
{
   class Server;
}

// The server side of the client transactions, one file per family, each
// registered through Server::set_handler. A new family adds its file here
// and its line to add_all; the server itself keeps only the session layer.
namespace tdwlsim::handlers
{
   // The interface query, both logons and the shared session.
   void add_logon(Server &server);

   // Sessions attached to devices of the network map (114), with the
   // access level for the device, and the change of a device's settings.
   void add_devices(Server &server);

   // The change of the server's own settings.
   void add_server_settings(Server &server);

   // The Zarvel routers: listing them (both forms) with their later
   // changes, opening a router's session, resetting its routes.
   void add_routers(Server &server);

   // The network map (104), sent whole at once and again on every change.
   void add_network_map(Server &server);

   // A router's network on its session: the node list (501) and the links
   // (507), followed as they change.
   void add_zarvel_network(Server &server);

   // The server's own settings followed (101) and its clock (144).
   void add_server_clock(Server &server);

   // A device's settings on its session, in both forms (201, 304), with
   // overrides and marks, followed as they change.
   void add_device_settings(Server &server);
   // The Zarvel nodes of a router's network (ping, control messages, the
   // communication resource, node settings) and a device's neighbour search.
   void add_nodes(Server &server);

   // A device session's hold of the device's communication resource (356),
   // or the older request to keep the device connected (273).
   void add_comm_resource(Server &server);
   // The hold a session of the connection has now: none once the session
   // ended or the device's holds were ended.
   std::optional<ResourceHold> resource_hold(Server const &server, std::uint32_t session, std::uint32_t connection = 0);

   // Every family, as a new server gets them.
   void add_all(Server &server);
}

#endif
