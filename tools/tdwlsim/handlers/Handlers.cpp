/*
 * Puts the request families on a server by calling each family's add function, which registers its
 * handlers and watchers.
 */
#include "tools/tdwlsim/handlers/Handlers.h"

namespace tdwlsim::handlers
{
   void add_all(Server &server)
   {
      add_logon(server);
      add_devices(server);
      add_server_settings(server);
      add_routers(server);
      add_network_map(server);
      add_zarvel_network(server);
      add_server_clock(server);
      add_device_settings(server);
      add_nodes(server);
      add_comm_resource(server);
   }
}
