// The server's own settings: their change on a logged-on session.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/handlers/SettingChanges.h"

namespace tdwlsim::handlers
{
   namespace
   {
      // The change is made while with_scenario holds the scenario, and the reply goes out
      // afterwards. A request that is cut short gets a reply too, since change_settings builds a
      // body for it.
      void on_change(Exchange &exchange)
      {
         Bytes reply;
         exchange.with_scenario([&](Scenario &scenario) {
            reply = change_settings(scenario.server_settings, exchange.get_request().body);
         });
         exchange.reply(protocol::type::server_settings_changed, reply);
      }
   }

   void add_server_settings(Server &server)
   { server.set_handler(protocol::type::change_server_settings, on_change); }
}
