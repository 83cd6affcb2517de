// The callback interfaces of the client transactions: a client implements
// the pure slots only, and is registered as a live instance of its interface
// for as long as it lives.
#include "messaging/device/SettingsEnumerator.h"
#include "messaging/device/ZarvelNeighbourFinder.h"
#include "messaging/tdwl/DeviceMapper.h"
#include "messaging/tdwl/NetworkMapper.h"
#include "messaging/zvrouter/CommResourceManager.h"
#include "messaging/zvrouter/LinksEnumerator.h"
#include "messaging/zvrouter/NetworkTracker.h"
#include "messaging/zvrouter/NodesLister.h"
#include "messaging/zvrouter/Pinger.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace
{
   using namespace Ivra;

   // This client and those below override a single slot each. If an interface gains another pure
   // slot, its client here becomes abstract and the file no longer compiles.
   struct Links: ZvRouter::LinksEnumeratorClient
   {
      void on_failure(ZvRouter::LinksEnumerator *, std::uint32_t) override {}
   };
   struct Nodes: ZvRouter::NodesListerClient
   {
      // A lister's client must take the completion, which brings the outcome and the nodes
      // together, where most of the other interfaces require on_failure.
      void on_complete(ZvRouter::NodesLister *, std::uint32_t, ZvRouter::NodesListerHelpers::nodes_type const &) override {}
   };
   struct Devices: Tdwl::DeviceMapperClient
   {
      void on_failure(Tdwl::DeviceMapper *, std::uint32_t) override {}
   };
   struct Settings: Device::SettingsEnumeratorClient
   {
      void on_failure(Device::SettingsEnumerator *, std::uint32_t) override {}
   };
   struct Map: Tdwl::NetworkMapperClient
   {
      void on_failure(Tdwl::NetworkMapper *, std::uint32_t) override {}
   };
   struct Resource: ZvRouter::CommResourceManagerClient
   {
      void on_comm_resource_failed(ZvRouter::CommResourceManager *, std::uint32_t) override {}
   };
   struct Ping: ZvRouter::PingerClient
   {
      void on_ping_complete(ZvRouter::Pinger *, std::uint32_t, std::uint32_t, std::uint16_t) override {}
   };
   struct Finder: Device::ZarvelNeighbourFinderClient
   {
      void on_failure(Device::ZarvelNeighbourFinder *, std::uint32_t) override {}
   };
   struct Tracker: ZvRouter::NetworkTrackerClient
   {
      void on_failure(ZvRouter::NetworkTracker *, std::uint32_t) override {}
   };

   // Client is the concrete class and Interface the callback class it is looked up as. The first
   // two checks fail at compile time; the registration is checked at run time, once during the
   // client's life and once after it.
   template <class Client, class Interface>
   void check_registered()
   {
      static_assert(!std::is_abstract_v<Client>, "only the pure slots are left to the client");
      static_assert(std::is_base_of_v<Qel::InstanceValidator, Interface>);
      // Declared outside the inner block so that the address outlives the client.
      Qel::InstanceValidator const *seen = nullptr;
      {
         auto const client = std::make_unique<Client>();
         // The cast to the interface comes first, then the implicit step to its InstanceValidator
         // base, so the pointer is the one the registration is asked about.
         seen = static_cast<Interface const *>(client.get());
         EXPECT_TRUE(Qel::InstanceValidator::is_valid_instance<Interface>(seen));
      }
      // The client is destroyed and the pointer dangles, so it may only be looked up and must not
      // be dereferenced.
      EXPECT_FALSE(Qel::InstanceValidator::is_valid_instance<Interface>(seen));
   }
}

TEST(CallbackInterfaces, ClientsImplementThePureSlotsAndLiveAsLongAsTheyDo)
{
   // A new callback interface is covered by adding its client above and one line here.
   check_registered<Links, ZvRouter::LinksEnumeratorClient>();
   check_registered<Nodes, ZvRouter::NodesListerClient>();
   check_registered<Devices, Tdwl::DeviceMapperClient>();
   check_registered<Settings, Device::SettingsEnumeratorClient>();
   check_registered<Map, Tdwl::NetworkMapperClient>();
   check_registered<Resource, ZvRouter::CommResourceManagerClient>();
   check_registered<Ping, ZvRouter::PingerClient>();
   check_registered<Finder, Device::ZarvelNeighbourFinderClient>();
   check_registered<Tracker, ZvRouter::NetworkTrackerClient>();
}
