/*
 * Keeps a router's message queue, transactions, neighbours and route tables in step as links drop,
 * ports leave and the own address changes. A one-shot timer, armed on construction and again at
 * the end of each tick, drives the check of the focus holder, the queue sweep, maintenance and a
 * periodic report. Queued messages leave either by a port they are bound to or by a route looked
 * up from their destination. Ports are kept as raw pointers, so is_valid_port is asked before a
 * port is called. Once shut down, the router ignores ticks and address changes.
 */
#include "routerengine/Router.h"

#include "routerengine/routerhelpers/TerminateTran.h"

#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"

#include <random>

namespace Qel::Zarvel
{
   namespace
   {
      std::uint32_t constexpr tick_interval = 1000;
      // A routed message waiting longer than this on a live link fails.
      std::uint32_t constexpr queue_limit = 1200000;
      std::uint32_t constexpr report_interval = 600000;

      // Seeds the plain constructor; the other one takes a fixed seed, which makes the number
      // sequence repeatable.
      std::uint32_t system_seed()
      {
         std::random_device device;
         return device();
      }
   }

   // Closes one quoted field and opens the next, so joined fields still need their outer quotes.
   char const Router::separator[] = "\",\"";

   Router::Router(Qel::SharedPtr<OneShot> timer_):
      Router(timer_, system_seed())
   { }

   Router::Router(Qel::SharedPtr<OneShot> timer_, std::uint32_t random_seed):
      timer(timer_),
      random_state(random_seed)
   {
      construct();
   }

   void Router::construct()
   {
      // The remainder lies in 0 to 254, so the starting number is never 255.
      last_transaction_no = static_cast<std::uint8_t>(random_number() % 255);
      if(timer.get_rep() == nullptr)
         throw Qel::SharedPtrException<OneShot>();
      timer_id = timer->arm(this, tick_interval);
   }

   Router::~Router()
   {
      shut_down();
   }

   // A linear congruential generator whose state wraps at 32 bits. It returns bits 16 to 30, so 0
   // to 32767: from state 1 the next state is 2745024 and the result is 41.
   std::uint32_t Router::random_number()
   {
      random_state = random_state * 214013u + 2531011u;
      return (random_state >> 16) & 0x7FFF;
   }

   bool Router::is_valid_port(PortBase *port)
   {
      return Qel::InstanceValidator::is_valid_instance<PortBase>(port);
   }

   bool Router::is_valid_transaction(ZarvelTran *transaction)
   {
      return Qel::InstanceValidator::is_valid_instance<ZarvelTran>(transaction);
   }

   // A name written as Load with number 7 gives Load","7, without outer quotes.
   Qel::StrAsc Router::name_and_number(ZarvelTran &transaction)
   {
      Qel::OStrAscStream text;
      transaction.format_name(text);
      text << separator << unsigned(transaction.get_transaction_no());
      return text.str();
   }

   void Router::onOneShotFired(std::uint32_t id)
   {
      // A firing that isn't the timer armed last, or that comes after shut-down, must not sweep or
      // arm again.
      if(id != timer_id || is_shut_down)
         return;

      // The focus holder may wait for nothing any more.
      if(focus.get_rep() != nullptr)
      {
         // The copied handle keeps the transaction alive while on_failure runs, even if that
         // replaces focus.
         tran_handle const held = focus;
         // A focus holder that has left the transaction table counts as invalid too, or it would
         // block the others.
         bool const known = transactions.count(ZarvelTran::key_of(held->get_transaction_no(), held->get_destination())) != 0;
         if(!held->is_focus_valid() || !known)
         {
            log_debug("Qel::Zarvel::Router::onOneShotFired", "current focus invalid");
            held->on_failure(FailureCodes::timed_out);
            // on_failure may already have handed the focus on.
            if(focus.get_rep() == held.get_rep())
               focus = tran_handle();
         }
      }

      // Sweep the queue.
      std::vector<message_handle> failed;
      // Failed messages are only collected here and reported after the loop, so no fault is sent
      // while the iterator is in use.
      for(auto it = pending_messages.begin(); it != pending_messages.end();)
      {
         message_handle const message = *it;
         RouterHelpers::route_type const *route = find_route(message->get_destination());
         bool fail = false;
         // A bound message ignores the routes and its age: here it fails only when its port is
         // gone. While the link is down the port is told on each tick that a message waits.
         if(message->get_port_bound())
         {
            PortBase *const port = message->get_port();
            if(!is_valid_port(port))
               fail = true;
            else if(!port->link_is_up())
               port->on_message_ready(message->get_physical_destination(), message->get_priority());
         }
         else if(route == nullptr || !is_valid_port(route->port))
            fail = true;
         else
         {
            PortBase *const port = route->port;
            bool const up = port->link_is_up();
            // The comparison is strict: an age of 1200000 stays, 1200001 fails. A port that limits
            // time-outs has the age restarted instead, as does one whose link is down.
            if(message->get_age() > queue_limit)
            {
               if(!up || port->limits_time_out())
                  message->reset_age();
               else
                  fail = true;
            }
            // Restarting the age on each tick keeps time spent on a dead link from counting
            // towards queue_limit. Messages that need a live link fail at once instead of waiting
            // for it.
            if(!up)
            {
               message->reset_age();
               if(message->get_link_must_be_up())
                  fail = true;
               else
                  port->on_message_ready(route->neighbour, message->get_priority());
            }
         }
         if(fail)
         {
            failed.push_back(message);
            // dequeue returns the iterator to go on from, so it isn't advanced again.
            it = dequeue(it);
         }
         else
            ++it;
      }
      for(message_handle const &message: failed)
      {
         log_debug("Qel::Zarvel::Router::onOneShotFired", "sending delivery fault");
         send_delivery_failure(message, FailureCodes::timed_out);
      }

      // The one-shot is spent; clearing its id keeps a shut_down during the calls below from
      // disarming it.
      timer_id = 0;
      check_maintenance();
      // Zero means no report has been written yet, so the first tick writes one and later ones
      // wait for the interval.
      if(last_report_time == 0 || Qel::counter_diff(last_report_time) > report_interval)
      {
         last_report_time = Qel::counter_diff(0);
         write_debug_report();
      }
      // The calls above may have shut the router down, and then no timer may be left armed.
      if(!is_shut_down)
         timer_id = timer->arm(this, tick_interval);
   }

   // Can be called repeatedly, as the destructor calls it again. The flag is set first so that a
   // call coming back in returns at once.
   void Router::shut_down()
   {
      if(is_shut_down)
         return;
      is_shut_down = true;
      for(auto const &[key, transaction]: transactions)
      {
         if(transaction->get_report_id() >= 0)
            close_tran_log(transaction->get_report_id());
         // Other handles may keep a transaction alive after the table is cleared, so it must let
         // go of the router first.
         transaction->detach_router();
      }
      transactions.clear();
      if(timer_id != 0)
         timer->disarm(timer_id);
   }

   // Goodbyes go out under the old address, then everything tied to it is dropped: neighbours,
   // maintenance, focus and transactions. Setting the same address again does nothing, so it fails
   // no transactions.
   void Router::set_own_address(std::uint16_t address)
   {
      if(is_shut_down || address == own_address)
         return;
      if(own_address != Addresses::none)
      {
         // Stamped with our address as physical source, as a broadcast is:
         // a receiver knows the sender by it.
         Qel::SharedPtr<ZvCtrlMessage> goodbye(new ZvCtrlMessage);
         goodbye->set_message_type(ControlTypes::goodbye);
         goodbye->set_priority(3);
         goodbye->set_source(own_address);
         goodbye->set_physical_source(own_address);
         goodbye->set_destination(Addresses::broadcast);
         // Works on a copy, so a port removed during send_now doesn't break the loop; the validity
         // check covers one that has since gone.
         std::list<PortBase *> const targets(ports);
         for(PortBase *port: targets)
         {
            if(is_valid_port(port) && port->link_is_up())
               port->send_now(goodbye);
         }
      }
      own_address = address;

      // on_neighbour_lost may change the neighbour table, so the loop runs over a copy.
      neighbours_type const lost(neighbours);
      for(auto const &[physical, neighbour]: lost)
         on_neighbour_lost(neighbour->port, physical);

      // Each transaction hears of the change once.
      std::vector<ZarvelTran *> told;
      // Compares by identity, because the focus holder or maintenance transaction can also be in
      // the table and would otherwise fail twice.
      auto tell = [&](tran_handle const &transaction) {
         for(ZarvelTran *t: told)
         {
            if(t == transaction.get_rep())
               return;
         }
         told.push_back(transaction.get_rep());
         transaction->on_failure(FailureCodes::unreachable_destination);
      };
      // The member is cleared before the transaction is told, so its on_failure already finds the
      // place empty. The focus is handled the same way.
      tran_handle const maintenance = maintenance_tran;
      maintenance_tran = tran_handle();
      if(maintenance.get_rep() != nullptr)
         tell(maintenance);
      tran_handle const held = focus;
      focus = tran_handle();
      if(held.get_rep() != nullptr)
      {
         if(held->get_report_id() != -1)
            close_tran_log(held->get_report_id());
         tell(held);
      }
      focus_requests.clear();
      // Takes the first entry out before telling it, since on_failure may change the table and
      // would invalidate a running iterator.
      while(!transactions.empty())
      {
         tran_handle const transaction = transactions.begin()->second;
         transactions.erase(transactions.begin());
         // The focus holder's log was closed above, so it is skipped here.
         if(transaction->get_report_id() != -1 && transaction.get_rep() != held.get_rep())
            close_tran_log(transaction->get_report_id());
         tell(transaction);
      }

      ++change_count;
      // Without an address there is nothing to enter among the routers.
      if(address != Addresses::none)
         update_router(address, change_added);
   }

   // Adding a port twice has no effect, so each port is listed once.
   void Router::add_port(PortBase *port)
   {
      for(PortBase *p: ports)
      {
         if(p == port)
            return;
      }
      ports.push_back(port);
   }

   // Static routes go first, then the neighbours while the port is still listed, then the port
   // itself. Routes are worked out again last, when nothing refers to the port. An unknown port is
   // ignored.
   void Router::remove_port(PortBase *port)
   {
      bool known = false;
      for(PortBase *p: ports)
         known = known || p == port;
      if(!known)
         return;
      for(auto it = static_routes.begin(); it != static_routes.end();)
         it = it->second.port == port ? static_routes.erase(it) : std::next(it);
      neighbours_type const all(neighbours);
      for(auto const &[physical, neighbour]: all)
      {
         if(neighbour->port == port)
            on_neighbour_lost(port, physical);
      }
      ports.remove(port);
      update_routes();
   }

   // The first route for a destination stays; to replace it, remove it first. The port's response
   // time is taken as the cost once, here, and is 0 for an invalid port.
   void Router::add_static_route(std::uint16_t destination, PortBase *port, std::uint16_t neighbour)
   {
      if(static_routes.count(destination) != 0)
         return;
      std::uint32_t const cost = is_valid_port(port) ? port->get_worst_case_response() : 0;
      static_routes.emplace(destination, RouterHelpers::route_type(destination, neighbour, port, cost));
   }

   void Router::remove_static_route(std::uint16_t destination)
   {
      static_routes.erase(destination);
   }

   // Neighbours are dropped while the old setting still holds, so the new one starts with none of
   // them.
   void Router::set_leaf_node(bool leaf)
   {
      if(leaf == is_leaf_node)
         return;
      neighbours_type const all(neighbours);
      for(auto const &[physical, neighbour]: all)
         on_neighbour_lost(neighbour->port, physical);
      ++change_count;
      is_leaf_node = leaf;
   }

   // Only bound messages need moving, since the others look up their port when it is needed.
   void Router::move_port_messages(PortBase *new_port, PortBase *old_port)
   {
      for(message_handle const &message: pending_messages)
      {
         if(message->get_port_bound() && message->get_port() == old_port)
            message->set_port(new_port);
      }
   }

   // An entry in routes wins over a static one for the same destination. The pointer leads into
   // the table, so don't keep it across a change to the routes.
   RouterHelpers::route_type const *Router::find_route(std::uint16_t destination) const
   {
      auto it = routes.find(destination);
      if(it != routes.end())
         return &it->second;
      it = static_routes.find(destination);
      return it == static_routes.end() ? nullptr : &it->second;
   }

   // On false, port and neighbour are left unset; callers must test the result before reading
   // them.
   bool Router::way_out(Message const &message, PortBase *&port, std::uint16_t &neighbour) const
   {
      if(message.get_port_bound())
      {
         port = message.get_port();
         neighbour = message.get_physical_destination();
         return true;
      }
      RouterHelpers::route_type const *route = find_route(message.get_destination());
      if(route == nullptr)
         return false;
      port = route->port;
      neighbour = route->neighbour;
      return true;
   }

   // A physical address of 0 counts messages to all neighbours on the port. With two queued for
   // neighbour 4 and one for 9, it gives 3 for 0 and 2 for 4.
   std::uint32_t Router::count_port_messages(PortBase *port, std::uint16_t physical_address)
   {
      std::uint32_t rtn = 0;
      for(message_handle const &message: pending_messages)
      {
         PortBase *out_port;
         std::uint16_t neighbour;
         if(way_out(*message, out_port, neighbour) && out_port == port &&
            (physical_address == 0 || neighbour == physical_address))
            ++rtn;
      }
      return rtn;
   }

   // Open transactions count even with nothing queued, as does the maintenance transaction, which
   // is held apart from the table.
   bool Router::port_has_traffic(PortBase *port)
   {
      if(count_port_messages(port, 0) != 0)
         return true;
      auto through = [&](tran_handle const &transaction) {
         if(transaction.get_rep() == nullptr)
            return false;
         RouterHelpers::route_type const *route = find_route(transaction->get_destination());
         return route != nullptr && route->port == port;
      };
      if(through(maintenance_tran))
         return true;
      for(auto const &[key, transaction]: transactions)
      {
         if(through(transaction))
            return true;
      }
      return false;
   }

   // Takes the highest priority among queued messages and transactions that aren't closing, or 0
   // if there are none. An open transaction at 2, a closing one at 5 and a message at 3 give 3.
   std::uint32_t Router::get_port_priority(PortBase *port)
   {
      std::uint32_t rtn = 0;
      for(auto const &[key, transaction]: transactions)
      {
         RouterHelpers::route_type const *route = find_route(transaction->get_destination());
         if(!transaction->is_closing() && route != nullptr && route->port == port && transaction->get_priority() > rtn)
            rtn = transaction->get_priority();
      }
      for(message_handle const &message: pending_messages)
      {
         PortBase *out_port;
         std::uint16_t neighbour;
         if(way_out(*message, out_port, neighbour) && out_port == port && message->get_priority() > rtn)
            rtn = message->get_priority();
      }
      return rtn;
   }

   // Prefers the route's stored cost, then asks the port of a direct neighbour. 0 means that no
   // estimate is available.
   std::uint32_t Router::expected_response_time(std::uint16_t address)
   {
      if(is_shut_down)
         return 0;
      if(RouterHelpers::route_type const *route = find_route(address))
         return route->cost;
      auto it = neighbours.find(address);
      if(it != neighbours.end() && is_valid_port(it->second->port))
         return it->second->port->get_worst_case_response();
      return 0;
   }

   bool Router::link_is_up(std::uint16_t address)
   {
      RouterHelpers::route_type const *route = find_route(address);
      return route != nullptr && is_valid_port(route->port) && route->port->link_is_up();
   }

   // Answers true when there is no usable route, whereas link_is_up answers false in that case.
   bool Router::limits_time_out(std::uint16_t address)
   {
      RouterHelpers::route_type const *route = find_route(address);
      if(route == nullptr || !is_valid_port(route->port))
         return true;
      return route->port->limits_time_out();
   }

   void Router::query_route_port(std::uint16_t address)
   {
      RouterHelpers::route_type const *route = find_route(address);
      if(route != nullptr && is_valid_port(route->port))
         route->port->on_destination_query(own_address, address);
   }

   // The own address and broadcast need no route.
   bool Router::is_reachable(std::uint16_t address)
   {
      if(is_shut_down)
         return false;
      return address == own_address || address == Addresses::broadcast || find_route(address) != nullptr;
   }

   // A leaf node adds no routers, but a loss is still removed, so entries made before it became a
   // leaf can go. Adding a known address keeps its existing entry.
   void Router::update_router(std::uint16_t address, std::uint32_t kind)
   {
      if(kind == change_added && !is_leaf_node)
      {
         if(routers.count(address) == 0)
            routers.emplace(address, router_handle(new RouterHelpers::router_type(address, 0)));
      }
      else if(kind == change_lost)
         routers.erase(address);
   }
}
