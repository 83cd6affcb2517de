// The demo's description library, read through the settings model, and
// the demo scenario's devices of its model: every feature the settings
// panel shows is in the library, every value the devices hold reads as
// the model reads it, and a settings session over loopback starts on them.
#include "tools/tdwlsim/DeviceConfig.h"
#include "tools/tdwlsim/ScenarioReader.h"
#include "tools/tdwlsim/Server.h"

#include "settings/model/ControlTran.h"
#include "settings/model/IvraZarvelSession.h"
#include "settings/model/LibraryManager.h"
#include "settings/model/Setting.h"
#include "settings/model/SettingPoller.h"
#include "settings/model/SettingsManager.h"

#include "settings/components/Message.h"
#include "settings/components/settingcomp/BitfieldDesc.h"
#include "settings/components/settingcomp/CompSsidDesc.h"

#include "testsupport/FakeConnection.h"
#include "testsupport/Files.h"
#include "testsupport/SimulatorLoopback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "testsupport/BuildPaths.h"

using Qel::SharedPtr;
using Qel::Prydon::DeviceDesc;
using Qel::Prydon::LibraryManager;
using Qel::Prydon::Setting;
using Qel::Prydon::SettingCatalog;
using Qel::Prydon::SettingsManager;
using testsupport::pump_for;
namespace comp = Qel::Prydon::SettingComp;

namespace
{
   // Checks that three things agree: the description library on disk, the values in the demo
   // scenario, and the settings model that reads both. The first tests work on the files alone:
   // one walks the catalogue and notes each feature it meets, the other reads the devices' raw
   // values through the descriptions. The loopback tests then serve the same scenario, log on, and
   // start settings managers that share that logon. A change to the library or the scenario
   // therefore usually needs the matching change in the other.
   std::string const library_folder = testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/prydon/library/en/v2");
   std::string const demo_file = testsupport::beside_test_program(TDWLSIM_SCENARIOS_REL "/demo.xml");
   constexpr std::uint16_t demo_type = 200;
   constexpr std::uint8_t demo_major = 1;

   std::string text(Qel::StrAsc const &s)
   { return std::string(s.c_str(), s.length()); }

   // Reads the folder anew on each call, so tests share no library.
   SharedPtr<LibraryManager> demo_library()
   { return SharedPtr<LibraryManager>(new LibraryManager(library_folder.c_str())); }

   SharedPtr<SettingCatalog> demo_catalog(LibraryManager &library)
   {
      // A missing catalogue comes back as null. Throwing here ends the test with a clear message,
      // where a gtest ASSERT could not be used in a function that returns a value.
      auto const catalog = library.get_catalog(demo_type, demo_major);
      if(catalog.get_rep() == nullptr)
         throw std::runtime_error("the demo library has no catalogue of type 200, major version 1");
      return catalog;
   }

   // The value as the device sends it, read into a new setting of the description.
   SharedPtr<Setting> read_value(SharedPtr<Qel::Prydon::SettingDesc> const &desc, tdwlsim::Bytes const &bytes,
                                 std::uint32_t &left)
   {
      SharedPtr<Setting> rtn(new Setting(desc));
      SharedPtr<Qel::Prydon::Message> message(new Qel::Prydon::Message);
      message->add_bytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
      rtn->read(message);
      // What the description did not consume. Callers expect 0, so a value that is too long fails
      // although it was read without an error.
      left = message->remaining();
      return rtn;
   }
}

TEST(DemoLibrary, HoldsEveryFeatureThePanelShows)
{
   auto library = demo_library();
   // Must hold before the next line, which takes the first model without looking for the end.
   ASSERT_EQ(std::distance(library->begin(), library->end()), 1);
   DeviceDesc &model = **library->begin();
   EXPECT_EQ(text(model.get_model_no()), "Demo Model");
   EXPECT_EQ(model.get_refresh_interval(), 5000u);
   EXPECT_EQ(model.get_config_protocol(), DeviceDesc::config_protocol_zarvel);
   auto const catalog = demo_catalog(*library);

   std::set<std::uint32_t> types;
   std::set<std::string> tabs;
   // Each flag starts false and turns true once some setting shows the feature. They are checked
   // after the loop, so it does not matter which setting it was.
   bool untabbed = false, repeated = false, hidden_field = false, read_only = false, enabled_by = false;
   bool rule = false, auto_refreshed = false, survey = false, relative_link = false, non_ascii = false;
   std::vector<std::string> help_files;
   for(auto const &setting: *catalog)
   {
      std::string const name = text(setting->get_name());
      if(setting->get_tab_name().length() == 0)
         untabbed = true;
      else
         tabs.insert(text(setting->get_tab_name()));
      // A read-only setting that is not displayable would never show in the panel, so it does not
      // count.
      read_only = read_only || (setting->get_read_only() && setting->get_displayable());
      auto_refreshed = auto_refreshed || setting->get_auto_refresh();
      // Kept per setting, because the repeat check below wants the password and the repeat counts
      // in one and the same setting.
      bool password = false;
      for(auto it = setting->comps_begin(); it != setting->comps_end(); ++it)
      {
         comp::DescBase const &desc = **it;
         types.insert(desc.get_type());
         password = password || desc.is_password();
         enabled_by = enabled_by || desc.get_enable_expr().length() != 0;
         rule = rule || !desc.get_validate_rules().empty();
         if(auto const *field = dynamic_cast<comp::BitfieldDesc const *>(&desc))
            hidden_field = hidden_field || field->get_hidden();
         if(desc.get_description_is_url())
            help_files.push_back(text(desc.get_description()));
         if(auto const *ssid = dynamic_cast<comp::CompSsidDesc const *>(&desc))
         {
            auto const pick = catalog->find_setting_id(ssid->get_pick_id());
            // Ends the test here, as the iterator is used on the next line.
            ASSERT_NE(pick, catalog->end()) << name << ": its pick names no setting";
            // The number of components in one record. The positions count from 0 within a record,
            // so each must be below it: with 3 components, 0 to 2 are good.
            std::uint32_t const record = (*pick)->comps_size();
            survey = (*pick)->get_repeat_count() > 1 && ssid->get_ssid_pos() < record && ssid->get_dbm_pos() < record &&
                     ssid->get_encrypted_pos() < record;
         }
      }
      repeated = repeated || (setting->get_repeat_count() == 4 && setting->get_min_repeat_count() == 1 && password);
   }
   // Walks the type numbers from the first to the last without a gap, so a type added between them
   // needs an example in the demo library too.
   for(std::uint32_t type = comp::type_uint1; type <= comp::type_serial_no; ++type)
      EXPECT_EQ(types.count(type), 1u) << "no component of type " << type;
   EXPECT_TRUE(untabbed);
   EXPECT_GE(tabs.size(), 2u);
   EXPECT_TRUE(repeated) << "repeat-count 4, min-repeat-count 1, a password";
   EXPECT_TRUE(hidden_field);
   EXPECT_TRUE(read_only);
   EXPECT_TRUE(enabled_by);
   EXPECT_TRUE(rule);
   EXPECT_TRUE(auto_refreshed);
   EXPECT_TRUE(survey) << "an ssid whose pick setting repeats records holding its three positions";

   ASSERT_FALSE(help_files.empty());
   std::regex const link("href=\"([^\"]+)\"");
   for(auto const &file: help_files)
   {
      ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
      std::string const page = testsupport::read_file(file);
      non_ascii = non_ascii || page.find("\xC2\xB0") != std::string::npos; // the degree sign in UTF-8
      for(std::sregex_iterator it(page.begin(), page.end(), link), end; it != end; ++it)
      {
         std::string const target = (*it)[1];
         // A colon would mean a scheme or a drive. Help pages must find each other wherever the
         // folder is placed.
         ASSERT_EQ(target.find(':'), std::string::npos) << file << ": " << target << " is not relative";
         // Resolved against the folder of the page itself, as a browser would do, and not against
         // the working directory.
         EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(file).parent_path() / target))
            << file << " links to " << target;
         relative_link = true;
      }
   }
   EXPECT_TRUE(relative_link);
   EXPECT_TRUE(non_ascii);
}

TEST(DemoLibrary, TheDemoDevicesValuesReadAsTheModelReadsThem)
{
   auto library = demo_library();
   auto const catalog = demo_catalog(*library);
   auto const scenario = tdwlsim::read_scenario_file(demo_file);
   for(std::uint16_t node: {11, 1, 2})
   {
      auto const found = scenario.node_answers.find(node);
      ASSERT_NE(found, scenario.node_answers.end()) << "node " << node;
      ASSERT_TRUE(found->second.device_config.has_value()) << "node " << node;
      auto const &device = *found->second.device_config;
      // The model name the node reports must lead to a description, or the panel could not open
      // the device.
      EXPECT_NE(library->find_model_no(found->second.settings.at("Model").c_str()), library->end());
      EXPECT_EQ(device.device_type, demo_type);
      EXPECT_EQ(device.major_version, demo_major);
      // Goes from the catalogue to the device, so a setting added to the library without a value
      // in the demo fails here by name.
      for(auto const &desc: *catalog)
      {
         std::string const name = text(desc->get_name()) + " of node " + std::to_string(node);
         auto const value = device.settings.find(desc->get_identifier());
         ASSERT_NE(value, device.settings.end()) << name;
         // The flag stands in both files, and the two must say the same.
         EXPECT_EQ(value->second.read_only, desc->get_read_only()) << name;
         std::uint32_t left = 0;
         EXPECT_NO_THROW(read_value(desc, value->second.value, left)) << name;
         EXPECT_EQ(left, 0u) << name;
      }
      for(auto const &cycle: device.cycles)
         for(auto const &step: cycle.values)
         {
            // Each step of a changing value must fit its description as exactly as the starting
            // value does.
            std::uint32_t left = 0;
            EXPECT_NO_THROW(read_value(*catalog->find_setting_id(cycle.id), step, left));
            EXPECT_EQ(left, 0u);
         }
      ASSERT_TRUE(device.survey.has_value());
      auto const pick = *catalog->find_setting_id(device.survey->pick_id);
      // The second list is optional in the type but is used here without a check, so the demo's
      // surveys must give both.
      for(auto const *list: {&device.survey->first, &*device.survey->second})
      {
         std::uint32_t left = 0;
         auto const records = read_value(pick, *list, left);
         EXPECT_EQ(left, 0u);
         // The records lie one after another in a single list of components, so a remainder would
         // mean one that was cut off.
         EXPECT_EQ(records->comps_size() % pick->comps_size(), 0u) << "whole records";
         EXPECT_GE(records->get_levels(), 3u);
      }
   }
   // Setting 40 of node 11 holds two levels of its repeat. The loopback test expects the same 2
   // from the running server.
   auto const &users = scenario.node_answers.at(11).device_config->settings.at(40).value;
   std::uint32_t left = 0;
   EXPECT_EQ(read_value(*catalog->find_setting_id(40), users, left)->get_levels(), 2u);
}

namespace
{
   class Recorder: public Qel::Prydon::SettingsManagerClient
   {
   public:
      std::vector<std::string> heard;
      void on_start_failure(SettingsManager *, SettingsManager::start_outcome_type outcome) override
      { heard.push_back("start failure " + std::to_string(outcome)); }
      void on_started(SettingsManager *) override
      { heard.push_back("started"); }
   };

   class Survey: public Qel::Prydon::ControlTran
   {
   public:
      Survey(): ControlTran(6) { }
      void on_complete(std::int32_t outcome_) override { outcome = outcome_; }
      // Empty until the transaction completes, so that no outcome, not even 0, can be taken for
      // "still running".
      std::optional<std::int32_t> outcome;
   };

   class Poll: public Qel::Prydon::SettingPoller
   {
   public:
      void on_complete(std::uint32_t outcome_) override { outcome = outcome_; }
      // Empty while the poll is under way, as in Survey.
      std::optional<std::uint32_t> outcome;
   };

   class DemoLoopback: public testsupport::SimulatorLoopback<tdwlsim::Server>
   {
   protected:
      void TearDown() override
      {
         // The managers' sessions use the logon, and the logon uses the server, so they are let go
         // in that order.
         managers.clear();
         logon = SharedPtr<Ivra::ClientBase>();
         SimulatorLoopback::TearDown();
      }

      void SetUp() override
      {
         SimulatorLoopback::SetUp();
         start_server(tdwlsim::read_scenario_file(demo_file));
         // The plain pointer is kept to reach the started count. The object belongs to the shared
         // pointer made on the next line.
         auto *client = new testsupport::RecordingClient;
         logon = SharedPtr<Ivra::ClientBase>(client);
         client->set_account(L"admin", L"admin");
         client->start(make_router());
         // The settings sessions run over this logon, so it must be through before a test starts a
         // manager.
         ASSERT_TRUE(pump_for([&] { return client->started > 0; }));
         library = demo_library();
      }

      // A manager started on the node of North with the code; its client's first word.
      SharedPtr<SettingsManager> start(std::uint16_t node, std::uint16_t code, Recorder &recorder)
      {
         SharedPtr<SettingsManager> rtn(new SettingsManager(library));
         // Kept by the fixture as well, so a manager lives until TearDown even when the test drops
         // the result of start().
         managers.push_back(rtn);
         // Added before the start, or the first callback could be missed.
         rtn->add_client(&recorder);
         rtn->start(SharedPtr<Qel::Prydon::SessionBase>(
                       new Qel::Prydon::IvraZarvelSession(library, logon, Qel::StrUni(L"North"), node)),
                    code);
         // Starting reads the device's settings over the connection, so it is given up to ten
         // seconds. On a time-out the recorder stays empty and the caller's comparison fails.
         EXPECT_TRUE(pump_for([&] { return !recorder.heard.empty(); }, std::chrono::milliseconds(10000)));
         return rtn;
      }

      SharedPtr<Ivra::ClientBase> logon;
      SharedPtr<LibraryManager> library;
      std::vector<SharedPtr<SettingsManager>> managers;
   };
}

TEST_P(DemoLoopback, Stn1sNodeStartsWithItsCodeAndSurveys)
{
   Recorder recorder;
   auto manager = start(11, 1234, recorder);
   ASSERT_EQ(recorder.heard, std::vector<std::string>{"started"});
   EXPECT_EQ(manager->get_device_type(), demo_type);
   EXPECT_EQ(text(manager->get_setting(2)->get_comp_str(0)), "Weir North");
   EXPECT_EQ(manager->get_setting(40)->get_levels(), 2u);
   EXPECT_FLOAT_EQ(manager->get_setting(3)->get_comp_float(0), 12.6f);
   SettingsManager::messages_type messages;
   EXPECT_TRUE(manager->check_rules(messages));
   // A single blank breaks a rule of the name setting. The check runs on the values held in the
   // manager, so nothing has to be sent.
   manager->get_setting(2)->get_comp(0)->input_str(" ");
   EXPECT_FALSE(manager->check_rules(messages));
   EXPECT_EQ(messages.size(), 1u);

   auto const pick = manager->get_setting(36);
   // The pick setting has no records until a survey has been run, so the polls below cannot be
   // reading old ones.
   EXPECT_EQ(pick->comps_size(), 0u) << "no survey yet";
   Survey survey;
   survey.start(manager->get_session(), manager->get_security_code());
   ASSERT_TRUE(pump_for([&] { return survey.outcome.has_value(); }));
   EXPECT_EQ(*survey.outcome, 1);
   std::vector<std::string> names;
   for(int poll = 0; poll < 4; ++poll)
   {
      // A new poller each time, so its outcome starts empty and the wait cannot end on the answer
      // of the poll before.
      Poll poller;
      poller.add_setting(pick);
      poller.start(manager->get_session(), manager->get_security_code());
      ASSERT_TRUE(pump_for([&] { return poller.outcome.has_value(); }));
      ASSERT_EQ(*poller.outcome, 1u);
      // Name and number of records together tell the lists apart: the first has 5 records and the
      // second 3, and both begin with "Weir Office". The switch comes at the fourth poll.
      names.push_back(text(pick->get_comp_str(0)) + "," + std::to_string(pick->get_levels()));
   }
   EXPECT_EQ(names, (std::vector<std::string>{"Weir Office,5", "Weir Office,5", "Weir Office,5", "Weir Office,3"}))
      << "the second list after three polls";
}

TEST_P(DemoLoopback, Node2RefusesTheCodeItsDevicesGive)
{
   auto const scenario = server->get_scenario();
   auto const *device = scenario.find_device(Qel::StrUni(L"N02"));
   ASSERT_NE(device, nullptr);
   tdwlsim::Bytes const &six = device->settings.at(6).value;
   // The code is text that starts after the first four bytes of the value.
   EXPECT_EQ(std::string(six.begin() + 4, six.end()), "2002");
   Recorder refused;
   // The code written in the device's own setting is 2002, but the node takes 2020. The demo can
   // so show a refusal, and a second start with the right code still succeeds after it.
   start(2, 2002, refused);
   EXPECT_EQ(refused.heard, std::vector<std::string>{"start failure 4"}) << "an invalid security code";
   Recorder accepted;
   start(2, 2020, accepted);
   EXPECT_EQ(accepted.heard, std::vector<std::string>{"started"});
}

INSTANTIATE_TEST_SUITE_P(ServingModes, DemoLoopback, ::testing::Bool(), testsupport::serving_mode_name);
