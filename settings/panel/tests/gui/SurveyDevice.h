#ifndef SETTINGS_PANEL_TESTS_GUI_SURVEYDEVICE_H
#define SETTINGS_PANEL_TESTS_GUI_SURVEYDEVICE_H

// A simulated device with a wireless survey, reached through the held
// session, and the description library it needs.

#include "settings/panel/tests/gui/PanelSession.h"

#include "settings/model/LibraryManager.h"
#include "settings/model/SettingsManager.h"

#include "tools/tdwlsim/DeviceConfig.h"
#include "tools/tdwlsim/Wire.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace survey_device
{
   using Qel::SharedPtr;
   using panel_support::HeldSession;

   // Setting 1 picks from the survey list of setting 2; setting 3 is no
   // SSID; setting 4 picks from a setting the device does not have.
   inline std::string const library_xml =
      "<device-description device-type=\"30\" model-no=\"CR6\"><setting-catalog major-version=\"1\">"
      "<setting name=\"Network\" id=\"1\"><ssid name=\"ssid\" pick=\"2\" ssid-pos=\"0\" dbm-pos=\"1\""
      " encrypted-pos=\"2\"><description>The network to join</description></ssid></setting>"
      "<setting name=\"Seen\" id=\"2\" repeat-count=\"16\" read-only=\"true\"><string name=\"name\" length=\"33\"/>"
      "<float name=\"dbm\"/><int4 name=\"enc\"/></setting>"
      "<setting name=\"Other\" id=\"3\"><int4 name=\"n\"/></setting>"
      "<setting name=\"Bad\" id=\"4\"><ssid name=\"ssid\" pick=\"99\" ssid-pos=\"0\" dbm-pos=\"1\""
      " encrypted-pos=\"2\"/></setting>"
      "</setting-catalog></device-description>";

   struct Entry
   {
      char const *name;
      float dbm;
      std::int32_t encrypted;
   };

   // Survey records as the device writes them into the pick setting.
   inline tdwlsim::Bytes records(std::vector<Entry> const &entries)
   {
      tdwlsim::ByteWriter out;
      for(auto const &e: entries)
      {
         out.raw(reinterpret_cast<std::uint8_t const *>(e.name), std::strlen(e.name) + 1);
         std::uint32_t bits;
         std::memcpy(&bits, &e.dbm, 4);
         out.u4(bits).u4(std::uint32_t(e.encrypted));
      }
      return out.take();
   }

   inline tdwlsim::Bytes text_value(std::string const &text)
   {
      tdwlsim::Bytes rtn(text.begin(), text.end());
      rtn.push_back(0);
      return rtn;
   }

   // The device of the library above, with "home" stored and two surveys:
   // home, cafe, home again, then (from the third read) only cafe.
   inline void set_up_device(tdwlsim::DeviceConfig &device)
   {
      device.device_type = 30;
      device.major_version = 1;
      device.security_code = 0;
      device.settings[1].value = text_value("home");
      device.settings[2].value = {};
      device.settings[2].read_only = true;
      device.settings[3].value = {0, 0, 0, 1};
      device.settings[4].value = text_value("x");
      device.survey = tdwlsim::DeviceConfig::Survey{
         2, records({{"home", -70, 0}, {"cafe", -80, 2}, {"home", -55, 0}}), records({{"cafe", -60, 1}}), 3};
   }

   // A manager that has read the device's settings.
   inline SharedPtr<Qel::Prydon::SettingsManager> started_manager(SharedPtr<HeldSession> const &session)
   {
      SharedPtr<Qel::Prydon::LibraryManager> library(
         new Qel::Prydon::LibraryManager(library_xml.data(), library_xml.size(), "/lib"));
      SharedPtr<Qel::Prydon::SettingsManager> manager(new Qel::Prydon::SettingsManager(library));
      manager->start(session, 0);
      session->answer_all();
      return manager;
   }
}

#endif
