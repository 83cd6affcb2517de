// Plays arbitrary server messages (records of fuzz/Records.h: a type, a body
// length, the body) to the device connection clients: a resource manager
// waiting for its hold, and a connection manager waiting on the session of
// another, each on its device session and its logon session.
#include "fuzz/ClientFixtures.h"
#include "fuzz/Records.h"
#include "messaging/Message.h"
#include "messaging/MessageTypes.h"
#include "messaging/Router.h"
#include "messaging/device/CommResourceManager.h"
#include "messaging/device/ConnectionManager.h"

#include <cstdint>

namespace
{
   namespace types = Qel::Messaging::MessageTypes;
   using namespace Ivra::Device;

   class Clients: public CommResourceManagerClient, public ConnectionManagerClient
   {
   };

   // The order matters: the seed corpus picks a type by its index.
   std::uint32_t const replies[] = {
      types::device_resource_held, types::device_resource_failed, types::device_connect_state,
      types::device_connect_reply, types::device_access_level, types::rejected, types::session_closed};
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size > 4096)
      return 0;
   Clients clients;
   Qel::SharedPtr<Qel::Messaging::Router> router(new Qel::Messaging::Router(new fuzzing::NullConnection));
   CommResourceManager holder;
   holder.set_device_name(Qel::StrUni(L"Stn1"));
   holder.start(static_cast<CommResourceManagerClient *>(&clients), router);
   fuzzing::log_on(router, holder);
   ConnectionManager keeper;
   keeper.set_device_name(Qel::StrUni(L"Stn1"));
   keeper.start(static_cast<ConnectionManagerClient *>(&clients), &holder);
   fuzzing::for_each_record(data, size, replies, [&](std::uint32_t type, std::uint8_t const *body, std::uint32_t length) {
      fuzzing::deliver(router, holder, holder.get_device_session(), type, body, length);
      fuzzing::deliver(router, holder, holder.get_session(), type, body, length);
      fuzzing::deliver(router, keeper, keeper.get_device_session(), type, body, length);
      return true;
   });
   keeper.finish();
   holder.finish();
   return 0;
}
