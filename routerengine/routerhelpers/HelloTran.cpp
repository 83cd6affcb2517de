/*
 * Runs one hello with a neighbour: start asks for the focus, on_focus_start sends the command, and
 * on_zvctrl_message or on_failure brings the result. That result goes into the neighbour record:
 * needs_hello falls to 0 on an answer or a skip and grows by 1 on failure. An answer of another
 * type changes nothing. A forced hello leaves start at once and opens no log, so its report_id
 * stays -1.
 */
#include "routerengine/routerhelpers/HelloTran.h"

#include "routerengine/Router.h"

#include "core/OStrAscStream.h"
#include "core/SmallUtils.h"

#include <exception>

namespace Qel::Zarvel::RouterHelpers
{
   namespace
   {
      std::uint32_t constexpr maintenance_priority = 3;
      std::uint32_t constexpr hello_time_out = 1000;
      // After a failed hello the maintenance waits this long for the next.
      std::uint32_t constexpr retry_delay = 1000;
      // A confirmed neighbour is given up after this many failed hellos.
      std::uint8_t constexpr hellos_to_lose = 4;
   }

   // The priority is that of the transaction being waited for, else 3. neighbour_ is read for the
   // base class, so an empty handle throws before the object exists.
   HelloTran::HelloTran(
      Router *router_, Qel::SharedPtr<OneShot> timer_, Qel::SharedPtr<neighbour_type> neighbour_, bool forced_,
      ZarvelTran *for_transaction_):
      ZarvelTran(
         router_, timer_, for_transaction_ == nullptr ? maintenance_priority : for_transaction_->get_priority(),
         neighbour_->physical_address),
      neighbour(neighbour_),
      forced(forced_),
      for_transaction(for_transaction_)
   { }

   void HelloTran::start()
   {
      // The router hands a forced hello the focus itself.
      if(forced || router == nullptr)
         return;
      Qel::OStrAscStream description;
      description << "Zarvel Hello: " << neighbour->physical_address;
      report_id = router->open_tran_log(description.str(), priority, "requesting focus");
      request_focus();
   }

   void HelloTran::on_focus_start()
   {
      if(router == nullptr)
         return;
      PortBase *const port = neighbour->port;
      if(!Router::is_valid_port(port))
      {
         close();
         return;
      }
      // A forced hello still goes out over an open link that is not up, but blocked verification
      // skips it too.
      if(port->verification_blocked() || (port->link_is_open() && !port->link_is_up() && !forced))
      {
         // Nothing to learn over a link that is not up: as good as heard.
         neighbour->needs_hello = 0;
         neighbour->last_heard = Qel::counter_diff(0);
         if(report_id != -1)
            router->log_tran_status(report_id, "skipped");
         close();
         return;
      }
      Qel::SharedPtr<ZvCtrlMessage> const command(new ZvCtrlMessage);
      command->set_message_type(ControlTypes::hello);
      command->set_physical_destination(neighbour->physical_address);
      command->set_port(port);
      command->set_port_bound(true);
      std::uint8_t metric = 0;
      port->get_hop_metric(metric);
      // Body: router flag, hop metric, then the verify interval in seconds, high byte first. A
      // non-leaf node with metric 1 and 60 seconds writes 1, 1, 0, 60.
      command->add_byte(router->get_is_leaf_node() ? 0 : 1);
      command->add_byte(metric);
      command->add_uint2(port->get_verify_interval(), true);
      set_time_out(hello_time_out);
      if(report_id != -1)
         router->log_tran_status(report_id, "sending command");
      send_zvctrl(command);
   }

   void HelloTran::on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message)
   {
      if(router == nullptr)
         return;
      try
      {
         if(!Router::is_valid_port(neighbour->port))
         {
            close();
            return;
         }
         // Anything else leaves the hello waiting for its watchdog.
         if(message->get_message_type() != ControlTypes::response_to(ControlTypes::hello))
            return;
         // The fields are read before the record changes: an answer too short for them throws
         // here, and the hello closes without counting as failed.
         bool const is_router = message->read_byte() != 0;
         std::uint8_t const metric = message->read_byte();
         std::uint16_t const verify_interval = message->read_uint2(true);
         neighbour->needs_hello = 0;
         router->on_neighbour_info(neighbour->port, neighbour->physical_address, is_router, metric, verify_interval);
         router->log_tran_status(report_id, "complete");
         close();
      }
      catch(std::exception const &e)
      {
         router->log_debug("Qel::Zarvel::RouterHelpers::HelloTran", e.what());
         close();
      }
   }

   void HelloTran::on_failure(std::uint32_t reason)
   {
      ZarvelTran::on_failure(reason);
      // A hello that is due starts from 1, so failures make it 2, 3 and 4: a confirmed neighbour
      // marked once goes at the third in a row. A new or unreachable one goes at once.
      ++neighbour->needs_hello;
      neighbour->hello_delay = retry_delay;
      neighbour->hello_start = Qel::counter_diff(0);
      if(router != nullptr)
      {
         router->log_tran_status(report_id, "failed");
         if(neighbour->needs_hello >= hellos_to_lose || reason == FailureCodes::unreachable_destination || neighbour->is_new)
            router->on_neighbour_lost(neighbour->port, neighbour->physical_address);
      }
      close();
   }

   void HelloTran::format_name(std::ostream &out)
   {
      out << "ZvCtrl::Hello" << Router::separator << neighbour->physical_address;
   }
}
