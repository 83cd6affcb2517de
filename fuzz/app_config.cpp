// Loads arbitrary bytes as ZarvelGraph's per-server settings file. Whatever
// was taken from it must survive a save and a second load unchanged.
#include "zarvelgraph/app/logic/AppConfig.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
   // The directory is made once per process, on the first call, and every later input reuses it.
   std::string const &scratch()
   {
      static std::string const dir = [] {
         char templ[] = "/tmp/app_config_fuzz.XXXXXX";
         // mkdtemp fills in the X's in place and returns a pointer into the local array, so the
         // array must be writable and the path is returned as a std::string copy.
         char const *made = mkdtemp(templ);
         if(made == nullptr)
            std::abort();
         setenv("HOME", made, 1);
         setenv("XDG_CONFIG_HOME", (std::string(made) + "/config").c_str(), 1);
         return std::string(made);
      }();
      return dir;
   }
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   // Called for its side effect: the environment must point at the scratch directory before the
   // objects below are constructed.
   scratch();
   using ZarvelGraph::AppConfig;
   Qel::SharedPtr<Qel::Win32::RegistryManager> registry(new Qel::Win32::RegistryManager("ZarvelGraph", "2.06"));
   Qel::SharedPtr<Qel::LoginManager> logins(new Qel::LoginManager("Tidewell", "4.2"));
   AppConfig config(registry, logins);
   {
      // The inner scope closes the stream, flushing the bytes to disk before load() reads them.
      std::ofstream out(config.file_name.c_str(), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<char const *>(data), static_cast<std::streamsize>(size));
   }
   config.load();
   if(config.networks.get_rep() == nullptr)
      std::abort();
   // Plain auto takes copies, so the second load into the same object cannot alter the expected
   // values. For networks only the count is kept.
   auto const width = config.width;
   auto const decor = config.frame_decor;
   auto const router = config.router_selection;
   auto const layout = config.internal_layout;
   auto const language = config.last_language;
   auto const networks = config.networks->size();
   config.save();
   if(config.save_needed)
      std::abort();
   config.load();
   // Loading a file just saved must not ask for another save.
   if(config.save_needed || config.width != width || !(config.frame_decor == decor) ||
      !(config.router_selection == router) ||
      !(config.internal_layout == layout) || config.last_language != language ||
      config.networks->size() != networks)
      std::abort();
   // Leftovers would reach the next input in this process; remove() merely returns false for a
   // file that does not exist.
   std::filesystem::remove(config.file_name.c_str());
   std::filesystem::remove((config.file_name + ".bad").c_str());
   return 0;
}
