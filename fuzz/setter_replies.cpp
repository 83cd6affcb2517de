// Plays arbitrary server messages (records of fuzz/Records.h: a type, a body
// length, the body) to the two setting setters, logged on and waiting for
// their replies. The device setter hears each on its device session and on
// its logon session.
#include "fuzz/ClientFixtures.h"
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
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(new fuzzing::NullConnection));
   DeviceClient device_client;
   Ivra::Device::SettingSetter device;
   device.set_device_name(Qel::StrUni(L"CR1000"));
   device.set_setting(Qel::SharedPtr<Ivra::Setting>(new Ivra::SettingUInt2(79, 4094)));
   device.start(&device_client, router);
   fuzzing::log_on(router, device);
   ServerClient server_client;
   Ivra::Tdwl::SettingSetter server;
   server.set_setting(Qel::SharedPtr<Ivra::Setting>(new Ivra::SettingUInt2(11, 4094)));
   server.start(&server_client, &device);

   fuzzing::for_each_record(data, size, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      fuzzing::deliver(router, device, device.get_device_session(), type, body, length);
      fuzzing::deliver(router, device, device.get_session(), type, body, length);
      fuzzing::deliver(router, server, server.get_session(), type, body, length);
      return true;
   });
   server.finish();
   device.finish();
   return 0;
}
