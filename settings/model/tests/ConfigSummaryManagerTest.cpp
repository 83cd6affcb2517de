// Summaries taken from a settings manager over the simulated device, and
// summaries applied to one.
#include "settings/model/ConfigSummary.h"

#include "settings/model/SettingsManager.h"
#include "settings/model/tests/DeviceSession.h"
#include "settings/model/tests/SessionSupport.h"
#include "settings/model/tests/SummarySupport.h"

#include "expression/UserLocale.h"

#include "core/MsgExcept.h"
#include "core/html/Tag.h"

#include "testsupport/DispatchFixture.h"
#include "testsupport/Exceptions.h"

#include <gtest/gtest.h>

#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace summary_support;
using model_support::DeviceSession;
using model_support::int4_bytes;
using model_support::text_bytes;
using Qel::Prydon::SettingsManager;
using testsupport::what_of;

namespace
{
   std::string kestrel_settings(std::string const &after_commit)
   {
      auto text = [&](int id, char const *name) {
         return "<setting id=\"" + std::to_string(id) + "\" name=\"" + name + "\"" + after_commit + "><string name=\"" +
            name + "\" length=\"20\"/></setting>";
      };
      auto number = [&](int id, char const *name, char const *extra) {
         return "<setting id=\"" + std::to_string(id) + "\" name=\"" + name + "\"" + extra + "><int4 name=\"" + name +
            "\"/></setting>";
      };
      return text(1, "Serial Number") + text(2, "SERIALNO") + number(3, "SerialNbr", "") + number(4, "Gain", "") +
         number(5, "Locked", " read-only=\"true\"") + text(6, "Note") + number(7, "Offset", after_commit.c_str());
   }

   // Device type 40 in major versions 3 and 4 (no converter between them),
   // device type 22 in 0 and 1 (copied through the text).
   std::string library_text(std::string const &after_commit = " include-after-commit=\"false\"")
   {
      return "<device-description device-type=\"40\" model-no=\"Kestrel\">" +
         catalog(3, kestrel_settings(after_commit)) + catalog(4, kestrel_settings(after_commit)) + "</device-description>";
   }

   std::string tanager_text()
   {
      return device("Tanager", 22, catalog(0, kestrel_settings("")) + catalog(1, kestrel_settings("")));
   }

   SharedPtr<LibraryManager> library_of(std::string const &text)
   { return SharedPtr<LibraryManager>(new LibraryManager(text.data(), text.size(), "/lib")); }

   class SummaryManager: public testsupport::DispatchFixture
   {
   protected:
      // A manager loaded from a device of the type and version holding
      // these settings.
      SharedPtr<SettingsManager> loaded(
         std::map<std::uint16_t, tdwlsim::Bytes> const &values, std::uint16_t type = 40, std::uint8_t major = 3)
      {
         sessions.emplace_back(new DeviceSession);
         auto &device = sessions.back()->device;
         device.device_type = type;
         device.major_version = major;
         device.minor_version = 6;
         device.security_code = 1;
         for(auto const &value: values)
            device.settings[value.first].value = value.second;
         SharedPtr<SettingsManager> rtn(new SettingsManager(library));
         rtn->start(sessions.back(), 1);
         EXPECT_TRUE(testsupport::deliver_posted());
         EXPECT_EQ(rtn->get_state(), SettingsManager::state_ready);
         return rtn;
      }

      SharedPtr<LibraryManager> library = library_of(library_text());
      std::vector<SharedPtr<DeviceSession>> sessions;
   };

   std::vector<std::uint16_t> ids_of(ConfigSummary const &summary)
   {
      std::vector<std::uint16_t> rtn;
      for(auto const &setting: summary)
         rtn.push_back(setting->get_desc()->get_identifier());
      return rtn;
   }

   std::map<std::uint16_t, tdwlsim::Bytes> const all_values = {
      { 1, text_bytes("4012abc") }, { 2, text_bytes("77") }, { 3, int4_bytes(55) }, { 4, int4_bytes(9) },
      { 5, int4_bytes(1) }, { 6, text_bytes("hello") }, { 7, int4_bytes(-3) } };
}

TEST_F(SummaryManager, TakenFromAManager)
{
   auto manager = loaded(all_values);
   Qel::LgrDate const before = Qel::LgrDate::system();
   ConfigSummary summary(*manager, false);
   EXPECT_STREQ(summary.get_model_no().c_str(), "Kestrel");
   EXPECT_EQ(summary.get_device_type(), 40);
   EXPECT_EQ(summary.get_major_version(), 3);
   EXPECT_EQ(summary.get_minor_version(), 6);
   EXPECT_EQ(summary.get_serial_no(), 4012u);
   EXPECT_GE(summary.get_time_stamp(), before);
   EXPECT_EQ(summary.get_device_desc().get_rep(), nullptr);
   EXPECT_EQ(summary.get_catalog().get_rep(), manager->get_catalog().get_rep());
   EXPECT_EQ(summary.get_library().get_rep(), library.get_rep());
   EXPECT_EQ(ids_of(summary), (std::vector<std::uint16_t>{ 1, 2, 3, 4, 5, 6, 7 }));

   // the settings are shared, not copied
   EXPECT_EQ(summary.begin()->get_rep(), manager->get_setting(1).get_rep());
   manager->get_setting(4)->set_comp_int4(0, 10);
   EXPECT_EQ(plain(**std::next(summary.begin(), 3)), "10");

   ConfigSummary after_commit(*manager, true);
   EXPECT_EQ(ids_of(after_commit), (std::vector<std::uint16_t>{ 3, 4, 5 }));

   // saved and read back with the same library
   testsupport::ScratchDir dir;
   std::string const file = (dir / "kestrel.xml").string();
   summary.save(file.c_str());
   ConfigSummary back(file.c_str(), library);
   EXPECT_EQ(back.get_serial_no(), 0u);
   EXPECT_EQ(back.get_minor_version(), 6);
   EXPECT_EQ(back.get_time_stamp().ns_since_1990() / Qel::LgrDate::nsec_per_sec,
      summary.get_time_stamp().ns_since_1990() / Qel::LgrDate::nsec_per_sec);
   std::vector<std::string> written, read;
   for(auto const &setting: summary)
      written.push_back(plain(*setting));
   for(auto const &setting: back)
      read.push_back(plain(*setting));
   EXPECT_EQ(read, written);
}

TEST_F(SummaryManager, SerialNumberNames)
{
   struct Case
   {
      char const *what;
      std::map<std::uint16_t, tdwlsim::Bytes> values;
      std::uint32_t serial;
   };
   std::vector<Case> const cases = {
      { "Serial Number first", all_values, 4012 },
      { "then SerialNo", { { 2, text_bytes(" 77") }, { 3, int4_bytes(55) } }, 77 },
      { "then SerialNbr", { { 3, int4_bytes(55) }, { 4, int4_bytes(9) } }, 55 },
      { "a letter first", { { 2, text_bytes("x77") }, { 3, int4_bytes(55) } }, 0 },
      { "none", { { 4, int4_bytes(9) } }, 0 },
   };
   for(auto const &c: cases)
   {
      auto manager = loaded(c.values);
      EXPECT_EQ(ConfigSummary(*manager, false).get_serial_no(), c.serial) << c.what;
   }
}

TEST_F(SummaryManager, OnlyAfterCommitWithEveryDescriptionLeftOut)
{
   std::string const text = "<device-description device-type=\"40\" model-no=\"Kestrel\">" +
      catalog(3, uint4_setting(4, "Gain", "Gain", " include-after-commit=\"false\"")) + "</device-description>";
   library = library_of(text);
   auto manager = loaded({ { 4, int4_bytes(9) } });
   EXPECT_EQ(ConfigSummary(*manager, true).size(), 0u);
   EXPECT_EQ(ConfigSummary(*manager, false).size(), 1u);

   SharedPtr<SettingsManager> idle(new SettingsManager(library));
   EXPECT_EQ(what_of([&] { ConfigSummary summary(*idle, false); }), "Invalid device description");
}

TEST_F(SummaryManager, CommitMessagesBecomeErrors)
{
   auto manager = loaded(all_values);
   ConfigSummary summary(*manager, true);
   EXPECT_TRUE(summary.get_errors().empty());
   sessions.back()->device.settings[4].read_only = true;
   manager->get_setting(4)->set_comp_int4(0, 5);
   manager->commit();
   ASSERT_TRUE(testsupport::deliver_posted());
   ASSERT_FALSE(manager->get_commit_messages().empty());
   summary.add_errors(*manager);
   std::vector<std::string> errors, messages;
   for(auto const &error: summary.get_errors())
      errors.push_back(error.c_str());
   for(auto const &message: manager->get_commit_messages())
      messages.push_back(message.c_str());
   EXPECT_EQ(errors, messages);
   EXPECT_NE(errors.front().find("read only"), std::string::npos) << errors.front();
   // the manager let its settings go; the summary still has them
   EXPECT_EQ(manager->settings_size(), 0u);
   EXPECT_EQ(summary.size(), 3u);
   EXPECT_EQ(ConfigSummary(*loaded(all_values), false).get_errors().size(), 0u);
}

TEST_F(SummaryManager, Apply)
{
   auto source = loaded(all_values);
   ConfigSummary summary(*source, false);
   for(std::uint16_t id: { 4, 5, 7 })
      source->get_setting(id)->set_comp_int4(0, 40 + id);

   // another device type changes nothing
   {
      std::string const other = "<device-description device-type=\"41\" model-no=\"Kestrel II\">" +
         catalog(3, kestrel_settings("")) + "</device-description>";
      SharedPtr<LibraryManager> saved = library;
      library = library_of(other);
      auto foreign = loaded(all_values, 41);
      library = saved;
      EXPECT_EQ(what_of([&] { summary.apply(*foreign, false); }), "Invalid model number");
      EXPECT_FALSE(foreign->has_changes());
   }

   // the summary's library holds the descriptions the target's settings use
   library = summary.get_library();
   auto target = loaded({ { 1, text_bytes("1") }, { 4, int4_bytes(0) }, { 5, int4_bytes(0) }, { 7, int4_bytes(0) } });
   EXPECT_EQ(what_of([&] { summary.apply(*target, true); }), "Invalid setting name") << "2 is not held";
   EXPECT_STREQ(target->get_setting(1)->get_comp_str(0).c_str(), "4012abc") << "what came before stays";
   EXPECT_EQ(target->get_setting(4)->get_comp_int4(0), 0);

   target = loaded({ { 1, text_bytes("1") }, { 4, int4_bytes(0) }, { 5, int4_bytes(0) }, { 7, int4_bytes(0) } });
   summary.apply(*target, false);
   EXPECT_TRUE(target->has_changes());
   EXPECT_EQ(target->get_setting(4)->get_comp_int4(0), 44);
   EXPECT_EQ(target->get_setting(7)->get_comp_int4(0), 47);
   EXPECT_EQ(target->get_setting(5)->get_comp_int4(0), 0) << "read-only settings are never applied";

   // another major version goes through the converters
   auto newer = loaded({ { 4, int4_bytes(0) } }, 40, 4);
   EXPECT_EQ(what_of([&] { summary.apply(*newer, false); }),
      "There is no conversion defined between major version 3 and major version 4 for this device.");
}

TEST_F(SummaryManager, ApplyConverted)
{
   library = library_of(tanager_text());
   ConfigSummary summary(library, 22, 0);
   setting_of(summary, 4)->set_comp_int4(0, 12);
   setting_of(summary, 6)->get_comp(0)->input_str("moved");
   auto target = loaded({ { 4, int4_bytes(0) }, { 6, text_bytes("") } }, 22, 1);
   summary.apply(*target, false);
   EXPECT_EQ(target->get_setting(4)->get_comp_int4(0), 12);
   EXPECT_STREQ(target->get_setting(6)->get_comp_str(0).c_str(), "moved");
   EXPECT_EQ(summary.get_major_version(), 0) << "the summary itself is not converted";
}

TEST_F(SummaryManager, ReportHeadingWithTheSerialNumber)
{
   auto const saved = Qel::Expression::set_user_locale_source([] { return std::locale::classic(); });
   auto manager = loaded(all_values);
   Qel::Html::Tag div("div");
   ConfigSummary(*manager, false).format_html(div);
   std::ostringstream out;
   div.format_start(out);
   div.format_children(out);
   Qel::Expression::set_user_locale_source(saved);
   std::string html = out.str();
   std::erase(html, '\n');
   EXPECT_EQ(html.rfind("<div><h2>Configuration of Kestrel, 4012</h2><p>Configured on: ", 0), 0u) << html;
}
