// Tunewright's own files: the first byte picks the reader. Even: the
// sessions file, every line built into a session as the running instance
// does; odd: the window settings file "tunewright.xml".
#include "tunewright/session/AppConfig.h"
#include "tunewright/session/Session.h"
#include "tunewright/session/SessionsFile.h"

#include <cstdint>
#include <exception>
#include <new>
#include <sstream>
#include <string>

#include <stdlib.h>

// A password read back makes or reads the user's key: a folder of the
// run's own keeps it out of the real configuration.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   char folder[] = "/tmp/fuzz-tunewright-XXXXXX";
   if(::mkdtemp(folder) != nullptr)
      ::setenv("XDG_CONFIG_HOME", folder, 1);
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   if(size == 0 || size > 64 * 1024)
      return 0;
   std::istringstream in(std::string(reinterpret_cast<char const *>(data) + 1, size - 1));
   if(data[0] % 2 == 0)
   {
      for(auto const &line: Tunewright::SessionsFile::split_lines(in))
      {
         try
         {
            Session session(line.c_str(), true);
            (void)session.get_key();
         }
         catch(std::bad_alloc const &)
         {
            throw;
         }
         catch(std::exception const &)
         {
            // a line that is refused is an outcome, not a finding
         }
      }
   }
   else
   {
      Tunewright::AppConfig::sessions_type sessions;
      Tunewright::AppConfig::read_sessions(in, sessions);
   }
   return 0;
}
