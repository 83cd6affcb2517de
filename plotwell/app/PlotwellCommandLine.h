#ifndef PLOTWELL_APP_PLOTWELLCOMMANDLINE_H
#define PLOTWELL_APP_PLOTWELLCOMMANDLINE_H

#include <string>
#include <vector>

namespace Plotwell
{
   // How the program ends when it cannot do what it was asked.
   constexpr int ExitNotForwarded = 1;
   constexpr int ExitBadCommandLine = 2;

   // Plotwell's command line: data files and a few options. A parameter
   // that begins with "-" is an option, until "--", after which every
   // parameter is a file. Options: "--help" and "-h"; "--workdir=DIR" or
   // "-workdir=DIR" in any letter case (read by getCommandLineOptionValue,
   // which also reads the plain "workdir=DIR" and "/workdir=DIR": those
   // are files here too).
   struct TPlotwellCommandLine
   {
      bool Help = false;
      std::vector<std::string> Files;
      // The first parameter that did not read, as the user is told it;
      // empty when all did. Nothing after it was read.
      std::string Error;
   };

   TPlotwellCommandLine ReadPlotwellCommandLine(std::vector<std::string> const &Parameters);

   // What --help prints.
   std::string PlotwellUsage();
}

#endif
