// The devices family: a session attached to a device of the network map,
// and the change of the device's settings on it.
#include "tools/tdwlsim/handlers/Handlers.h"

#include "tools/tdwlsim/Protocol.h"
#include "tools/tdwlsim/Server.h"
#include "tools/tdwlsim/handlers/SessionDevice.h"
#include "tools/tdwlsim/handlers/SettingChanges.h"

namespace tdwlsim::handlers
{
   namespace
   {
      namespace type = protocol::type;

      constexpr std::uint32_t default_device_access = 5000;

      // No answer of its own: the device session is closed when the device
      // is unknown, else it hears its access level.
      void on_attach(Exchange &exchange)
      {
         ByteReader body(exchange.get_request().body);
         auto const name = body.wstr();
         auto const device_session = body.u4();
         if(!name || !device_session || *device_session == 0 || *device_session == exchange.get_request().session)
            return;
         std::optional<std::uint32_t> device_access;
         exchange.with_scenario([&](Scenario &scenario) {
            auto const *device = scenario.find_device(*name);
            if(device == nullptr)
               return;
            exchange.share_logon(*device_session);
            SessionState session = exchange.get_session(*device_session);
            session.device = device->name;
            exchange.set_session(*device_session, session);
            device_access = device->access_level.value_or(session.access_level.value_or(default_device_access));
         });
         if(device_access)
            exchange.send(*device_session, type::device_access, ByteWriter().u4(*device_access).take());
         else
            exchange.close_session(*device_session, protocol::end_reason::object_missing);
      }

      void on_change(Exchange &exchange)
      {
         // settings of no device are not a transaction of this session
         std::optional<Bytes> reply;
         with_session_device(exchange,
            [&](Device &device) { reply = change_settings(device.settings, exchange.get_request().body); });
         if(reply)
            exchange.reply(type::device_settings_changed, *reply);
      }
   }

   void add_devices(Server &server)
   {
      server.set_handler(type::attach_device, on_attach);
      server.set_handler(type::change_device_settings, on_change);
   }
}
