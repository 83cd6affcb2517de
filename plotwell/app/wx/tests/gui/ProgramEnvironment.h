#ifndef PLOTWELL_APP_WX_TESTS_GUI_PROGRAMENVIRONMENT_H
#define PLOTWELL_APP_WX_TESTS_GUI_PROGRAMENVIRONMENT_H

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace mainform_tests
{
   // The environment of the built program started by a test: the test's
   // own, with its home, settings and runtime folders in the scratch
   // folder, and a display only when asked for.
   inline std::vector<std::string> ProgramEnvironment(std::filesystem::path const &scratch, bool display)
   {
      std::vector<std::string> env;
      for(char **entry = environ; *entry != nullptr; ++entry)
      {
         std::string const text(*entry);
         bool replaced = false;
         for(char const *name: {"HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "DISPLAY=", "WAYLAND_DISPLAY="})
            replaced = replaced || text.rfind(name, 0) == 0;
         if(!replaced)
            env.push_back(text);
      }
      env.push_back("HOME=" + (scratch / "home").string());
      env.push_back("XDG_CONFIG_HOME=" + (scratch / "config").string());
      env.push_back("XDG_RUNTIME_DIR=" + scratch.string());
      if(char const *const shown = std::getenv("DISPLAY"); display && shown != nullptr)
         env.push_back(std::string("DISPLAY=") + shown);
      return env;
   }
}

#endif
