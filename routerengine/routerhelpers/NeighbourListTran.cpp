/*
 * Holds the shared course of the list exchanges with a remote router. start logs the derived
 * class's description with the address and asks for the focus, can_exchange then judges the route,
 * and on_failure closes the attempt. The last two stamp last_exchange and leave the record's
 * pending flags as they are.
 */
#include "routerengine/routerhelpers/NeighbourListTran.h"

#include "routerengine/Router.h"

#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"

namespace Qel::Zarvel::RouterHelpers
{
   namespace
   {
      std::uint32_t constexpr maintenance_priority = 3;
   }

   NeighbourListTran::NeighbourListTran(
      Router *router_, Qel::SharedPtr<OneShot> timer_, Qel::SharedPtr<router_type> router_record_,
      char const *description_):
      ZarvelTran(router_, timer_, maintenance_priority, router_record_->address),
      router_record(router_record_),
      description(description_)
   { }

   void NeighbourListTran::start()
   {
      if(router == nullptr)
         return;
      Qel::OStrAscStream text;
      text << description << destination;
      report_id = router->open_tran_log(text.str(), priority, "requesting focus");
      request_focus();
   }

   bool NeighbourListTran::can_exchange()
   {
      RouterHelpers::route_type const *route = router->find_route(destination);
      // A link that is not open passes: only one that is open but not up is refused, besides a
      // missing route or an invalid port.
      bool const possible = route != nullptr && Router::is_valid_port(route->port) &&
         !(route->port->link_is_open() && !route->port->link_is_up());
      if(!possible)
         router_record->last_exchange = Qel::counter_diff(0);
      return possible;
   }

   void NeighbourListTran::on_failure(std::uint32_t reason)
   {
      ZarvelTran::on_failure(reason);
      router_record->last_exchange = Qel::counter_diff(0);
      if(router != nullptr)
         router->log_tran_status(report_id, "failed");
      close();
   }
}
