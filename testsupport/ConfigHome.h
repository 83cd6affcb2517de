#ifndef TESTSUPPORT_CONFIGHOME_H
#define TESTSUPPORT_CONFIGHOME_H

#include "testsupport/EnvGuard.h"
#include "testsupport/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace testsupport
{
   // Gives a test its own scratch directory with XDG_CONFIG_HOME and HOME
   // inside it, so that nothing reaches the user's real configuration. Further
   // variables can be saved with keep(); all are put back on destruction.
   class ScopedConfigHome
   {
   public:
      ScopedConfigHome():
         config("XDG_CONFIG_HOME", (scratch / "config").c_str()),
         home("HOME", (scratch / "home").c_str())
      { }
      ScopedConfigHome(ScopedConfigHome const &) = delete;
      ScopedConfigHome &operator=(ScopedConfigHome const &) = delete;

      // The variable as it is now comes back when the object goes.
      void keep(char const *name)
      { kept.push_back(std::make_unique<EnvGuard>(name, std::getenv(name))); }

      std::filesystem::path const &path() const
      { return scratch.path(); }

   private:
      ScratchDir scratch;
      EnvGuard config;
      EnvGuard home;
      std::vector<std::unique_ptr<EnvGuard>> kept;
   };
}

#endif
