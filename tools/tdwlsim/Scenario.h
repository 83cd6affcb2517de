#ifndef TDWLSIM_SCENARIO_H
#define TDWLSIM_SCENARIO_H

#include "tools/tdwlsim/CommResource.h"
#include "tools/tdwlsim/NodeAnswers.h"

#include "core/StrUni.h"
#include "core/VersionNumber.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tdwlsim
{
   struct Scenario;

   struct Account
   {
      Qel::StrUni name;     // compared without case, as the server's accounts are
      Qel::StrUni password; // compared exactly
      // Sent in message 189 before the logon is accepted, when set.
      std::optional<std::uint32_t> access_level;
   };

   // A setting as the server keeps it. The simulator knows no setting
   // kinds: the value is the bytes a client last wrote, as they came.
   struct StoredSetting
   {
      std::vector<std::uint8_t> value;
      // The answer to a change: 0 stores the value; any other code refuses
      // it, keeping the value as it was.
      std::uint32_t change_code = 0;
   };

   // By identifier; a change of one not held is refused as unknown.
   using StoredSettings = std::map<std::uint32_t, StoredSetting>;

   // A device of the server's network map.
   struct Device
   {
      Qel::StrUni name; // compared without case
      // Told to a session attached to the device; the session's own level
      // (else 5000) when not set.
      std::optional<std::uint32_t> access_level;
      StoredSettings settings;
      // The map is the list of devices in tree order: a device's parent is
      // the nearest one before it of a lower level, the first is the root.
      std::uint32_t id = 0;    // the server's object id
      std::uint32_t type = 0;  // the server's device type code
      std::uint32_t level = 0; // depth in the tree
      // Temporary values told apart from the settings, and the settings the
      // server marks.
      StoredSettings overrides;
      std::set<std::uint32_t> marked_settings;
      CommResource comm_resource;
   };

   // A node a Zarvel router knows.
   struct ZarvelNode
   {
      std::uint16_t address = 0;
      // The neighbour through which the router reaches it; its own address
      // for a neighbour of the router.
      std::uint16_t via_address = 0;
      std::uint32_t response_time = 0; // milliseconds
      Qel::StrUni device;              // the mapped device's name; empty when none
   };

   // A link between two nodes of a router's network, the same either way round.
   struct ZarvelLink
   {
      std::uint16_t node1 = 0;
      bool node1_is_router = false;
      std::uint16_t node2 = 0;
      bool node2_is_router = false;
      std::uint32_t response_time = 0; // milliseconds

      bool joins(std::uint16_t a, std::uint16_t b) const
      { return (node1 == a && node2 == b) || (node1 == b && node2 == a); }
   };

   // A Zarvel router the server knows: the network a client follows.
   struct ZarvelRouter
   {
      Qel::StrUni name;          // compared without case
      std::uint16_t address = 0; // how older interfaces name it
      // Told to a session attached to the router; the session's own level
      // (else 5000) when not set.
      std::optional<std::uint32_t> access_level;
      // The answer to a reset of a valid node address.
      std::uint32_t reset_result = 1;
      // The device that stands for the router itself; empty when none.
      Qel::StrUni device;
      std::vector<ZarvelNode> nodes;
      std::vector<ZarvelLink> links;

      ZarvelNode const *find_node(std::uint16_t address) const;
   };

   // A change of the world at a time after the server was made.
   struct TimedChange
   {
      enum class Kind
      {
         add_router,    // the router, replacing one of the same name
         remove_router, // the router of the name
         set_node,      // the node on router.name, replacing one of its address
         remove_node,   // the node of node.address on router.name
         set_link,      // the link on router.name, replacing one of the same ends
         remove_link,   // the link of link's ends on router.name
         rename_device, // the device of device_name, and the routers' references to it, are called new_name
         move_device,   // the device of device_name, with the devices below it, goes under new_name
         add_device,    // device goes last under new_name, unless its name or id is taken
         remove_device, // the device of device_name, with the devices below it
         set_setting,   // the settings of device are stored in the device of device_name
         end_holds      // the holds of device_name's resource end for reason
      };

      std::chrono::milliseconds after{0};
      Kind kind = Kind::add_router;
      ZarvelRouter router;
      ZarvelNode node;
      ZarvelLink link;
      Qel::StrUni device_name;
      Qel::StrUni new_name;
      Device device;
      std::uint32_t reason = 0;

      static TimedChange adding(std::chrono::milliseconds after, ZarvelRouter const &router);
      static TimedChange removing(std::chrono::milliseconds after, Qel::StrUni const &router_name);
      static TimedChange setting_node(std::chrono::milliseconds after, Qel::StrUni const &router_name, ZarvelNode const &node);
      static TimedChange removing_node(std::chrono::milliseconds after, Qel::StrUni const &router_name, std::uint16_t address);
      static TimedChange setting_link(std::chrono::milliseconds after, Qel::StrUni const &router_name, ZarvelLink const &link);
      static TimedChange removing_link(
         std::chrono::milliseconds after, Qel::StrUni const &router_name, std::uint16_t node1, std::uint16_t node2);
      static TimedChange renaming_device(std::chrono::milliseconds after, Qel::StrUni const &name, Qel::StrUni const &new_name);
      static TimedChange moving_device(std::chrono::milliseconds after, Qel::StrUni const &name, Qel::StrUni const &parent_name);
      static TimedChange adding_device(std::chrono::milliseconds after, Device const &device, Qel::StrUni const &parent_name);
      static TimedChange removing_device(std::chrono::milliseconds after, Qel::StrUni const &name);
      static TimedChange setting_setting(
         std::chrono::milliseconds after, Qel::StrUni const &name, std::uint32_t identifier, StoredSetting const &setting);
      static TimedChange ending_holds(std::chrono::milliseconds after, Qel::StrUni const &name, std::uint32_t reason);

      // A change whose router or device is not there changes nothing; so
      // does a move under the device itself or one below it.
      void apply(Scenario &scenario) const;
   };

   // The simulated server's world. Later transactions add their parts here.
   struct Scenario
   {
      Qel::StrUni server_name{L"TdwlSim"};
      Qel::StrUni interface_version{L"1.3.13.1"};
      std::vector<Account> accounts{Account{Qel::StrUni(L"admin"), Qel::StrUni(L"secret"), std::nullopt}};
      bool refuse_logons = false;
      // Answers the interface query but no logon: a server gone quiet.
      bool unanswered_logons = false;
      // Answers logons, then nothing more on a connection with a logged-on
      // session: a server gone quiet after the logon.
      bool quiet_after_logon = false;
      std::vector<ZarvelRouter> routers;
      // Applied in time order as the server runs.
      std::vector<TimedChange> timed_changes;
      std::vector<Device> devices;
      StoredSettings server_settings;
      // Added to the system clock for the server's time.
      std::chrono::milliseconds clock_offset{0};
      // By node address; searches by device.
      std::map<std::uint16_t, NodeAnswers> node_answers;
      std::vector<NeighbourSearch> neighbour_searches;

      Account const *find_account(Qel::StrUni const &name) const;
      Device *find_device(Qel::StrUni const &name);
      Device const *find_device(Qel::StrUni const &name) const;
      // The id of the device that stands for a node of the router, 0 when none.
      std::uint32_t device_id_at(ZarvelRouter const &router, std::uint16_t address) const;
      ZarvelRouter const *find_router(Qel::StrUni const &name) const;
      ZarvelRouter const *find_router_at(std::uint16_t address) const;
      // Servers up to this interface name routers by address.
      bool names_routers() const;
      // The interface version as a number (its parts up to a malformed one).
      VersionNumber interface_number() const;
      // Servers from this interface on count the bytes a ping echoed.
      bool counts_ping_bytes() const;
      NeighbourSearch *find_search(Qel::StrUni const &device);
   };
}

#endif
