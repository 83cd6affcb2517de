// Plays arbitrary server messages (records of fuzz/Records.h: a type, a body
// length, the body) to the two setting setters, logged on and waiting for
// their replies. The device setter hears each on its device session and on
// its logon session.
#include "fuzz/Records.h"
#include "messaging/ClientBase.h"
#include "messaging/Connection.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"
#include "messaging/SettingUInt2.h"
#include "messaging/device/SettingSetter.h"
#include "messaging/tdwl/SettingSetter.h"

#include <cstdint>

namespace
{
   namespace types = Qel::Messaging::MessageTypes;

   class NullConnection: public Qel::Messaging::Connection
   {
   public:
      void send(Qel::Messaging::Message &) override
      { }
   };

   class DeviceClient: public Ivra::Device::SettingSetterClient
   {
   public:
      void on_complete(Ivra::Device::SettingSetter *, std::uint32_t) override
      { }
   };

   class ServerClient: public Ivra::Tdwl::SettingSetterClient
   {
   public:
      void on_complete(Ivra::Tdwl::SettingSetter *, std::uint32_t) override
      { }
   };

   // The order matters: the seed corpus picks a type by its index.
   std::uint32_t const replies[] = {
      types::set_device_settings_reply, types::set_server_settings_reply, types::device_access_level,
      types::rejected, types::access_level, types::session_closed};

   void log_on(Qel::SharedPtr<Qel::Messaging::Router> const &router, Ivra::ClientBase &client)
   {
      Qel::Messaging::Message reply(client.get_session(), types::interface_reply);
      reply.add_wstr(Qel::StrUni(L"S"));
      reply.add_wstr(Qel::StrUni(L"1.3.13"));
      client.on_message(router.get_rep(), reply);
      Qel::Messaging::Message accepted(client.get_session(), types::plain_logon_reply);
      accepted.add_uint4(1, true);
      accepted.add_byte(1);
      client.on_message(router.get_rep(), accepted);
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(new NullConnection));
   DeviceClient device_client;
   Ivra::Device::SettingSetter device;
   device.set_device_name(Qel::StrUni(L"CR1000"));
   device.set_setting(Qel::SharedPtr<Ivra::Setting>(new Ivra::SettingUInt2(79, 4094)));
   device.start(&device_client, router);
   log_on(router, device);
   ServerClient server_client;
   Ivra::Tdwl::SettingSetter server;
   server.set_setting(Qel::SharedPtr<Ivra::Setting>(new Ivra::SettingUInt2(11, 4094)));
   server.start(&server_client, &device);

   fuzzing::for_each_record(data, size, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      auto deliver = [&](Ivra::ClientBase &node, std::uint32_t session) {
         Qel::Messaging::Message message(session, type);
         message.add_bytes(body, length, false);
         if(type == types::session_closed)
         {
            // as the router does: the route goes before the node hears
            std::uint32_t reason = 0;
            message.try_read_uint4(reason);
            router->close_session(session);
            node.on_session_closed(router.get_rep(), session, reason, "closed");
         }
         else
            node.on_message(router.get_rep(), message);
      };
      deliver(device, device.get_device_session());
      deliver(device, device.get_session());
      deliver(server, server.get_session());
      return true;
   });
   server.finish();
   device.finish();
   return 0;
}
