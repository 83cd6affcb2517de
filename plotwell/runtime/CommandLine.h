#ifndef PLOTWELL_RUNTIME_COMMANDLINE_H
#define PLOTWELL_RUNTIME_COMMANDLINE_H

#include <string>
#include <string_view>
#include <vector>

namespace Plotwell
{
   // The program's parameters (its name excluded), kept by the start-up
   // from main's arguments. Until then they are read once from
   // /proc/self/cmdline. Safe on any thread.
   void KeepCommandLine(int argc, char const *const *argv);
   void SetCommandLineParameters(std::vector<std::string> parameters);
   std::vector<std::string> CommandLineParameters();

   // The value of the first parameter of the form name=value whose name is
   // the given one ignoring letter case; one leading "--", or else one
   // leading "/" or "-", is not part of the name. A parameter without "="
   // never matches; no match gives an empty text.
   std::string getCommandLineOptionValue(std::string_view name);
   std::string getCommandLineOptionValue(std::vector<std::string> const &parameters, std::string_view name);
}

#endif
