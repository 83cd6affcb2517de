/*
 * Keeps this node's picture of the network and derives its routes from it. Ports and hello
 * messages report neighbours, other routers send lists of theirs, and both end up as entries in
 * links through update_link. Routes are never edited one by one: update_routes clears them and
 * compute_route searches again over links and routers. check_maintenance starts the hellos and
 * list exchanges that other methods merely mark as needed, one at a time. The remaining methods
 * answer commands from other nodes using the same state.
 */
#include "routerengine/Router.h"

#include "routerengine/TranEcho.h"
#include "routerengine/routerhelpers/GetNeighboursTran.h"
#include "routerengine/routerhelpers/HelloTran.h"
#include "routerengine/routerhelpers/SendNeighboursTran.h"

#include "core/Ascii.h"
#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"
#include "core/Trace.h"

#include <exception>
#include <set>
#include <string_view>

namespace Qel::Zarvel
{
   namespace
   {
      // Marks a node the search has not reached. Being the largest value, it loses to any real
      // cost in the comparison.
      std::uint32_t constexpr no_cost = 0xFFFFFFFFu;
      // A failed or skipped neighbour-list exchange is tried again after this.
      std::uint32_t constexpr exchange_retry = 60000;
   }

   // Records that a port heard from an address. An unknown address only gets a provisional entry
   // with is_new set; no link or route exists for it until on_neighbour_info confirms it.
   void Router::on_neighbour_heard(PortBase *port, std::uint16_t physical_address, bool is_beacon)
   {
      // 0 names no node.
      if(is_shut_down || physical_address == Addresses::none || !is_valid_port(port) ||
         !port->accepts_neighbour(physical_address))
         return;
      auto it = neighbours.find(physical_address);
      // A neighbour belongs to one port. If it turns up on another, the old entry and its link are
      // dropped and it starts again as new.
      if(it != neighbours.end() && it->second->port != port)
      {
         on_neighbour_lost(port, physical_address);
         // The call above erased the entry, so the old iterator must not be used.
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
            // Spreads the hellos of nodes that hear the same beacon. A response time of 100 gives
            // a delay from 0 to 99; 0 is tested first to avoid dividing by zero.
            heard->hello_delay = response == 0 ? 0 : random_number() % response;
         }
         neighbours.emplace(physical_address, heard);
      }
      else
      {
         RouterHelpers::neighbour_type &known = *it->second;
         // Ordinary traffic counts as proof that the neighbour is alive; a beacon does so only if
         // beacon_within_verify agrees.
         if(!is_beacon || known.beacon_within_verify())
         {
            known.needs_hello = 0;
            // The difference from 0 is the present counter value, which check_maintenance later
            // measures from.
            known.last_heard = Qel::counter_diff(0);
         }
         known.hello_delay = 0;
      }
   }

   // Removes a neighbour whichever port reports the loss, since the port argument is not used. The
   // entry must still exist when on_neighbour_change runs, because that method looks it up.
   void Router::on_neighbour_lost(PortBase *, std::uint16_t physical_address)
   {
      if(is_shut_down)
         return;
      auto it = neighbours.find(physical_address);
      if(it == neighbours.end())
         return;
      neighbour_handle const lost = it->second;
      update_router(physical_address, change_lost);
      // An entry that is still new was not announced as added, so its loss is not announced
      // either.
      if(!lost->is_new)
         on_neighbour_change(physical_address, change_lost);
      // Erased by key, because update_link may already have removed the entry; a missing key does
      // no harm.
      neighbours.erase(physical_address);
   }

   // Takes over what a neighbour says about itself in a hello and reports at most one change. A
   // provisional entry becomes a confirmed one here.
   void Router::on_neighbour_info(
      PortBase *port, std::uint16_t physical_address, bool is_router, std::uint8_t hop_metric,
      std::uint16_t verify_interval)
   {
      if(is_shut_down || !is_valid_port(port))
         return;
      std::uint8_t port_metric = 0;
      port->get_hop_metric(port_metric);
      // The larger metric of the two ends is used for the link: 2 from the neighbour and 5 from
      // the port give 5.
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
               // compute_route passes only through nodes in routers, so losing one there makes
               // existing routes stale.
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
         // Tested last, so that a first confirmation is reported as added even if the metric or
         // the router flag changed as well.
         if(known.is_new)
         {
            known.needs_hello = 0;
            known.is_new = false;
            change = change_added;
         }
      }
      // Looked up only now, since update_router above may have changed the table. Without
      // exchange_allowed, check_maintenance skips the router.
      auto record = routers.find(physical_address);
      if(record != routers.end())
         record->second->exchange_allowed = true;
      if(change != change_none)
         on_neighbour_change(physical_address, change);
   }

   // Announces a change in this node's own neighbours: it marks every known router for sending,
   // updates the link and raises the change count.
   void Router::on_neighbour_change(std::uint16_t address, std::uint32_t kind)
   {
      auto it = neighbours.find(address);
      if(it == neighbours.end() || kind == change_none)
         return;
      neighbour_handle const changed = it->second;
      // Holds a handle, so the neighbour remains available here after a loss has removed it from
      // neighbours.
      last_neighbour_change = {kind, changed};
      for(auto const &[a, record]: routers)
      {
         // The first change sets send_pending; a second one before that flag is cleared sets
         // send_again. Further changes alter nothing.
         if(record->send_pending)
            record->send_again = true;
         else
            record->send_pending = true;
      }
      update_link(own_address, address, changed->hop_metric, kind, true);
      // on_get_neighbours_cmd sends this count ahead of its list. A receiver that keeps such a
      // count can tell from a jump that it missed a change.
      ++change_count;
   }

   // Brings one link in line with a report and works out what really changed. With routes_too
   // false the routes are left stale, and the caller must run update_routes afterwards.
   void Router::update_link(std::uint16_t a, std::uint16_t b, std::uint8_t hop_metric, std::uint32_t kind, bool routes_too)
   {
      auto found = links.begin();
      while(found != links.end() && !found->joins(a, b))
         ++found;
      std::uint8_t metric = hop_metric;
      // Added and changed are treated alike, because the table decides: an unknown link is added,
      // another metric is a change, and the same metric is nothing.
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
            // Read before the erase, so that the loss is reported with the metric the link had.
            metric = found->get_hop_metric();
            links.erase(found);
            // Gives the far end if this node is one of the two, otherwise 0. With own address 1,
            // link 1-5 gives 5 and link 5-7 gives 0. A neighbour does not outlive the link to it.
            std::uint16_t const other = a == own_address ? b : (b == own_address ? a : 0);
            if(other != 0)
               neighbours.erase(other);
         }
      }
      else
         kind = change_none;
      if(routes_too && kind == change_none)
         return;
      // Done before on_link_change, since update_routes can drop further links and the check for
      // routers without links should see what remains.
      if(routes_too)
         update_routes();
      if(kind != change_none)
         on_link_change(a, b, metric, kind);
   }

   // Logs links that come and go, and forgets a router once its last link is lost. A mere change
   // of metric is ignored.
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
         // This can also hit the entry of this node, which update_routes puts back on its next
         // run.
         if(!linked)
            routers.erase(end);
      }
   }

   // Rebuilds all routes from links. A link with an end that cannot be reached from here is
   // removed, so links holds only the connected part of the network afterwards.
   void Router::update_routes()
   {
      routes.clear();
      // compute_route ends its search at this node's record and fails without it.
      if(own_address != Addresses::none && routers.count(own_address) == 0)
         routers.emplace(own_address, router_handle(new RouterHelpers::router_type(own_address, 0)));
      for(auto it = links.begin(); it != links.end();)
      {
         std::uint16_t const a = it->get_address1();
         std::uint16_t const b = it->get_address2();
         if(compute_route(a) && compute_route(b))
            ++it;
         else
         {
            // a and b were copied before the entry goes. on_link_change changes routers but not
            // links, so the iterator stays valid.
            it = links.erase(it);
            on_link_change(a, b, 0, change_lost);
         }
      }
   }

   // Finds the cheapest path by searching from the destination back to this node. Each record's
   // hop is then the next node towards the destination, so our own hop is the neighbour to send
   // to. With own address 1, link 9-2 costing 5 and link 2-1 costing 10, router 2 gets cost 5 and
   // hop 9, then node 1 gets cost 15 and hop 2.
   bool Router::compute_route(std::uint16_t destination)
   {
      if(destination == own_address || routes.count(destination) != 0)
         return true;
      // The working values live in the shared router records, so each search must reset them and
      // two searches must not overlap.
      for(auto const &[address, record]: routers)
      {
         record->visited = false;
         record->hop = 0;
         record->cost = no_cost;
      }
      std::uint16_t current = destination;
      std::uint32_t current_cost = 0;
      auto own = routers.find(destination);
      // The destination need not be a router. A leaf can start the search, but has no record to
      // mark.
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
            // Nodes without a router record cannot carry traffic for others, so no path leads
            // through them.
            if(record == routers.end())
               continue;
            // The cost of a link is the timeout of its metric class, so several fast links can
            // beat one slow link.
            std::uint32_t const cost = current_cost + Message::timeout_for_class(link.get_hop_metric());
            // Only a lower cost replaces an earlier one, so of two equal paths the first found
            // stays.
            if(cost < record->second->cost)
            {
               record->second->cost = cost;
               record->second->hop = current;
            }
         }
         // This node was picked as the cheapest one left, so its cost and hop are final.
         if(current == own_address)
            break;
         router_handle next;
         for(auto const &[address, record]: routers)
         {
            if(!record->visited && record->cost != no_cost && (next.get_rep() == nullptr || record->cost < next->cost))
               next = record;
         }
         // Everything reachable has been visited without meeting this node, so there is no path.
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
      // The port comes from the neighbour entry, so a first hop that is not a neighbour gives no
      // route.
      auto neighbour = neighbours.find(hop);
      if(neighbour == neighbours.end())
         return false;
      routes[destination] = RouterHelpers::route_type(destination, hop, neighbour->second->port, self->second->cost);
      return true;
   }

   // Drops the static routes and neighbours that the port no longer accepts. Entries on other
   // ports are left alone.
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
      // on_neighbour_lost erases from neighbours, so the loop walks a copy.
      neighbours_type const all(neighbours);
      for(auto const &[physical, neighbour]: all)
      {
         if(neighbour->port == port && !port->accepts_neighbour(physical))
            on_neighbour_lost(port, physical);
      }
   }

   // Only marks the neighbours of the port; the hellos go out as check_maintenance picks them one
   // by one. Clearing hello_start has the delay measured from counter 0 and not from a recent
   // hello.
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

   // Starts the next piece of neighbour work if none is running. Hellos come first; lists are
   // exchanged only when no hello is due, and not at all on a leaf node.
   void Router::check_maintenance()
   {
      if(is_shut_down || maintenance_tran.get_rep() != nullptr)
         return;
      tran_handle started;
      neighbour_handle greet;
      for(auto const &[physical, neighbour]: neighbours)
      {
         if(!is_valid_port(neighbour->port) || neighbour->port->verification_blocked())
            continue;
         // A neighbour that has been silent for longer than its verification period is due for a
         // hello again.
         if(neighbour->needs_hello == 0 && Qel::counter_diff(neighbour->last_heard) > neighbour->verification_period())
            neighbour->needs_hello = 1;
         // The lowest nonzero needs_hello wins, so a neighbour at 1 goes before one at 3; among
         // equals the first found is kept.
         if(neighbour->needs_hello != 0 && Qel::counter_diff(neighbour->hello_start) >= neighbour->hello_delay &&
            (greet.get_rep() == nullptr || neighbour->needs_hello < greet->needs_hello))
            greet = neighbour;
      }
      if(greet.get_rep() != nullptr)
         started = tran_handle(new RouterHelpers::HelloTran(this, timer, greet, false, nullptr));
      else if(!is_leaf_node)
      {
         router_handle chosen;
         for(auto const &[address, record]: routers)
         {
            if(address == own_address)
            {
               // on_neighbour_change marks every record including our own, and there is nothing to
               // exchange with ourselves.
               record->send_pending = record->send_again = record->get_pending = false;
               continue;
            }
            if(!record->exchange_allowed || !(record->send_pending || record->send_again || record->get_pending))
               continue;
            // A last_exchange of 0 stands for no exchange yet and skips the waiting time.
            if(record->last_exchange != 0 && Qel::counter_diff(record->last_exchange) < exchange_retry)
               continue;
            // A router without an exchange so far is preferred, then the one waiting longest:
            // 90000 since the last exchange beats 70000.
            if(chosen.get_rep() == nullptr || record->last_exchange == 0 ||
               Qel::counter_diff(record->last_exchange) > Qel::counter_diff(chosen->last_exchange))
               chosen = record;
         }
         // Sending our list goes before fetching theirs; a get still pending is left for a later
         // check.
         if(chosen.get_rep() != nullptr && (chosen->send_pending || chosen->send_again))
            started = tran_handle(new RouterHelpers::SendNeighboursTran(this, timer, chosen));
         else if(chosen.get_rep() != nullptr)
            started = tran_handle(new RouterHelpers::GetNeighboursTran(this, timer, chosen));
      }
      if(started.get_rep() == nullptr)
         return;
      // Set before the transaction is added, so that a check made during that call finds the slot
      // taken and returns.
      maintenance_tran = started;
      try
      {
         add_transaction(started);
      }
      catch(std::exception const &e)
      {
         // No number free for the address: try again at a later check
         // rather than hold a maintenance slot that never ends.
         if(maintenance_tran.get_rep() == started.get_rep())
            maintenance_tran = tran_handle();
         log_debug("Qel::Zarvel::Router::check_maintenance", e.what());
      }
   }

   // Applies a neighbour list from another router: a complete list, or only additions or removals.
   // Links are changed without touching the routes, which are rebuilt once at the end.
   void Router::on_neighbour_list(std::uint16_t router_address, message_handle const &message, std::uint32_t mode)
   {
      if(is_shut_down || is_leaf_node)
         return;
      std::uint8_t const counter = message->read_byte();
      auto found = routers.find(router_address);
      if(found == routers.end())
         found = routers.emplace(router_address, router_handle(new RouterHelpers::router_type(router_address, counter))).first;
      else
      {
         // With 7 stored, a counter of 7 or 8 is accepted as current, while 9 means a change was
         // missed and the full list is requested.
         RouterHelpers::router_type &record = *found->second;
         // Not reduced modulo 256: 0 after 255 counts as a missed change.
         if(counter != record.change_count && unsigned(counter) != unsigned(record.change_count) + 1)
            record.get_pending = true;
         record.change_count = counter;
         record.exchange_allowed = true;
      }
      router_handle const sender = found->second;

      // For a complete list this starts with the far ends of all known links of the sender, and
      // each entry read strikes one out. With links to 3, 4 and 5 and a list naming 3 and 5, the
      // link to 4 is left over and dropped.
      std::set<std::uint16_t> unlisted;
      if(mode == NeighbourLists::complete)
      {
         for(auto const &link: links)
         {
            std::uint16_t const other = link.other_end(router_address);
            if(link.get_address1() == router_address || link.get_address2() == router_address)
               unlisted.insert(other);
         }
         sender->get_pending = false;
      }

      auto joined = [&](std::uint16_t a, std::uint16_t b) {
         for(auto const &link: links)
         {
            if(link.joins(a, b))
               return true;
         }
         return false;
      };
      // Each entry takes two bytes; an odd byte at the end is ignored.
      while(message->remaining() >= 2)
      {
         std::uint16_t const entry = message->read_uint2(true);
         // One value packs a router flag, the metric and the address of the neighbour.
         bool const entry_is_router = (entry & NeighbourLists::router_bit) != 0;
         auto const metric = static_cast<std::uint8_t>((entry >> NeighbourLists::metric_shift) & NeighbourLists::metric_mask);
         std::uint16_t const address = entry & Addresses::mask;
         // 0 names no node.
         if(address == Addresses::none)
            continue;
         // A router that is not our neighbour cannot claim a link to us. The entry is skipped
         // before it is struck from unlisted, so a complete list still removes an old link of that
         // kind.
         if(address == own_address && neighbours.count(router_address) == 0)
            continue;
         unlisted.erase(address);
         bool const involves_us = address == own_address || router_address == own_address;
         switch(mode)
         {
         case NeighbourLists::complete:
            update_router(address, entry_is_router ? change_added : change_lost);
            // The links of this node follow its own hellos, so a complete list from elsewhere does
            // not overwrite their metric.
            if(!involves_us)
               update_link(router_address, address, metric, change_added, false);
            break;

         case NeighbourLists::additions:
            update_router(address, entry_is_router ? change_added : change_lost);
            // A missing link is added even if it involves this node, but the metric of an existing
            // one is changed only between other nodes.
            if(!joined(address, router_address))
               update_link(router_address, address, metric, change_added, false);
            else if(!involves_us)
               update_link(router_address, address, metric, change_changed, false);
            break;

         case NeighbourLists::removals:
            // Applies to links of this node too, in which case update_link also drops the
            // neighbour entry.
            update_link(address, router_address, metric, change_lost, false);
            break;

         default:
            break;
         }
      }

      for(std::uint16_t address: unlisted)
      {
         // We still count the sender as a neighbour, so its omission of us is logged and the link
         // is kept.
         if(address == own_address && neighbours.count(router_address) != 0)
         {
            Qel::OStrAscStream text;
            text << "Neighbour list from neighbour router, " << router_address << ", is incomplete";
            log_comms(2, text.str().c_str());
         }
         else
            update_link(router_address, address, 0, change_lost, false);
      }
      update_routes();
   }

   // Registers the sender as a confirmed neighbour and answers with the same fields about this
   // node: router flag, metric and verify interval.
   void Router::on_hello_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      try
      {
         PortBase *const port = command->get_port();
         std::uint16_t const physical = command->get_physical_source();
         if(physical == Addresses::none || !is_valid_port(port) || !port->accepts_neighbour(command->get_source()))
            return;
         // All fields are read before any state changes, so an exception from a short command
         // leaves the neighbours as they were and no answer is sent.
         bool const is_router = command->read_byte() != 0;
         std::uint8_t const metric = command->read_byte();
         std::uint16_t const verify_interval = command->read_uint2(true);
         on_neighbour_info(port, physical, is_router, metric, verify_interval);

         Qel::SharedPtr<ZvCtrlMessage> const answer = make_response(*command, false);
         answer->set_port(port);
         answer->set_physical_destination(physical);
         // The answer is bound to the port and neighbour the hello came from, on routers as well
         // as leaf nodes, so make_response is not asked to do it.
         answer->set_port_bound(true);
         std::uint8_t port_metric = 0;
         port->get_hop_metric(port_metric);
         answer->add_byte(is_leaf_node ? 0 : 1);
         answer->add_byte(port_metric);
         answer->add_uint2(port->get_verify_interval(), true);
         send_message(answer);
      }
      catch(std::exception const &e)
      {
         log_debug("Qel::Zarvel::Router::on_hello_cmd", e.what());
      }
   }

   void Router::on_send_neighbours_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      std::uint8_t const mode = command->read_byte();
      // The mode byte has been read, so the list method continues with the change counter. An
      // exception there skips the acknowledgement below, while a leaf node ignores the list and
      // still acknowledges.
      on_neighbour_list(command->get_source(), command, mode);
      send_message(make_response(*command, false));
   }

   void Router::on_get_neighbours_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      Qel::SharedPtr<ZvCtrlMessage> const answer = make_response(*command, false);
      answer->add_byte(change_count);
      for(auto const &[physical, neighbour]: neighbours)
      {
         // Neighbours not yet confirmed by a hello are left out, as no link to them has been
         // announced.
         if(!neighbour->is_new)
            answer->add_uint2(neighbour->encode(), true);
      }
      send_message(answer);
   }

   // A nonzero byte asks for everything to be verified again; zero asks for a full reset.
   void Router::on_reset_routes_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      // Starts at 0, so a command without the byte means a full reset.
      std::uint8_t verify_only = 0;
      command->try_read_byte(verify_only);
      if(verify_only != 0)
      {
         for(auto const &[physical, neighbour]: neighbours)
         {
            // Raises only 0, so a neighbour already being tried keeps its present value.
            if(neighbour->needs_hello == 0)
               neighbour->needs_hello = 1;
         }
         for(auto const &[address, record]: routers)
            record->get_pending = record->send_again = true;
         check_maintenance();
         return;
      }
      // A copy again, because each loss erases from neighbours.
      neighbours_type const all(neighbours);
      for(auto const &[physical, neighbour]: all)
         on_neighbour_lost(neighbour->port, physical);
      ++change_count;
      log_debug("Qel::Zarvel::Router::on_reset_routes_cmd", "Cancelling all transactions");
      fail_every_transaction(false);
      // Emptied through dequeue rather than cleared, so that replaceable_queued returns to empty
      // along with the queue.
      while(!pending_messages.empty())
         dequeue(pending_messages.begin());
   }

   void Router::on_goodbye_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      std::uint16_t const physical = command->get_physical_source();
      auto it = neighbours.find(physical);
      if(physical == Addresses::none || it == neighbours.end())
         return;
      // Taken from the entry and not from the command, so the port that owns the neighbour is
      // told, before the entry is erased.
      PortBase *const port = it->second->port;
      if(is_valid_port(port))
         port->on_goodbye(physical);
      on_neighbour_lost(command->get_port(), physical);
   }

   // Another node asks to be greeted. A known neighbour is marked for a hello, an unknown one gets
   // a provisional entry, and the check at the end starts the hello at once if no other
   // maintenance is running.
   void Router::on_hello_request_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      PortBase *const port = command->get_port();
      std::uint16_t const physical = command->get_physical_source();
      if(physical == Addresses::none || !is_valid_port(port) || !port->accepts_neighbour(command->get_source()))
         return;
      auto it = neighbours.find(physical);
      if(it != neighbours.end() && it->second->port != port)
      {
         on_neighbour_lost(port, physical);
         it = neighbours.find(physical);
      }
      if(it != neighbours.end())
      {
         if(it->second->needs_hello == 0)
            it->second->needs_hello = 1;
      }
      else
      {
         std::uint8_t metric = 0;
         port->get_hop_metric(metric);
         neighbour_handle const asked(new RouterHelpers::neighbour_type(port, metric, physical));
         asked->needs_hello = 1;
         asked->is_new = true;
         neighbours.emplace(physical, asked);
      }
      check_maintenance();
   }

   void Router::on_echo_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      try
      {
         std::uint16_t const destination = command->read_uint2(true);
         std::uint16_t const size = command->read_uint2(true);
         // The echo runs as a transaction of this node and carries the address and transaction
         // number of the requester. A leaf node also passes on the port and neighbour of the
         // command; other nodes pass null and 0.
         tran_handle const echo(new TranEcho(
            this, timer, command->get_priority(), destination, nullptr, size, command->get_source(),
            command->get_transaction_no(), is_leaf_node ? command->get_physical_source() : 0,
            is_leaf_node ? command->get_port() : nullptr));
         add_transaction(echo);
      }
      catch(std::exception const &e)
      {
         // a command too short to read is dropped, as the router drops any bad message
         Qel::trace("echo command dropped: %s", e.what());
      }
   }

   // Sends a hello request out of the port with the given name, compared without regard to case,
   // and tells the requester whether such a port was found.
   void Router::on_port_hello_request_cmd(Qel::SharedPtr<ZvCtrlMessage> const &command)
   {
      try
      {
         Qel::StrAsc wanted;
         command->read_str(wanted);
         bool found = false;
         for(PortBase *port: ports)
         {
            if(!is_valid_port(port))
               continue;
            Qel::StrAsc name;
            port->get_name(name);
            if(!Qel::Ascii::equal_no_case(
                  std::string_view(name.c_str(), name.length()), std::string_view(wanted.c_str(), wanted.length())))
               continue;
            // Stamped with our address as physical source, as the goodbye is.
            Qel::SharedPtr<ZvCtrlMessage> const request(new ZvCtrlMessage);
            request->set_message_type(ControlTypes::hello_request);
            request->set_source(own_address);
            request->set_physical_source(own_address);
            request->set_destination(Addresses::broadcast);
            // Sent on this port alone; route_message would put a broadcast on every valid port.
            port->send_now(request);
            found = true;
            break;
         }
         Qel::SharedPtr<ZvCtrlMessage> const answer = make_response(*command, true);
         // 1 means that a valid port had the name and the request was handed to it, not that a
         // neighbour has replied.
         answer->add_byte(found ? 1 : 0);
         send_message(answer);
      }
      catch(std::exception const &e)
      {
         // a command too short to read is dropped, as the router drops any bad message
         Qel::trace("port hello command dropped: %s", e.what());
      }
   }
}
