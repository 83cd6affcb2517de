// The simulator's scenario reader: any bytes give a scenario or a
// ScenarioError, never another exception; a scenario read is usable, its
// timed changes apply, and its devices answer a survey and reads over time.
#include "tools/tdwlsim/ScenarioReader.h"

#include <chrono>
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
      for(auto &[node, answers]: world.node_answers)
      {
         if(!answers.device_config)
            continue;
         auto &device = *answers.device_config;
         auto const code = device.security_code;
         tdwlsim::Bytes const survey{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code), 6};
         tdwlsim::Bytes const all{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
         if(!device.answer(19, survey).has_value() && device.fault != tdwlsim::DeviceConfig::Fault::no_answer)
            std::abort();
         for(long seconds: {0L, 1L, 5L, 3600L})
            device.answer(15, all, std::chrono::seconds(seconds));
      }
   }
   catch(tdwlsim::ScenarioError const &e)
   {
      if(e.get_message().empty())
         std::abort();
   }
   return 0;
}
