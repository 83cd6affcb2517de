/*
 * Numbers a router's transactions, keeps them in a map keyed by number and address, and grants the
 * focus to one transaction at a time. add_transaction stores and starts a transaction, which may
 * then ask for the focus; the request waits in a list ordered by priority until start_focus picks
 * it and calls on_focus_start. Closing a transaction or releasing its focus leads back to
 * start_focus, so the list moves on. Callbacks can re-enter these methods, so handles are copied
 * before an entry is erased and state is updated before control leaves.
 */
#include "routerengine/Router.h"

#include "routerengine/routerhelpers/TerminateTran.h"

#include "core/MsgExcept.h"
#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"

namespace Qel::Zarvel
{
   namespace
   {
      // While a port that limits time-outs is down, its neighbours get a
      // hello this long after a focus request waits on it.
      std::uint32_t constexpr down_link_hello_delay = 60000;
   }

   // Searches upward from the last number given out and wraps from 255 to 1, since 0 is not a
   // valid result. The key joins number and address, so one number can serve several addresses at
   // once. With 254 as the last number and 255 taken for this address, 1 is tried next. A full
   // circle without a free key writes the debug report and throws, leaving last_transaction_no as
   // it was.
   std::uint8_t Router::new_transaction_no(std::uint16_t address)
   {
      std::uint8_t n = last_transaction_no;
      for(;;)
      {
         n = static_cast<std::uint8_t>(n + 1);
         if(n == last_transaction_no)
            break;
         if(n == 0)
         {
            n = 1;
            // With 1 as the last number the wrap would pass it unseen.
            if(n == last_transaction_no)
               break;
         }
         if(transactions.count(ZarvelTran::key_of(n, address)) == 0)
         {
            last_transaction_no = n;
            return n;
         }
      }
      write_debug_report();
      throw Qel::MsgExcept("no available transaction numbers");
   }

   void Router::add_transaction(tran_handle const &transaction)
   {
      if(is_shut_down)
         return;
      std::uint8_t const number = new_transaction_no(transaction->get_destination());
      // The entry must exist before start(), because start() may ask for the focus and
      // request_transaction_focus looks the transaction up by number and address. If no number is
      // free, the throw comes before anything is stored.
      transactions[ZarvelTran::key_of(number, transaction->get_destination())] = transaction;
      transaction->set_transaction_id(number);
      transaction->start();
   }

   // Moves a transaction to a number from a new search under the same address; an unknown pair
   // throws. The object is renumbered only after the search succeeds, so a failed search leaves
   // object and map key in agreement.
   void Router::reassign_transaction_id(std::uint16_t address, std::uint8_t number)
   {
      if(is_shut_down)
         return;
      auto it = transactions.find(ZarvelTran::key_of(number, address));
      if(it == transactions.end())
         throw Qel::MsgExcept("Qel::Zarvel::Router::reassign_transaction_id -- invalid id");
      tran_handle const transaction = it->second;
      transactions.erase(it);
      std::uint8_t renumbered;
      try
      {
         renumbered = new_transaction_no(address);
      }
      catch(...)
      {
         // No number to be had: the transaction keeps its old one.
         transactions[ZarvelTran::key_of(number, address)] = transaction;
         throw;
      }
      transaction->set_transaction_id(renumbered);
      transactions[ZarvelTran::key_of(renumbered, address)] = transaction;
   }

   // A closing transaction counts as absent: out is emptied and the result is false although the
   // entry is still in the map.
   bool Router::get_transaction(tran_handle &out, std::uint16_t address, std::uint8_t number)
   {
      auto it = transactions.find(ZarvelTran::key_of(number, address));
      if(it != transactions.end() && !it->second->is_closing())
      {
         out = it->second;
         return true;
      }
      out = tran_handle();
      return false;
   }

   void Router::finish_transaction(std::uint16_t address, std::uint8_t number)
   {
      if(is_shut_down)
         return;
      auto it = transactions.find(ZarvelTran::key_of(number, address));
      if(it != transactions.end())
      {
         // The copy keeps the object alive while finish() releases the focus, which can start
         // another transaction and change the map.
         tran_handle const transaction = it->second;
         transaction->finish();
      }
   }

   void Router::close_transaction(std::uint16_t address, std::uint8_t number)
   {
      log_debug("Qel::Zarvel::Router", "entering close_transaction");
      if(!is_shut_down)
      {
         // Either gives up the focus or, if the transaction does not hold it, withdraws a waiting
         // request. The next transaction may start inside this call, so the map is searched only
         // afterwards.
         release_transaction_focus(address, number);
         auto it = transactions.find(ZarvelTran::key_of(number, address));
         if(it != transactions.end())
         {
            // Keeps the transaction alive past the erase; the caller may be its own timer
            // callback.
            tran_handle const closed = it->second;
            transactions.erase(it);
            closed->flush_messages();
            if(closed->get_report_id() != -1)
               close_tran_log(closed->get_report_id());
            on_transaction_closing(closed);
            if(maintenance_tran.get_rep() == closed.get_rep())
            {
               maintenance_tran = tran_handle();
               check_maintenance();
            }
            else if(maintenance_tran.get_rep() != nullptr && maintenance_tran->depends_on(closed.get_rep()))
            {
               // A copy is needed because the nested call can clear maintenance_tran while it
               // still works on the dependent.
               tran_handle const dependent = maintenance_tran;
               close_transaction(dependent->get_destination(), dependent->get_transaction_no());
            }

            // A link that must be ended explicitly is told once its last
            // transaction has gone.
            RouterHelpers::route_type const *route = find_route(address);
            // The shutdown flag is read again because the calls above may have changed it. Closing
            // a terminator must not add another, or each would bring forth the next without end.
            if(!is_shut_down && !closed->is_terminator() && route != nullptr && is_valid_port(route->port) &&
               route->port->link_needs_closing())
            {
               bool others = false;
               for(auto const &[key, transaction]: transactions)
                  others = others || transaction->get_destination() == address;
               if(!others)
                  add_transaction(tran_handle(new RouterHelpers::TerminateTran(this, timer, address)));
            }
         }
      }
      log_debug("Qel::Zarvel::Router", "leaving close_transaction");
   }

   // Drops what is bound for one address without queuing a TerminateTran. check_maintenance and
   // start_focus wait until the focus, the requests and the map have been cleared, so neither
   // meets a transaction about to be erased.
   void Router::close_transactions_to(std::uint16_t address)
   {
      if(is_shut_down)
         return;
      if(focus.get_rep() != nullptr && focus->get_destination() == address)
      {
         log_debug("Release Transaction Focus", name_and_number(*focus).c_str());
         focus = tran_handle();
      }
      if(maintenance_tran.get_rep() != nullptr && maintenance_tran->get_destination() == address)
         maintenance_tran = tran_handle();
      for(auto it = focus_requests.begin(); it != focus_requests.end();)
      {
         if((*it)->get_destination() == address)
         {
            log_debug("Release Transaction Focus Request", name_and_number(**it).c_str());
            it = focus_requests.erase(it);
         }
         else
            ++it;
      }
      for(auto it = transactions.begin(); it != transactions.end();)
      {
         if(it->second->get_destination() == address)
         {
            tran_handle const closed = it->second;
            log_debug("Close Transaction", name_and_number(*closed).c_str());
            if(closed->get_report_id() != -1)
               close_tran_log(closed->get_report_id());
            it = transactions.erase(it);
         }
         else
            ++it;
      }
      check_maintenance();
      start_focus();
   }

   void Router::request_transaction_focus(std::uint16_t address, std::uint8_t number)
   {
      if(is_shut_down)
         return;
      auto found = transactions.find(ZarvelTran::key_of(number, address));
      if(found == transactions.end())
         return;
      tran_handle const transaction = found->second;
      log_debug("Request Transaction Focus", name_and_number(*transaction).c_str());
      // Higher priorities stand first and equal ones keep their order of arrival: a 4 joining 5,
      // 4, 3 goes between the 4 and the 3. The comparison is signed, so 0xFFFFFFFF counts as -1
      // and ranks below 0.
      auto const priority = static_cast<std::int32_t>(transaction->get_priority());
      auto pos = focus_requests.begin();
      while(pos != focus_requests.end() && static_cast<std::int32_t>((*pos)->get_priority()) >= priority)
         ++pos;
      focus_requests.insert(pos, transaction);

      RouterHelpers::route_type const *route = find_route(address);
      if(route != nullptr && is_valid_port(route->port) && route->port->limits_time_out() && !route->port->link_is_up())
      {
         std::uint32_t const now = Qel::counter_diff(0);
         for(auto const &[physical, neighbour]: neighbours)
         {
            // A hello already pending keeps its start and delay, so repeated requests do not push
            // it back.
            if(neighbour->port == route->port && neighbour->needs_hello == 0)
            {
               neighbour->needs_hello = 1;
               neighbour->hello_start = now;
               neighbour->hello_delay = down_link_hello_delay;
            }
         }
      }
      if(focus.get_rep() != nullptr)
      {
         Qel::OStrAscStream name;
         focus->format_name(name);
         log_debug("Current Focus", name.str().c_str());
      }
      start_focus();
   }

   void Router::release_transaction_focus(std::uint16_t address, std::uint8_t number)
   {
      if(is_shut_down)
         return;
      if(focus.get_rep() != nullptr && focus->matches(address, number))
      {
         // Keeps the object alive for the comparison with maintenance_tran once focus has been
         // cleared.
         tran_handle const released = focus;
         log_debug("Release Transaction Focus", name_and_number(*released).c_str());
         focus = tran_handle();
         if(maintenance_tran.get_rep() == released.get_rep())
         {
            maintenance_tran = tran_handle();
            check_maintenance();
         }
      }
      else
      {
         for(auto it = focus_requests.begin(); it != focus_requests.end(); ++it)
         {
            if((*it)->matches(address, number))
            {
               focus_requests.erase(it);
               break;
            }
         }
      }
      start_focus();
   }

   // Does nothing while the focus is held or in_delivery_failure is set, so callers need not check
   // first. An open link that needs closing outranks priority: a request of priority 2 on such a
   // link goes ahead of one of priority 6 whose link is not open.
   void Router::start_focus()
   {
      if(is_shut_down || focus.get_rep() != nullptr || in_delivery_failure)
         return;
      // A request whose link is open already goes first.
      auto chosen = focus_requests.end();
      for(auto it = focus_requests.begin(); it != focus_requests.end(); ++it)
      {
         if((*it)->is_closing())
            continue;
         RouterHelpers::route_type const *route = find_route((*it)->get_destination());
         if(route != nullptr && is_valid_port(route->port) && route->port->link_needs_closing() && route->port->link_is_open())
         {
            chosen = it;
            break;
         }
      }
      if(chosen == focus_requests.end())
      {
         // Closing requests are discarded here only at the front; those further back are passed
         // over until they get there or are released.
         while(!focus_requests.empty() && focus_requests.front()->is_closing())
            focus_requests.pop_front();
         chosen = focus_requests.begin();
      }
      if(chosen == focus_requests.end())
         return;

      // Focus and list are settled before the callback, since on_focus_start can lead back here; a
      // nested start_focus then finds the focus taken. The local handle keeps the transaction
      // alive should it lose the focus meanwhile.
      focus = *chosen;
      focus_requests.erase(chosen);
      tran_handle const started = focus;
      log_debug("Transaction focus start", name_and_number(*started).c_str());
      started->on_focus_start();
   }
}
