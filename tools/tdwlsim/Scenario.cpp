/*
 * Keeps the state the simulated server answers from and carries out changes to it. A TimedChange
 * is built by one of the static makers, which fill just the fields its kind needs, and apply()
 * later switches on that kind and edits the Scenario it is given. The device map is a flat vector
 * in tree order, so the helpers for adding, moving and removing devices work on runs of neighbours
 * and must keep that order. The find methods search from the front and return pointers into the
 * vectors, which hold until that vector is changed.
 */
#include "tools/tdwlsim/Scenario.h"

#include "core/VersionNumber.h"

#include <algorithm>
#include <stdexcept>

namespace tdwlsim
{
   namespace
   {
      // The last interface that names routers by address.
      VersionNumber const last_address_version("1.3.4.7");
      VersionNumber const first_counting_version("1.3.4.3");
   }

   TimedChange TimedChange::adding(std::chrono::milliseconds after, ZarvelRouter const &router)
   {
      TimedChange rtn;
      rtn.after = after;
      rtn.kind = Kind::add_router;
      rtn.router = router;
      return rtn;
   }

   TimedChange TimedChange::removing(std::chrono::milliseconds after, Qel::StrUni const &router_name)
   {
      TimedChange rtn;
      rtn.after = after;
      rtn.kind = Kind::remove_router;
      rtn.router.name = router_name;
      return rtn;
   }

   namespace
   {
      TimedChange on_router(std::chrono::milliseconds after, TimedChange::Kind kind, Qel::StrUni const &router_name)
      {
         TimedChange rtn;
         rtn.after = after;
         rtn.kind = kind;
         rtn.router.name = router_name;
         return rtn;
      }

      // new_name carries the second name of a device change, whatever its role: the new name for a
      // rename, the parent's name for a move or an add, and empty for the kinds that need none.
      TimedChange on_device(
         std::chrono::milliseconds after, TimedChange::Kind kind, Qel::StrUni const &name, Qel::StrUni const &new_name)
      {
         TimedChange rtn;
         rtn.after = after;
         rtn.kind = kind;
         rtn.device_name = name;
         rtn.new_name = new_name;
         return rtn;
      }

      // Where the devices below the one at index end.
      std::size_t subtree_end(std::vector<Device> const &devices, std::size_t index)
      {
         // index must be inside the list. The run ends at the first device that is not deeper than
         // the one at index, so with levels 0 1 2 2 1 and index 1 the result is 4; a device with
         // nothing below it gives index + 1.
         std::size_t end = index + 1;
         while(end < devices.size() && devices[end].level > devices[index].level)
            ++end;
         return end;
      }

      // Cuts the device and its run out, then puts it back as the last child of the parent with
      // its levels shifted. With root 0, A 1, B 2, C 1, moving A under C gives root 0, C 1, A 2, B
      // 3. The checks come before the first edit, so a move that cannot be done leaves the list as
      // it was.
      void move_device(std::vector<Device> &devices, Qel::StrUni const &name, Qel::StrUni const &parent_name)
      {
         auto const is_named = [](Qel::StrUni const &wanted) {
            return [&wanted](Device const &device) { return device.name == wanted; };
         };
         auto const moved = std::find_if(devices.begin(), devices.end(), is_named(name));
         if(moved == devices.begin() || moved == devices.end())
            return; // the root stays the root
         std::size_t const first = static_cast<std::size_t>(moved - devices.begin());
         std::size_t const last = subtree_end(devices, first);
         auto const parent = std::find_if(devices.begin(), devices.end(), is_named(parent_name));
         std::size_t const parent_index = static_cast<std::size_t>(parent - devices.begin());
         // A parent inside [first, last) is the device itself or one below it; moving there would
         // cut the run off from the tree.
         if(parent == devices.end() || (parent_index >= first && parent_index < last))
            return;
         std::vector<Device> subtree(devices.begin() + first, devices.begin() + last);
         // Read before the erase below, which invalidates parent when it lies behind the moved
         // run.
         std::uint32_t const parent_level = parent->level;
         std::uint32_t const old_level = subtree.front().level;
         for(auto &device: subtree)
            device.level = device.level - old_level + parent_level + 1;
         devices.erase(devices.begin() + first, devices.begin() + last);
         // A parent behind the run has moved forward by the run's length. In the example above C
         // goes from index 3 to 3 - 2 = 1, and subtree_end then gives 2 as the place to insert.
         std::size_t const new_parent = parent_index < first ? parent_index : parent_index - subtree.size();
         std::size_t const at = subtree_end(devices, new_parent);
         devices.insert(devices.begin() + at, subtree.begin(), subtree.end());
      }
   }

   namespace
   {
      // The level in added is ignored: it is taken from the parent, which must already be in the
      // list. So an empty list stays empty, and a root cannot be added this way.
      void add_device(std::vector<Device> &devices, Device const &added, Qel::StrUni const &parent_name)
      {
         std::size_t parent = devices.size();
         // The scan goes on after the parent is found, since a later device may still hold the
         // name or id and must stop the add. devices.size() stands for a parent not found yet, and
         // the first match is kept.
         for(std::size_t i = 0; i < devices.size(); ++i)
         {
            if(devices[i].name == added.name || devices[i].id == added.id)
               return;
            if(devices[i].name == parent_name && parent == devices.size())
               parent = i;
         }
         if(parent == devices.size())
            return;
         Device device = added;
         device.level = devices[parent].level + 1;
         devices.insert(devices.begin() + static_cast<std::ptrdiff_t>(subtree_end(devices, parent)), device);
      }

      void remove_device(std::vector<Device> &devices, Qel::StrUni const &name)
      {
         // the root stays
         for(std::size_t i = 1; i < devices.size(); ++i)
            if(devices[i].name == name)
            {
               // The devices below go too; left behind, they would become children of another
               // device before them.
               devices.erase(devices.begin() + static_cast<std::ptrdiff_t>(i),
                  devices.begin() + static_cast<std::ptrdiff_t>(subtree_end(devices, i)));
               return;
            }
      }
   }

   TimedChange TimedChange::setting_node(std::chrono::milliseconds after, Qel::StrUni const &router_name, ZarvelNode const &node)
   {
      TimedChange rtn = on_router(after, Kind::set_node, router_name);
      rtn.node = node;
      return rtn;
   }

   TimedChange TimedChange::removing_node(std::chrono::milliseconds after, Qel::StrUni const &router_name, std::uint16_t address)
   {
      TimedChange rtn = on_router(after, Kind::remove_node, router_name);
      rtn.node.address = address;
      return rtn;
   }

   TimedChange TimedChange::setting_link(std::chrono::milliseconds after, Qel::StrUni const &router_name, ZarvelLink const &link)
   {
      TimedChange rtn = on_router(after, Kind::set_link, router_name);
      rtn.link = link;
      return rtn;
   }

   TimedChange TimedChange::removing_link(
      std::chrono::milliseconds after, Qel::StrUni const &router_name, std::uint16_t node1, std::uint16_t node2)
   {
      TimedChange rtn = on_router(after, Kind::remove_link, router_name);
      rtn.link.node1 = node1;
      rtn.link.node2 = node2;
      return rtn;
   }

   TimedChange TimedChange::renaming_device(std::chrono::milliseconds after, Qel::StrUni const &name, Qel::StrUni const &new_name)
   { return on_device(after, Kind::rename_device, name, new_name); }

   TimedChange TimedChange::moving_device(std::chrono::milliseconds after, Qel::StrUni const &name, Qel::StrUni const &parent_name)
   { return on_device(after, Kind::move_device, name, parent_name); }

   TimedChange TimedChange::adding_device(std::chrono::milliseconds after, Device const &device, Qel::StrUni const &parent_name)
   {
      TimedChange rtn = on_device(after, Kind::add_device, device.name, parent_name);
      rtn.device = device;
      return rtn;
   }

   TimedChange TimedChange::removing_device(std::chrono::milliseconds after, Qel::StrUni const &name)
   { return on_device(after, Kind::remove_device, name, Qel::StrUni()); }

   TimedChange TimedChange::setting_setting(
      std::chrono::milliseconds after, Qel::StrUni const &name, std::uint32_t identifier, StoredSetting const &setting)
   {
      TimedChange rtn = on_device(after, Kind::set_setting, name, Qel::StrUni());
      // device serves as a carrier for the one setting here; the device to change is named by
      // device_name, and device.name stays empty.
      rtn.device.settings[identifier] = setting;
      return rtn;
   }

   TimedChange TimedChange::ending_holds(std::chrono::milliseconds after, Qel::StrUni const &name, std::uint32_t reason)
   {
      TimedChange rtn = on_device(after, Kind::end_holds, name, Qel::StrUni());
      rtn.reason = reason;
      return rtn;
   }

   // Works on the scenario in place and reports nothing when a target is missing. The kinds for
   // whole routers and for devices return from inside the switch; the four for nodes and links
   // leave it and share the search for their router below.
   void TimedChange::apply(Scenario &scenario) const
   {
      auto &routers = scenario.routers;
      switch(kind)
      {
      case Kind::add_router:
      case Kind::remove_router:
         // Adding erases a router of the same name first, so the name is held once and the
         // replacement goes to the end of the list.
         routers.erase(
            std::remove_if(routers.begin(), routers.end(), [&](ZarvelRouter const &known) { return known.name == router.name; }),
            routers.end());
         if(kind == Kind::add_router)
            routers.push_back(router);
         return;
      // A new name that finds the device itself is let through, so a rename to a name that
      // compares equal to the old one still takes effect.
      case Kind::rename_device:
         // a name another device has stays with that one
         if(auto *renamed = scenario.find_device(device_name);
            renamed != nullptr && (scenario.find_device(new_name) == nullptr || scenario.find_device(new_name) == renamed))
         {
            renamed->name = new_name;
            // the routers name the device as the map does
            for(auto &known: routers)
            {
               if(known.device == device_name)
                  known.device = new_name;
               for(auto &listed: known.nodes)
                  if(listed.device == device_name)
                     listed.device = new_name;
            }
         }
         return;
      case Kind::move_device:
         move_device(scenario.devices, device_name, new_name);
         return;
      case Kind::add_device:
         add_device(scenario.devices, device, new_name);
         return;
      case Kind::remove_device:
         remove_device(scenario.devices, device_name);
         return;
      case Kind::set_setting:
         // The given settings overwrite those of the same identifier, value and change code
         // together; the device's others stay.
         if(auto *target = scenario.find_device(device_name))
            for(auto const &[identifier, setting]: device.settings)
               target->settings[identifier] = setting;
         return;
      case Kind::end_holds:
         if(auto *target = scenario.find_device(device_name))
         {
            ++target->comm_resource.holds_ended;
            target->comm_resource.end_reason = reason;
         }
         return;
      // set_node, remove_node, set_link and remove_link come through here. A new kind needs a case
      // of its own above, or the code below takes it for a link to be set.
      default:
         break;
      }
      auto const found = std::find_if(routers.begin(), routers.end(), [&](ZarvelRouter const &known) { return known.name == router.name; });
      if(found == routers.end())
         return;
      auto &nodes = found->nodes;
      auto &links = found->links;
      if(kind == Kind::set_node || kind == Kind::remove_node)
      {
         nodes.erase(
            std::remove_if(nodes.begin(), nodes.end(), [&](ZarvelNode const &known) { return known.address == node.address; }),
            nodes.end());
         if(kind == Kind::set_node)
            nodes.push_back(node);
      }
      else
      {
         // a changed link keeps its place
         auto const same = std::find_if(links.begin(), links.end(), [&](ZarvelLink const &known) { return known.joins(link.node1, link.node2); });
         if(kind == Kind::remove_link)
         {
            if(same != links.end())
               links.erase(same);
         }
         else if(same != links.end())
            *same = link;
         else
            links.push_back(link);
      }
   }

   Account const *Scenario::find_account(Qel::StrUni const &name) const
   {
      for(auto const &account: accounts)
         if(account.name == name)
            return &account;
      return nullptr;
   }

   Device *Scenario::find_device(Qel::StrUni const &name)
   {
      for(auto &device: devices)
         if(device.name == name)
            return &device;
      return nullptr;
   }

   Device const *Scenario::find_device(Qel::StrUni const &name) const
   {
      for(auto const &device: devices)
         if(device.name == name)
            return &device;
      return nullptr;
   }

   // The router's own device goes first for its own address; without one, the node list is asked
   // for that address too. 0 comes back when the node is unknown, when it has no device and when
   // its name is not in the map, which can happen after a device is removed, since that leaves the
   // routers' names alone.
   std::uint32_t Scenario::device_id_at(ZarvelRouter const &router, std::uint16_t address) const
   {
      Qel::StrUni const *name = nullptr;
      if(address == router.address && router.device.length() != 0)
         name = &router.device;
      else if(auto const *node = router.find_node(address))
         name = &node->device;
      if(name == nullptr || name->length() == 0)
         return 0;
      auto const *device = find_device(*name);
      return device == nullptr ? 0 : device->id;
   }

   ZarvelNode const *ZarvelRouter::find_node(std::uint16_t address_) const
   {
      for(auto const &node: nodes)
         if(node.address == address_)
            return &node;
      return nullptr;
   }

   ZarvelRouter const *Scenario::find_router(Qel::StrUni const &name) const
   {
      for(auto const &router: routers)
         if(router.name == name)
            return &router;
      return nullptr;
   }

   ZarvelRouter const *Scenario::find_router_at(std::uint16_t address) const
   {
      for(auto const &router: routers)
         if(router.address == address)
            return &router;
      return nullptr;
   }

   VersionNumber Scenario::interface_number() const
   {
      VersionNumber version;
      try
      {
         version = interface_version.to_utf8().c_str();
      }
      catch(std::invalid_argument &)
      {
         // a malformed version keeps the parts read before the fault
      }
      return version;
   }

   bool Scenario::names_routers() const
   { return interface_number() > last_address_version; }

   bool Scenario::counts_ping_bytes() const
   { return interface_number() >= first_counting_version; }

   NeighbourSearch *Scenario::find_search(Qel::StrUni const &device)
   {
      for(auto &search: neighbour_searches)
         if(search.device == device)
            return &search;
      return nullptr;
   }
}
