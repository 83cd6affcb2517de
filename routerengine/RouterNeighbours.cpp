#include "routerengine/Router.h"

#include "core/SmallUtils.h"

namespace Qel::Zarvel
{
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
      neighbours.erase(physical_address);
   }

   void Router::on_neighbour_info(PortBase *, std::uint16_t, bool, std::uint8_t, std::uint16_t)
   { }

   void Router::on_neighbour_list(std::uint16_t, message_handle const &, std::uint32_t)
   { }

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

   void Router::on_link_change(std::uint16_t, std::uint16_t, std::uint8_t, std::uint32_t)
   { }

   void Router::update_routes()
   {
      routes.clear();
      if(own_address != Addresses::none)
         update_router(own_address, change_added);
   }

   void Router::check_maintenance()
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
