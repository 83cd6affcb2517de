#ifndef TOOLS_ZARVELNET_HOOKROUTER_H
#define TOOLS_ZARVELNET_HOOKROUTER_H

#include "routerengine/Router.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zarvelnet
{
   // A router that keeps what its hooks were told, for tests to read.
   class HookRouter: public Qel::Zarvel::Router
   {
   public:
      explicit HookRouter(Qel::SharedPtr<OneShot> timer, std::uint32_t random_seed = 1):
         Router(timer, random_seed)
      { }

      struct Line
      {
         std::string source;
         std::string text;
      };

      void log_debug(char const *source, char const *text) override { debug.push_back({source, text}); }
      void log_comms(std::uint32_t severity, char const *text) override { comms.emplace_back(severity, text); }
      void on_transaction_closing(tran_handle const &transaction) override { closed.push_back(transaction); }
      std::int64_t open_tran_log(Qel::StrAsc const &name, std::uint32_t, Qel::StrAsc const &status) override;
      void log_tran_status(std::int64_t id, Qel::StrAsc const &text) override;
      void log_tran_sent(std::int64_t id, Qel::LgrDate const &) override;
      void log_tran_received(std::int64_t id, Qel::LgrDate const &) override;
      void log_tran_time_out(std::int64_t id, std::uint32_t ms) override;
      void close_tran_log(std::int64_t id) override;

      // The texts of the debug lines from one source.
      std::vector<std::string> debug_from(std::string const &source) const;
      // The debug lines from the last "start debug report" to its "stop".
      std::vector<Line> last_report() const;
      // Whether a communication line of that severity has the text.
      bool has_comms(std::uint32_t severity, std::string const &text) const;

      std::vector<Line> debug;
      std::vector<std::pair<std::uint32_t, std::string>> comms;
      std::vector<tran_handle> closed;
      // One line per transaction-log call: "open 0 NAME STATUS", "sent 0", ...
      std::vector<std::string> tran_log;
      // The id open_tran_log hands out next; -1 makes every transaction unmonitored.
      std::int64_t next_report_id = 0;
   };
}

#endif
