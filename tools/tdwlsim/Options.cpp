/*
 * Turns the simulator's command line into one Options value and holds its usage text.
 * parse_options walks the arguments once from left to right and writes each into the result, so
 * order matters: a scenario file or a preset replaces the whole scenario, while the options after
 * it adjust what it loaded. Connection limits are kept apart from the scenario and survive such a
 * replacement. Bad input detected here ends the parse with std::invalid_argument, so no
 * half-filled Options is returned.
 */
#include "tools/tdwlsim/Options.h"

#include "tools/tdwlsim/Presets.h"

#include <stdexcept>

namespace tdwlsim
{
   namespace
   {
      Qel::StrUni from_utf8(std::string const &text)
      {
         Qel::StrUni result;
         result.append_utf8(text.data(), static_cast<std::uint32_t>(text.size()));
         return result;
      }

      // Splits at the first two colons, so a password cannot contain one: "ann:pw:3" gives name
      // "ann", password "pw" and level 3, while "ann:p:w" tries to read "w" as the level. An empty
      // name is refused, but "ann:" is accepted with an empty password.
      Account parse_account(std::string const &text)
      {
         auto const first = text.find(':');
         if(first == std::string::npos || first == 0)
            throw std::invalid_argument("invalid account \"" + text + "\": expected NAME:PASSWORD[:LEVEL]");
         Account account;
         account.name = from_utf8(text.substr(0, first));
         // With no second colon, access_level keeps the default that Account gives it.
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
      // The defaults quoted here are plain text and must be changed by hand along with the real
      // ones; 33554432 is the 32u << 20 of FrameServer::Limits.
      return "usage: tdwlsim [--port N] [--scenario FILE | --preset NAME] [--server-name TEXT]\n"
             "               [--interface-version TEXT] [--account NAME:PASSWORD[:LEVEL]]...\n"
             "               [--refuse-logons] [--unanswered-logons] [--quiet-after-logon]\n"
             "               [--idle-timeout SECONDS] [--max-connections N] [--max-unsent BYTES]\n"
             "               [--record-limit N]\n"
             "       tdwlsim --presets   (lists the named networks --preset makes)\n"
             "  --unanswered-logons  answer the interface query but never a logon\n"
             "  --quiet-after-logon  answer a logon, then nothing more on its connection\n"
             "  --idle-timeout    close a connection that has not logged on after this long\n"
             "                    (default 120; 0: never)\n"
             "  --max-connections connections beyond this many are closed at once (default 256)\n"
             "  --max-unsent      close a connection whose unsent output would pass this\n"
             "                    (default 33554432)\n"
             "  --record-limit    received messages kept, the oldest dropped first\n"
             "                    (default 10000; 0: all)\n";
   }

   // Asking for help or the preset list only sets a flag. Parsing goes on, so a later unknown
   // option still throws.
   Options parse_options(std::vector<std::string> const &arguments, ScenarioLoader const &load_scenario)
   {
      Options options;
      bool accounts_given = false;
      OptionCursor option(arguments);
      while(option.next())
      {
         std::string const name = option.name();
         if(name == "--port")
            options.port = parse_number<std::uint16_t>(option.value(), "port");
         else if(name == "--scenario")
         {
            options.scenario_file = option.value();
            // Overwrites whatever earlier options put in the scenario, such as a server name or
            // --refuse-logons.
            options.scenario = load_scenario(options.scenario_file);
            // The accounts are now the loaded ones, so the next --account must clear them again.
            accounts_given = false;
         }
         else if(name == "--preset")
         {
            options.scenario = preset_scenario(option.value());
            accounts_given = false;
         }
         else if(name == "--presets")
            options.list_presets = true;
         else if(name == "--server-name")
            options.scenario.server_name = from_utf8(option.value());
         else if(name == "--interface-version")
            options.scenario.interface_version = from_utf8(option.value());
         else if(name == "--account")
         {
            // The first --account since the last scenario or preset discards the accounts already
            // there; the following ones add to it.
            if(!accounts_given)
               options.scenario.accounts.clear();
            accounts_given = true;
            options.scenario.accounts.push_back(parse_account(option.value()));
         }
         else if(name == "--idle-timeout")
         {
            auto const seconds = parse_number<std::uint32_t>(option.value(), "idle time-out");
            // Exactly a week, 604800 seconds, still passes, and so does 0, which turns the
            // time-out off.
            if(seconds > 7u * 24 * 3600)
               throw std::invalid_argument("invalid idle time-out: more than a week");
            options.limits.logon_timeout = std::chrono::seconds(seconds);
         }
         else if(name == "--max-connections")
         {
            options.limits.max_connections = parse_number<std::size_t>(option.value(), "connection limit");
            // Zero does not mean "no limit" here: it would have every connection closed at once.
            if(options.limits.max_connections == 0)
               throw std::invalid_argument("invalid connection limit: \"0\"");
         }
         else if(name == "--max-unsent")
            options.limits.max_unsent = parse_number<std::size_t>(option.value(), "unsent output limit");
         else if(name == "--record-limit")
            options.limits.record_limit = parse_number<std::size_t>(option.value(), "record limit");
         else if(name == "--refuse-logons")
            options.scenario.refuse_logons = true;
         else if(name == "--unanswered-logons")
            options.scenario.unanswered_logons = true;
         else if(name == "--quiet-after-logon")
            options.scenario.quiet_after_logon = true;
         else if(name == "--help" || name == "-h")
            options.help = true;
         else
            throw std::invalid_argument("unknown option \"" + name + "\"");
      }
      return options;
   }
}
