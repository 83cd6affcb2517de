#include "tools/tdwlsim/handlers/Handlers.h"

namespace tdwlsim::handlers
{
   void add_all(Server &server)
   {
      add_logon(server);
      add_devices(server);
      add_server_settings(server);
      add_routers(server);
      add_nodes(server);
   }
}
