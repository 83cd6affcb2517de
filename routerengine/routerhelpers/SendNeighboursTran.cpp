/*
 * Sends this router's neighbours to a remote one in two steps. on_focus_start queues a command
 * without its body, and on_message_sent fills that in when the command is reported, so changes
 * made while it waited are included. The flags of the router record decide between the whole list
 * and the last change, and they fall only when the answer comes.
 */
#include "routerengine/routerhelpers/SendNeighboursTran.h"

#include "routerengine/Router.h"

namespace Qel::Zarvel::RouterHelpers
{
   namespace
   {
      std::uint32_t constexpr list_time_out = 1000;
   }

   SendNeighboursTran::SendNeighboursTran(
      Router *router_, Qel::SharedPtr<OneShot> timer_, Qel::SharedPtr<router_type> router_record_):
      NeighbourListTran(router_, timer_, router_record_, "Zarvel send neighbours: ")
   { }

   void SendNeighboursTran::on_focus_start()
   {
      if(router == nullptr)
         return;
      if(!can_exchange())
      {
         router->log_tran_status(report_id, "skipped");
         close();
         return;
      }
      Qel::SharedPtr<ZvCtrlMessage> const command(new ZvCtrlMessage);
      command->set_message_type(ControlTypes::send_neighbours);
      set_time_out(list_time_out);
      router->log_tran_status(report_id, "sending message");
      send_zvctrl(command);
   }

   void SendNeighboursTran::on_message_sent(Qel::SharedPtr<Message> const &message)
   {
      // Only our own command: another message may carry our number by chance.
      bool ours = false;
      // Handles are compared by the object they point to, not by content. This comes before the
      // base class hears of the message, as it relies on queued_messages.
      for(auto const &queued: queued_messages)
         ours = ours || queued.get_rep() == message.get_rep();
      if(router != nullptr && ours)
      {
         auto const &[kind, changed] = router->get_last_neighbour_change();
         // Without a recorded change there is nothing to encode, so the whole list goes.
         if(router_record->send_again || changed.get_rep() == nullptr)
         {
            message->add_byte(NeighbourLists::complete);
            message->add_byte(router->get_change_count());
            for(auto const &[physical, neighbour]: router->get_neighbours())
            {
               if(!neighbour->is_new)
                  message->add_uint2(neighbour->encode(), true);
            }
         }
         else
         {
            // One entry is enough here: losing router 3 with metric 1 writes removals, the change
            // count, then 0x90, 0x03.
            message->add_byte(kind == Router::change_lost ? NeighbourLists::removals : NeighbourLists::additions);
            message->add_byte(router->get_change_count());
            message->add_uint2(changed->encode(), true);
         }
      }
      ZarvelTran::on_message_sent(message);
   }

   void SendNeighboursTran::on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &)
   {
      if(!takes_answer())
         return;
      // A send that failed or was skipped keeps these flags, so it remains due.
      router_record->send_again = false;
      router_record->send_pending = false;
      router_record->last_exchange = 0;
      router->log_tran_status(report_id, "complete");
      close();
   }

   void SendNeighboursTran::format_name(std::ostream &out)
   {
      out << "ZvCtrl::SendNeighbours" << Router::separator << router_record->address;
   }
}
