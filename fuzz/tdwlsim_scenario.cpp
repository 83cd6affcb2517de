// The simulator's scenario reader: any bytes give a scenario or a
// ScenarioError, never another exception; a scenario read is usable, and
// its timed changes apply.
#include "tools/tdwlsim/ScenarioReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const *data, std::size_t size)
{
   try
   {
      auto const scenario = tdwlsim::read_scenario(std::string(reinterpret_cast<char const *>(data), size));
      if(scenario.server_name.length() == 0 || scenario.interface_version.length() == 0)
         std::abort();
      for(auto const &account: scenario.accounts)
         if(account.name.length() == 0)
            std::abort();
      if(!scenario.devices.empty() && scenario.devices.front().level != 0)
         std::abort();
      // the timed changes apply to the world they were read with
      auto world = scenario;
      for(auto const &change: scenario.timed_changes)
         change.apply(world);
      if(!world.devices.empty() && world.devices.front().level != 0)
         std::abort();
   }
   catch(tdwlsim::ScenarioError const &e)
   {
      if(e.get_message().empty())
         std::abort();
   }
   return 0;
}
