#include "routerengine/Router.h"

#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"

#include <exception>
#include <set>

namespace Qel::Zarvel
{
   namespace
   {
      std::uint32_t constexpr no_cost = 0xFFFFFFFFu;
   }

   void Router::on_neighbour_heard(PortBase *port, std::uint16_t physical_address, bool is_beacon)
   {
      if(is_shut_down || !is_valid_port(port) || !port->accepts_neighbour(physical_address))
         return;
      auto it = neighbours.find(physical_address);
      if(it != neighbours.end() && it->second->port != port)
      {
         on_neighbour_lost(port, physical_address);
         it = neighbours.find(physical_address);
      }
      if(it == neighbours.end())
      {
         std::uint8_t metric = 0;
         port->get_hop_metric(metric);
         neighbour_handle const heard(new RouterHelpers::neighbour_type(port, metric, physical_address));
         heard->needs_hello = 1;
         heard->is_new = true;
         if(is_beacon)
         {
            std::uint32_t const response = port->get_worst_case_response();
            heard->hello_delay = response == 0 ? 0 : random_number() % response;
         }
         neighbours.emplace(physical_address, heard);
      }
      else
      {
         RouterHelpers::neighbour_type &known = *it->second;
         if(!is_beacon || known.beacon_within_verify())
         {
            known.needs_hello = 0;
            known.last_heard = Qel::counter_diff(0);
         }
         known.hello_delay = 0;
      }
   }

   void Router::on_neighbour_lost(PortBase *, std::uint16_t physical_address)
   {
      if(is_shut_down)
         return;
      auto it = neighbours.find(physical_address);
      if(it == neighbours.end())
         return;
      neighbour_handle const lost = it->second;
      update_router(physical_address, change_lost);
      if(!lost->is_new)
         on_neighbour_change(physical_address, change_lost);
      neighbours.erase(physical_address);
   }

   void Router::on_neighbour_info(
      PortBase *port, std::uint16_t physical_address, bool is_router, std::uint8_t hop_metric,
      std::uint16_t verify_interval)
   {
      if(is_shut_down || !is_valid_port(port))
         return;
      std::uint8_t port_metric = 0;
      port->get_hop_metric(port_metric);
      std::uint8_t const metric = hop_metric > port_metric ? hop_metric : port_metric;
      std::uint32_t change = change_none;
      auto it = neighbours.find(physical_address);
      if(it == neighbours.end())
      {
         neighbour_handle const added(new RouterHelpers::neighbour_type(port, metric, physical_address));
         neighbours.emplace(physical_address, added);
         added->verify_interval = verify_interval;
         added->is_new = false;
         change = change_added;
      }
      else
      {
         RouterHelpers::neighbour_type &known = *it->second;
         if(known.is_router != is_router)
         {
            if(known.is_router)
            {
               update_router(physical_address, change_lost);
               update_routes();
            }
            else
               update_router(physical_address, change_added);
            known.is_router = is_router;
            change = change_changed;
         }
         if(known.hop_metric != metric)
         {
            known.hop_metric = metric;
            change = change_changed;
         }
         known.verify_interval = verify_interval;
         if(known.is_new)
         {
            known.needs_hello = 0;
            known.is_new = false;
            change = change_added;
         }
      }
      auto record = routers.find(physical_address);
      if(record != routers.end())
         record->second->exchange_allowed = true;
      if(change != change_none)
         on_neighbour_change(physical_address, change);
   }

   void Router::on_neighbour_change(std::uint16_t address, std::uint32_t kind)
   {
      auto it = neighbours.find(address);
      if(it == neighbours.end() || kind == change_none)
         return;
      neighbour_handle const changed = it->second;
      last_neighbour_change = {kind, changed};
      for(auto const &[a, record]: routers)
      {
         if(record->send_pending)
            record->send_again = true;
         else
            record->send_pending = true;
      }
      update_link(own_address, address, changed->hop_metric, kind, true);
      ++change_count;
   }

   void Router::update_link(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric, std::uint32_t kind, bool routes_too)
   {
      auto found = links.begin();
      while(found != links.end() && !found->joins(a, b))
         ++found;
      std::uint8_t metric = hop_metric;
      if(kind == change_added || kind == change_changed)
      {
         if(found != links.end() && found->get_hop_metric() == hop_metric)
            kind = change_none;
         else if(found != links.end())
         {
            found->set_hop_metric(hop_metric);
            kind = change_changed;
         }
         else
         {
            links.emplace_back(a, b, hop_metric);
            kind = change_added;
         }
      }
      else if(kind == change_lost)
      {
         if(found == links.end())
            kind = change_none;
         else
         {
            metric = found->get_hop_metric();
            links.erase(found);
            std::uint16_t const other = a == own_address ? b : (b == own_address ? a : 0);
            if(other != 0)
               neighbours.erase(other);
         }
      }
      else
         kind = change_none;
      if(routes_too && kind == change_none)
         return;
      if(routes_too)
         update_routes();
      if(kind != change_none)
         on_link_change(a, b, metric, kind);
   }

   void Router::on_link_change(std::uint16_t a, std::uint16_t b, std::uint8_t, std::uint32_t change)
   {
      if(change != change_added && change != change_lost)
         return;
      Qel::OStrAscStream text;
      text << (change == change_added ? "link added" : "link lost") << separator << a << separator << b;
      log_comms(3, text.str().c_str());
      if(change != change_lost)
         return;
      for(std::uint16_t end: {a, b})
      {
         if(routers.count(end) == 0)
            continue;
         bool linked = false;
         for(auto const &link: links)
            linked = linked || link.get_address1() == end || link.get_address2() == end;
         if(!linked)
            routers.erase(end);
      }
   }

   void Router::update_routes()
   {
      routes.clear();
      if(own_address != Addresses::none && !is_leaf_node && routers.count(own_address) == 0)
         routers.emplace(own_address, router_handle(new RouterHelpers::router_type(own_address, 0)));
      for(auto it = links.begin(); it != links.end();)
      {
         std::uint16_t const a = it->get_address1();
         std::uint16_t const b = it->get_address2();
         if(compute_route(a) && compute_route(b))
            ++it;
         else
         {
            it = links.erase(it);
            on_link_change(a, b, 0, change_lost);
         }
      }
   }

   bool Router::compute_route(std::uint16_t destination)
   {
      if(destination == own_address || routes.count(destination) != 0)
         return true;
      for(auto const &[address, record]: routers)
      {
         record->visited = false;
         record->hop = 0;
         record->cost = no_cost;
      }
      std::uint16_t current = destination;
      std::uint32_t current_cost = 0;
      auto own = routers.find(destination);
      if(own != routers.end())
      {
         own->second->visited = true;
         own->second->cost = 0;
      }
      for(;;)
      {
         for(auto const &link: links)
         {
            std::uint16_t const other = link.other_end(current);
            if(other == 0 || (link.get_address1() != current && link.get_address2() != current))
               continue;
            auto record = routers.find(other);
            if(record == routers.end())
               continue;
            std::uint32_t const cost = current_cost + Message::timeout_for_class(link.get_hop_metric());
            if(cost < record->second->cost)
            {
               record->second->cost = cost;
               record->second->hop = current;
            }
         }
         if(current == own_address)
            break;
         router_handle next;
         for(auto const &[address, record]: routers)
         {
            if(!record->visited && record->cost != no_cost && (next.get_rep() == nullptr || record->cost < next->cost))
               next = record;
         }
         if(next.get_rep() == nullptr)
            return false;
         next->visited = true;
         current = next->address;
         current_cost = next->cost;
      }
      auto self = routers.find(own_address);
      if(self == routers.end())
         return false;
      std::uint16_t const hop = self->second->hop;
      auto neighbour = neighbours.find(hop);
      if(neighbour == neighbours.end())
         return false;
      routes[destination] = RouterHelpers::route_type(destination, hop, neighbour->second->port, self->second->cost);
      return true;
   }

   void Router::check_port_neighbours(PortBase *port)
   {
      if(!is_valid_port(port))
         return;
      for(auto it = static_routes.begin(); it != static_routes.end();)
      {
         if(it->second.port == port && !port->accepts_neighbour(it->second.neighbour))
            it = static_routes.erase(it);
         else
            ++it;
      }
      neighbours_type const all(neighbours);
      for(auto const &[physical, neighbour]: all)
      {
         if(neighbour->port == port && !port->accepts_neighbour(physical))
            on_neighbour_lost(port, physical);
      }
   }

   void Router::reverify_port_neighbours(PortBase *port)
   {
      for(auto const &[physical, neighbour]: neighbours)
      {
         if(neighbour->port == port)
         {
            neighbour->needs_hello = 1;
            neighbour->hello_start = 0;
         }
      }
   }

   void Router::check_maintenance()
   { }

   void Router::on_neighbour_list(std::uint16_t, message_handle const &, std::uint32_t)
   { }

   void Router::on_hello_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_send_neighbours_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_get_neighbours_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_reset_routes_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_goodbye_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_hello_request_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_echo_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }

   void Router::on_port_hello_request_cmd(Qel::SharedPtr<ZvCtrlMessage> const &)
   { }
}
