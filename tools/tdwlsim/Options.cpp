#include "tools/tdwlsim/Options.h"

#include <charconv>
#include <stdexcept>

namespace tdwlsim
{
   namespace
   {
      template <typename T>
      T parse_number(std::string const &text, char const *what)
      {
         T value{};
         auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
         if(text.empty() || error != std::errc() || end != text.data() + text.size())
            throw std::invalid_argument(std::string("invalid ") + what + ": \"" + text + "\"");
         return value;
      }

      Qel::StrUni from_utf8(std::string const &text)
      {
         Qel::StrUni result;
         result.append_utf8(text.data(), static_cast<std::uint32_t>(text.size()));
         return result;
      }

      Account parse_account(std::string const &text)
      {
         auto const first = text.find(':');
         if(first == std::string::npos || first == 0)
            throw std::invalid_argument("invalid account \"" + text + "\": expected NAME:PASSWORD[:LEVEL]");
         Account account;
         account.name = from_utf8(text.substr(0, first));
         auto const second = text.find(':', first + 1);
         if(second == std::string::npos)
            account.password = from_utf8(text.substr(first + 1));
         else
         {
            account.password = from_utf8(text.substr(first + 1, second - first - 1));
            account.access_level = parse_number<std::uint32_t>(text.substr(second + 1), "access level");
         }
         return account;
      }
   }

   char const *usage()
   {
      return "usage: tdwlsim [--port N] [--scenario FILE] [--server-name TEXT]\n"
             "               [--interface-version TEXT] [--account NAME:PASSWORD[:LEVEL]]...\n"
             "               [--refuse-logons] [--idle-timeout SECONDS] [--max-connections N]\n"
             "               [--max-unsent BYTES] [--record-limit N]\n"
             "  --idle-timeout    close a connection that has not logged on after this long\n"
             "                    (default 120; 0: never)\n"
             "  --max-connections connections beyond this many are closed at once (default 256)\n"
             "  --max-unsent      close a connection whose unsent output would pass this\n"
             "                    (default 33554432)\n"
             "  --record-limit    received messages kept, the oldest dropped first\n"
             "                    (default 10000; 0: all)\n";
   }

   Options parse_options(std::vector<std::string> const &arguments, ScenarioLoader const &load_scenario)
   {
      Options options;
      bool accounts_given = false;
      for(std::size_t i = 0; i < arguments.size(); ++i)
      {
         std::string const &name = arguments[i];
         auto value = [&]() -> std::string const & {
            if(i + 1 >= arguments.size())
               throw std::invalid_argument("option " + name + " needs a value");
            return arguments[++i];
         };
         if(name == "--port")
            options.port = parse_number<std::uint16_t>(value(), "port");
         else if(name == "--scenario")
         {
            options.scenario_file = value();
            options.scenario = load_scenario(options.scenario_file);
            accounts_given = false;
         }
         else if(name == "--server-name")
            options.scenario.server_name = from_utf8(value());
         else if(name == "--interface-version")
            options.scenario.interface_version = from_utf8(value());
         else if(name == "--account")
         {
            if(!accounts_given)
               options.scenario.accounts.clear();
            accounts_given = true;
            options.scenario.accounts.push_back(parse_account(value()));
         }
         else if(name == "--idle-timeout")
         {
            auto const seconds = parse_number<std::uint32_t>(value(), "idle time-out");
            if(seconds > 7u * 24 * 3600)
               throw std::invalid_argument("invalid idle time-out: more than a week");
            options.limits.logon_timeout = std::chrono::seconds(seconds);
         }
         else if(name == "--max-connections")
         {
            options.limits.max_connections = parse_number<std::size_t>(value(), "connection limit");
            if(options.limits.max_connections == 0)
               throw std::invalid_argument("invalid connection limit: \"0\"");
         }
         else if(name == "--max-unsent")
            options.limits.max_unsent = parse_number<std::size_t>(value(), "unsent output limit");
         else if(name == "--record-limit")
            options.limits.record_limit = parse_number<std::size_t>(value(), "record limit");
         else if(name == "--refuse-logons")
            options.scenario.refuse_logons = true;
         else if(name == "--help" || name == "-h")
            options.help = true;
         else
            throw std::invalid_argument("unknown option \"" + name + "\"");
      }
      return options;
   }
}
