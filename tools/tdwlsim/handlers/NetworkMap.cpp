// The network map family: a session that asks for the map hears the whole
// map at once and again whenever it changes, each time with a new version.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"

#include <memory>

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      // The server's own number for the notifications it sends.
      constexpr std::uint32_t agent_transaction = 0;

      Bytes map_entries(Scenario const &scenario)
      {
         ByteWriter entries;
         entries.u4(static_cast<std::uint32_t>(scenario.devices.size()));
         for(auto const &device: scenario.devices)
            entries.u4(device.type).u4(device.id).wstr(device.name).u4(device.level);
         return entries.take();
      }

      Bytes notification(std::uint32_t version, Bytes const &entries)
      { return ByteWriter().u4(version).u4(agent_transaction).raw(entries).take(); }
   }

   void add_network_map(Server &server)
   {
      // The map's version, kept with the server's lock held: the handler
      // reads it inside with_scenario and the watcher runs under the lock.
      auto const version = std::make_shared<std::uint32_t>(1);
      server.set_handler(type::follow_network_map, [version](Exchange &exchange) {
         exchange.with_scenario([&](Scenario &scenario) {
            exchange.reply(type::network_map, notification(*version, map_entries(scenario)));
            SessionState session = exchange.get_session();
            session.follows[type::follow_network_map] = agent_transaction;
            exchange.set_session(session);
         });
      });
      server.add_watcher([version](Scenario const &before, Scenario const &after, Broadcast &broadcast) {
         Bytes const entries = map_entries(after);
         if(entries == map_entries(before))
            return;
         Bytes const body = notification(++*version, entries);
         broadcast.for_each_session([&](std::uint32_t connection, std::uint32_t session, SessionState const &state) {
            if(state.follows.count(type::follow_network_map) != 0)
               broadcast.send(connection, session, type::network_map, body);
         });
      });
   }
}
