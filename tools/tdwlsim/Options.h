#ifndef TDWLSIM_OPTIONS_H
#define TDWLSIM_OPTIONS_H

#include "tools/tdwlsim/Scenario.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"

#include <cstdint>
#include <functional>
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

      static Server::Limits program_limits()
      {
         Server::Limits rtn;
         rtn.record_limit = 10000;
         return rtn;
      }
   };

   typedef std::function<Scenario(std::string const &file_name)> ScenarioLoader;

   // Throws std::invalid_argument with a text for the user on a bad command
   // line, and what the loader throws for a bad scenario file. Options:
   //   --port N  --scenario FILE  --server-name TEXT  --interface-version TEXT
   //   --account NAME:PASSWORD[:LEVEL] (repeatable; the first replaces the
   //   accounts so far)  --refuse-logons  --idle-timeout SECONDS (for
   //   connections that never log on; 0: none)  --max-connections N
   //   --max-unsent BYTES  --record-limit N (0: keep all)  --help
   // Options are applied in order: the scenario file replaces the scenario
   // given before it, and options after it override the file.
   Options parse_options(
      std::vector<std::string> const &arguments, ScenarioLoader const &load_scenario = read_scenario_file);

   char const *usage();
}

#endif
