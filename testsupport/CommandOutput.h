#ifndef TESTSUPPORT_COMMANDOUTPUT_H
#define TESTSUPPORT_COMMANDOUTPUT_H

#include <sys/wait.h>

#include <cstdio>
#include <optional>
#include <string>

namespace testsupport
{
   // What a shell command wrote until it ended, and its exit code (none
   // when it did not exit on its own).
   struct CommandOutput
   {
      std::string output;
      std::optional<int> exit_code;
   };

   inline CommandOutput run_command(std::string const &command)
   {
      CommandOutput rtn;
      FILE *const from = popen(command.c_str(), "r");
      if(from == nullptr)
         return rtn;
      char buffer[256];
      while(fgets(buffer, sizeof(buffer), from) != nullptr)
         rtn.output += buffer;
      int const status = pclose(from);
      if(WIFEXITED(status))
         rtn.exit_code = WEXITSTATUS(status);
      return rtn;
   }
}

#endif
