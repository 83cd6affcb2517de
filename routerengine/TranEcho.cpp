/*
 * Measures how long another node takes to answer an echo and reports the outcome to a local
 * client, a remote requester or both. start() opens a log and asks for the focus; on_focus_start
 * builds and sends the command, and on_message_sent restarts the clock when it leaves. An answer
 * or a failure then ends in on_complete, which reports and closes. The completed flag is shared by
 * these paths, so whichever comes first decides the outcome.
 */
#include "routerengine/TranEcho.h"

#include "routerengine/Router.h"

#include "core/Checksums.h"
#include "core/OStrAscStream.h"

#include <exception>

namespace Qel::Zarvel
{
   namespace
   {
      std::uint32_t constexpr echo_time_out = 1000;
      std::uint32_t constexpr nullifier_len = 2;
      // The remainder gives filler bytes from 0 to 254; 255 does not occur.
      std::uint32_t constexpr filler_values = 255;
      std::int64_t constexpr nsec_per_msec = 1000000;

      // The result byte of a remote answer.
      std::uint8_t constexpr result_success = 0;
      std::uint8_t constexpr result_unreachable = 1;
      std::uint8_t constexpr result_failed = 2;
   }

   TranEcho::TranEcho(
      Router *router_, Qel::SharedPtr<OneShot> timer_, std::uint32_t priority_, std::uint16_t destination_,
      TranEchoClient *client_, std::uint16_t size_, std::uint16_t requester_, std::uint8_t requester_transaction_,
      std::uint16_t requester_physical_address_, PortBase *requester_port_):
      ZarvelTran(router_, timer_, priority_, destination_),
      size(size_),
      client(client_),
      requester(requester_),
      requester_transaction(requester_transaction_),
      requester_physical_address(requester_physical_address_),
      requester_port(requester_port_)
   { }

   void TranEcho::start()
   {
      if(router == nullptr)
         return;
      Qel::OStrAscStream description;
      description << "Zarvel Ping: " << destination;
      report_id = router->open_tran_log(description.str(), priority, "requesting focus");
      request_focus();
   }

   void TranEcho::on_focus_start()
   {
      if(router == nullptr)
         return;
      // A requester of 0 marks a local echo, which is pointless without its client. A remote
      // request goes on without one.
      if(requester == 0 && !Qel::InstanceValidator::is_valid_instance<TranEchoClient>(client))
      {
         // Nobody left to tell.
         completed = true;
         close();
         return;
      }
      Qel::SharedPtr<ZvCtrlMessage> const command(new ZvCtrlMessage);
      command->set_message_type(ControlTypes::time_echo);
      // Eight zero bytes, which the answering node skips before the filler.
      command->add_int8(0, true);
      std::uint16_t signature = Qel::signature_seed;
      // Two bytes stay reserved for the nullifier. With a size of 20, and max_body_len permitting,
      // filler is added until the length is 18, and the nullifier makes it 20. If the size is
      // already reached, no filler is added, but the nullifier still follows.
      while(command->length() + nullifier_len < max_body_len && command->length() + nullifier_len < size)
      {
         std::uint8_t const filler = static_cast<std::uint8_t>(router->random_number() % filler_values);
         command->add_byte(filler);
         signature = Qel::calc_signature(&filler, 1, signature);
      }
      command->add_uint2(Qel::calc_sig_nullifier(signature), true);
      // Before the first send this only stores the value; on_message_sent arms the watchdog.
      set_time_out(echo_time_out);
      sent_time = received_time = Qel::LgrDate::system();
      router->log_tran_status(report_id, "sending command");
      // The result can be ignored: when the router refuses the message, send_message arms a timer
      // that later calls on_failure with unreachable_destination.
      send_zvctrl(command);
   }

   void TranEcho::on_message_sent(Qel::SharedPtr<Message> const &message)
   {
      // The round trip runs from the moment the command leaves.
      sent_time = received_time = Qel::LgrDate::system();
      ZarvelTran::on_message_sent(message);
   }

   // The first answer ends the echo, so the base method, which would reset the watchdog, is not
   // called. An answer too short for the two reads throws and is reported as failed.
   void TranEcho::on_zvctrl_message(Qel::SharedPtr<ZvCtrlMessage> const &message)
   {
      if(router == nullptr || completed)
         return;
      std::uint32_t outcome;
      try
      {
         message->read_uint4(true);
         message->read_uint4(true);
         received_time = Qel::LgrDate::system();
         // Covers only what follows the eight skipped bytes, matching the command, whose signature
         // also leaves out its eight zeros.
         std::uint16_t const signature = Qel::calc_signature(
            message->get_storage() + message->get_read_index(), message->remaining(), Qel::signature_seed);
         outcome = signature == 0 || signature == Qel::signature_seed ? outcome_success : outcome_damaged;
      }
      catch(std::exception const &)
      {
         on_complete(outcome_failed);
         return;
      }
      router->log_tran_status(report_id, "complete");
      on_complete(outcome);
   }

   // The base call stops the watchdog even if the echo has already completed. Reasons without an
   // outcome of their own, such as a time-out, become outcome_failed.
   void TranEcho::on_failure(std::uint32_t reason)
   {
      ZarvelTran::on_failure(reason);
      if(router == nullptr || completed)
         return;
      received_time = Qel::LgrDate::system();
      router->log_tran_status(report_id, "failed");
      if(reason == FailureCodes::unreachable_destination)
         on_complete(outcome_unreachable);
      else if(reason == FailureCodes::unsupported_type)
         on_complete(outcome_unsupported);
      else
         on_complete(outcome_failed);
   }

   void TranEcho::on_complete(std::uint32_t outcome)
   {
      // Set before the client is called, so a failure raised from within that call is not reported
      // a second time.
      completed = true;
      if(requester != 0 && router != nullptr)
      {
         Qel::SharedPtr<ZvCtrlMessage> const answer(new ZvCtrlMessage);
         answer->set_message_type(ControlTypes::response_to(ControlTypes::echo));
         answer->set_transaction_number(requester_transaction);
         answer->set_destination(requester);
         answer->set_source(router->get_own_address());
         answer->set_priority(priority);
         if(outcome == outcome_success)
         {
            answer->add_byte(result_success);
            // Whole milliseconds, rounded down: 2,500,000 ns is sent as 2.
            std::int64_t const round_trip = (received_time - sent_time).ns_since_1990() / nsec_per_msec;
            answer->add_uint4(static_cast<std::uint32_t>(round_trip), true);
         }
         else
            answer->add_byte(outcome == outcome_unreachable ? result_unreachable : result_failed);
         // The answer has only three result bytes, so unsupported and damaged both travel as
         // result_failed.
         if(requester_physical_address != 0 && requester_port != nullptr)
         {
            answer->set_physical_destination(requester_physical_address);
            answer->set_port(requester_port);
            answer->set_port_bound(true);
         }
         // Sent through the router directly, because the transaction's own send_message would
         // replace the destination with the echoed node.
         router->send_message(answer);
      }
      if(Qel::InstanceValidator::is_valid_instance<TranEchoClient>(client))
         client->on_complete(this, outcome);
      close();
   }

   void TranEcho::format_name(std::ostream &out)
   {
      out << "ZvCtrl::Echo";
   }
}
