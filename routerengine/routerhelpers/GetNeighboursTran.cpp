/*
 * Asks one remote router for its neighbour list once the focus comes, and passes the answer to the
 * router as a complete list. The base class logs the request for the focus, judges the route and
 * handles failure. Success and failure both show in the shared router record.
 */
#include "routerengine/routerhelpers/GetNeighboursTran.h"

#include "routerengine/Router.h"

namespace Qel::Zarvel::RouterHelpers
{
   namespace
   {
      std::uint32_t constexpr list_time_out = 1000;
   }

   GetNeighboursTran::GetNeighboursTran(
      Router *router_, Qel::SharedPtr<OneShot> timer_, Qel::SharedPtr<router_type> router_record_):
      NeighbourListTran(router_, timer_, router_record_, "Zarvel get neighbours: ")
   { }

   void GetNeighboursTran::on_focus_start()
   {
      if(router == nullptr)
         return;
      if(!can_exchange())
      {
         close();
         return;
      }
      Qel::SharedPtr<ZvCtrlMessage> const command(new ZvCtrlMessage);
      command->set_message_type(ControlTypes::get_neighbours);
      set_time_out(list_time_out);
      router->log_tran_status(report_id, "sending message");
      send_zvctrl(command);
   }

   void GetNeighboursTran::on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message)
   {
      if(!takes_answer())
         return;
      // A fetch that failed or found no way never gets here and stays pending; the 0 wipes the
      // stamp such an attempt left.
      router_record->get_pending = false;
      router_record->last_exchange = 0;
      router->on_neighbour_list(router_record->address, message, NeighbourLists::complete);
      router->log_tran_status(report_id, "complete");
      close();
   }

   void GetNeighboursTran::format_name(std::ostream &out)
   {
      out << "ZvCtrl::GetNeighbours" << Router::separator << router_record->address;
   }
}
