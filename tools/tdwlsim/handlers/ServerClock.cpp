// The server's own settings, listed and followed, and the server's clock.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/handlers/SettingLists.h"

#include <chrono>

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      // From the start of 1970 to the start of 1990, the server's epoch.
      constexpr std::int64_t epoch_offset_sec = 631152000;

      // The list is sent and the following recorded inside one with_scenario, so no change falls
      // between them.
      void on_follow_settings(Exchange &exchange)
      {
         exchange.with_scenario([&](Scenario &scenario) {
            exchange.reply(type::server_settings_notice, settings_list(scenario.server_settings));
            SessionState session = exchange.get_session();
            // Only the presence of this key is tested later; the settings notices carry no
            // transaction, so 0 will do.
            session.follows[type::follow_server_settings] = 0;
            exchange.set_session(session);
         });
      }

      // The time is the host's system clock moved by the scenario's offset: with an offset of 5000
      // ms the answer runs five seconds ahead.
      void on_ask_time(Exchange &exchange)
      {
         auto const transaction = ByteReader(exchange.get_request().body).u4().value_or(0);
         std::chrono::milliseconds offset{0};
         exchange.with_scenario([&](Scenario &scenario) { offset = scenario.clock_offset; });
         auto const since_1970 = std::chrono::system_clock::now().time_since_epoch() + offset;
         // Counts nanoseconds from the start of 1990, so ten seconds after it gives 10000000000.
         auto const nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(since_1970).count() -
            epoch_offset_sec * 1000000000LL;
         exchange.reply(type::server_time, ByteWriter().u4(transaction).u8(static_cast<std::uint64_t>(nsec)).take());
      }

      // Tells the sessions that follow the server's settings those that changed.
      void on_scenario_change(Scenario const &before, Scenario const &after, Broadcast &broadcast)
      {
         // The walk covers the settings in after, so one that was removed does not appear in the
         // notice.
         Bytes const changed = settings_list(after.server_settings, &before.server_settings);
         // A list without entries is just a count of 0, so equality with that body means nothing
         // changed.
         if(changed == ByteWriter().u4(0).take())
            return;
         broadcast.for_each_session([&](std::uint32_t connection, std::uint32_t session, SessionState const &state) {
            if(state.follows.count(type::follow_server_settings) != 0)
               broadcast.send(connection, session, type::server_settings_notice, changed);
         });
      }
   }

   // The follow handler only marks the session; the watcher sends it the later changes.
   void add_server_clock(Server &server)
   {
      server.set_handler(type::follow_server_settings, on_follow_settings);
      server.set_handler(type::ask_server_time, on_ask_time);
      server.add_watcher(on_scenario_change);
   }
}
