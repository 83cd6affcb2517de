/*
 * Supplies the device description, value bytes and callback recorder for tests that run a settings
 * session. cr6_library parses the CR6 text from memory, so no library folder has to exist. The
 * byte helpers build setting values in the form the simulated device holds them, and
 * ManagerRecorder turns callbacks into lines that can be compared as one list.
 */
#ifndef SETTINGS_MODEL_TESTS_SESSIONSUPPORT_H
#define SETTINGS_MODEL_TESTS_SESSIONSUPPORT_H

#include "settings/model/LibraryManager.h"
#include "settings/model/SettingsManager.h"

#include "tools/tdwlsim/Wire.h"

#include "core/SharedPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace model_support
{
   // Device type 30 ("CR6"): catalogue 5 for devices that answer
   // themselves, catalogue 0 for the server's local answers.
   inline std::string const cr6_settings =
      "<setting name=\"Alpha\" id=\"1\" sort-order=\"20\" default=\"11\"><int4 name=\"a\">"
      "<validate><rule><predicate>value &gt; 10</predicate><message>Alpha too big</message></rule></validate>"
      "</int4></setting>"
      "<setting name=\"Beta\" id=\"2\" sort-order=\"10\"><int4 name=\"b\"/></setting>"
      "<setting name=\"Text\" id=\"7\" sort-order=\"30\"><string name=\"t\" length=\"4000\"/></setting>"
      "<setting name=\"T8\" id=\"8\" sort-order=\"31\"><string name=\"t\" length=\"4000\"/></setting>"
      "<setting name=\"T9\" id=\"9\" sort-order=\"32\"><string name=\"t\" length=\"4000\"/></setting>"
      "<setting name=\"Pair\" id=\"12\" sort-order=\"40\" tab-name=\"More\"><int4 name=\"x\"/><int4 name=\"y\"/>"
      "</setting>";

   // Must stay below cr6_settings, because it copies that string while being initialised and
   // initialisation follows the order of definition. Both catalogues hold the same settings, but
   // only version 0 adds Hidden, so its presence tells which catalogue was chosen.
   inline std::string const cr6_xml =
      "<device-description device-type=\"30\" model-no=\"CR6\">"
      "<setting-catalog major-version=\"5\">" + cr6_settings + "</setting-catalog>"
      "<setting-catalog major-version=\"0\">" + cr6_settings +
      "<setting name=\"Hidden\" id=\"20\" ignore-not-present=\"true\"><int4 name=\"h\"/></setting>"
      "</setting-catalog></device-description>";

   // A test may pass its own description text; "/lib" is just the folder the library reports.
   inline Qel::SharedPtr<Qel::Prydon::LibraryManager> cr6_library(std::string const &xml = cr6_xml)
   { return Qel::SharedPtr<Qel::Prydon::LibraryManager>(new Qel::Prydon::LibraryManager(xml.data(), xml.size(), "/lib")); }

   // The cast keeps the bit pattern of a negative value: -1 becomes four bytes of 0xFF.
   inline tdwlsim::Bytes int4_bytes(std::int32_t value)
   { return tdwlsim::ByteWriter().u4(static_cast<std::uint32_t>(value)).take(); }

   // A string component's bytes: the text and its zero.
   inline tdwlsim::Bytes text_bytes(std::string const &text)
   {
      // The closing zero counts towards the size, so "t" takes two bytes and a text of 2000
      // characters takes 2001.
      tdwlsim::Bytes rtn(text.begin(), text.end());
      rtn.push_back(0);
      return rtn;
   }

   // Every manager callback as a line, in order.
   class ManagerRecorder: public Qel::Prydon::SettingsManagerClient
   {
   public:
      // Callbacks append here in the order they arrive, so comparing the whole vector also catches
      // a repeated or misplaced one.
      std::vector<std::string> heard;

      // The outcome is written as its number, so expected lines depend on the values of the
      // enumeration.
      void on_start_failure(Qel::Prydon::SettingsManager *, Qel::Prydon::SettingsManager::start_outcome_type outcome) override
      { heard.push_back("start failure " + std::to_string(outcome)); }
      void on_started(Qel::Prydon::SettingsManager *) override
      { heard.push_back("started"); }
      void on_revert_complete(Qel::Prydon::SettingsManager *) override
      { heard.push_back("reverted"); }
      void on_commit_failure(Qel::Prydon::SettingsManager *, Qel::Prydon::SettingsManager::commit_outcome_type outcome) override
      { heard.push_back("commit failure " + std::to_string(outcome)); }
      void on_session_ended(Qel::Prydon::SettingsManager *, bool cancelled) override
      { heard.push_back(cancelled ? "ended cancelled" : "ended saved"); }
   };
}

#endif
