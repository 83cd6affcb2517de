/*
 * Takes one transaction through the router's focus: start opens a log entry and asks for the
 * focus, on_focus_start sets the time-out and sends, and the failure and answer callbacks record
 * what came before they end the transaction. The recorded lists are what a test reads afterwards.
 */
#include "tools/zarvelnet/ProbeTran.h"

#include "routerengine/Router.h"

#include "core/OStrAscStream.h"

namespace zarvelnet
{
   ProbeTran::ProbeTran(
      Qel::Zarvel::Router *router_, Qel::SharedPtr<OneShot> timer_, std::uint32_t priority_, std::uint16_t destination_,
      std::uint32_t time_out_, std::uint8_t command_type_):
      ZarvelTran(router_, timer_, priority_, destination_),
      command_time_out(time_out_),
      command_type(command_type_)
   { }

   void ProbeTran::start()
   {
      if(router == nullptr)
         return;
      Qel::OStrAscStream name;
      format_name(name);
      report_id = router->open_tran_log(name.str(), priority, "requesting focus");
      request_focus();
   }

   void ProbeTran::on_focus_start()
   {
      ++focus_starts;
      // Set even when send_on_focus is false, so a probe that sends nothing still has its
      // time-out.
      set_time_out(command_time_out);
      if(send_on_focus)
         send_command();
   }

   bool ProbeTran::send_command()
   {
      Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> const command(new Qel::Zarvel::ZvCtrlMessage);
      command->set_message_type(command_type);
      for(std::uint8_t byte: payload)
         command->add_byte(byte);
      // Kept before the send, so that a command the router refuses is on record too.
      commands.push_back(command);
      return send_zvctrl(command);
   }

   void ProbeTran::on_failure(std::uint32_t reason)
   {
      ZarvelTran::on_failure(reason);
      failures.push_back(reason);
      if(close_on_failure)
         close();
   }

   void ProbeTran::on_zvctrl_message(Qel::SharedPtr<Qel::Zarvel::ZvCtrlMessage> const &message)
   {
      ZarvelTran::on_zvctrl_message(message);
      // Recorded before finish, so the answer is in the list by the time the transaction ends.
      answers.push_back(message);
      if(close_on_answer)
         finish();
   }

   void ProbeTran::format_name(std::ostream &out)
   {
      out << "Probe" << Qel::Zarvel::Router::separator << destination;
   }
}
