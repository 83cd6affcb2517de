// The client library's string sections that this suite has, each with the
// rows its table gives, as the default English file of "ivratools" 1.9
// writes them for translators.
#include "messaging/device/CommResourceManager.h"
#include "messaging/device/DeviceBase.h"

#include "core/LocalStringLoader.h"
#include "core/UtilsStrings.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <sstream>
#include <string>

TEST(LibraryStrings, EverySectionOfTheSuiteIsRegisteredWithItsRows)
{
   // a section is in a program with the code that reads it: these calls
   // bring in the device clients' sections beside the settings model's
   ASSERT_EQ(Qel::UtilsStrings::section().get_section(), Qel::StrAsc("Qel::UtilsStrings"));
   std::ostringstream device_text;
   Ivra::Device::DeviceBase::format_failure(device_text, Ivra::Device::DeviceBase::failure_invalid_device_name);
   EXPECT_EQ(device_text.str(), "Specified device is not defined");
   std::ostringstream resource_text;
   Ivra::Device::CommResourceManager::format_failure(resource_text, 0);
   std::map<std::string, std::size_t> const expected = {
      {"Qel::UtilsStrings", 28},
      {"Qel::Prydon::SettingsManager", 14},
      {"Qel::Prydon::SummaryConverterBase", 3},
      {"Qel::Prydon::Setting", 6},
      {"Qel::Prydon::ConfigSummary", 2},
      {"Qel::Prydon::SettingPoller", 5},
      {"Qel::Prydon::SettingComp::TlsKey", 4},
      {"Qel::Prydon::SettingComp::TlsCertificate", 3},
      {"Ivra::ClientBase", 5},
      {"Ivra::Device::DeviceBase", 1},
      {"Ivra::Device::CommResourceManager", 5},
   };
   std::map<std::string, std::size_t> found;
   for(auto const *loader: Qel::LocalStringLoader::registered())
   {
      if(loader->get_product() != "ivratools")
         continue;
      EXPECT_EQ(loader->get_version(), Qel::StrAsc("1.9")) << loader->get_section().c_str();
      found[loader->get_section().c_str()] = static_cast<std::size_t>(std::distance(loader->begin(), loader->end()));
   }
   EXPECT_EQ(found, expected);

   testsupport::ScratchDir scratch;
   Qel::LocalStringLoader::write_default_strings(scratch.path().string().c_str(), false);
   std::string const written = testsupport::read_file(scratch.path() / "ivratools/1.9/ivratools_1.9_english.str");
   for(auto const &[section, rows]: expected)
      EXPECT_NE(written.find("\"" + section + "\""), std::string::npos) << section;
}
