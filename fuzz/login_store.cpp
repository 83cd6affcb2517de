// Loads arbitrary bytes as the login store file, then saves and reloads it.
// Loading never throws and always leaves at least one logon.
#include "core/LoginManager.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace
{
   Qel::LoginManager &store()
   {
      static Qel::LoginManager *rtn = [] {
         char pattern[] = "/tmp/fuzz-login-XXXXXX";
         if(::mkdtemp(pattern) == nullptr)
            std::abort();
         std::string const root(pattern);
         ::setenv("HOME", (root + "/home").c_str(), 1);
         ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
         auto *manager = new Qel::LoginManager("Tidewell", "4.2");
         std::filesystem::create_directories(manager->get_settings_dir().c_str());
         return manager;
      }();
      return *rtn;
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   Qel::LoginManager &manager = store();
   {
      std::ofstream out(manager.get_file_name().c_str(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<char const *>(data), static_cast<std::streamsize>(size));
   }
   manager.load();
   if(manager.get_logins().empty())
      std::abort();
   manager.get_default_host();
   manager.get_default_port();
   manager.get_server_dir();
   // Saving syncs the file to disk, which is slow; do it for some inputs.
   if(size % 4 != 0)
      return 0;
   std::size_t const count = manager.get_logins().size();
   manager.save();
   manager.load();
   if(manager.get_logins().size() != count)
      std::abort();
   return 0;
}
