#ifndef TDWLSIM_OPTIONS_H
#define TDWLSIM_OPTIONS_H

#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tdwlsim
{
   // The program's command line.
   struct Options
   {
      std::uint16_t port = 0;
      std::string scenario_file;
      Scenario scenario;
      // The program keeps the last 10,000 messages it received.
      Server::Limits limits = program_limits();
      bool help = false;
      bool list_presets = false;

      static Server::Limits program_limits()
      {
         Server::Limits rtn;
         rtn.record_limit = 10000;
         return rtn;
      }
   };

   // A whole decimal number of the type, else std::invalid_argument naming what.
   template <typename T>
   T parse_number(std::string const &text, char const *what)
   {
      T value{};
      auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if(text.empty() || error != std::errc() || end != text.data() + text.size())
         throw std::invalid_argument(std::string("invalid ") + what + ": \"" + text + "\"");
      return value;
   }

   // Walks a command line option by option, with the value that follows one.
   class OptionCursor
   {
   public:
      explicit OptionCursor(std::vector<std::string> const &arguments):
         arguments(arguments)
      { }
      // Moves to the next option; false at the end.
      bool next()
      { return ++position < arguments.size(); }
      std::string const &name() const
      { return arguments[position]; }
      // The value after the option, which it passes; std::invalid_argument
      // when there is none.
      std::string const &value()
      {
         if(position + 1 >= arguments.size())
            throw std::invalid_argument("option " + name() + " needs a value");
         return arguments[++position];
      }
      // The arguments after the option, which end the walk.
      std::vector<std::string> rest()
      {
         std::vector<std::string> rtn(arguments.begin() + static_cast<std::ptrdiff_t>(position) + 1, arguments.end());
         position = arguments.size();
         return rtn;
      }

   private:
      std::vector<std::string> const &arguments;
      std::size_t position = static_cast<std::size_t>(-1);
   };

   typedef std::function<Scenario(std::string const &file_name)> ScenarioLoader;

   // Throws std::invalid_argument with a text for the user on a bad command
   // line, and what the loader throws for a bad scenario file. Options:
   //   --port N  --scenario FILE  --preset NAME (a scenario made by name, as a
   //   file would be)  --presets  --server-name TEXT  --interface-version TEXT
   //   --account NAME:PASSWORD[:LEVEL] (repeatable; the first replaces the
   //   accounts so far)  --refuse-logons  --unanswered-logons
   //   --quiet-after-logon
   //   --idle-timeout SECONDS (for
   //   connections that never log on; 0: none)  --max-connections N
   //   --max-unsent BYTES  --record-limit N (0: keep all)  --help
   // Options are applied in order: the scenario file replaces the scenario
   // given before it, and options after it override the file.
   Options parse_options(
      std::vector<std::string> const &arguments, ScenarioLoader const &load_scenario = read_scenario_file);

   char const *usage();
}

#endif
