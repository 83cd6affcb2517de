#ifndef PLOTWELL_RUNTIME_OPENWITHDESKTOP_H
#define PLOTWELL_RUNTIME_OPENWITHDESKTOP_H

#include <functional>
#include <string>
#include <vector>

namespace Plotwell
{
   // Hands a web address or a file to the desktop's own program for it
   // (xdg-open), started from an argument vector, never through a shell,
   // and not waited for. False when it cannot be started. A target that
   // starts with "-" is passed as "./" + target so it is never an option.
   bool OpenWithDesktop(std::string const &target);

   // Starts the program with the arguments; true once it runs. Tests install
   // a stand-in (an empty one puts back the real start).
   using TDesktopSpawn = std::function<bool(std::string const &program, std::vector<std::string> const &arguments)>;
   void SetDesktopSpawn(TDesktopSpawn spawn);
}

#endif
