#ifndef LAUNCHERSIM_OPTIONS_H
#define LAUNCHERSIM_OPTIONS_H

#include "tools/launchersim/Launcher.h"
#include "tools/tdwlsim/Wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace launchersim
{
   // The program's command line.
   struct Options
   {
      std::uint16_t port = 0;
      Registration registration;
      // A program to start with the port in its environment, and its arguments.
      std::vector<std::string> run;
      // Publishes the launcher's record while it runs.
      bool record = false;
      bool help = false;
   };

   // Throws std::invalid_argument with a text for the user. Options:
   //   --port N  --refuse  --working-directory DIR  --server HOST:PORT
   //   --mode N  --application-directory DIR  --record
   //   --run PROGRAM [ARGUMENT...] (the rest of the line)  --help
   // --server, --mode or --application-directory adds the tail to the
   // registration reply (the application directory after it).
   Options parse_options(std::vector<std::string> const &arguments);
   char const *usage();

   // A line of the program's input: something to send to the program that
   // registered last.
   struct Command
   {
      enum class Kind
      {
         order,
         close,
         forward,
         acknowledge,
         style,
         quit
      };
      Kind kind = Kind::quit;
      std::uint32_t order = 0;
      std::uint32_t request_id = 0;
      std::uint32_t forward_kind = 0;
      tdwlsim::Bytes payload;
      std::uint32_t outcome = 0;   // of an acknowledge
      std::string style;
   };

   // Nothing for an empty line; std::invalid_argument for one it does not
   // know. Commands: hide, restore, show, order N, close,
   // fastcap ID VALUE TEXT, file ID NAME, forward ID KIND,
   // acknowledge TRANSACTION OUTCOME, style NAME, quit.
   std::optional<Command> parse_command(std::string const &line);
   char const *commands_help();
}

#endif
