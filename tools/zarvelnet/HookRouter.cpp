/*
 * Turns the transaction-log calls a router makes into text lines in tran_log, kept in call order,
 * and searches the debug and communication lines its other hooks store. open_tran_log issues the
 * id, and the later calls write whatever id they are given without checking it. The searches leave
 * the records untouched, so a test can repeat them.
 */
#include "tools/zarvelnet/HookRouter.h"

namespace zarvelnet
{
   std::int64_t HookRouter::open_tran_log(Qel::StrAsc const &name, std::uint32_t, Qel::StrAsc const &status)
   {
      std::int64_t const id = next_report_id;
      // A negative id is handed out unchanged on every call, while a start of 0 gives 0, 1, 2 and
      // so on.
      if(next_report_id >= 0)
         ++next_report_id;
      tran_log.push_back("open " + std::to_string(id) + " " + name.c_str() + " " + status.c_str());
      return id;
   }

   void HookRouter::log_tran_status(std::int64_t id, Qel::StrAsc const &text)
   {
      tran_log.push_back("status " + std::to_string(id) + " " + text.c_str());
   }

   void HookRouter::log_tran_sent(std::int64_t id, Qel::LgrDate const &)
   {
      tran_log.push_back("sent " + std::to_string(id));
   }

   void HookRouter::log_tran_received(std::int64_t id, Qel::LgrDate const &)
   {
      tran_log.push_back("received " + std::to_string(id));
   }

   void HookRouter::log_tran_time_out(std::int64_t id, std::uint32_t ms)
   {
      tran_log.push_back("time-out " + std::to_string(id) + " " + std::to_string(ms));
   }

   void HookRouter::close_tran_log(std::int64_t id)
   {
      tran_log.push_back("close " + std::to_string(id));
   }

   std::vector<std::string> HookRouter::debug_from(std::string const &source) const
   {
      std::vector<std::string> rtn;
      for(Line const &line: debug)
      {
         if(line.source == source)
            rtn.push_back(line.text);
      }
      return rtn;
   }

   std::vector<HookRouter::Line> HookRouter::last_report() const
   {
      std::vector<Line> rtn;
      // Walks back to find the newest start line. The test comes before the decrement, so the
      // unsigned index stops at 0 and an empty log gives an empty result.
      for(std::size_t i = debug.size(); i-- > 0;)
      {
         if(debug[i].source == "Qel::Zarvel::Router" && debug[i].text == "start debug report")
         {
            for(std::size_t j = i; j < debug.size(); ++j)
            {
               rtn.push_back(debug[j]);
               // Tested after the copy, so the stop line is part of the result; without one the
               // report runs to the end of the log.
               if(debug[j].source == "Qel::Zarvel::Router" && debug[j].text == "stop debug report")
                  break;
            }
            break;
         }
      }
      return rtn;
   }

   bool HookRouter::has_comms(std::uint32_t severity, std::string const &text) const
   {
      for(auto const &[s, t]: comms)
      {
         if(s == severity && t == text)
            return true;
      }
      return false;
   }
}
