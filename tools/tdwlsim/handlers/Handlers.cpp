#include "tools/tdwlsim/handlers/Handlers.h"

namespace tdwlsim::handlers
{
   void add_all(Server &server)
   {
      add_logon(server);
      add_routers(server);
   }
}
