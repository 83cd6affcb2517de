#ifndef TDWLSIM_OPTIONS_H
#define TDWLSIM_OPTIONS_H

#include "tools/tdwlsim/Scenario.h"

#include <cstdint>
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
      bool help = false;
   };

   // Throws std::invalid_argument with a text for the user on a bad command
   // line. Options:
   //   --port N  --scenario FILE  --server-name TEXT  --interface-version TEXT
   //   --account NAME:PASSWORD[:LEVEL] (repeatable; the first replaces the
   //   default account)  --refuse-logons  --help
   Options parse_options(std::vector<std::string> const &arguments);

   char const *usage();
}

#endif
