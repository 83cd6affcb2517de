// The settings of a device, on a session attached to it: all of them at
// once in the older or the newer form, its overrides and the settings the
// server marks, then the changes for as long as the session follows them.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/handlers/SessionDevice.h"
#include "tools/tdwlsim/handlers/SettingLists.h"

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      // Sent as the second number of each entry in the settings_marked list.
      constexpr std::uint32_t marked = 0;

      // Replies in a fixed order: the settings, then overrides and marks if the device has some,
      // and last the following is recorded. The newer form puts the transaction before the
      // settings; the older sends the bare list, though its overrides and marks still carry the
      // transaction.
      void on_follow(Exchange &exchange, bool newer)
      {
         auto const transaction = ByteReader(exchange.get_request().body).u4().value_or(0);
         with_session_device(exchange, [&](Device const &device) {
            if(newer)
               exchange.reply(type::device_settings, ByteWriter().u4(transaction).raw(settings_list(device.settings)).take());
            else
               exchange.reply(type::device_settings_v1, settings_list(device.settings));
            if(!device.overrides.empty())
               exchange.reply(type::device_overrides, ByteWriter().u4(transaction).raw(settings_list(device.overrides)).take());
            if(!device.marked_settings.empty())
            {
               // Body: transaction, count, then identifier and 0 for each mark. Marks 7 and 9 give
               // transaction, 2, 7, 0, 9, 0.
               ByteWriter marks;
               marks.u4(transaction).u4(static_cast<std::uint32_t>(device.marked_settings.size()));
               for(auto const identifier: device.marked_settings)
                  marks.u4(identifier).u4(marked);
               exchange.reply(type::settings_marked, marks.take());
            }
            SessionState session = exchange.get_session();
            // Keyed by the form of the request, so a session may follow both forms at once. Asking
            // again in the same form replaces the transaction used for later changes.
            session.follows[newer ? type::follow_device_settings : type::follow_device_settings_v1] = transaction;
            exchange.set_session(session);
         });
      }

      // Tells the sessions that follow a device's settings of the settings
      // that changed and of overrides that ended; a device that is gone
      // ends the following.
      void on_scenario_change(Scenario const &before, Scenario const &after, Broadcast &broadcast)
      {
         broadcast.for_each_session([&](std::uint32_t connection, std::uint32_t session, SessionState const &state) {
            if(!state.device)
               return;
            auto const newer = state.follows.find(type::follow_device_settings);
            auto const older = state.follows.find(type::follow_device_settings_v1);
            if(newer == state.follows.end() && older == state.follows.end())
               return;
            auto const *was = before.find_device(*state.device);
            auto const *is = after.find_device(*state.device);
            // A device that was not in the scenario before has nothing to compare with, so its
            // followers hear nothing on this change.
            if(was == nullptr)
               return;
            // When both forms are followed the newer one wins, for the transaction here and for
            // the form of the settings message below; the change is sent once, not in both forms.
            std::uint32_t const transaction = newer != state.follows.end() ? newer->second : older->second;
            // The following stays in the session state, but the next change finds no device in
            // before and returns above, so the end is told once for each disappearance.
            if(is == nullptr)
            {
               broadcast.send(connection, session, type::device_settings_ended, ByteWriter().u4(transaction).take());
               return;
            }
            Bytes const changed = settings_list(is->settings, &was->settings);
            // A list without entries is just a u4 count of 0, so equality with those four bytes
            // means that no setting changed.
            if(changed != ByteWriter().u4(0).take())
            {
               if(newer != state.follows.end())
                  broadcast.send(connection, session, type::device_settings, ByteWriter().u4(transaction).raw(changed).take());
               else
                  broadcast.send(connection, session, type::device_settings_v1, changed);
            }
            Bytes const overridden = settings_list(is->overrides, &was->overrides);
            if(overridden != ByteWriter().u4(0).take())
               broadcast.send(connection, session, type::device_overrides, ByteWriter().u4(transaction).raw(overridden).take());
            // Told only on the step from some overrides to none, with an empty body. Removing one
            // of two overrides does not send it.
            if(!was->overrides.empty() && is->overrides.empty())
               broadcast.send(connection, session, type::device_overrides_ended);
         });
      }
   }

   void add_device_settings(Server &server)
   {
      server.set_handler(type::follow_device_settings_v1, [](Exchange &exchange) { on_follow(exchange, false); });
      server.set_handler(type::follow_device_settings, [](Exchange &exchange) { on_follow(exchange, true); });
      server.add_watcher(on_scenario_change);
   }
}
